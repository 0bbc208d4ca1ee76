/*
 * Changes the open form's settings directly in its JSON fields. Setters that can refuse a value do
 * so before they reach for the form, so a refused value leaves the record as it was. Reading an
 * output choice fills in the default without storing it. Nothing is saved to a store here.
 */
#include "app/workspace/kayit/yazi_ayarlari.hpp"

#include "app/gonderen/birim.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr std::size_t enUzunKonu = 500;

bool birimAnahtari(std::string_view a) {
  for (const BirimTuruEtiketleri& t : BIRIM_TURLERI) {
    if (t.anahtar == a) return true;
  }
  return false;
}

}  // namespace

void konuKoy(Calisma& calisma, std::string_view konu) {
  if (konu.size() > enUzunKonu) throw lib::Error("Konu çok uzun (en çok 500 karakter).");
  acikYazi(calisma).alanlar["konu"] = std::string(konu);
}

void gonderimTarihiKoy(Calisma& calisma, std::string_view tarih) {
  // Empty text skips the date check and is stored as it is, which clears the date.
  if (!tarih.empty() && !lib::text::parse_iso_date(tarih)) throw lib::Error("Gönderim tarihi geçersiz.");
  acikYazi(calisma).alanlar["gon"] = std::string(tarih);
}

void formsuzKoy(Calisma& calisma, bool formsuz) { acikYazi(calisma).alanlar["formsuz"] = formsuz; }

std::string birimTuruSec(Calisma& calisma, std::string_view anahtar) {
  if (!birimAnahtari(anahtar)) throw lib::Error("Bilinmeyen birim türü.");
  Yazi& yazi = acikYazi(calisma);
  yazi.alanlar["birimTuru"] = std::string(anahtar);
  // Written together with the type, since the type alone would not show that it was picked by
  // hand.
  yazi.alanlar["birimTuruElle"] = true;
  const auto duzen = yazi.alanlar.find("duzen");
  // An empty `duzen` object counts as no layout, the same as a missing one.
  const bool elleSayfa = duzen != yazi.alanlar.end() && duzen->is_object() && !duzen->empty();
  return birimTuruElleMesaji(birimTuruOku(anahtar), elleSayfa);
}

void ciktiSec(Calisma& calisma, std::string_view tur, std::string_view secenek) {
  const bool gecerli = (tur == "excel" && (secenek == "sablon" || secenek == "tablo")) ||
                       (tur == "word" && (secenek == "tek" || secenek == "ayri"));
  if (!gecerli) throw lib::Error("Bilinmeyen çıktı seçeneği.");
  lib::json::Tree& cikti = acikYazi(calisma).alanlar["cikti"];
  // Only a missing or malformed field is replaced; an existing object stays, so choosing for
  // "word" keeps the choice made for "excel".
  if (!cikti.is_object()) cikti = lib::json::Tree::object();
  cikti[std::string(tur)] = std::string(secenek);
}

std::string ciktiSecenegi(const Yazi& yazi, std::string_view tur) {
  const auto cikti = yazi.alanlar.find("cikti");
  std::string secenek =
      cikti == yazi.alanlar.end() || !cikti->is_object() ? std::string() : metinAlani(*cikti, std::string(tur).c_str());
  // A stored choice is returned as it stands; empty text counts as unset and falls to the default.
  if (!secenek.empty()) return secenek;
  // Any kind other than "excel" gets the default of "word".
  return tur == "excel" ? "sablon" : "tek";
}

std::string gunlukTemizle(Calisma& calisma) {
  acikYazi(calisma).alanlar["log"] = lib::json::Tree::array();
  return "Kayıt temizlendi.";
}

}  // namespace drv
