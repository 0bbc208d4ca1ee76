#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"

#include <memory>
#include <vector>

#include "app/metin/norm.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/sablon/form_doldur.hpp"
#include "app/sablon/kitap/kitap_eslestir.hpp"
#include "app/sablon/kitap/kitap_imza.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "app/workspace/indirme/bozmadan.hpp"
#include "app/workspace/indirme/kimlik_kitabi.hpp"
#include "app/workspace/indirme/kitap_cevaplari.hpp"
#include "app/workspace/indirme/kitap_etiket.hpp"
#include "app/workspace/indirme/sayfa_plani.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {

namespace {

constexpr const char* KITAP_SABLON_YOK =
    "Kitap doldur için önce boş Excel şablonunu (.xlsx) “Boş form” bölümüne yükleyin.";
constexpr const char* CEVAP_YOK =
    "Kitap doldur için 2. adıma dolu (cevap) Excel dosyasını (.xlsx) ekleyin. Şablonun sayfalarıyla aynı adlı "
    "sayfalar aranır.";
constexpr const char* ESLESEN_YOK =
    "Şablon ile cevap dosyasında aynı adlı sayfa bulunamadı; doldurulacak bir şey yok. Sayfa adlarını (sekme "
    "adları) kontrol edin.";

bool xlsxSablon(const Yazi& yazi) {
  return sonuylaBiter(metinAlani(yazi.alanlar, "tplHamAd"), ".xlsx") && !metinAlani(yazi.alanlar, "tplHam").empty();
}

std::vector<std::uint8_t> sablonBaytlari(const Yazi& yazi) {
  return lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam"));
}

// The answers with their bytes held for the call.
struct Cevaplar {
  std::vector<KitapCevabi> tutulan;
  std::vector<KitapGirdisi> girdiler;
};
Cevaplar cevaplar(const Yazi& yazi, const HamDosyalar& ham) {
  Cevaplar c{kullanilirCevaplar(yazi, ham), {}};
  for (const KitapCevabi& k : c.tutulan) c.girdiler.push_back({k.dosya, *k.bayt});
  return c;
}

bool kitapBolumu(const Yazi& yazi, const HamDosyalar& ham) {
  const std::vector<SayfaGorunumu> sablon = kitapGorunumu(sablonBaytlari(yazi));
  if (sablon.size() < 2) return false;
  std::vector<std::vector<std::string>> adlar;
  for (const KitapCevabi& c : kullanilirCevaplar(yazi, ham)) {
    try {
      adlar.push_back(kitapSayfaAdlari(*c.bayt));
    } catch (const lib::Error&) {
      // an answer that is no workbook has no sheets to offer
    }
  }
  return kitapSablonuMu(sablon, adlar);
}

// Whether any report row says a sheet received something.
bool birSeyYazildi(const KitapSonucu& k) {
  for (std::size_t i = 1; i < k.rapor.size(); ++i) {
    const auto* durum = std::get_if<std::string>(&k.rapor[i][1]);
    if (!durum) continue;
    for (const char* s : {"dolduruldu", "yeni veri yok", "satır eklendi", "etiketten", "tablo:"}) {
      if (durum->find(s) != std::string::npos) return true;
    }
  }
  return false;
}

// Some .xlsx file of the form other than the template itself (by content:
// an answer often keeps the form's name) whose bytes this session holds.
bool cevapDosyasiVar(const Yazi& yazi, const HamDosyalar& ham) {
  const std::string& id = metinAlani(yazi.alanlar, "id");
  const std::string sablon = sablonParmakIzi(yazi);
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& h = metinAlani(c.alanlar, "h");
    if (sonuylaBiter(metinAlani(c.alanlar, "dosya"), ".xlsx") && h != sablon && ham.bul(id, h)) return true;
  }
  return false;
}

// The written book as the download hands it out.
KitapIndirmesi indirme(const Yazi& yazi, KitapSonucu sonuc) {
  KitapIndirmesi k;
  k.sonuc = std::move(sonuc);
  k.dosya.ad = asciiAd("Kitap_" + dosyaAdi(metinAlani(yazi.alanlar, "konu")) + ".xlsx");
  k.dosya.bytes = std::move(k.sonuc.out);
  k.sonuc.out.clear();
  k.mesaj = kitapMesaji(k.sonuc);
  const std::string& sablon = metinAlani(yazi.alanlar, "tplHamAd");
  k.arsiv = {"Kitap doldur", sablon.empty() ? "şablon.xlsx" : sablon, kitapOzeti(k.sonuc), {}};
  return k;
}

}  // namespace

bool kitapKarma(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket) {
  if (!etiket || !xlsxSablon(yazi) || bayrakAlani(yazi.alanlar, "formsuz")) return false;
  try {
    const std::vector<SayfaGorunumu> sablon = kitapGorunumu(sablonBaytlari(yazi));
    if (sablon.size() < 2) return false;
    std::vector<std::size_t> slotsuz;
    for (std::size_t i = 0; i < sablon.size(); ++i) {
      if (!etiket->etiketli(i)) slotsuz.push_back(i);
    }
    if (slotsuz.empty() || slotsuz.size() == sablon.size() || etiket->kisiYok()) return false;
    for (const KitapCevabi& c : kullanilirCevaplar(yazi, ham)) {
      const std::vector<SayfaGorunumu> cevap = kitapGorunumu(*c.bayt);
      for (const std::size_t i : slotsuz) {
        if (eslesenSayfa(sablon[i], metinKonumlari(sablon[i]), cevap)) return true;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

bool kitapUygun(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket) {
  if (!xlsxSablon(yazi) || bayrakAlani(yazi.alanlar, "formsuz")) return false;
  try {
    if (kitapBolumu(yazi, ham)) return true;
  } catch (const std::exception&) {
    return false;
  }
  return kitapKarma(yazi, ham, etiket);
}

bool cokGonderen(const Yazi& yazi) {
  if (!yazi.tpl || bayrakAlani(yazi.alanlar, "formsuz") || !formDoldurmaUygun(*yazi.tpl)) return false;
  std::size_t n = 0;
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& durum = metinAlani(c.alanlar, "durum");
    if ((durum == "OK" || durum == "BOZUK") && !bayrakAlani(c.alanlar, "kitap")) ++n;
  }
  return n >= 2;
}

KitapIndirmesi kitapIndirmesi(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket) {
  const Cevaplar c = cevaplar(yazi, ham);
  return indirme(yazi, kitapUret(sablonBaytlari(yazi), c.girdiler, etiket));
}

KitapDoldurma kitapDoldurAc(Calisma& calisma, const Yazi& yazi, const HamDosyalar& ham, const Ortam& ortam,
                            const EtiketKancalari* etiket) {
  if (!xlsxSablon(yazi)) return {std::nullopt, KITAP_SABLON_YOK, true};
  if (!cevapDosyasiVar(yazi, ham)) {
    // After a reload the answers are listed but their bytes are gone: say so.
    return {std::nullopt, std::string(baytiEksikCevaplar(yazi, ham) > 0 ? HAM_YOK : CEVAP_YOK), true};
  }
  // A book of fixed rows keyed by identity is filled row by row instead.
  if (sabitKimlikUygun(yazi, ham)) {
    try {
      KimlikKitabiIndirmesi k = kimlikKitabiIndirmesi(yazi, ham);
      arsivIslemiYaz(calisma, k.arsiv, ortam);
      return {std::move(k.dosya), std::move(k.mesaj), false};
    } catch (const std::exception& e) {
      return {std::nullopt, e.what(), true};
    }
  }
  try {
    const bool kitap = kitapUygun(yazi, ham, etiket);
    const Cevaplar c = cevaplar(yazi, ham);
    KitapSonucu sonuc = kitapUret(sablonBaytlari(yazi), c.girdiler, etiket);
    // A form that is no book gets its book only when some sheet matched.
    if (!kitap && !birSeyYazildi(sonuc)) return {std::nullopt, ESLESEN_YOK, true};
    KitapIndirmesi k = indirme(yazi, std::move(sonuc));
    arsivIslemiYaz(calisma, k.arsiv, ortam);
    return {std::move(k.dosya), std::move(k.mesaj), false};
  } catch (const std::exception& e) {
    return {std::nullopt, std::string(KITAP_HATA) + e.what(), true};
  }
}

namespace excel_zinciri {

std::optional<ExcelIndirmesi> kitapIndir(IndirmeBaglami& b) {
  if (!b.ham || !xlsxSablon(b.yazi) || bayrakAlani(b.yazi.alanlar, "formsuz")) return std::nullopt;
  ExcelIndirmesi e;
  e.yazan = ExcelYazan::sablon;
  e.gonderenSayfasiz = true;  // a book goes out as the template it fills
  if (sabitKimlikUygun(b.yazi, *b.ham)) {
    // Several senders of a row-labelled form are merged, except when only
    // the template itself may be handed out: then the rows go by identity.
    if (cokGonderen(b.yazi) && b.bozmadan == nullptr) return std::nullopt;
    KimlikKitabiIndirmesi k = kimlikKitabiIndirmesi(b.yazi, *b.ham);
    // Under "Şablonu bozmadan yaz" the identity book is the template written.
    if (b.bozmadan != nullptr) {
      b.bozmadan->yazildi = true;
      b.bozmadan->formulDegisti += k.sonuc.formulDegisti;
    }
    e.dosya = std::move(k.dosya);
    e.mesaj = std::move(k.mesaj);
    e.arsiv = std::move(k.arsiv);
    return e;
  }
  // A filled sample as the template, a data sheet with notes beside it and
  // several sheets of one layout are written by the table writers in such a run.
  if (b.bozmadan != nullptr &&
      (b.bozmadan->temizle || digerSayfalarSabit(b.yazi) || sayfaPlani(b.calisma, b.yazi))) {
    return std::nullopt;
  }
  const KitapEtiketi etiket(b.calisma, b.yazi);
  if (!kitapUygun(b.yazi, *b.ham, &etiket.kancalar()) || cokGonderen(b.yazi)) return std::nullopt;
  try {
    KitapIndirmesi k = kitapIndirmesi(b.yazi, *b.ham, &etiket.kancalar());
    e.dosya = std::move(k.dosya);
    e.mesaj = std::move(k.mesaj);
    e.arsiv = std::move(k.arsiv);
    return e;
  } catch (const std::exception& ex) {
    throw lib::Error(std::string(KITAP_HATA) + ex.what());
  }
}

}  // namespace excel_zinciri

}  // namespace drv
