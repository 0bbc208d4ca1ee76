#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/analiz/karsilastir.hpp"
#include "app/birlestirme/birlestir.hpp"
#include "app/birlestirme/takip.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// A sender record (of the list or a reply's `okul`); a code an older page
// stored as a number reads as its text. Nothing for a record without both.
std::optional<Gonderen> kayitliGonderen(const lib::json::Tree& okul);

// A simple-merge form ignores the sender list: every step behaves as
// without one.
bool gonderenListesiVar(const Calisma& calisma, const Yazi& yazi);
// A sender as the screen names it: "Atatürk İlkokulu (712345)"; the name
// alone when its code is automatic or the name already is the code.
std::string gonderenEtiketi(const Gonderen& g);

// The sender list in force for the form (empty in a simple merge).
std::vector<Gonderen> gonderenler(const Calisma& calisma, const Yazi& yazi);

// The replies taken into the merge: merged ("OK") and analysed, split per
// sheet where one workbook holds several senders, each with its sender (a
// stand-in named after its finding or file name when there is no sender
// list); those still without a sender are left out. `bolunmusAdlar` are the
// senders of split replies, kept apart by the same-person merge.
struct AlinanCevaplar {
  std::vector<BirlesimCevabi> cevaplar;
  std::unordered_set<std::string> bolunmusAdlar;
};
AlinanCevaplar birlesimCevaplari(const Calisma& calisma, const Yazi& yazi);

// The status per sender (durumMap) over the form's replies, split per sheet.
DurumHaritasi yaziDurumlari(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
