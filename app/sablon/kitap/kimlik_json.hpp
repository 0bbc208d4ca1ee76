#pragma once

// An identity book's result as JSON, without the workbook's bytes, so that
// a book written by another instance of the core (the page's worker) can be
// handed to the session that delivers it.
#include <string>
#include <string_view>

#include "app/sablon/kitap/kimlik_uret.hpp"

namespace drv {

std::string kimlikSonucuJson(const KimlikKitabiSonucu& sonuc);
// Fails (lib::Error) on text that is not such a result.
KimlikKitabiSonucu kimlikSonucuOku(std::string_view json);

}  // namespace drv
