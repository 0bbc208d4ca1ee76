#pragma once

// The data validations of a worksheet part, as spreadsheet programs write
// them: the plain `dataValidation` elements and those inside the extension
// list (`x14:dataValidation` with `xm:sqref` and `x14:formula1/xm:f`), under
// any namespace prefix.
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace drv {

struct VeriDogrulama {
  std::string tur = "none";     // type
  std::string op = "between";   // operator
  std::string sqref;            // the covered ranges, separated by spaces
  std::string formul1, formul2;
  std::string hata, hataBasligi;  // error, errorTitle
};

// Every validation below `kok` (a sheet part's root) in document order;
// entities are decoded by the parser already.
std::vector<VeriDogrulama> dvListesi(const pugi::xml_node& kok);

}  // namespace drv
