/*
 * Checks the values chosen for a letter and writes them into the alanlar tree of the one acikYazi
 * returns for the workspace. Where a value can be refused, the check comes before acikYazi is
 * called, so a lib::Error leaves the record as it was. The calls that return text hand back the
 * message to show.
 */
#include "app/workspace/yazi_ayarlari.hpp"

#include "app/engine/birim.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

namespace {

constexpr std::size_t enUzunKonu = 500;

bool rakam(char c) { return c >= '0' && c <= '9'; }

// Takes only ten characters in the form 2026-12-15. The separators and digits are checked first,
// because the arithmetic below relies on them.
bool tarihMetni(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!rakam(t[i])) return false;
  }
  const int yil = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
  const int ay = (t[5] - '0') * 10 + (t[6] - '0');
  const int gun = (t[8] - '0') * 10 + (t[9] - '0');
  if (ay < 1 || ay > 12 || gun < 1) return false;
  // 31 February rolls over into March: the round trip tells.
  const lib::text::CivilDate d = lib::text::civil_from_days(lib::text::days_from_civil(yil, ay, gun));
  // 2026-02-31 comes back as 3 March, so the month differs and the text is refused.
  return d.month == ay && d.day == gun;
}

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
  // An empty text skips the check and is stored, which clears the date.
  if (!tarih.empty() && !tarihMetni(tarih)) throw lib::Error("Gönderim tarihi geçersiz.");
  acikYazi(calisma).alanlar["gon"] = std::string(tarih);
}

void formsuzKoy(Calisma& calisma, bool formsuz) { acikYazi(calisma).alanlar["formsuz"] = formsuz; }

std::string birimTuruSec(Calisma& calisma, std::string_view anahtar) {
  if (!birimAnahtari(anahtar)) throw lib::Error("Bilinmeyen birim türü.");
  Yazi& yazi = acikYazi(calisma);
  yazi.alanlar["birimTuru"] = std::string(anahtar);
  yazi.alanlar["birimTuruElle"] = true;
  std::string mesaj("Birim türü: ");
  // The enum value serves as an index, so BIRIM_TURLERI must keep the order of the values
  // birimTuruOku returns.
  mesaj.append(BIRIM_TURLERI[static_cast<std::size_t>(birimTuruOku(anahtar))].ad)
      .append(". Kod doğrulaması ve etiketler buna göre güncellendi.");
  const auto duzen = yazi.alanlar.find("duzen");
  // A missing, null or empty duzen gets the short message.
  if (duzen != yazi.alanlar.end() && duzen->is_object() && !duzen->empty()) {
    mesaj.append(" (Elle düzenlenmiş sayfalarda eski başlıklar kalır; \"Hesaplanmış tabloya dön\" ile yenileyin.)");
  }
  return mesaj;
}

std::string gunlukTemizle(Calisma& calisma) {
  acikYazi(calisma).alanlar["log"] = lib::json::Tree::array();
  return "Kayıt temizlendi.";
}

}  // namespace drv
