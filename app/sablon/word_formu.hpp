#pragma once

// Writing into the sender's own Word form: the summed values go into the
// form's table cells, and each sender's detail follows on pages of its own
// that keep the form's page layout.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/sablon/form_doldur.hpp"
#include "lib/bytes.hpp"

namespace drv {

// The cells to write into one of the document's top-level tables (numbered
// from 0 in document order, empty ones counted): `r` is the row among the
// table's own rows, `c` the grid column where the cell begins.
struct WordDoldurma {
  std::size_t ti = 0;
  std::vector<FormHucresi> hucreler;
};

// A page added after the form: a bold title and a table of the grid.
struct WordEkSayfa {
  std::string baslik;
  std::vector<std::vector<FormDegeri>> aoa;
};

// The document with the requested cells written and the pages appended
// before the body's final section properties, so every section keeps its
// layout and the pages take the last one's. A written cell keeps its cell
// properties, its first paragraph's style and alignment, and the run
// properties of its first run (revision marks left out); a cell the column
// falls inside of, or one continuing a vertical merge, is not written.
// Fails with a Turkish lib::Error ("Word belgesi yok", a table the document
// lacks, markup that would not read back).
std::vector<std::uint8_t> docxSablonaYaz(lib::Bytes docx, std::span<const WordDoldurma> istekler,
                                         std::span<const WordEkSayfa> ekler);

// The body's final section properties as written, or an A4 portrait page
// with 1134-twip margins when the document has none.
std::string docxSectPr(std::string_view belge);

// A full-width table of the grid with single black borders, every row as
// wide as the widest; the first row and "TOPLAM" rows bold. `p` is the
// prefix the document binds to WordprocessingML, `genislik` the text width
// in twips the grid columns share; `bildirim` a namespace declaration the
// table element carries where the document leaves the prefix unbound.
std::string docxEkTablo(const std::vector<std::vector<FormDegeri>>& aoa, std::string_view p, long genislik,
                        std::string_view bildirim = {});

}  // namespace drv
