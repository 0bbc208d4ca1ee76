#pragma once

#include <string>
#include <string_view>

#include "app/metin/deger.hpp"

namespace drv {

// What a user sees of a value in a document: dates, times and percentages
// as their file showed them ("15.10.2025", "09:30", "85%"), other numbers as
// JavaScript writes them, null as "".
std::string gorunenMetin(const Deger& d);

// The number format that shows a value as gorunenMetin does in a workbook;
// "" for values a workbook shows right with no format of their own.
std::string_view sayiBicimi(const Deger& d);

}  // namespace drv
