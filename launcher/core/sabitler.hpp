/*
 * Gathers the launcher's fixed identity, ports, file names and user messages as compile-time
 * constants.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace baslatici {

inline constexpr std::string_view urunSurumu = "1.7.7";
inline constexpr std::string_view kimlikOneki = "lorvek-";
// Equals kimlikOneki followed by urunSurumu, but is written out by hand, so a version change must
// touch both literals.
inline constexpr std::string_view temelKimlik = "lorvek-1.7.7";
inline constexpr std::array<std::uint16_t, 5> varsayilanPortlar{47391, 47392, 47393, 47394,
                                                                47395};

inline constexpr std::string_view gunlukDosyasi = "baslatici.log";
inline constexpr std::string_view profilKlasoruAdi = "Profil";
inline constexpr std::string_view raporDosyasi = "test-sonuc.txt";
inline constexpr std::uint64_t gunlukSiniri = 262144;

// The range in this text and the next repeats varsayilanPortlar; change them together.
inline constexpr std::string_view portYokMesaji =
    "Lorvek başlatılamadı: yerel bağlantı noktası (47391-47395) kullanımda.";
inline constexpr std::string_view sunucuPortYokMesaji =
    "Lorvek: yerel bağlantı noktası (47391-47395) kullanımda.";

}  // namespace baslatici
