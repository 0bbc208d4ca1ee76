#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lib::word {

// A paragraph between tables: `xml` is the paragraph's WordprocessingML
// (a w:p element) where the format has one, else empty; `text` its plain
// text with white space collapsed.
struct Paragraph {
  std::string xml;
  std::string text;
};

// One table as a grid of cell texts: merged cells arrive repeated into every
// grid column (and row) they cover; an empty cell is null. Rows may differ
// in length.
struct Table {
  std::size_t index = 0;  // among the document's top-level tables, empty ones counted
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::vector<Paragraph> above;  // between the previous table (or the start) and this one
  std::vector<Paragraph> below;  // between this table and the next (or the end)
};

// Bounds on what reading one document may make us hold; a breach is a
// lib::Error with a Turkish message.
struct ReadLimits {
  std::size_t max_document_bytes = 256u << 20;  // the main XML part / text stream
  std::size_t max_tables = 10'000;
  std::size_t max_cells = 5'000'000;             // grid cells over all tables
  std::size_t max_columns = 16'384;
};

}  // namespace lib::word
