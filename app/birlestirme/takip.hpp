#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/birlestirme/tablo.hpp"
#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"

namespace drv {

inline constexpr std::string_view DURUM_VERDI = "VERDİ";
inline constexpr std::string_view DURUM_ONAY_BEKLIYOR = "ONAY BEKLİYOR";
inline constexpr std::string_view DURUM_VERMEDI = "VERMEDİ";
// A reply came but could not be read: the sender is waited for again.
inline constexpr std::string_view DURUM_OKUNAMADI = "BEKLİYOR (DOSYA OKUNAMADI)";

// Where a sender stands: "VERDİ" or "ONAY BEKLİYOR", and that reply's date.
struct GonderenDurumu {
  std::string durum;
  std::string tarih;
};
// Sender code → status (durumMap).
using DurumHaritasi = std::unordered_map<std::string, GonderenDurumu>;

// One reply (split per sheet) with its sender's code, its record status
// ("OK", "BOZUK", …) and its date.
struct DurumCevabi {
  std::string_view kod;
  std::string_view durum;
  std::string_view tarih;
};

// "OK" gives "VERDİ", "BOZUK" gives "ONAY BEKLİYOR", "OKUNAMADI" gives
// "BEKLİYOR (DOSYA OKUNAMADI)", others nothing. A
// sender's "VERDİ" is never replaced; any other entry by a later reply.
DurumHaritasi durumMap(std::span<const DurumCevabi> cevaplar);

// The tracking table: one row per sender with its status, reply date and the
// days since the sending date `gon` (year-month-day), then the response rate
// and the mean response time.
Tablo takip(std::span<const Gonderen> gonderenler, const DurumHaritasi& durumlar, std::string_view gon,
            BirimTuru tur);

}  // namespace drv
