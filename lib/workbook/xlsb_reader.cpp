// .xlsb: the same package as .xlsx (XML relationships), with the workbook,
// sheet, shared string and style parts written as BIFF12 record streams.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/workbook/ooxml_records.hpp"
#include "lib/workbook/ooxml_sheet.hpp"
#include "lib/workbook/ooxml_styles.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook {

namespace {

// Record types of the parts read.
enum Record : std::uint32_t {
  // The numbers matter beyond naming the records. SheetReader::read tests cell_rk to formula_error
  // as one range, and turns short_rk to short_shared_string into their long forms by a fixed
  // distance, so both groups must keep their order.
  row_header = 0,
  cell_blank = 1,
  cell_rk = 2,
  cell_error = 3,
  cell_bool = 4,
  cell_real = 5,
  cell_string = 6,
  cell_shared_string = 7,
  formula_string = 8,
  formula_number = 9,
  formula_bool = 10,
  formula_error = 11,
  // The short forms carry no column: it is the previous cell's plus one.
  short_blank = 12,
  short_rk = 13,
  short_error = 14,
  short_bool = 15,
  short_real = 16,
  short_string = 17,
  short_shared_string = 18,
  sst_item = 19,
  number_format = 44,
  xf = 47,
  column_info = 60,
  workbook_properties = 153,
  bundle_sheet = 156,
  merge_cell = 176,
  begin_cell_xfs = 617,
  end_cell_xfs = 618,
};

constexpr std::uint32_t max_rows = static_cast<std::uint32_t>(text::k_max_rows);
constexpr std::uint32_t max_columns = static_cast<std::uint32_t>(text::k_max_columns);
// These two bounds keep a damaged styles part from filling memory; read_styles ignores entries
// beyond them and does not fail.
constexpr std::size_t max_cell_formats = 1'000'000;
constexpr std::size_t max_custom_formats = 65'536;

// A missing part comes back as an empty one, so its absence is not an error here.
std::vector<std::uint8_t> read_part(zip::Archive& archive, const std::string& name) {
  const zip::Entry* entry = archive.find(name);
  return entry ? archive.read(*entry) : std::vector<std::uint8_t>{};
}

struct BookInfo {
  std::vector<ooxml::SheetEntry> sheets;
  bool date1904 = false;
};

// Lists the sheets in file order and notes the date system. The relationships turn each sheet's id
// into the name of its part.
BookInfo read_book(Bytes part, const std::vector<ooxml::Relationship>& rels,
                   const ReadLimits& limits) {
  BookInfo info;
  ooxml::RecordReader records(part);
  std::string rel_id;
  while (records.next()) {
    ooxml::FieldReader fields(records.body());
    if (records.type() == workbook_properties) {
      std::uint32_t flags = 0;
      // Bit 0 of the flags marks a workbook that counts its dates from 1904.
      if (fields.u32(flags)) info.date1904 = (flags & 1) != 0;
    } else if (records.type() == bundle_sheet) {
      std::uint32_t state = 0, tab = 0;
      ooxml::SheetEntry entry;
      // The fields must be read in this order, as each read moves on through the record; tab is
      // read only to get past it. A record too short for all four is skipped.
      if (!fields.u32(state) || !fields.u32(tab) || !fields.nullable_wide_string(rel_id) ||
          !fields.wide_string(entry.name)) {
        continue;
      }
      if (info.sheets.size() >= limits.max_sheets) {
        throw Error("Dosyada çok fazla sayfa var: " + std::to_string(limits.max_sheets) +
                    " sayfadan fazlası okunmuyor.");
      }
      if (state == 1) entry.visibility = Visibility::hidden;
      if (state == 2) entry.visibility = Visibility::very_hidden;
      // Without a matching relationship the part is left unset and the sheet is still listed, so a
      // broken link does not remove it from the workbook.
      if (const auto* rel = ooxml::find_id(rels, rel_id)) entry.part = rel->target;
      info.sheets.push_back(std::move(entry));
    }
  }
  return info;
}

// Returns pool ids by shared string index: a cell with index 5 takes the sixth entry. The position
// in the list therefore has to match the order of the items in the part.
std::vector<std::uint32_t> read_shared_strings(Bytes part, Workbook& book,
                                               const ReadLimits& limits) {
  std::vector<std::uint32_t> ids;
  ooxml::RecordReader records(part);
  std::string text;
  while (records.next()) {
    if (records.type() != sst_item) continue;
    // RichStr: a flags byte, then the text; runs and phonetics follow it.
    ooxml::FieldReader fields(records.body());
    std::uint8_t flags = 0;
    // An unreadable item still adds an entry, an empty text; skipping it would shift the index of
    // each string after it.
    if (!fields.u8(flags) || !fields.wide_string(text)) text.clear();
    ids.push_back(book.texts.add(text));
    // Checked after each item and not once at the end, so that reading stops soon after the limit
    // is passed.
    ooxml::check_text_limit(book, limits);
    if (ids.size() > limits.max_cells_total) {
      throw Error("Excel dosyası bozuk: paylaşılan metin sayısı çok fazla.");
    }
  }
  return ids;
}

// Collects the number format id of each cell format, in order, and the custom format codes by id,
// then joins the two. A cell's style is a position in the first list.
ooxml::CellFormats read_styles(Bytes part, Workbook& book) {
  std::vector<std::uint32_t> xf_formats;
  std::unordered_map<std::uint32_t, std::string> custom;
  ooxml::RecordReader records(part);
  bool in_cell_xfs = false;
  std::string code;
  while (records.next()) {
    ooxml::FieldReader fields(records.body());
    switch (records.type()) {
      // xf records can also stand in other lists of the part, such as the one for named styles.
      // Counting those would shift the positions that cells refer to, so only the ones between
      // these two markers are taken.
      case begin_cell_xfs:
        in_cell_xfs = true;
        break;
      case end_cell_xfs:
        in_cell_xfs = false;
        break;
      case number_format: {
        std::uint16_t id = 0;
        if (custom.size() < max_custom_formats && fields.u16(id) && fields.wide_string(code)) {
          // If an id comes twice, the later code replaces the earlier one.
          custom[id] = code;
        }
        break;
      }
      case xf: {
        std::uint16_t parent = 0, format = 0;
        // The parent comes first in the record and is read only to reach the format id behind it.
        if (in_cell_xfs && xf_formats.size() < max_cell_formats && fields.u16(parent) &&
            fields.u16(format)) {
          xf_formats.push_back(format);
        }
        break;
      }
      default:
        break;
    }
  }
  return ooxml::CellFormats(xf_formats, custom, book.number_formats);
}

using ooxml::BookContext;

// Reads one sheet part into a collector. Cell records do not name their row, and the short ones
// not even their column, so row_, row_valid_ and next_column_ carry the position from record to
// record. The records must therefore be handled in file order.
class SheetReader {
 public:
  SheetReader(const BookContext& context, ooxml::SheetCollector& out)
      : context_(context), out_(out) {}

  void read(Bytes part) {
    ooxml::RecordReader records(part);
    while (records.next()) {
      const std::uint32_t type = records.type();
      ooxml::FieldReader fields(records.body());
      if (type == row_header) {
        std::uint32_t row = 0;
        if (fields.u32(row) && row < max_rows) {
          row_ = row;
          row_valid_ = true;
        } else {
          row_valid_ = false;  // its cells have no place on the sheet
        }
        // Short cells at the start of a row count from column 0, not from where the last row
        // ended.
        next_column_ = 0;
      } else if (type <= formula_error && type >= cell_rk) {
        std::uint32_t column = 0;
        if (fields.u32(column)) cell(type, column, fields);
      } else if (type == cell_blank) {
        // Styled empty cells place the short cells after them.
        std::uint32_t column = 0;
        // The style behind the column is not needed, as a blank cell adds nothing to the grid.
        if (fields.u32(column) && column < max_columns) next_column_ = column + 1;
      } else if (type == short_blank) {
        ++next_column_;
      } else if (type >= short_rk && type <= short_shared_string) {
        // Short types lie 11 above their long forms, so 18 becomes 7, a shared string. The body of
        // a short record starts at the style, just where a long one stands once its column has
        // been read, so cell() can treat both alike.
        cell(type - (short_rk - cell_rk), next_column_, fields);
      } else if (type == merge_cell) {
        std::uint32_t first_row = 0, last_row = 0, first_column = 0, last_column = 0;
        // The record holds both rows and then both columns, while Range takes the first corner and
        // then the last, hence the different order in the call below.
        if (fields.u32(first_row) && fields.u32(last_row) && fields.u32(first_column) &&
            fields.u32(last_column) && last_row < max_rows && last_column < max_columns) {
          out_.add_merge({first_row, first_column, last_row, last_column});
        }
      } else if (type == column_info) {
        read_column(fields);
      }
    }
  }

 private:
  // Expects the fields to stand at the style, with the column already known. Cells in an invalid
  // row or beyond the last column are dropped.
  void cell(std::uint32_t type, std::uint32_t column, ooxml::FieldReader& fields) {
    std::uint32_t style = 0;
    if (!fields.u32(style) || !row_valid_ || column >= max_columns) return;
    // The style index takes the low 24 bits; the top byte holds other data and would spoil the
    // lookup.
    style &= 0xFFFFFF;
    // Set before the value is read, so that a short cell after an unreadable value still lands in
    // the right column.
    next_column_ = column + 1;
    Cell value;
    double number = 0;
    bool is_number = false;
    switch (type) {
      case cell_rk: {
        std::uint32_t rk = 0;
        if (fields.u32(rk)) {
          number = ooxml::rk_number(rk);
          is_number = true;
        }
        break;
      }
      case cell_real:
      case formula_number:
        // Infinity and NaN are not taken as numbers, which leaves the cell empty.
        is_number = fields.f64(number) && std::isfinite(number);
        break;
      case cell_string:
      case formula_string:
        if (fields.wide_string(text_)) {
          value = Cell::of_text(context_.book.texts.add(text_));
          ooxml::check_text_limit(context_.book, context_.limits);
        }
        break;
      case cell_shared_string: {
        std::uint32_t index = 0;
        // An index beyond the shared strings leaves the cell empty and does not fail the file.
        if (fields.u32(index) && index < context_.shared.size()) {
          value = Cell::of_text(context_.shared[index]);
        }
        break;
      }
      case cell_bool:
      case formula_bool: {
        std::uint8_t flag = 0;
        if (fields.u8(flag)) value = Cell::of_boolean(flag != 0);
        break;
      }
      default: {  // errors read as empty; the sheet names them
        std::uint8_t code = 0;
        if (type == cell_error || type == formula_error) {
          if (fields.u8(code)) out_.add_error(row_, column, error_code_text(code));
        }
        break;
      }
    }
    // All number records meet here because they need the same lookup: the style gives the kind,
    // and the kind goes into the conversion from the 1904 date system along with the number.
    if (is_number) {
      const ooxml::XfFormat xf = context_.formats.at(style);
      value = Cell::of_number(ooxml::to_1900_system(number, xf.kind, context_.date1904), xf.kind,
                              xf.format);
    }
    // The cell is set even when its value stayed empty, as it does for errors.
    out_.cells.set(row_, column, value);
  }

  // Reads the width and visibility of a run of columns. The style is read only to reach the flags
  // behind it. Runs that start beyond the sheet or end before they start are ignored.
  void read_column(ooxml::FieldReader& fields) {
    std::uint32_t first = 0, last = 0, width = 0, style = 0;
    std::uint16_t flags = 0;
    if (!fields.u32(first) || !fields.u32(last) || !fields.u32(width) || !fields.u32(style) ||
        !fields.u16(flags) || first >= max_columns || first > last) {
      return;
    }
    ooxml::ColumnInfo info;
    info.first = first;
    // A run may reach past the last column of the sheet, so its end is cut there.
    info.last = std::min(last, max_columns - 1);
    // A stored 2560 is a width of 10 characters.
    info.width = width / 256.0;  // stored in 1/256 of a character
    info.hidden = (flags & 1) != 0;
    out_.add_column(info);
  }

  const BookContext& context_;
  ooxml::SheetCollector& out_;
  std::uint32_t row_ = 0, next_column_ = 0;
  bool row_valid_ = false;
  std::string text_;
};

}  // namespace

// The order of the steps matters: the relationships lead to the other parts, and the shared
// strings and styles must be complete before the first sheet, whose cells refer to both by index.
Workbook read_xlsb(Bytes bytes, const ReadLimits& limits) {
  zip::Archive archive = ooxml::open_package(bytes, limits);
  const std::string book_part = ooxml::workbook_part(archive, "xl/workbook.bin");
  // The package may hold an XML workbook part despite its file name; the .xlsx reader then takes
  // the same bytes from the start.
  if (book_part.ends_with(".xml")) return read_xlsx(bytes, limits);
  const auto rels = ooxml::read_relationships(archive, book_part);

  Workbook book;
  const BookInfo info = read_book(read_part(archive, book_part), rels, limits);

  std::vector<std::uint32_t> shared;
  if (const auto* rel = ooxml::find_type(rels, "sharedStrings")) {
    shared = read_shared_strings(read_part(archive, rel->target), book, limits);
  }
  ooxml::CellFormats formats;
  if (const auto* rel = ooxml::find_type(rels, "styles")) {
    formats = read_styles(read_part(archive, rel->target), book);
  }

  // Bundles what the sheets have in common; the readers built in the loop keep a reference to it,
  // so it must outlive them.
  const BookContext context{book, shared, formats, info.date1904, limits};
  std::size_t cells = 0;
  for (const auto& entry : info.sheets) {
    // Each collector is given what the sheets before it left of the cell limit, so the order of
    // the sheets decides which one runs out.
    ooxml::SheetCollector collector(ooxml::cells_left(limits, cells));
    // A sheet without a part is still finished and appended, just without cells, so the sheets
    // keep their number and order.
    if (!entry.part.empty()) SheetReader(context, collector).read(read_part(archive, entry.part));
    book.sheets.push_back(collector.finish(entry.name, entry.visibility));
    cells += book.sheets.back().grid.cell_count();
  }
  return book;
}

}  // namespace lib::workbook
