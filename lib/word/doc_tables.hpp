#pragma once

#include <vector>

#include "lib/bytes.hpp"
#include "lib/word/table.hpp"

namespace lib::word {

// The tables of a Word 97-2003 document (a compound file with a
// "WordDocument" stream), in document order. Cells are cleaned UTF-8 texts
// (null when empty); merged cells are repeated into every grid cell they
// cover. Paragraph texts around each table come with an empty `xml`.
// Failures are lib::Error with a Turkish message: "Word belgesi bulunamadı",
// "Word belgesi tanınmadı", "Dosya parola korumalı", "Word tablo akışı yok",
// "Word parça tablosu okunamadı", or another one for other damage.
std::vector<Table> read_doc_tables(Bytes doc, const ReadLimits& limits = {});

}  // namespace lib::word
