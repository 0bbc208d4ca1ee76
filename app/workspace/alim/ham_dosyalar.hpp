#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/sablon/kitap/kimlik_uret.hpp"

namespace drv {

// The incoming files' own bytes for the features that write into them
// later, held for the session (the record keeps only what was read). Kept
// by form and content fingerprint: two senders may both send "form.xlsx".
class HamDosyalar {
 public:
  void koy(std::string_view yaziId, std::string_view h, std::vector<std::uint8_t> bayt);
  // Nothing when the file was not added in this session.
  std::shared_ptr<const std::vector<std::uint8_t>> bul(std::string_view yaziId, std::string_view h) const;
  void temizle() noexcept {
    dosyalar_.clear();
    hazirKitap_.reset();
  }

  // An identity book written ahead (off the page's thread) under the key of
  // its inputs, for the download that asks for it next. One is kept.
  void hazirKitapKoy(std::string anahtar, std::shared_ptr<const KimlikKitabiSonucu> kitap);
  std::shared_ptr<const KimlikKitabiSonucu> hazirKitap(std::string_view anahtar) const;

 private:
  static std::string anahtar(std::string_view yaziId, std::string_view h);
  std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> dosyalar_;
  std::string hazirAnahtar_;
  std::shared_ptr<const KimlikKitabiSonucu> hazirKitap_;
};

}  // namespace drv
