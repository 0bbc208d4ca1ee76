#pragma once

#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/birlestirme/tekille.hpp"
#include "app/birlestirme/yerlesim.hpp"
#include "app/denetim/denetim.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// A form's combined tables and the same-person merge's conflicts (every
// group has an entry, empty when it has none).
struct Hesaplama {
  std::vector<GrupTablosu> tablolar;
  Cakismalar cakismalar;
  bool cokTablo = false;  // one table per blank-form table, keyed by its name
};

// The combined table's columns: the form's layout over its blank form.
std::vector<YerlesimSutunu> yerlesimSutunlari(const Calisma& calisma, const Yazi& yazi);

// The merge computation: the plain or table-by-table merge, the same-person
// merge (unless switched off), the source column dropped for a single file
// without a sender list, the row numbers renumbered. Nothing for a formless
// request or without a blank form. Recomputed on every call: nothing of it
// is stored.
Hesaplama hesapla(const Calisma& calisma, const Yazi& yazi);

// The tables in force: the computed ones, each replaced by its hand-edited
// table (`duzen`) when one exists; a replaced table has no conflicts.
Hesaplama tablolar(const Calisma& calisma, const Yazi& yazi);

// The tracking table of the form's senders.
Tablo yaziTakip(const Calisma& calisma, const Yazi& yazi);

// The group sums of "Hepsini denetle" over the form's plain merge; empty
// without a blank form.
GrupToplayici yaziGrupToplayici(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
