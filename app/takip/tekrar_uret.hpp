#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/takip/tarih.hpp"
#include "app/takip/tekrar_kurali.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// What follow-up reads of a form record (an entry of `yazilar`).
struct TakipFormu {
  std::string id, konu, tekrarId;  // `tekrarId` empty: not a period
  std::optional<Tarih> sonTarih;
  bool salt = false;
  bool formsuz = false;
  // A record keeps its heavy parts elsewhere (a null placeholder stands
  // for the blank form), so the reader takes these from the JSON only as a
  // first guess; the workspace sets them from its typed parts.
  bool sablonVar = false;
  bool cevapVar = false;
};
TakipFormu takipFormuOku(const lib::json::Tree& kayit);

// A period to create: the rule (index into the rules given), the period
// whose settings it copies (index into the forms given; none when the rule
// has no period left) and its own fields.
struct YeniDonem {
  std::size_t kural = 0;
  std::optional<std::size_t> kaynak;
  Tarih sonTarih;
  std::string konu;   // rule name + " – " + label
  std::string donem;  // yyyy-mm
  std::string gon;    // the first of the month, yyyy-mm-dd
};

// A period that takes the settings of another (indexes into the forms).
struct AyarKopyasi {
  std::size_t hedef = 0, kaynak = 0;
};

// The generation's result: new periods in creation order, the empty periods
// that take the settings of their rule's latest period with a blank form
// (so a blank form chosen later reaches them), and the periods (indexes
// into the forms given) whose closed flag changes.
struct TekrarPlani {
  std::vector<YeniDonem> yeniler;
  std::vector<AyarKopyasi> ayarlar;
  std::vector<std::size_t> kapanan, acilan;
  bool degisti() const {
    return !yeniler.empty() || !ayarlar.empty() || !kapanan.empty() || !acilan.empty();
  }
};

// The periods every rule that is not paused lacks up to the end of the
// current month, plus one upcoming period when the rule has none after
// today. Each rule's walk starts at the month of its latest period (the
// current month when that is earlier, or when it has none), so a rule runs
// for as long as it lives; only the search for the next active day beyond
// the current month is capped (60 months). Deleted deadlines (`atla`) and deadlines a period
// already has are never created again. Periods whose deadline month is
// before the current month close; the others open.
TekrarPlani tekrarUret(const std::vector<TekrarKurali>& kurallar,
                       const std::vector<TakipFormu>& formlar, const Tarih& bugun);

// The light fields of a new period: every field of the source period
// except those that belong to one period, then the period's own.
lib::json::Tree donemAlanlari(const lib::json::Tree& kaynak, const TekrarKurali& kural,
                              const YeniDonem& donem);

}  // namespace drv
