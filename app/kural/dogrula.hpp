#pragma once

// Format validators for the data check: Turkish identity and tax numbers,
// IBAN, e-mail address, telephone number and date, a guess of the validator
// a column's header asks for, and masking of personal numbers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/metin/deger.hpp"

namespace drv {

enum class Dogrulayici : std::uint8_t { tc, vkn, iban, eposta, telefon, tarih };

// Each gives the message for a bad value, nothing for a good one.
using Dogrulama = std::optional<std::string>;
Dogrulama dogrulaTc(const Deger& deger);
Dogrulama dogrulaVkn(const Deger& deger);
Dogrulama dogrulaIban(const Deger& deger);
Dogrulama dogrulaEposta(const Deger& deger);
Dogrulama dogrulaTelefon(const Deger& deger);
Dogrulama dogrulaTarih(const Deger& deger);
Dogrulama dogrula(Dogrulayici dogrulayici, const Deger& deger);

// The validators with their stored names and display names.
struct DogrulayiciSatiri {
  Dogrulayici dogrulayici;
  std::string_view ad;      // "tc", "vkn", "iban", "eposta", "telefon", "tarih"
  std::string_view etiket;  // "T.C. kimlik no", …
  Dogrulama (*fonksiyon)(const Deger&);
};
extern const std::array<DogrulayiciSatiri, 6> DOGRULAYICILAR;

// The validator of a stored name; nothing for an unknown one.
std::optional<Dogrulayici> dogrulayiciOku(std::string_view ad) noexcept;
std::string_view dogrulayiciAdi(Dogrulayici dogrulayici) noexcept;
std::string_view dogrulayiciEtiketi(Dogrulayici dogrulayici) noexcept;

// The validator a normalised column header asks for, nothing when none.
std::optional<Dogrulayici> dogrulayiciTahmin(std::string_view normBaslik);

// A value for texts that leave the machine: up to 6 characters without
// spaces as it is, a longer one as its first 3 characters, a "*" for each
// hidden one and its last 2 characters, spaces removed.
std::string maske(std::string_view deger);

// Whether the value is a valid identity number, IBAN or telephone number, so
// a text meant for sending shows it masked.
bool maskeleGerekir(std::string_view deger);

}  // namespace drv
