#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"

namespace drv {

// Whether the bytes are an OpenDocument spreadsheet package: a ZIP whose
// `mimetype` entry names one, or, with no `mimetype`, one holding
// `content.xml` and no `xl/workbook.xml`. Never throws: bytes that do not
// open as a ZIP are simply not one.
bool odsMu(lib::Bytes bytes);

// Rewrites `content.xml` of an .ods package so that readers which count
// covered cells once, skip empty merged cells or drop trailing spaces read
// the sheet as it looks:
//  - a self-closing covered cell repeated at most 1024 times becomes that
//    many copies without the repeat;
//  - a self-closing cell with a column or row span gets an end tag;
//  - spaces right before `</text:p>` (after a character other than a space
//    or `>`) become `<text:s text:c="N"/>`.
// Returns nullopt when nothing needed repair, so the caller keeps its own
// bytes without a copy; otherwise the whole package written back with
// stored entries, every entry in its order and `mimetype` untouched.
// Fails with lib::Error (a Turkish message) when the package cannot be read
// or the repaired text would grow beyond its bound.
std::optional<std::vector<std::uint8_t>> odsDuzelt(lib::Bytes ods);

// The same three repairs on the text of `content.xml` alone, in one linear
// pass; nullopt when nothing changed. Malformed markup is left as it is
// from there on, for the reader to report.
std::optional<std::string> odsIcerikDuzelt(std::string_view icerik);

}  // namespace drv
