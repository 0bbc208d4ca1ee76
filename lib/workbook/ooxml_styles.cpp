#include "lib/workbook/ooxml_styles.hpp"

#include <string_view>

#include "lib/workbook/number_format.hpp"

namespace lib::workbook::ooxml {

namespace {

// Built-in ids the shared table leaves out because their codes follow the
// locale; these are the codes of the English defaults, enough to classify.
std::string_view locale_builtin(std::uint32_t id) {
  switch (id) {
    case 5:
      return "\"$\"#,##0_);\\(\"$\"#,##0\\)";
    case 6:
      return "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)";
    case 7:
      return "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)";
    case 8:
      return "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)";
    case 41:
      return "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
    case 42:
      return "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)";
    case 43:
      return "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)";
    case 44:
      return "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)";
    default:
      return {};
  }
}

}  // namespace

CellFormats::CellFormats(const std::vector<std::uint32_t>& xf_format_ids,
                         const std::unordered_map<std::uint32_t, std::string>& custom,
                         std::vector<std::string>& number_formats) {
  NumberFormatTable table(number_formats);
  // Resolved per id, since thousands of xfs share a handful of formats.
  std::unordered_map<std::uint32_t, XfFormat> by_id;
  xfs_.reserve(xf_format_ids.size());
  for (const std::uint32_t id : xf_format_ids) {
    if (const auto known = by_id.find(id); known != by_id.end()) {
      xfs_.push_back(known->second);
      continue;
    }
    std::string_view code;
    if (const auto it = custom.find(id); it != custom.end()) {
      code = it->second;
    } else {
      code = builtin_number_format(id);
      if (code.empty()) code = locale_builtin(id);
    }
    XfFormat xf;
    if (!code.empty() && code != "General") {
      xf.kind = classify_number_format(code);
      xf.format = table.add(code);
    }
    by_id.emplace(id, xf);
    xfs_.push_back(xf);
  }
}

}  // namespace lib::workbook::ooxml
