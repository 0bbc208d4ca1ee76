#pragma once

#include <vector>

#include "lib/bytes.hpp"
#include "lib/word/table.hpp"
#include "lib/zip/reader.hpp"

namespace lib::word {

// The top-level tables of a Word (.docx) document, in document order, each
// with the paragraphs around it. Cells are texts: paragraphs joined with line
// feeds, w:br / w:cr as line feeds, w:tab as a space, entities and numeric
// character references decoded, trimmed; field instructions and deleted
// revisions are left out, as Word never shows them; a cell without text is
// null. A cell spanning several grid columns (w:gridSpan) is repeated into
// each, and a vertically merged continuation takes the value above it in its
// column; columns a row skips (w:gridBefore) are null. Tables, rows and
// grid columns are counted as BodyWalker counts them, so a writer finds the
// same cell. White space is JavaScript's, as the page trims and collapses it.
//
// A table nested inside a cell is not a table of its own: its paragraphs are
// paragraphs of the enclosing cell, in document order, and its rows and cells
// add nothing to the outer grid.
//
// Paragraph items are the outermost w:p elements of the stretch of the body
// before, between or after the tables that hold no picture, embedded object,
// relationship reference or section break; `text` has w:br as a space and
// white space collapsed. A paragraph cut by a table (one in a text box) is no
// item. A table's `below` is the next
// table's `above`. Tables without rows are dropped.
//
// Throws lib::Error with a Turkish message when the archive or its document
// part is unreadable, or a limit is reached.
std::vector<Table> read_docx_tables(Bytes docx, const ReadLimits& limits = {},
                                    const zip::ReadLimits& zip_limits = {});

}  // namespace lib::word
