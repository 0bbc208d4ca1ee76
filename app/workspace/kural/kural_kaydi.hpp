#pragma once

// The control rules' fields in the workspace record: per form the rules,
// the key of the template state whose workbook rules were read, the note of
// that reading and the outlier settings; for the workspace the rule memory
// and the period snapshots.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/kural/hafiza.hpp"
#include "app/kural/kayitlar.hpp"
#include "app/kural/kural.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Whether a form can have rules: it has a blank form and is not formless.
bool kuralaUygun(const Yazi& yazi);

KuralHaritasi formKurallari(const Yazi& yazi);
void formKurallariniKoy(Yazi& yazi, const KuralHaritasi& kurallar);

// The blank form's column names (grid column → name); a column the layout
// renamed takes the layout's name.
class KuralSutunAdlari {
 public:
  KuralSutunAdlari(const Calisma& calisma, const Yazi& yazi);
  // Empty for a column the blank form does not have.
  const std::string& operator()(std::uint32_t sutun) const;

 private:
  std::map<std::uint32_t, std::string> adlar_;
};

// The template state whose workbook rules are read once (`kuralAnah`): file
// name, stored length, sheet, first data row and column count.
std::string kuralSablonAnahtari(const Yazi& yazi);

KuralHafizasi kuralHafizasi(const Calisma& calisma);
void kuralHafizasiniKoy(Calisma& calisma, const KuralHafizasi& hafiza);

std::vector<AnlikGoruntu> icmalArsivi(const Calisma& calisma);
// The snapshots without their unit totals (listing and choosing).
std::vector<AnlikGoruntu> icmalBasliklari(const Calisma& calisma);
void icmalArsiviniKoy(Calisma& calisma, const std::vector<AnlikGoruntu>& arsiv);

// `aykiriAyar`: the ratio threshold (3 unless 2, 3, 5 or 10 was chosen) and
// the previous period ("" the newest, "yok" none, else a snapshot id).
struct AykiriAyari {
  double esik = 3;
  std::string onceki;
};
AykiriAyari aykiriAyari(const Yazi& yazi);

// `duzeltmeAykiri`: whether correction requests also list the outliers
// (yes unless switched off).
bool duzeltmeAykiri(const Calisma& calisma);

}  // namespace drv
