/*
 * Produces the finished identity book from the template's bytes and the answers. The template is
 * read into sheet views, one KimlikSayfasi per view gathers values from the answers, and the bytes
 * are then rewritten sheet by sheet from the resulting plans. Cached formula results are cleared
 * if anything was written, and the conflict and report sheets are appended last. Writing has to
 * wait until the answers have been read, since a later answer can still add to a plan or its
 * conflicts.
 */
#include "app/sablon/kitap/kimlik_uret.hpp"

#include <exception>

#include "app/metin/norm.hpp"
#include "app/sablon/hucre_yaz.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/kitap/kimlik_sayfasi.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

// Items without a place named in one report cell; the rest are counted.
constexpr std::size_t RAPORDA_YER = 40;

FormDegeri metinDegeri(std::string s) { return {std::nullopt, std::move(s)}; }
FormDegeri sayiDegeri(std::size_t n) { return {static_cast<double>(n), {}}; }

// The plan is tested before the match: a matched sheet may still have an empty plan, for instance
// when the template's cells were already full, and that gets its own wording.
std::string durum(const KimlikSayfasi& s) {
  std::string d = !s.plan().bos() ? (s.kimlikli() ? "dolduruldu (kimlik / sabit satır)" : "dolduruldu")
                  : s.eslesti()   ? "cevapta yazılacak yeni veri yok"
                                  : "cevapta karşılığı yok";
  // The download's message counts the sheets whose status says so.
  if (s.sutunYazilmadi()) d += "; başlığı farklı sütun yazılmadı";
  return d;
}

std::string yerMetni(const std::vector<std::string>& yerler) {
  std::string out;
  for (std::size_t i = 0; i < yerler.size() && i < RAPORDA_YER; ++i) out += (i ? ", " : "") + yerler[i];
  // With 45 places the first 40 are named and " … (+5)" follows.
  if (yerler.size() > RAPORDA_YER) out += " … (+" + std::to_string(yerler.size() - RAPORDA_YER) + ")";
  return out;
}

// Keep the grid unchanged while the result is in use, since a value may view the grid's text.
std::vector<std::vector<Deger>> degerler(const std::vector<std::vector<FormDegeri>>& izgara) {
  std::vector<std::vector<Deger>> out;
  out.reserve(izgara.size());
  for (const auto& satir : izgara) {
    auto& s = out.emplace_back();
    for (const FormDegeri& v : satir) s.push_back(v.deger());
  }
  return out;
}

// The conflicts sheet's rows; the texts they view live in `adresler` and
// the conflicts.
std::vector<std::vector<Deger>> cakismaSatirlari(const std::vector<KimlikCakismasi>& cakis,
                                                 std::vector<std::string>& adresler) {
  // Reserving the full count keeps the address strings from moving as more are added; a
  // reallocation would leave the views in earlier rows dangling.
  adresler.reserve(cakis.size());
  std::vector<std::vector<Deger>> out{
      {"Sayfa", "Hücre", "Kimlik", "İlk dosya", "İlk değer", "Diğer dosya", "Diğer değer"}};
  for (const KimlikCakismasi& k : cakis) {
    const std::string& adres =
        adresler.emplace_back(lib::text::cell_address({static_cast<int>(k.r), static_cast<int>(k.c)}));
    // The key is a text: "0712" keeps its zero.
    out.push_back(
        {Deger(k.sayfa), Deger(adres), Deger(k.id), Deger(k.ilk), k.ilkv.deger(), Deger(k.diger), k.digerv.deger()});
  }
  return out;
}

// The totals over written cells are stale: every sheet's cached formula
// results go and the workbook recalculates on opening.
void yenidenHesaplaTumu(KitapPaketi& paket) {
  for (const SayfaGirdisi& g : sayfaGirdileri(paket)) {
    // A sheet entry without a part name, or whose part yields no text, is passed over and the rest
    // are still treated.
    const std::optional<std::string> xml = g.parca.empty() ? std::nullopt : paket.oku(g.parca);
    if (!xml) continue;
    SayfaXml sayfa(*xml);
    formulSonuclariniSil(sayfa);
    paket.yaz(g.parca, sayfa.metin());
  }
  yenidenHesaplat(paket);
}

// The two lists run parallel: an index found among the names is used on the sheets.
struct OkunanCevap {
  std::vector<SayfaGorunumu> sayfalar;
  std::vector<std::string> adlar;  // normalised
};

}  // namespace

KimlikKitabiSonucu sabitKimlikUret(lib::Bytes sablonBayt, std::span<const KimlikCevabi> cevaplar) {
  // Must stay alive and unmoved to the end of the function, because each KimlikSayfasi refers to
  // its element.
  const std::vector<SayfaGorunumu> sablon = kitapGorunumu(sablonBayt);
  std::vector<std::string> sablonAdlari;
  std::vector<KimlikSayfasi> sayfalar;
  sayfalar.reserve(sablon.size());
  for (const SayfaGorunumu& s : sablon) {
    sablonAdlari.push_back(norm(s.ad));
    sayfalar.emplace_back(s);
  }
  std::vector<std::vector<FormDegeri>> okunamayan;
  // One answer open at a time; each sheet keeps its own lists in answer
  // order, so the result is as if the sheets had been filled one by one.
  for (const KimlikCevabi& c : cevaplar) {
    OkunanCevap cevap;
    try {
      cevap.sayfalar = kitapGorunumu(c.bayt);
    } catch (const std::exception& e) {
      // The row has the same six columns as the report header. It is held back here and appended
      // after the sheets' rows.
      okunamayan.push_back({metinDegeri({}), metinDegeri("cevap okunamadı, yazılmadı"), sayiDegeri(0), sayiDegeri(0),
                            metinDegeri({}), metinDegeri(c.dosya + ": " + e.what())});
      continue;
    }
    for (const SayfaGorunumu& s : cevap.sayfalar) cevap.adlar.push_back(norm(s.ad));
    for (std::size_t i = 0; i < sayfalar.size(); ++i) {
      // An answer without a counterpart for this sheet leaves it untouched; the sheet then reports
      // a missing match if no other answer has one.
      if (const auto j = cevapSayfasi(sablonAdlari, cevap.adlar, i)) sayfalar[i].cevapEkle(cevap.sayfalar[*j], c.dosya);
    }
  }

  KimlikKitabiSonucu out;
  out.toplamSayfa = sayfalar.size();
  out.rapor.push_back({metinDegeri("Sayfa"), metinDegeri("Durum"), metinDegeri("Yazılan hücre"),
                       metinDegeri("Çakışma (ilk değer korundu)"), metinDegeri("Şablonda yeri olmayan kimlik"),
                       metinDegeri("Not")});
  // A working copy that is moved into each write and replaced by its result, so the sheets'
  // changes build on one another and the caller's bytes stay as they are.
  std::vector<std::uint8_t> paket(sablonBayt.begin(), sablonBayt.end());
  for (std::size_t i = 0; i < sayfalar.size(); ++i) {
    const KimlikSayfasi& s = sayfalar[i];
    if (!s.plan().bos()) {
      const std::vector<HucreKaydi> kayitlar = s.plan().kayitlar();
      try {
        paket = hucreleriYaz(std::move(paket), i, kayitlar);
      } catch (const std::exception&) {
        // One failed sheet ends the whole run with its name in the message; no partly written book
        // is returned.
        throw lib::Error("Şablona yazılamadı (" + s.sablon().ad + ").");
      }
      ++out.dolan;
      out.topYaz += s.plan().boyut();
      // Adds 0 or 1 for each record, counting the formulas replaced.
      for (const HucreKaydi& k : kayitlar) out.formulDegisti += k.formulDegistir;
    }
    // Added for written and unwritten sheets alike, so the report has a row for each template
    // sheet.
    out.rapor.push_back({metinDegeri(s.sablon().ad), metinDegeri(durum(s)), sayiDegeri(s.plan().boyut()),
                         sayiDegeri(s.cakismalar().size()), metinDegeri(yerMetni(s.yerler())), metinDegeri(s.not_())});
    out.cakis.insert(out.cakis.end(), s.cakismalar().begin(), s.cakismalar().end());
    out.yer.insert(out.yer.end(), s.yerler().begin(), s.yerler().end());
  }
  out.rapor.insert(out.rapor.end(), okunamayan.begin(), okunamayan.end());

  // Holds the address texts the conflict rows view, so it has to live until the sheets have been
  // added.
  std::vector<std::string> adresler;
  const std::vector<std::vector<Deger>> cakismaIzgarasi = cakismaSatirlari(out.cakis, adresler);
  const std::vector<std::vector<Deger>> raporIzgarasi = degerler(out.rapor);
  std::vector<EklenecekSayfa> ekler;
  // The conflicts sheet appears just when there are conflicts, the report sheet in any case.
  if (!out.cakis.empty()) ekler.push_back({"Çakışmalar", cakismaIzgarasi, {22, 10, 14, 28, 16, 28, 16}});
  ekler.push_back({"Eksikler", raporIzgarasi, {26, 40, 16, 24, 28, 56}});
  KitapPaketi son(std::move(paket));
  // Runs before the extra sheets are added, so it goes over the template's sheets alone. If
  // nothing was written, the cached results are left in place.
  if (out.dolan > 0) yenidenHesaplaTumu(son);
  sayfalarEkle(son, ekler);
  out.out = son.paketle();
  return out;
}

}  // namespace drv
