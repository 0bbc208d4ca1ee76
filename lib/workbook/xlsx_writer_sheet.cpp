/*
 * Turns one sheet, or the table of shared strings, into the XML of its package part. A sheet
 * passes through three steps: scan measures and checks it, add_texts registers its texts and
 * collects their indices, and sheet_xml writes the markup, taking those indices back one by one.
 * The steps must see the same unchanged sheet, because the indices are matched to text cells
 * purely by order. scan and sheet_xml also share is_written, so the measured extent and the cells
 * written agree. The string table is written from its entries in the order they were first added,
 * which is what makes a position in it a valid index.
 */
#include "lib/workbook/xlsx_writer_sheet.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace lib::workbook {

namespace detail {

namespace {

// A literal "_xHHHH_" in a text would be read back as the character it
// names; escaping its underscore keeps it literal.
bool is_escape_like(std::string_view text, std::size_t at) {
  // The length test comes first so that the fixed offsets after it stay in range. The caller has
  // already matched the leading underscore; "_x0041_" is seven bytes, with the closing underscore
  // at offset 6.
  if (at + 7 > text.size() || text[at + 1] != 'x' || text[at + 6] != '_') return false;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Cleans, then cuts, then escapes. Cutting before escaping makes the length limit count the
// characters of the text and not the escapes added here. `text` is a view into `cleaned` or
// `literal`, so both must live until the item is written.
void append_string_item(std::string& out, std::string_view raw) {
  const std::string cleaned = xml::clean_text(raw);
  std::string_view text = detail::utf16_prefix(cleaned, k_max_cell_text_length);
  std::string literal;
  // Texts without "_x" skip the copy.
  if (text.find("_x") != std::string_view::npos) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '_' && is_escape_like(text, i)) {
        // The text's own underscore follows and completes the escape: "_x0041_" becomes
        // "_x005F_x0041_". Going on one character at a time lets a closing underscore open the
        // next match, as in "_x0041_x0042_".
        literal += "_x005F";
      }
      literal += text[i];
    }
    text = literal;
  }
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  out += "<si><t";
  // Without this attribute a reader may drop blanks at either end. Blanks inside the text don't
  // need it.
  if (!text.empty() && (is_space(text.front()) || is_space(text.back()))) {
    out += " xml:space=\"preserve\"";
  }
  out += '>';
  out += xml::escape_text(text);
  out += "</t></si>";
}

// Merged ranges as they can be written: corners in order, inside the sheet,
// more than one cell, and not overlapping an earlier range (Excel repairs a
// file with overlapping ranges).
std::vector<Range> usable_merges(const std::vector<Range>& merges) {
  std::vector<Range> kept;
  // Taken by value, so putting the corners in order leaves the sheet's own range alone.
  for (Range r : merges) {
    if (r.first_row > r.last_row) std::swap(r.first_row, r.last_row);
    if (r.first_column > r.last_column) std::swap(r.first_column, r.last_column);
    // Rows and columns count from 0, so an index equal to the limit is already outside. Such a
    // range is dropped whole, not clipped.
    if (r.last_row >= static_cast<std::uint32_t>(text::k_max_rows) ||
        r.last_column >= static_cast<std::uint32_t>(text::k_max_columns)) {
      continue;
    }
    if (r.first_row == r.last_row && r.first_column == r.last_column) continue;
    // Both ends are inclusive, so sharing a single cell counts as overlap: after A1:B2, the range
    // B2:C3 is dropped because both contain B2. The earlier range wins.
    const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Range& k) {
      return r.first_row <= k.last_row && k.first_row <= r.last_row &&
             r.first_column <= k.last_column && k.first_column <= r.last_column;
    });
    if (!overlaps) kept.push_back(r);
  }
  return kept;
}

std::string range_text(const Range& r) {
  return text::range_address({{static_cast<int>(r.first_row), static_cast<int>(r.first_column)},
                              {static_cast<int>(r.last_row), static_cast<int>(r.last_column)}});
}

// Decides for both scan and sheet_xml whether a cell gets an element. A style keeps even an empty
// or non-finite cell. Text cells must stay written whatever they hold: add_texts stores an index
// for each of them, and skipping one in sheet_xml would shift the strings of those after it.
bool is_written(const OutputCell& cell) {
  if (cell.style != 0) return true;
  switch (cell.kind) {
    case CellKind::empty: return false;
    case CellKind::number: return std::isfinite(cell.number);
    default: return true;
  }
}

// Margins go first, as the schema orders the two elements. Either can be left out on its own.
void append_page_setup(std::string& out, const PageSetup& setup) {
  if (setup.margins) {
    const PageMargins& m = *setup.margins;
    const auto margin = [](double v) { return number_text(std::isfinite(v) && v >= 0 ? v : 0); };
    out += "<pageMargins";
    append_attribute(out, "left", margin(m.left));
    append_attribute(out, "right", margin(m.right));
    append_attribute(out, "top", margin(m.top));
    append_attribute(out, "bottom", margin(m.bottom));
    append_attribute(out, "header", margin(m.header));
    append_attribute(out, "footer", margin(m.footer));
    out += "/>";
  }
  const bool fit = setup.fit_to_width || setup.fit_to_height;
  if (!fit && !setup.paper_size && setup.orientation == Orientation::unset) return;
  out += "<pageSetup";
  if (setup.paper_size) append_attribute(out, "paperSize", std::to_string(*setup.paper_size));
  if (fit) {
    // The unset side is written as 0 because a missing attribute means 1. Width 1 with no height
    // gives 1 and 0: one page wide, as many tall as needed.
    append_attribute(out, "fitToWidth", std::to_string(setup.fit_to_width.value_or(0)));
    append_attribute(out, "fitToHeight", std::to_string(setup.fit_to_height.value_or(0)));
  }
  if (setup.orientation != Orientation::unset) {
    append_attribute(out, "orientation",
                     setup.orientation == Orientation::landscape ? "landscape" : "portrait");
  }
  out += "/>";
}

}  // namespace

// Two extents are kept: used_columns covers the longest row including unwritten cells, as
// sheet_xml indexes column letters by it, while last_row and last_column cover written cells only.
SheetScan scan(const OutputSheet& sheet, const Styles& styles) {
  SheetScan s;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const auto& row = sheet.rows[r];
    s.used_columns = std::max(s.used_columns, row.size());
    s.cells += row.size();
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (!is_written(row[c])) continue;
      if (row[c].kind == CellKind::text) ++s.texts;
      if (row[c].style >= styles.cell_formats.size()) {
        throw Error("Çalışma kitabı yazılamadı: bir hücre olmayan bir biçime başvuruyor.");
      }
      s.any_cell = true;
      // Rows are visited in ascending order, so the latest one is the last; columns need a maximum
      // because a later row may be shorter.
      s.last_row = r;
      s.last_column = std::max(s.last_column, c);
    }
  }
  // The limits apply to the vectors' sizes, so trailing empty cells count too.
  if (sheet.rows.size() > static_cast<std::size_t>(text::k_max_rows) ||
      s.used_columns > static_cast<std::size_t>(text::k_max_columns)) {
    throw Error("Çalışma kitabı yazılamadı: bir sayfa en çok 1.048.576 satır ve 16.384 sütun "
                "tutabilir.");
  }
  return s;
}

// Appends to `ids`, while sheet_xml reads its span from the start; ids of several sheets in one
// vector must be handed over as separate spans. `strings` keeps views of the cell texts, so the
// sheet must outlive it unchanged.
void add_texts(const OutputSheet& sheet, SharedStrings& strings, std::vector<std::uint32_t>& ids) {
  for (const auto& row : sheet.rows) {
    for (const OutputCell& cell : row) {
      if (cell.kind == CellKind::text) ids.push_back(strings.add(cell.text));
    }
  }
}

// `scanned` must come from scan on this same sheet, and `text_ids` needs an entry for each text
// cell. The elements follow the order the schema fixes, so a new one has to go in at its proper
// place.
void sheet_xml(zip::TextEntry& part, const OutputSheet& sheet, const SheetScan& scanned, bool selected,
               std::span<const std::uint32_t> text_ids) {
  const std::size_t max_rows = static_cast<std::size_t>(text::k_max_rows);
  const std::size_t max_columns = static_cast<std::size_t>(text::k_max_columns);
  const PageSetup& setup = sheet.page_setup;
  std::string& out = part.text();
  append_root(out, "worksheet", true);
  out += '>';
  if (setup.fit_to_width || setup.fit_to_height) {
    out += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
  }
  out += "<dimension ref=\"";
  // The range starts at A1 even when the first cells are empty; a sheet with nothing to write gets
  // plain "A1".
  out += scanned.any_cell ? range_text({0, 0, static_cast<std::uint32_t>(scanned.last_row),
                                        static_cast<std::uint32_t>(scanned.last_column)})
                          : std::string("A1");
  out += "\"/><sheetViews><sheetView";
  if (selected) out += " tabSelected=\"1\"";
  out += " workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";

  // The list is opened at the first usable width, since the schema doesn't allow an empty <cols>.
  bool cols_open = false;
  const std::size_t width_count = std::min(sheet.column_widths.size(), max_columns);
  for (std::size_t c = 0; c < width_count; ++c) {
    const auto& width = sheet.column_widths[c];
    // Clamping would let NaN through, so non-finite widths are skipped first. A width of 300 is
    // written as 255, Excel's limit.
    if (!width || !std::isfinite(*width)) continue;
    if (!cols_open) out += "<cols>";
    cols_open = true;
    out += "<col min=\"";
    append_uint(out, c + 1);
    out += "\" max=\"";
    append_uint(out, c + 1);
    out += "\" width=\"";
    append_number(out, std::clamp(*width, 0.0, 255.0));
    out += "\" customWidth=\"1\"/>";
  }
  if (cols_open) out += "</cols>";

  // Column letters once per sheet, so cells cost no allocation.
  std::vector<std::string> letters(scanned.used_columns);
  for (std::size_t c = 0; c < letters.size(); ++c) {
    letters[c] = text::column_name(static_cast<int>(c));
  }
  out += "<sheetData>";
  std::size_t next_text = 0;
  // With 3 rows and 5 heights the loop runs to 5, and the last two rows are written for their
  // heights alone.
  const std::size_t row_count =
      std::min(std::max(sheet.rows.size(), sheet.row_heights.size()), max_rows);
  for (std::size_t r = 0; r < row_count; ++r) {
    std::optional<double> height;
    if (r < sheet.row_heights.size() && sheet.row_heights[r] &&
        std::isfinite(*sheet.row_heights[r])) {
      height = std::clamp(*sheet.row_heights[r], 0.0, 409.0);
    }
    const std::vector<OutputCell>* cells = r < sheet.rows.size() ? &sheet.rows[r] : nullptr;
    const bool has_cells = cells && std::any_of(cells->begin(), cells->end(), is_written);
    // Gaps are harmless because each written row carries its own number.
    if (!has_cells && !height) continue;
    out += "<row r=\"";
    append_uint(out, r + 1);
    out += '"';
    if (height) {
      out += " ht=\"";
      append_number(out, *height);
      out += "\" customHeight=\"1\"";
    }
    if (!has_cells) {
      out += "/>";
      continue;
    }
    out += '>';
    // Each cell is put together in one buffer and appended once.
    char row_text[16];
    const std::size_t row_length =
        static_cast<std::size_t>(std::to_chars(row_text, row_text + 16, r + 1).ptr - row_text);
    for (std::size_t c = 0; c < cells->size(); ++c) {
      const OutputCell& cell = (*cells)[c];
      if (!is_written(cell)) continue;
      // Apart from a number's digits, the longest cell is a text: up to 17 characters through the
      // closing quote of the reference, 15 for the style and 28 for the index with its tags, 60 in
      // all. Longer markup needs a larger buffer.
      char buffer[64 + k_number_room];
      char* p = put(buffer, "<c r=\"");
      p = put(p, letters[c]);
      p = put(p, {row_text, row_length});
      *p++ = '"';
      if (cell.style != 0) {
        p = put(p, " s=\"");
        p = std::to_chars(p, p + 10, cell.style).ptr;
        *p++ = '"';
      }
      switch (cell.kind) {
        case CellKind::number:
          // A non-finite number gets here only when it has a style, and is then written as an
          // empty styled cell.
          if (std::isfinite(cell.number)) {
            p = put(p, "><v>");
            p = put_number(p, cell.number);
            p = put(p, "</v></c>");
          } else {
            p = put(p, "/>");
          }
          break;
        case CellKind::text:
          p = put(p, " t=\"s\"><v>");
          // Ten characters hold the largest 32-bit index. The counter moves on once per text cell,
          // in the order add_texts used.
          p = std::to_chars(p, p + 10, text_ids[next_text++]).ptr;
          p = put(p, "</v></c>");
          break;
        case CellKind::boolean:
          p = put(p, cell.boolean ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
          break;
        case CellKind::empty: p = put(p, "/>"); break;
      }
      out.append(buffer, p);
    }
    out += "</row>";
    part.spill();
  }
  out += "</sheetData>";
  if (sheet.auto_filter) {
    out += "<autoFilter ref=\"";
    out += range_text(*sheet.auto_filter);
    out += "\"/>";
  }

  // Filtered before writing, because the count must match the ranges kept and an empty list gets
  // no element.
  const std::vector<Range> merges = usable_merges(sheet.merges);
  if (!merges.empty()) {
    out += "<mergeCells count=\"";
    append_uint(out, merges.size());
    out += "\">";
    for (const Range& m : merges) {
      out += "<mergeCell ref=\"";
      out += range_text(m);
      out += "\"/>";
    }
    out += "</mergeCells>";
  }
  append_page_setup(out, setup);
  out += "</worksheet>";
}

}  // namespace detail

using namespace detail;

void SharedStrings::reserve(std::size_t texts) {
  index_.reserve(texts);
  order_.reserve(texts);
}

// The current size serves as the index only if the text is new: adding "a", "b", "a" returns 0, 1,
// 0 and leaves 3 uses and 2 entries. Texts are compared as given, before cleaning or cutting.
std::uint32_t SharedStrings::add(std::string_view text) {
  ++uses_;
  const auto [it, inserted] = index_.try_emplace(text, static_cast<std::uint32_t>(order_.size()));
  if (inserted) order_.push_back(text);
  return it->second;
}

std::string SharedStrings::xml() const {
  zip::TextEntry part;
  write(part);
  return std::move(part.text());
}

// Call once the texts of all sheets are added, or the counts and the indices used in the sheets
// won't match the table.
void SharedStrings::write(zip::TextEntry& part) const {
  std::string& out = part.text();
  append_root(out, "sst", false);
  out += " count=\"";
  append_uint(out, uses_);
  out += "\" uniqueCount=\"";
  append_uint(out, order_.size());
  out += "\">";
  for (const std::string_view text : order_) {
    append_string_item(out, text);
    part.spill();
  }
  out += "</sst>";
}

// scan runs first, so a sheet it rejects throws before any text reaches `strings`. The sheet must
// outlive `strings`, which keeps views of its texts.
std::string worksheet_xml(const OutputSheet& sheet, const Styles& styles, SharedStrings& strings,
                          bool selected) {
  const SheetScan scanned = scan(sheet, styles);
  std::vector<std::uint32_t> text_ids;
  text_ids.reserve(scanned.texts);
  add_texts(sheet, strings, text_ids);
  zip::TextEntry part;
  sheet_xml(part, sheet, scanned, selected, text_ids);
  return std::move(part.text());
}

}  // namespace lib::workbook
