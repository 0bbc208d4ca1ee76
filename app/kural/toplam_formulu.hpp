#pragma once

// A row-total formula: =SUM(C5:E5), =TOPLA(C5;D5), =C5+D5+F5.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drv {

// The sheet columns (0-based, ascending, at least two) a formula of 0-based
// sheet row `satir` adds up: after dropping "=" and all spaces, in
// capitals, SUM(…) or TOPLA(…) whose arguments (separated by "," or ";")
// are cells or ranges of that row only, or two or more cells of that row
// joined by "+". Anything else, or fewer than two columns, gives nothing.
std::optional<std::vector<std::uint32_t>> toplamFormulu(std::string_view formul, std::uint32_t satir);

}  // namespace drv
