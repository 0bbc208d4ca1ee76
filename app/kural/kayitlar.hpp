#pragma once

// What a check produces: error entries, unit summaries, unit totals,
// snapshots of one period and outlier warnings.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace drv {

// One problem in one cell of a reply.
struct HataKaydi {
  std::string birim;  // sender name
  std::string kod;    // sender code
  std::string dosya;
  std::size_t satir = 0;  // 1-based row in the sender's grid
  std::string sutun;      // column name
  std::string deger;      // as shown (a number in a date column as a date)
  std::string sorun;
  std::string tur;  // "Tür" (column type) or "Kural"
};

struct BirimOzeti {
  std::string birim, kod, dosya;
  std::size_t hata = 0;
  std::vector<std::string> ornek;  // at most 3: satır N "Sütun": message
};

// One unit's sums per column name.
struct BirimToplami {
  std::string kod, ad;
  std::map<std::string, double> deg;
};
// Unit key ("k:" + code or "a:" + normalised name) → totals.
using BirimToplamlari = std::map<std::string, BirimToplami>;

// The unit totals of one period.
struct AnlikGoruntu {
  std::string id;     // "s" + time in base 36 + 3 random base-36 characters
  std::string t;      // ISO time of creation
  std::string yid;    // form record id, "dosya" for one read from a file
  std::string etiket;
  std::string imza;   // template signature
  BirimToplamlari birim;
  std::string kaynak;  // "dosya" for a file snapshot
};

struct Aykiri {
  std::string tur;  // "Birimler arası" or "Önceki dönem"
  std::string birim, kod, sutun;
  double deger = 0;  // the unit's total
  double karsi = 0;  // the median or the previous value
  std::string sorun;
};

}  // namespace drv
