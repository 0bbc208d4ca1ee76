#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/birlestirme/yerlesim.hpp"

namespace drv {

// A reply as the blank-form replacement sees it: its column map, rewritten
// in place, and its analysis (null when it has none) for a fresh compare.
struct GuncellenecekCevap {
  SutunHaritasi map;
  const Analiz* an = nullptr;
};

struct SablonGuncellemesi {
  std::optional<Yerlesim> yerlesim;  // none when none was stored
  SutunHaritasi eskiYeni;            // old blank-form column → new one
  std::vector<std::string> gunluk;   // log lines, the summary first
};

// Replaces the blank form while keeping the user's work: the layout's order
// and names, and every reply's map (hand edits included), carried over
// through the old → new column correspondence. New columns are appended to
// a stored layout and mapped in each reply by a fresh compare where its
// reply column is still free. The caller moves the column types and rules
// through `eskiYeni`.
SablonGuncellemesi sablonGuncelle(const Analiz& eski, const Analiz& yeni, const std::optional<Yerlesim>& yerlesim,
                                  std::span<GuncellenecekCevap> cevaplar, const EslesmeHafizasi& hafiza);

}  // namespace drv
