#pragma once

#include <string>

#include "app/analiz/analiz.hpp"
#include "lib/json/reader.hpp"
#include "lib/json/writer.hpp"

namespace drv {

// An analysis as stored with its reply: the header facts and the cells its
// header area received from merged ranges ("dolgu": [row, column, value]),
// never the grid, which is the source record's and is stored once there:
// {"h","oto","start","keyCol","cols":[{"c","name","norm"}],"dolgu":[…]}.
void analizYaz(lib::json::Writer& w, const Analiz& analiz);
std::string analizJson(const Analiz& analiz);

// Reads it back over the sheet it was made from; the reader stands before
// the opening brace. A malformed record is lib::Error.
Analiz analizJsonOku(lib::json::Reader& okuyucu, const Kaynak& kaynak, const SayfaKaynak& sayfa);

}  // namespace drv
