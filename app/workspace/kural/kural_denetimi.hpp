#pragma once

// The rule check of a form with its outlier warnings, and "Hepsini
// denetle": the column-type check, then the rules and outliers, written to
// the form's log, with a snapshot of this period's unit totals kept.
#include <optional>
#include <string>
#include <vector>

#include "app/kural/denetle.hpp"
#include "app/kural/kayitlar.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

struct KuralDenetimSonucu {
  KuralDenetimi denetim;
  std::vector<Aykiri> aykirilar;
  std::optional<AnlikGoruntu> onceki;  // the period compared with
  BirimToplamlari toplamlar;
  std::size_t birim = 0;  // replies examined
  std::string konu;
};

// The workbook rules brought up to date, then the check over the merged
// replies and the layout's columns (30 errors in the log lines) and the
// outliers against the chosen previous period (a failure there leaves no
// outliers). Nothing for a form that cannot have rules.
std::optional<KuralDenetimSonucu> kuralDenetimiYap(Calisma& calisma, Yazi& yazi);

struct HepsiniDenetleSonucu {
  std::string mesaj;  // empty: nothing to say beyond the log
  bool hata = false;
  std::optional<KuralDenetimSonucu> kural;
};

// "Hepsini denetle". The caller saves.
HepsiniDenetleSonucu hepsiniDenetle(Calisma& calisma, Yazi& yazi, const Ortam& ortam);

}  // namespace drv
