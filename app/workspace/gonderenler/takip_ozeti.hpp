#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The on-screen tracking of a form under a sender list: a chip per sender,
// the "Gönderen listesine göre" line and the line under the "Takip ve cevap
// oranı" table.
struct GonderenCipi {
  std::string ad;
  std::string tur;    // school type, may be empty
  std::string durum;  // "birlesti", "onay" or "gelmedi"
  std::string takip;  // the tracking table's status: "VERDİ", "ONAY BEKLİYOR", …
};

struct TakipOzeti {
  std::vector<GonderenCipi> gonderenler;
  std::size_t gonderdi = 0;
  std::size_t bekliyor = 0;
  std::size_t okunamadi = 0;  // senders whose only file could not be read
  // "Gönderen listesine göre: 3 / 6 gönderdi, 1 onay bekliyor." and what
  // follows it: " Herkes gönderdi." or "Henüz göndermeyenler (3):".
  std::string satir;
  std::string gelmeyenBasligi;
  std::vector<std::string> gelmeyenler;
};

// Empty (no senders) without a sender list or in a simple merge.
TakipOzeti takipOzeti(const Calisma& calisma, const Yazi& yazi);

// The tracking table's two closing rows as one line:
// "Cevap oranı: 50%   •   Ortalama cevap süresi (gün): 2".
std::string cevapOraniSatiri(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
