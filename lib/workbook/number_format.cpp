#include "lib/workbook/number_format.hpp"

#include <array>
#include <limits>
#include <utility>

namespace lib::workbook {

NumberKind classify_number_format(std::string_view code) {
  if (code.empty()) return NumberKind::general;
  bool date = false, time = false, percent = false, digits = false;
  bool general = false;
  // Only the first section (positive numbers) decides.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ';') break;
    if (c == '"') {
      const auto end = code.find('"', i + 1);
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      ++i;
      continue;
    }
    if (c == '[') {
      const auto end = code.find(']', i + 1);
      if (end == std::string_view::npos) break;
      const auto inner = code.substr(i + 1, end - i - 1);
      const char first = inner.empty() ? '\0' : static_cast<char>(inner[0] | 0x20);
      if (first == 'h' || first == 'm' || first == 's') {
        if (inner.find_first_not_of("hHmMsS") == std::string_view::npos) time = true;
      }
      i = end;
      continue;
    }
    const char lower = static_cast<char>(c | 0x20);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if ((lower == 'g') && code.substr(i).size() >= 7 &&
          (code.substr(i, 7) == "General" || code.substr(i, 7) == "general")) {
        general = true;
        i += 6;
        continue;
      }
      if (lower == 'a' && (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm")) {
        time = true;
        i += 4;
        continue;
      }
      const bool exponent = lower == 'e' && i + 1 < code.size() &&
                            (code[i + 1] == '+' || code[i + 1] == '-');
      if (exponent) {
        digits = true;
      } else if (lower == 'y' || lower == 'd' || lower == 'e' || lower == 'g' || lower == 'b') {
        date = true;
      } else if (lower == 'h' || lower == 's') {
        time = true;
      } else if (lower == 'm') {
        date = true;  // a month, unless a time part makes it minutes
      }
    } else if (c == '%') {
      percent = true;
    } else if (c == '0' || c == '#' || c == '?') {
      digits = true;
    }
  }
  // "h:mm" and "mm:ss": m is minutes next to hours or seconds.
  if (time && date) {
    bool real_date = false;
    for (std::size_t i = 0; i < code.size() && code[i] != ';'; ++i) {
      const char lower = static_cast<char>(code[i] | 0x20);
      if (code[i] == '"') {
        const auto end = code.find('"', i + 1);
        if (end == std::string_view::npos) break;
        i = end;
      } else if (code[i] == '\\' || code[i] == '_' || code[i] == '*') {
        ++i;
      } else if (code[i] == '[') {
        const auto end = code.find(']', i + 1);
        if (end == std::string_view::npos) break;
        i = end;
      } else if (lower == 'y' || lower == 'd') {
        real_date = true;
      }
    }
    if (!real_date) date = false;
  }
  if (date && time) return NumberKind::date_time;
  if (date) return NumberKind::date;
  if (time) return NumberKind::time;
  if (percent) return NumberKind::percent;
  if (general && !digits) return NumberKind::general;
  return NumberKind::other;
}

std::string_view builtin_number_format(unsigned id) {
  static constexpr std::array<std::pair<unsigned, std::string_view>, 28> builtin{{
      {0, "General"},     {1, "0"},          {2, "0.00"},        {3, "#,##0"},
      {4, "#,##0.00"},    {9, "0%"},         {10, "0.00%"},      {11, "0.00E+00"},
      {12, "# ?/?"},      {13, "# ?\?/?\?"}, {14, "m/d/yy"},     {15, "d-mmm-yy"},
      {16, "d-mmm"},      {17, "mmm-yy"},    {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},       {21, "h:mm:ss"},   {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"},
      {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"},
      {47, "mmss.0"},     {48, "##0.0E+0"},  {49, "@"},
  }};
  for (const auto& [key, code] : builtin) {
    if (key == id) return code;
  }
  return {};
}

NumberFormatTable::NumberFormatTable(std::vector<std::string>& formats) : formats_(formats) {
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    index_.emplace(formats_[i], static_cast<std::uint16_t>(i));
  }
}

std::uint16_t NumberFormatTable::add(std::string_view code) {
  if (code.empty() || code == "General") return 0;
  std::string key(code);
  if (const auto it = index_.find(key); it != index_.end()) return it->second;
  if (formats_.size() > std::numeric_limits<std::uint16_t>::max()) return 0;
  const auto index = static_cast<std::uint16_t>(formats_.size());
  formats_.push_back(key);
  index_.emplace(std::move(key), index);
  return index;
}

}  // namespace lib::workbook
