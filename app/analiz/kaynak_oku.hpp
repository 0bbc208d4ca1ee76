#pragma once

#include <string_view>

#include "app/okuma/kaynak.hpp"
#include "lib/bytes.hpp"

namespace drv {

// Reads any file the user hands the engine, then replaces sheets holding
// side-by-side tables by their parts and appends the combined sheet of a
// table filled on several sheets. Failures are lib::Error with the message
// to show.
Kaynak kaynakOku(lib::Bytes bytes, std::string_view dosyaAdi);

}  // namespace drv
