/*
 * Fills a form's raw workbook template from its answers and prepares the download around it.
 * kimlikKitabiIndir takes the open form, has kimlikKitabiIndirmesi build the file, message and
 * archive entry, and then records the entry. The book itself comes from sabitKimlikKitabi, which
 * prefers one already stored under the key of the same inputs. kimlikIsi gathers those inputs for
 * writing a book ahead, so both must derive the key in the same way or the stored book is not
 * found.
 */
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/kimlik_kitabi.hpp"

#include <exception>

#include "app/okuma/gelen_ad.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/indirme/kitap_cevaplari.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/sha256.hpp"

namespace drv {

namespace {

// The answers' bytes stay with `tutulan` while the views are used.
std::vector<KimlikCevabi> cevaplar(const std::vector<KitapCevabi>& tutulan) {
  std::vector<KimlikCevabi> out;
  out.reserve(tutulan.size());
  // bayt is dereferenced without a check, relying on kullanilirCevaplar to admit an answer only
  // with its bytes.
  for (const KitapCevabi& c : tutulan) out.push_back({c.dosya, lib::Bytes(*c.bayt)});
  return out;
}

// The inputs' key: the template's stored text and each answer's name and
// content fingerprint, in order.
std::string anahtar(const std::string& tplHam, const std::vector<KitapCevabi>& tutulan) {
  std::string girdi = tplHam;
  // An answer a.xlsx with fingerprint F adds a newline, "a.xlsx", a tab and "F". Order counts: the
  // same answers swapped give another key.
  for (const KitapCevabi& c : tutulan) girdi.append("\n").append(c.dosya).append("\t").append(c.h);
  return lib::text::sha256_hex(girdi);
}

bool xlsxSablon(const Yazi& yazi) {
  return sonuylaBiter(metinAlani(yazi.alanlar, "tplHamAd"), ".xlsx") && !metinAlani(yazi.alanlar, "tplHam").empty();
}

}  // namespace

bool sabitKimlikUygun(const Yazi& yazi, const HamDosyalar& ham) {
  if (!xlsxSablon(yazi)) return false;
  try {
    const std::vector<KitapCevabi> tutulan = kullanilirCevaplar(yazi, ham);
    if (tutulan.empty()) return false;
    const std::vector<std::uint8_t> sablon = lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam"));
    // Calls the overload that takes raw bytes; a throw from it or from the decoding above becomes
    // a plain no.
    return sabitKimlikUygun(sablon, cevaplar(tutulan));
  } catch (const std::exception&) {
    return false;
  }
}

KimlikKitabiSonucu sabitKimlikKitabi(const Yazi& yazi, const HamDosyalar& ham) {
  const std::string& tplHam = metinAlani(yazi.alanlar, "tplHam");
  if (tplHam.empty()) throw lib::Error("çıktı yok");
  const std::vector<KitapCevabi> tutulan = kullanilirCevaplar(yazi, ham);
  // Looked up before decoding, so a stored book saves both the base64 work and the writing.
  if (const auto hazir = ham.hazirKitap(anahtar(tplHam, tutulan))) return *hazir;
  const std::vector<std::uint8_t> sablon = lib::text::base64_decode(tplHam);
  return sabitKimlikUret(sablon, cevaplar(tutulan));
}

std::optional<KimlikIsi> kimlikIsi(const Yazi& yazi, const HamDosyalar& ham) {
  if (!xlsxSablon(yazi)) return std::nullopt;
  KimlikIsi is;
  is.cevaplar = kullanilirCevaplar(yazi, ham);
  if (is.cevaplar.empty()) return std::nullopt;
  const std::string& tplHam = metinAlani(yazi.alanlar, "tplHam");
  is.anahtar = anahtar(tplHam, is.cevaplar);
  // A book written ahead needs no second look at the template.
  if (ham.hazirKitap(is.anahtar)) return std::nullopt;
  try {
    is.sablon = lib::text::base64_decode(tplHam);
    if (!sabitKimlikUygun(is.sablon, cevaplar(is.cevaplar))) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The job owns its template and shares ownership of the answers' bytes, so it can outlive yazi
  // and ham.
  return is;
}

std::string kimlikKitabiMesaji(const KimlikKitabiSonucu& s) {
  std::string m = "Kitap doldur: şablonun " + std::to_string(s.toplamSayfa) + " sayfasından " +
                  std::to_string(s.dolan) + " tanesi dolduruldu (" + std::to_string(s.topYaz) +
                  " hücre). ";
  // Formulas an answer's constants replaced are said, never claimed as kept.
  if (s.formulDegisti == 0) {
    m += "Şablonun dolu hücreleri, formülleri ve biçimi korundu.";
  } else {
    m += "Şablonun dolu hücreleri ve biçimi korundu; " + std::to_string(s.formulDegisti) +
         " formül gelen sabit değerle değiştirildi.";
  }
  if (!s.cakis.empty()) {
    m.append(" ").append(std::to_string(s.cakis.size()));
    m.append(" çakışma var; ilk değer korundu, ayrıntı “Çakışmalar” sayfasında.");
  }
  std::size_t eksik = 0;
  // Row 0 is left out of the count, rows with fewer than two cells are skipped, and a row with
  // both phrases counts once.
  for (std::size_t i = 1; i < s.rapor.size(); ++i) {
    if (s.rapor[i].size() < 2) continue;
    const std::string& durum = s.rapor[i][1].metin;
    if (durum.find("karşılığı yok") != std::string::npos || durum.find("yazılmadı") != std::string::npos) ++eksik;
  }
  if (eksik > 0) {
    m.append(" ").append(std::to_string(eksik));
    m.append(" sayfa için eksik/uyumsuzluk var; ayrıntı “Eksikler” sayfasında.");
  } else {
    m.append(" Ayrıntı “Eksikler” sayfasında.");
  }
  return m;
}

KimlikKitabiIndirmesi kimlikKitabiIndirmesi(const Yazi& yazi, const HamDosyalar& ham) {
  KimlikKitabiIndirmesi out;
  try {
    out.sonuc = sabitKimlikKitabi(yazi, ham);
    // An empty book is a failure too. Thrown inside the try, it gets the same prefix: "Kitap
    // doldur hata: çıktı yok".
    if (out.sonuc.out.empty()) throw lib::Error("çıktı yok");
  } catch (const std::exception& e) {
    throw lib::Error(std::string("Kitap doldur hata: ") + e.what());
  }
  // The bytes leave sonuc here, after the check for emptiness; the lines below read its counts and
  // report, which stay behind.
  out.dosya = {asciiAd("Kitap_" + dosyaAdi(metinAlani(yazi.alanlar, "konu")) + ".xlsx"), std::move(out.sonuc.out)};
  out.mesaj = kimlikKitabiMesaji(out.sonuc);
  const std::string& sablonAdi = metinAlani(yazi.alanlar, "tplHamAd");
  // With 3 of 5 sheets and 40 cells filled this reads "3/5 sayfa, 40 hücre".
  const std::string ozet = std::to_string(out.sonuc.dolan) + "/" + std::to_string(out.sonuc.toplamSayfa) + " sayfa, " +
                           std::to_string(out.sonuc.topYaz) + " hücre";
  out.arsiv = {"Kitap doldur", sablonAdi.empty() ? "şablon.xlsx" : sablonAdi, ozet, {}};
  return out;
}

KimlikKitabiIndirmesi kimlikKitabiIndir(Calisma& calisma, const HamDosyalar& ham, const Ortam& ortam) {
  KimlikKitabiIndirmesi out = kimlikKitabiIndirmesi(calisma.yazilar.at(aktifIndeks(calisma)), ham);
  // Reached after the book has been built, since a failure above throws and so leaves no record.
  arsivIslemiYaz(calisma, out.arsiv, ortam);
  return out;
}

}  // namespace drv
