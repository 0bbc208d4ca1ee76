#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/birlestirme/birlestir.hpp"

namespace drv {

// One table of a multi-table blank form, merged on its own columns.
struct CokTabloSonucu {
  GrupTablosu tablo;  // the all-senders table under the table's sheet name
  bool sabitSatirli = false;  // its blank-form table has an item-code column
};

// Merges a blank form holding several tables table by table: every reply's
// tables are paired with the blank form's, pairings with issues re-mapped by
// header names (kept only when at least 60 % of the template table's
// columns map), and each template table that received replies gives one
// table, in template order. `sablon.kaynak` is required.
std::vector<CokTabloSonucu> cokTabloBirlestir(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                                              const EslesmeHafizasi& hafiza, BirimTuru tur);

// A table's sheet name: its first column's name without \ / : ? * [ ],
// trimmed, at most 28 characters, else "Tablo " and its position from 1.
std::string cokTabloAdi(std::string_view ilkSutun, std::size_t sira);

}  // namespace drv
