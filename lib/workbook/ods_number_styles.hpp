#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lib::xml {
class Scanner;
}

namespace lib::workbook::ods {

// The data styles of an OpenDocument spreadsheet (number:number-style,
// number:date-style, ...) translated into the number format codes the
// other readers give: "#,##0.00", "0%", "DD.MM.YYYY", "HH:MM:SS". The codes
// are for display and for telling dates, times and percentages apart, not
// a lossless translation.
class NumberStyles {
 public:
  // Whether `element` (a qualified name) is a data style read().
  static bool is_data_style(std::string_view element) noexcept;

  // Reads the data style element the scanner has just started, up to its
  // end tag.
  void read(xml::Scanner& xml);

  // The code of a data style with its conditional sections; "" when the
  // style is unknown or stands for the general format.
  std::string code(const std::string& name) const;

 private:
  struct Style {
    std::string code;
    // style:map: condition ("value()>=0") and the style it applies.
    std::vector<std::pair<std::string, std::string>> maps;
  };

  std::unordered_map<std::string, Style> styles_;
};

}  // namespace lib::workbook::ods
