#pragma once

// Snapshots of one period's unit totals, kept in the workspace's
// `icmalArsiv` so the next period can be compared with them.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/kural/kayitlar.hpp"
#include "app/metin/ortam.hpp"
#include "lib/json/tree.hpp"

namespace drv {

inline constexpr std::size_t ICMAL_ARSIV_SINIRI = 60;
inline constexpr std::string_view DOSYA_ANLIK = "dosya";  // `yid` and `kaynak` of a file snapshot

// A snapshot of the totals; `imza` is the template's signature (imza of the
// rule memory). `zaman` is the creation time as an ISO text;
// the id is "s" + the time (ortam.simdiMs) in base 36 + 3 base-36
// characters from ortam.rastgele.
AnlikGoruntu anlikGoruntu(BirimToplamlari toplamlar, std::string etiket, std::string yid, std::string imza,
                          std::string zaman, const Ortam& ortam);

lib::json::Tree anlikGoruntuJson(const AnlikGoruntu& anlik);
// Lenient: a record without an id gives nothing; a total that is not a
// finite number is left out.
std::optional<AnlikGoruntu> anlikGoruntuOku(const lib::json::Tree& json);

lib::json::Tree icmalArsiviJson(std::span<const AnlikGoruntu> arsiv);
std::vector<AnlikGoruntu> icmalArsiviOku(const lib::json::Tree& json);
// The same without the unit totals: enough to list and choose snapshots,
// which the form screen does on every drawing.
std::vector<AnlikGoruntu> icmalArsiviBasliklari(const lib::json::Tree& json);

// Adds a snapshot: a form's earlier snapshot with the same signature is
// replaced in place and keeps its id; beyond 60 the oldest go first.
void icmalArsivineEkle(std::vector<AnlikGoruntu>& arsiv, AnlikGoruntu anlik);

// The previous period to compare with: none for "yok"; the chosen snapshot
// while it exists; else the newest with the same signature that does not
// belong to this form.
const AnlikGoruntu* oncekiDonemSec(std::span<const AnlikGoruntu> arsiv, std::string_view secim,
                                   std::string_view yid, std::string_view imza);

}  // namespace drv
