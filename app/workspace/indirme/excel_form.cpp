// The download chain's handler for a blank form whose rows are printed
// labels (or that holds several different tables): the replies' values are
// added up into the form's own cells, and each sender's detail goes on a
// sheet of its own.
#include <algorithm>
#include <unordered_map>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/sablon/form_doldur.hpp"
#include "app/sablon/hucre_yaz.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "app/workspace/indirme/form_cevaplari.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "lib/error.hpp"

namespace drv::excel_zinciri {

namespace {

// Both catch blocks of excelForm put this before the exception's text in the form's log.
constexpr std::string_view FORMA_YAZILAMADI = "Excel formuna yazılamadı: ";
// Counted in characters, not bytes, and below the 31 that Excel allows in a sheet name.
constexpr std::size_t SAYFA_ADI_UZUNLUGU = 28;

// Lists the tables to fill: each sheet of a form with several tables, analysed here, or else just
// the selected sheet with the analysis the form already holds. It dereferences tplKaynak, so
// excelFormMu must have accepted the form first.
std::vector<FormParcasi> parcalar(const Yazi& yazi) {
  const Kaynak& kaynak = *yazi.tplKaynak;
  std::vector<FormParcasi> out;
  if (cokTabloAktif(kaynak)) {
    for (const SayfaKaynak* s : sayfaListesi(kaynak)) {
      // The position comes from pointer distance, so the listed sheets must be elements of
      // kaynak.sayfalar itself: a pointer to its fourth element gives 3.
      out.push_back({s->ad, static_cast<std::size_t>(s - kaynak.sayfalar.data()), s, analyzeSrc(kaynak, *s), {}});
    }
    return out;
  }
  const std::size_t i = sablonSayfasi(yazi);
  // An index past the last sheet leaves the list empty, and then no part is written.
  if (i < kaynak.sayfalar.size()) out.push_back({kaynak.sayfalar[i].ad, i, &kaynak.sayfalar[i], yazi.tpl, {}});
  return out;
}

// The first n characters of a UTF-8 text.
std::string ilkKarakterler(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; i < s.size(); ++k) {
    // Tested before the step, so i stands at the start of a character when the text is cut. For
    // "Okul – A" and n = 6 the cut falls at byte 8, because the dash takes three bytes; a text of
    // n characters or fewer leaves the loop and is returned whole.
    if (k == n) return s.substr(0, i);
    // One lead byte, then its continuation bytes (10xxxxxx), so no character is split.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s;
}

// Keeps the shape, one output row per input row, empty ones included. The cells can refer to texts
// held in aoa, so the caller must keep aoa as long as the result.
std::vector<std::vector<Deger>> degerler(const std::vector<std::vector<FormDegeri>>& aoa) {
  std::vector<std::vector<Deger>> out(aoa.size());
  for (std::size_t r = 0; r < aoa.size(); ++r) {
    for (const FormDegeri& v : aoa[r]) out[r].push_back(v.deger());
  }
  return out;
}

}  // namespace

// The null checks come before the dereference in the last line, and excelForm relies on them for
// its own use of tpl and tplKaynak.
bool excelFormMu(const Yazi& yazi, bool zorla) {
  if (!yazilacakSablon(yazi, zorla) || !yazi.tpl || !yazi.tplKaynak || bayrakAlani(yazi.alanlar, "formsuz")) return false;
  // Several tables alone do not make a form: a list with a notes sheet
  // beside it stays a list for the row writers.
  return formDoldurmaUygun(*yazi.tpl);
}

// Works in two stages on a local copy of the workbook: first the added-up values go into the
// form's cells, then the detail sheets are appended. An empty result lets the next handler try
// from the stored form; a thrown error ends the chain with its message.
std::optional<ExcelIndirmesi> excelForm(IndirmeBaglami& b) {
  // A filled sample as the blank form is emptied and rewritten instead.
  if (b.bozmadan != nullptr && b.bozmadan->temizle) return std::nullopt;
  if (!excelFormMu(b.yazi, b.bozmadan != nullptr)) return std::nullopt;
  // The optional has a value here, since excelFormMu just made the same call with the same flag.
  const SablonKitabi sablon = *yazilacakSablon(b.yazi, b.bozmadan != nullptr);
  std::vector<std::uint8_t> bayt;
  std::vector<std::string> ozet;
  std::vector<FormParcasi> parcalar_;
  // Declared outside the try, so that what formCevaplari stores here lives on while the second
  // stage reads the replies in parcalar_ again.
  std::vector<std::shared_ptr<const Analiz>> tut;
  try {
    parcalar_ = parcalar(b.yazi);
    formCevaplari(b.calisma, b.yazi, parcalar_, tut);
    std::vector<SablonSayfasi> istenen;
    // One entry per part in the same order, which is what lets hazir.konum[p] below belong to
    // parcalar_[p].
    for (const FormParcasi& p : parcalar_) istenen.push_back({p.konum, p.an.get()});
    HazirSablon hazir = sablonHazirla(b.yazi, sablon, istenen);
    std::unordered_map<std::string, std::size_t> kitapSayfasi;
    if (!sablon.eski) {
      // Opened on a copy because hazir.bayt is still to be written. The package's own numbering is
      // needed since the reader leaves empty sheets out: after sheets A, an empty one and B, the
      // reader has B at 1 and the package at 2.
      KitapPaketi paket{std::vector<std::uint8_t>(hazir.bayt)};
      const std::vector<SayfaGirdisi> girdiler = sayfaGirdileri(paket);
      for (std::size_t i = 0; i < girdiler.size(); ++i) kitapSayfasi.emplace(girdiler[i].ad, i);
    }
    bayt = std::move(hazir.bayt);
    for (std::size_t p = 0; p < parcalar_.size(); ++p) {
      FormParcasi& parca = parcalar_[p];
      if (parca.cevaplar.empty()) continue;
      const std::vector<FormHucresi> hucreler = formDoldurHucreleri(*parca.an, parca.cevaplar);
      if (hucreler.empty()) continue;
      std::size_t hedef = parca.konum;
      if (sablon.eski) {
        hedef = hazir.konum[p];
      } else if (const auto k = kitapSayfasi.find(parca.ad); k != kitapSayfasi.end()) {
        hedef = k->second;
      }
      std::vector<HucreKaydi> kayitlar;
      kayitlar.reserve(hucreler.size());
      for (const FormHucresi& h : hucreler) {
        // Cell positions count from the corner of the sheet's read grid, so its origin is added:
        // kokSatir 2 and h.r 5 give row 7.
        kayitlar.push_back({parca.sayfa->kokSatir + h.r, parca.sayfa->kokSutun + h.c, h.v.deger()});
      }
      // Each round writes into the result of the round before, so all parts end up in one
      // workbook.
      bayt = hucreleriYaz(std::move(bayt), hedef, kayitlar);
      ozet.push_back(parca.ad + ": " + std::to_string(hucreler.size()) + " hücre");
      parca.yazildi = true;
    }
  } catch (const std::exception& e) {
    if (b.bozmadan != nullptr) b.bozmadan->neden = e.what();
    b.gunluk.push_back(std::string(FORMA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
  // Stands outside the try on purpose of control flow: inside, it would become a log line and a
  // fallback instead of reaching the caller.
  if (ozet.empty()) throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
  // The drv:: is required, because the new variable already hides the function of the same name in
  // its own initialiser.
  const std::vector<Gonderici> gondericiler = drv::gondericiler(parcalar_);

  try {
    std::vector<FormTablosu> tablolar;
    for (const FormParcasi& p : parcalar_) tablolar.push_back({p.an.get(), p.cevaplar});
    const std::size_t ayrintili = std::min(gondericiler.size(), MAX_OKUL_EK);
    std::vector<std::vector<std::vector<Deger>>> izgaralar;  // the sheets view the texts kept below
    std::vector<std::vector<std::vector<FormDegeri>>> kaynaklar;
    // Room for each detail sheet plus the closing note, so no grid is moved while a sheet in
    // sayfalar refers to it.
    izgaralar.reserve(ayrintili + 1);
    kaynaklar.reserve(ayrintili + 1);
    std::vector<EklenecekSayfa> sayfalar;
    for (std::size_t i = 0; i < ayrintili; ++i) {
      const Gonderen& g = gondericiler[i].okul;
      kaynaklar.push_back(okulEkAoa(tablolar, g));
      izgaralar.push_back(degerler(kaynaklar.back()));
      EklenecekSayfa s;
      // The prefix takes 7 of the 28 characters, which leaves 21 for the sender's name.
      s.ad = ilkKarakterler("Okul \u2013 " + gonderenAdi(g), SAYFA_ADI_UZUNLUGU);
      s.aoa = izgaralar.back();
      sayfalar.push_back(std::move(s));
    }
    // Senders beyond the limit get one shared note: three more than MAX_OKUL_EK gives the full
    // number of detail sheets and a note for 3. Their values are still in the form's cells.
    if (gondericiler.size() > MAX_OKUL_EK) {
      kaynaklar.push_back(digerOkullarNotu(gondericiler.size() - MAX_OKUL_EK));
      izgaralar.push_back(degerler(kaynaklar.back()));
      EklenecekSayfa s;
      s.ad = "Diğer okullar";
      s.aoa = izgaralar.back();
      sayfalar.push_back(std::move(s));
    }
    bayt = sayfalarEkle(lib::Bytes(bayt), sayfalar);
  } catch (const std::exception& e) {
    // The cells filled in the first stage are dropped as well, so a form without its detail sheets
    // is not handed out.
    if (b.bozmadan != nullptr) b.bozmadan->neden = e.what();
    b.gunluk.push_back(std::string(FORMA_YAZILAMADI) + e.what());
    return std::nullopt;
  }

  std::string mesaj = "Orijinal forma yazıldı: " + std::to_string(gondericiler.size()) + " gönderen toplandı (";
  for (std::size_t i = 0; i < ozet.size(); ++i) mesaj += (i ? ", " : "") + ozet[i];
  mesaj += "); okul detayları ek sayfalarda (en fazla " + std::to_string(MAX_OKUL_EK) +
           "). Biçim ve yazdırma korundu.";
  std::string cift;
  for (const Gonderici& g : gondericiler) {
    // Only a sender with two or more files is named, as in "X (2 dosya)". The files stay in the
    // totals; the message just warns of it.
    if (g.dosyalar.size() < 2) continue;
    if (!cift.empty()) cift += ", ";
    cift += gonderenAdi(g.okul) + " (" + std::to_string(g.dosyalar.size()) + " dosya)";
  }
  if (!cift.empty()) {
    mesaj += " DİKKAT: " + cift + " \u2013 aynı gönderenin dosyaları birlikte toplandı; fazlasını 2. adımda kaldırıp yeniden indirin.";
  }
  const bool makrolu = sablon.ad.ends_with(".xlsm") || sablon.ad.ends_with(".XLSM");
  ExcelIndirmesi sonuc = sablonDosyasi(b, std::move(bayt), makrolu, std::move(mesaj));
  // Set afterwards because sablonDosyasi fills in the message but not its warning style.
  sonuc.uyari = !cift.empty();
  return sonuc;
}

}  // namespace drv::excel_zinciri
