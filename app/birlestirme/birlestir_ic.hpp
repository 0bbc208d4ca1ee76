#pragma once

// Pieces shared by the two merge forms (fixed-row and list); not for callers
// outside the merge.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/birlestirme/birlestir.hpp"

namespace drv::birlesim {

// One group of the merge and the replies in it, by index.
struct Grup {
  std::string ad;
  std::vector<std::size_t> uyeler;
};

// What the merge needs of every layout column, worked out once.
struct Sutun {
  const YerlesimSutunu* yer = nullptr;
  SutunTanimi kural;  // the blank-form column the rules read (its own name and key)
  bool ek = false;    // an added column: empty in every merge
};

// The shared inputs: a table holding every source alive (groups are copies
// of it, so they share its texts too), the senders' names as table texts,
// and each reply's reply column per layout column.
struct Hazirlik {
  Tablo taban;
  std::vector<Deger> adlar;
  std::vector<Sutun> sutunlar;
  std::vector<std::vector<std::optional<std::uint32_t>>> eslesen;  // [reply][layout column]
};

Hazirlik hazirla(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                 const std::vector<YerlesimSutunu>& sutunlar);

std::vector<GrupTablosu> sabitBirlestir(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                                        BirimTuru tur, const std::vector<Grup>& gruplar, Hazirlik& h);
std::vector<GrupTablosu> listeBirlestir(std::span<const BirlesimCevabi> cevaplar, BirimTuru tur,
                                        const std::vector<Grup>& gruplar, Hazirlik& h);

}  // namespace drv::birlesim
