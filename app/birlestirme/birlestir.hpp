#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/birlestirme/tablo.hpp"
#include "app/birlestirme/yerlesim.hpp"
#include "app/denetim/denetim.hpp"
#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

// The blank form a merge is drawn over. `an` views `kaynak`'s grid; both are
// held by every table made from them.
struct BirlesimSablonu {
  std::shared_ptr<const Kaynak> kaynak;
  std::shared_ptr<const Analiz> an;
};

// A reply as the merge takes it: its analysis (over `kaynak`), its column map
// (blank-form column → reply column), file name and sender.
struct BirlesimCevabi {
  std::shared_ptr<const Kaynak> kaynak;
  std::shared_ptr<const Analiz> an;
  SutunHaritasi map;
  std::string dosya;
  Gonderen okul;
};

// The blank form's own columns, for merges without a layout.
std::vector<YerlesimSutunu> sablonSutunlari(const Analiz& sablon);

// The combined tables: one per school type of `turler` (the replies whose
// sender has that type), then TUM_GONDERENLER with every reply. A blank form
// with an item-code column gives fixed-row tables (one row per template
// code, values summed or joined, a responder count last); any other gives
// list tables (the sender column, every reply's rows, a TOTAL row).
// Tables keep their values as views of the replies and the blank form, and
// hold both alive.
std::vector<GrupTablosu> merge(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                               BirimTuru tur, std::span<const std::string_view> turler,
                               const std::vector<YerlesimSutunu>& sutunlar);
std::vector<GrupTablosu> merge(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                               BirimTuru tur, std::span<const std::string_view> turler = TUR);

// The per-group sums of the numeric columns for "Hepsini denetle", over the
// plain merge (TOTAL rows left out, values read by `num`). The returned
// function owns what it needs.
GrupToplayici grupToplayici(BirlesimSablonu sablon, std::vector<BirlesimCevabi> cevaplar, BirimTuru tur,
                            std::vector<YerlesimSutunu> sutunlar);

}  // namespace drv
