#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lib::workbook {

// The longest sheet name spreadsheet programs accept, in UTF-16 code units.
inline constexpr std::size_t k_max_sheet_name_length = 31;

// One name made acceptable on its own: characters XML forbids dropped (and
// malformed UTF-8 made U+FFFD); \ / : ? * [ ] and tab, line feed and carriage
// return become "_"; apostrophes at either end removed; cut to 31 code units
// without splitting a surrogate pair. A name left empty becomes "Sayfa" +
// `position` (1-based).
std::string clean_sheet_name(std::string_view name, std::size_t position);

// The comparison key under which two names count as the same sheet: simple
// lower case over Latin, Greek and Cyrillic, with dotted and dotless i folded
// together, so that anything a spreadsheet program might see as equal is.
std::string sheet_name_key(std::string_view name);

// `name` (already clean) made unique against `taken` (clean names) ignoring
// case, by appending " (2)", " (3)" … while keeping to 31 code units.
std::string unique_sheet_name(std::string_view name, const std::vector<std::string>& taken);

// Every name of a workbook cleaned, then made unique in order: a later name
// equal to an earlier one gets the suffix.
std::vector<std::string> clean_sheet_names(const std::vector<std::string>& names);

}  // namespace lib::workbook
