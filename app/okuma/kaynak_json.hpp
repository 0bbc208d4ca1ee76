#pragma once

#include <string>

#include "app/okuma/kaynak.hpp"
#include "lib/json/reader.hpp"
#include "lib/json/writer.hpp"

namespace drv {

// A source record as JSON in the shape the page and scripts know:
// {"tur", "sayfalar": [{"ad", "aoa", "merges", "gen", "ustP", "altP"}]}.
// Grid rows end at their last non-empty cell; merges are {s:{r,c},e:{r,c}}
// in grid coordinates; Word tables carry ustP/altP and no widths, workbook
// sheets carry widths and their used range's origin ("kok") instead. The
// combined sheet and side-by-side parts carry their own fields.
void kaynakYaz(lib::json::Writer& w, const Kaynak& kaynak);
std::string kaynakJson(const Kaynak& kaynak);

// The same record read back, its grids built straight from the arrays;
// fields it does not know are skipped. The reader stands before the
// record's opening brace. A malformed record is lib::Error.
Kaynak kaynakJsonOku(lib::json::Reader& okuyucu);
Kaynak kaynakJsonOku(std::string_view json);

}  // namespace drv
