/*
 * Builds the files a form's combined result is downloaded as. Both downloads first let hazirMi
 * refuse a form with nothing to merge, then take the tables in force, drop school types without
 * replies and add the frame and the tracking table where they apply. The workbook path gathers all
 * this in one input for birlesikKitap, while the Word path first tries to fill the sender's own
 * form and builds a list of parts when that yields nothing. Frames travel as pointers to locals,
 * so they must stay alive until the writer returns.
 */
#include "app/workspace/indirme/indir.hpp"

#include <optional>
#include <unordered_set>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/cikti/docx_yaz.hpp"
#include "app/cikti/excel_sayfa.hpp"
#include "app/cikti/sablon_parca.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "app/denetim/tipler.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/hesapla.hpp"
#include "app/workspace/indirme/word_form.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// An output choice of the form (`cikti.excel`, `cikti.word`).
std::string_view secenek(const Yazi& yazi, const char* alan) {
  const auto cikti = yazi.alanlar.find("cikti");
  // An unset choice comes back empty and is left for excelModu or wordModu to settle.
  return cikti == yazi.alanlar.end() ? std::string_view() : std::string_view(metinAlani(*cikti, alan));
}

bool turluGonderenVar(const Calisma& calisma, const Yazi& yazi) {
  for (const Gonderen& g : gonderenler(calisma, yazi)) {
    if (!g.tur.empty()) return true;
  }
  return false;
}

// What stands in the way of a download, checked before anything is built.
void hazirMi(const Calisma& calisma, const Yazi& yazi) {
  // A formless request passes here without a blank form or an approved reply.
  if (bayrakAlani(yazi.alanlar, "formsuz")) return;
  if (!yazi.tpl) throw lib::Error(std::string(SABLON_YOK));
  const bool liste = gonderenListesiVar(calisma, yazi);
  for (const Cevap& c : yazi.cevaplar) {
    // One approved reply is enough, but where a sender list exists it must also have a sender, as
    // the others are left out.
    if (metinAlani(c.alanlar, "durum") == "OK" && (gonderenVar(c) || !liste)) return;
  }
  throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
}

// The blank form's frame, from its chosen sheet; none for a formless
// request or a form merged table by table.
std::optional<SablonParca> cerceve(const Yazi& yazi, bool cokTablo) {
  if (cokTablo || !yazi.tpl || !yazi.tplKaynak || bayrakAlani(yazi.alanlar, "formsuz")) return std::nullopt;
  const std::size_t sayfa = sablonSayfasi(yazi);
  // A chosen sheet past the end of the source gives no frame instead of an out-of-range read.
  if (sayfa >= yazi.tplKaynak->sayfalar.size()) return std::nullopt;
  return sablonParca(*yazi.tplKaynak, yazi.tplKaynak->sayfalar[sayfa], *yazi.tpl);
}

// The blank form's column widths under the combined table's display names.
GenislikBul genislikler(const Calisma& calisma, const Yazi& yazi, const std::optional<SablonParca>& parca) {
  std::vector<std::pair<std::string, std::optional<double>>> sutunlar;
  if (parca) {
    for (const YerlesimSutunu& s : yerlesimSutunlari(calisma, yazi)) {
      // Added columns have no counterpart in the blank form and get no width from it. The others
      // are looked up by their index there, which may lie past the widths known.
      if (!s.ek && s.sutun.c < parca->gen.size()) sutunlar.emplace_back(s.sutun.name, parca->gen[s.sutun.c]);
    }
  }
  return genislikBul(sutunlar);
}

// The display names of the columns the form types as numbers. Identity and
// code columns carry other types, so their texts stay texts.
SayiSutunu sayiSutunlari(const Calisma& calisma, const Yazi& yazi) {
  std::vector<std::string> adlar;
  const auto tipler = yazi.alanlar.find("tipler");
  if (tipler != yazi.alanlar.end() && tipler->is_object()) {
    for (const YerlesimSutunu& s : yerlesimSutunlari(calisma, yazi)) {
      // The types are keyed by column index written as text: column 3 is found under "3".
      if (!s.ek && metinAlani(*tipler, std::to_string(s.sutun.c).c_str()) == tipAnahtari(Tip::sayi)) {
        adlar.push_back(s.sutun.name);
      }
    }
  }
  return sayiSutunu(std::move(adlar));
}

// The tables to write: a school type without any merged reply gets no
// sheet of its own (its table would hold nothing but a header).
std::vector<GrupTablosu> cevapliTablolar(const Calisma& calisma, const Yazi& yazi, std::vector<GrupTablosu> tablolar,
                                         bool cokTablo) {
  // Here the groups are table names, not school types, so the filter below would erase them.
  if (cokTablo) return tablolar;
  std::unordered_set<std::string> turler;
  for (const BirlesimCevabi& c : birlesimCevaplari(calisma, yazi).cevaplar) turler.insert(c.okul.tur);
  // If all merged replies come from type A, the table of type B goes, while the one for all
  // senders stays.
  std::erase_if(tablolar, [&](const GrupTablosu& g) { return g.grup != TUM_GONDERENLER && !turler.contains(g.grup); });
  return tablolar;
}

std::string taban(const Yazi& yazi) { return dosyaAdi(metinAlani(yazi.alanlar, "konu")); }

}  // namespace

IndirilecekDosya birlesikKitapIndir(const Calisma& calisma, const Yazi& yazi, std::string* not_) {
  hazirMi(calisma, yazi);
  Hesaplama h = tablolar(calisma, yazi);
  // girdi points to this frame and to takipTablosu below, so both are locals that live until
  // birlesikKitap has returned.
  const std::optional<SablonParca> parca = cerceve(yazi, h.cokTablo);
  const bool liste = gonderenListesiVar(calisma, yazi);
  const Tablo takipTablosu = liste ? yaziTakip(calisma, yazi) : Tablo{};
  BirlesikKitapGirdisi girdi;
  // Just the tables are moved out of h; its cokTablo flag is still read here and below.
  girdi.tablolar = yazilacakTablolar(cevapliTablolar(calisma, yazi, std::move(h.tablolar), h.cokTablo), h.cokTablo,
                                     turluGonderenVar(calisma, yazi), yaziBirimTuru(yazi), false);
  girdi.parca = parca ? &*parca : nullptr;
  // A form merged table by table has no frame, so the user's choice of mode is not consulted.
  girdi.mod = h.cokTablo ? ExcelModu::tablo : excelModu(secenek(yazi, "excel"), yazi.tplKaynak.get());
  girdi.genislik = genislikler(calisma, yazi, parca);
  girdi.sayiSutunu = sayiSutunlari(calisma, yazi);
  girdi.takip = liste ? &takipTablosu : nullptr;
  IndirilecekDosya dosya{asciiAd(birlesikExcelAdi(taban(yazi))), birlesikKitap(girdi)};
  // Set after the workbook is built, so a failure leaves the caller's string as it was.
  if (not_ != nullptr) *not_ = kurumsuzNotu(calisma, yazi);
  return dosya;
}

std::string kurumsuzNotu(const Calisma& calisma, const Yazi& yazi) {
  if (!gonderenListesiVar(calisma, yazi) || bayrakAlani(yazi.alanlar, "formsuz")) return {};
  std::size_t kurumsuz = 0;
  // Each test adds 0 or 1: with three OK replies, one of them without a sender, the count is 1.
  for (const Cevap& c : yazi.cevaplar) kurumsuz += metinAlani(c.alanlar, "durum") == "OK" && !gonderenVar(c);
  return kurumsuz > 0 ? kurumsuzDosyaMesaji(kurumsuz) : std::string();
}

std::vector<std::uint8_t> gonderenSayfalariEkle(const Calisma& calisma, const Yazi& yazi, lib::Bytes paket) {
  const GonderenSayfalari sayfalar = gonderenSayfalari(calisma, yazi);
  // Both sheets are handed over even when their tables have no rows.
  std::vector<EklenecekSayfa> ekler(2);
  ekler[0].ad = GONDERENLER_SAYFASI;
  ekler[0].aoa = sayfalar.gonderenler.satirlar;
  ekler[1].ad = GELMEYENLER_SAYFASI;
  ekler[1].aoa = sayfalar.gelmeyenler.satirlar;
  return sayfalarEkle(paket, ekler);
}

std::vector<IndirilecekDosya> wordIndir(const Calisma& calisma, const Yazi& yazi, std::vector<std::string>* gunluk) {
  hazirMi(calisma, yazi);
  std::vector<std::string> satirlar;
  std::optional<std::vector<std::uint8_t>> form = wordFormu(calisma, yazi, satirlar);
  // The lines are passed on whether or not the form could be filled.
  if (gunluk != nullptr) gunluk->insert(gunluk->end(), satirlar.begin(), satirlar.end());
  // A filled form ends the work here, before the combined tables are computed or cikti.word is
  // read.
  if (form) return {{asciiAd(birlesikWordAdi(taban(yazi))), std::move(*form)}};
  Hesaplama h = tablolar(calisma, yazi);
  const std::optional<SablonParca> parca = cerceve(yazi, h.cokTablo);
  std::vector<WordParcasi> parcalar;
  std::vector<GrupTablosu> yazilacak = cevapliTablolar(calisma, yazi, std::move(h.tablolar), h.cokTablo);
  for (AdliTablo& t :
       yazilacakTablolar(std::move(yazilacak), h.cokTablo, turluGonderenVar(calisma, yazi), yaziBirimTuru(yazi), true)) {
    // The parts share one frame by pointer, so parca must stay in place until wordDosyalari
    // returns.
    parcalar.push_back({std::move(t.ad), std::move(t.tablo), parca ? &*parca : nullptr});
  }
  if (gonderenListesiVar(calisma, yazi)) parcalar.push_back(takipParcasi(yaziTakip(calisma, yazi)));
  if (Tablo gelenler = gonderenTablosu(calisma, yazi, false); !gelenler.satirlar.empty()) {
    parcalar.push_back({std::string(GELENLER_GELMEYENLER), std::move(gelenler), nullptr});
  }
  // A formless request passes hazirMi yet has no computed tables, so it can end here when the
  // sender tables add nothing either.
  if (parcalar.empty()) throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
  return wordDosyalari(parcalar, wordModu(secenek(yazi, "word")), taban(yazi));
}

}  // namespace drv
