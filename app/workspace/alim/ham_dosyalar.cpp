/*
 * Holds incoming bytes by form and fingerprint, plus one prepared book, and hands both out as
 * shared read-only pointers, so a reader keeps its data after temizle or a replacement.
 */
#include "app/workspace/alim/ham_dosyalar.hpp"

#include <utility>

namespace drv {

// The line break keeps the parts apart: without it "a1" with "2" and "a" with "12" would share a
// key.
std::string HamDosyalar::anahtar(std::string_view yaziId, std::string_view h) {
  return std::string(yaziId).append("\n").append(h);
}

void HamDosyalar::koy(std::string_view yaziId, std::string_view h, std::vector<std::uint8_t> bayt) {
  // Without a fingerprint, different files of one form would overwrite each other under the same
  // key.
  if (h.empty()) return;
  dosyalar_[anahtar(yaziId, h)] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bayt));
}

std::shared_ptr<const std::vector<std::uint8_t>> HamDosyalar::bul(std::string_view yaziId, std::string_view h) const {
  const auto d = dosyalar_.find(anahtar(yaziId, h));
  return d == dosyalar_.end() ? nullptr : d->second;
}

void HamDosyalar::hazirKitapKoy(std::string anahtar, std::shared_ptr<const KimlikKitabiSonucu> kitap) {
  hazirAnahtar_ = std::move(anahtar);
  hazirKitap_ = std::move(kitap);
}

std::shared_ptr<const KimlikKitabiSonucu> HamDosyalar::hazirKitap(std::string_view anahtar) const {
  return hazirKitap_ && anahtar == hazirAnahtar_ ? hazirKitap_ : nullptr;
}

}  // namespace drv
