// .xlsx and .xlsm: the package relationships lead to the workbook part, its
// relationships to the sheets, shared strings and styles. Sheet XML is read
// with a forward scanner, one cell at a time.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/utf16.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/workbook/ooxml_sheet.hpp"
#include "lib/workbook/ooxml_styles.hpp"
#include "lib/workbook/ooxml_values.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/xml/scanner.hpp"

namespace lib::workbook {

namespace {

using XmlScanner = xml::Scanner;
using Event = XmlScanner::Event;

// This prefix goes to each scanner for the errors it raises itself; fail() spells out the same
// words, so the two texts must change together.
constexpr std::string_view failure = "Excel dosyası bozuk: ";

// A styles part defines a few thousand formats at most; beyond these
// counts it is garbage and the rest is ignored.
constexpr std::size_t max_cell_formats = 1'000'000;
constexpr std::size_t max_custom_formats = 65'536;
// Both limits are counts: a one-based number may equal them, while a zero-based index must stay
// below. The checks further down use <= or >= depending on which form they hold.
constexpr std::uint32_t max_rows = static_cast<std::uint32_t>(text::k_max_rows);
constexpr std::uint32_t max_columns = static_cast<std::uint32_t>(text::k_max_columns);

[[noreturn]] void fail(const std::string& what) {
  throw Error("Excel dosyası bozuk: " + what + ".");
}

// A part's text as UTF-8 (parts may be stored as UTF-16).
std::string read_xml_part(zip::Archive& archive, const zip::Entry& entry) {
  std::string xml = archive.read_text(entry);
  // The two-byte mark picks the byte order and is cut off before conversion. Text without a UTF-16
  // mark is returned unchanged.
  if (xml.starts_with("\xFF\xFE")) return text::utf16le_to_utf8(std::string_view(xml).substr(2));
  if (xml.starts_with("\xFE\xFF")) return text::utf16be_to_utf8(std::string_view(xml).substr(2));
  return xml;
}

// Sheets stay in the order of the workbook part, which becomes the order of the sheets in the
// result.
struct BookInfo {
  std::vector<ooxml::SheetEntry> sheets;
  bool date1904 = false;
};

BookInfo read_book(std::string_view xml, const std::vector<ooxml::Relationship>& rels,
                   const ReadLimits& limits) {
  BookInfo info;
  XmlScanner scanner(xml, std::string(failure), limits.max_xml_depth);
  std::string value;
  for (auto event = scanner.next(); event != Event::done; event = scanner.next()) {
    if (event != Event::start) continue;
    if (scanner.local_name() == "workbookPr") {
      info.date1904 = ooxml::is_true(scanner.attribute_text("date1904", value));
    } else if (scanner.local_name() == "sheet") {
      // Tested before the push, so exactly max_sheets sheets are accepted and the next one throws.
      if (info.sheets.size() >= limits.max_sheets) {
        throw Error("Dosyada çok fazla sayfa var: " + std::to_string(limits.max_sheets) +
                    " sayfadan fazlası okunmuyor.");
      }
      ooxml::SheetEntry entry;
      scanner.attribute_text("name", entry.name);
      // state may refer to the buffer in value, so both comparisons come before value is filled
      // again for the id.
      const std::string& state = scanner.attribute_text("state", value);
      if (state == "hidden") entry.visibility = Visibility::hidden;
      if (state == "veryHidden") entry.visibility = Visibility::very_hidden;
      // The id leads through the workbook's relationships to the sheet's part. Without a match the
      // part name stays empty, and read_xlsx keeps the sheet but reads no cells for it.
      if (const auto* rel = ooxml::find_id(rels, scanner.attribute_text("id", value))) {
        entry.part = rel->target;
      }
      info.sheets.push_back(std::move(entry));
    }
  }
  return info;
}

// Each shared string goes into the pool once; cells refer to it by id.
std::vector<std::uint32_t> read_shared_strings(std::string_view xml, Workbook& book,
                                               const ReadLimits& limits) {
  // Position i belongs to the i-th <si> and holds its id in the pool. Cells store the position, so
  // no item may be skipped.
  std::vector<std::uint32_t> ids;
  XmlScanner scanner(xml, std::string(failure), limits.max_xml_depth);
  std::string current;
  bool in_item = false, in_text = false;
  int phonetic = 0;  // inside <rPh>: reading aids, not part of the text
  for (auto event = scanner.next(); event != Event::done; event = scanner.next()) {
    const std::string_view name = scanner.local_name();
    if (event == Event::text) {
      // Text is appended because one item can hold several <t> runs:
      // <r><t>Ab</t></r><r><t>cd</t></r> gives "Abcd".
      if (in_text) scanner.append_text(current);
    } else if (event == Event::start) {
      if (name == "si") {
        current.clear();
        in_item = !scanner.self_closing();
        in_text = false;
        phonetic = 0;
        // An empty <si/> is complete at its start tag and still takes a position; without this
        // entry later cells would show the wrong string.
        if (!in_item) ids.push_back(book.texts.add(""));
      } else if (name == "rPh") {
        ++phonetic;
      } else if (name == "t" && in_item && phonetic == 0) {
        in_text = !scanner.self_closing();
      }
    } else if (event == Event::end) {
      if (name == "t") {
        in_text = false;
      } else if (name == "rPh") {
        // The guard keeps the depth from going below zero, which would make the phonetic == 0 test
        // drop later text.
        if (phonetic > 0) --phonetic;
      } else if (name == "si" && in_item) {
        in_item = false;
        // Escapes are decoded once the item is whole, because one could be split between two
        // pieces of text.
        ooxml::decode_escapes(current);
        ids.push_back(book.texts.add(current));
        ooxml::check_text_limit(book, limits);
      }
    }
    if (ids.size() > limits.max_cells_total) fail("paylaşılan metin sayısı çok fazla");
  }
  return ids;
}

// Collects the number format id of each cell format in order, plus the custom format codes by id,
// and lets CellFormats join the two. A cell's s attribute is a position in that list: s="2" means
// the third <xf> inside <cellXfs>.
ooxml::CellFormats read_styles(std::string_view xml, Workbook& book, const ReadLimits& limits) {
  std::vector<std::uint32_t> xf_formats;
  std::unordered_map<std::uint32_t, std::string> custom;
  XmlScanner scanner(xml, std::string(failure), limits.max_xml_depth);
  // The section flags matter because the same element names occur elsewhere: <xf> is also used in
  // <cellStyleXfs> and <numFmt> in <dxf>, and counting those would shift or replace formats.
  bool in_formats = false, in_cell_xfs = false;
  std::string value;
  for (auto event = scanner.next(); event != Event::done; event = scanner.next()) {
    const std::string_view name = scanner.local_name();
    if (event == Event::start) {
      if (name == "numFmts") {
        in_formats = !scanner.self_closing();
      } else if (name == "cellXfs") {
        in_cell_xfs = !scanner.self_closing();
      } else if (name == "numFmt" && in_formats && custom.size() < max_custom_formats) {
        std::uint32_t id = 0;
        if (ooxml::parse_unsigned(scanner.attribute_text("numFmtId", value), id)) {
          // A repeated id overwrites the earlier code, so the last definition wins.
          scanner.attribute_text("formatCode", custom[id]);
        }
      } else if (name == "xf" && in_cell_xfs && xf_formats.size() < max_cell_formats) {
        std::uint32_t id = 0;
        ooxml::parse_unsigned(scanner.attribute_text("numFmtId", value), id);
        // Pushed even when numFmtId is missing or unreadable, since cells find their format by
        // position.
        xf_formats.push_back(id);
      }
    } else if (event == Event::end) {
      if (name == "numFmts") in_formats = false;
      if (name == "cellXfs") in_cell_xfs = false;
    }
  }
  return ooxml::CellFormats(xf_formats, custom, book.number_formats);
}

using ooxml::BookContext;

// How the text of a cell is to be read, taken from its t attribute; finish_cell switches on it.
enum class CellType : std::uint8_t {
  number,
  shared,
  formula_text,
  inline_text,
  boolean,
  error,
  date
};

// A missing, empty or unknown type counts as a number. If the value then fails to parse as one,
// the cell is left without a value.
CellType cell_type(std::string_view t) {
  if (t.empty() || t == "n") return CellType::number;
  if (t == "s") return CellType::shared;
  if (t == "str") return CellType::formula_text;
  if (t == "inlineStr") return CellType::inline_text;
  if (t == "b") return CellType::boolean;
  if (t == "e") return CellType::error;
  if (t == "d") return CellType::date;
  return CellType::number;
}

// The state of one sheet's scan; a cell's parts arrive as separate events.
class SheetReader {
 public:
  // Both arguments are kept by reference and must outlive the reader. The row and cell state
  // starts fresh with the object, so a reader serves one sheet.
  SheetReader(const BookContext& context, ooxml::SheetCollector& out)
      : context_(context), out_(out) {}

  void read(std::string_view xml) {
    XmlScanner scanner(xml, std::string(failure), context_.limits.max_xml_depth);
    scan(scanner);
  }

  // Reads the part as it inflates, a piece at a time, so a sheet of a
  // million cells never has its whole XML in memory. A part stored as
  // UTF-16 is read whole and converted.
  void read_streamed(zip::Archive& archive, const zip::Entry& entry) {
    // Holds the text not yet consumed. If a piece ends inside a tag, as in <c r="A, that tail
    // stays here and is completed by the next piece.
    std::string pending;
    bool known = false, utf16 = false;
    std::optional<XmlScanner> scanner;
    // The scanner goes on over what is left of the text plus the next piece.
    const auto scan_pending = [&](bool complete) {
      if (scanner) {
        // Appending may move the buffer and erasing shifts it, so the scanner has to be given the
        // text again before it goes on.
        scanner->resume(pending, complete);
      } else {
        scanner.emplace(pending, std::string(failure), context_.limits.max_xml_depth, complete);
      }
      // What was scanned is dropped at once, which keeps the buffer small. The scanner must not be
      // used after this until the next resume.
      pending.erase(0, scan(*scanner));
    };
    archive.read_chunks(entry, [&](std::string_view piece) {
      pending.append(piece);
      // Two bytes are needed to recognise the mark. A shorter first piece waits in pending, and
      // scanning starts when more has arrived.
      if (!known && pending.size() >= 2) {
        utf16 = pending.starts_with("\xFF\xFE") || pending.starts_with("\xFE\xFF");
        known = true;
      }
      if (known && !utf16) scan_pending(false);
    });
    if (utf16) {
      const std::string_view body = std::string_view(pending).substr(2);
      // The converted string is a temporary that lives until read() returns, which is as long as
      // the local scanner there needs it.
      read(pending[0] == '\xFF' ? text::utf16le_to_utf8(body) : text::utf16be_to_utf8(body));
      return;
    }
    // The closing call tells the scanner that no text follows. It also handles a part of fewer
    // than two bytes, for which no scanner exists yet.
    scan_pending(true);
  }

 private:
  // Scans the scanner's text; gives how much of it was consumed (all of it
  // when complete).
  std::size_t scan(XmlScanner& scanner) {
    for (auto event = scanner.next(); event != Event::done; event = scanner.next()) {
      // The text ran out before the end of the part. The members keep their state, so a cell cut
      // between two pieces continues where it stopped.
      if (event == Event::more) break;
      if (event == Event::text) {
        if (in_value_) scanner.append_text(value_);
        if (in_inline_text_) scanner.append_text(inline_);
      } else if (event == Event::start) {
        start(scanner);
      } else if (event == Event::end) {
        end(scanner.local_name());
      }
    }
    return scanner.consumed();
  }

  // Inside <sheetData> cells and rows are handled and everything else is passed over; outside it
  // merges and column settings are. The return at the end of the first branch keeps the two sets
  // apart.
  void start(const XmlScanner& s) {
    const std::string_view name = s.local_name();
    if (in_data_) {
      if (name == "c") {
        start_cell(s);
      } else if (in_cell_) {
        if (name == "v") {
          in_value_ = !s.self_closing();
          // Set for an empty <v/> too, so a formula cell with an empty text result becomes an
          // empty text and not a cell without a value.
          has_value_ = true;
        } else if (name == "is") {
          has_inline_ = true;
        } else if (name == "rPh") {
          ++phonetic_;
        } else if (name == "t" && has_inline_ && phonetic_ == 0) {
          in_inline_text_ = !s.self_closing();
        }
      } else if (name == "row") {
        const auto raw = s.attribute("r");
        std::uint32_t r = 0;
        // An r of 0, beyond the limit or unreadable is treated like a missing one. After r="5",
        // row_ is 4 and next_row_ is 5, so a row without a number becomes the sixth.
        if (raw && ooxml::parse_unsigned(*raw, r) && r >= 1 && r <= max_rows) {
          row_ = r - 1;
        } else {
          row_ = next_row_;
        }
        // A stated number has already passed the range test, so this catches an unnumbered row
        // after the last allowed one.
        if (row_ >= max_rows) fail("satır sayısı sınırı aşıldı");
        next_row_ = row_ + 1;
        next_column_ = 0;
      }
      return;
    }
    if (name == "sheetData") {
      in_data_ = !s.self_closing();
    } else if (name == "mergeCell") {
      if (const auto raw = s.attribute("ref")) {
        if (const auto range = text::parse_range(*raw)) {
          out_.add_merge({static_cast<std::uint32_t>(range->first.row),
                          static_cast<std::uint32_t>(range->first.column),
                          static_cast<std::uint32_t>(range->last.row),
                          static_cast<std::uint32_t>(range->last.column)});
        }
      }
    } else if (name == "col") {
      read_column(s);
    }
  }

  // Fixes the cell's position, type and style and clears what the previous cell left. The value
  // itself is built in finish_cell, when </c> arrives.
  void start_cell(const XmlScanner& s) {
    std::optional<text::Cell> ref;
    if (const auto raw = s.attribute("r")) ref = text::parse_cell(*raw);
    if (ref) {
      cell_row_ = static_cast<std::uint32_t>(ref->row);
      cell_column_ = static_cast<std::uint32_t>(ref->column);
      // A following row without a number comes after this cell's row.
      next_row_ = cell_row_ + 1;
    } else {
      // No (usable) reference: the cell follows the previous one.
      cell_row_ = row_;
      // The column follows the last cell, whether that one had a reference or not: after C3 in row
      // 3, a cell without one lands in D3.
      cell_column_ = next_column_;
    }
    if (cell_column_ >= max_columns) fail("sütun sayısı sınırı aşıldı");
    next_column_ = cell_column_ + 1;
    const auto type = s.attribute("t");
    type_ = type ? cell_type(*type) : CellType::number;
    style_ = 0;
    if (const auto style = s.attribute("s")) ooxml::parse_unsigned(*style, style_);
    // The buffers and flags are shared by all cells of the sheet, so anything not reset here would
    // leak into this one.
    value_.clear();
    inline_.clear();
    has_value_ = has_inline_ = false;
    phonetic_ = 0;
    // A self-closing cell has a style at most and no value, so it never reaches finish_cell and
    // nothing is stored for it.
    in_cell_ = !s.self_closing();
  }

  void end(std::string_view name) {
    if (!in_data_) return;
    if (name == "v") {
      in_value_ = false;
    } else if (name == "t") {
      in_inline_text_ = false;
    } else if (name == "rPh") {
      if (phonetic_ > 0) --phonetic_;
    } else if (name == "c") {
      if (in_cell_) finish_cell();
      in_cell_ = in_value_ = in_inline_text_ = false;
    } else if (name == "sheetData") {
      in_data_ = false;
    }
  }

  // Turns the collected text into a typed value. Text that doesn't parse is no error: the cell
  // keeps its default state and is stored that way.
  void finish_cell() {
    Cell cell;
    switch (type_) {
      case CellType::number: {
        const ooxml::XfFormat xf = context_.formats.at(style_);
        double number = 0;
        if (has_value_ && ooxml::parse_number(value_, number)) {
          // Workbooks with the 1904 date system count days from a start 1462 days later. The kind
          // is passed along so that dates can be told from plain numbers.
          cell = Cell::of_number(ooxml::to_1900_system(number, xf.kind, context_.date1904), xf.kind,
                                 xf.format);
        }
        break;
      }
      case CellType::shared: {
        std::uint32_t index = 0;
        // The bounds test also covers a workbook without shared strings, where the list is empty
        // and no index fits.
        if (has_value_ && ooxml::parse_unsigned(value_, index) && index < context_.shared.size()) {
          cell = Cell::of_text(context_.shared[index]);
        }
        break;
      }
      case CellType::formula_text:
        if (has_value_) cell = text_cell(value_);
        break;
      case CellType::inline_text:
        // The <is> element comes first; a plain <v> is accepted in its place when there is none.
        if (has_inline_) {
          cell = text_cell(inline_);
        } else if (has_value_) {
          cell = text_cell(value_);
        }
        break;
      case CellType::boolean: {
        std::uint32_t flag = 0;
        if (has_value_ && (value_ == "true" || value_ == "false")) {
          cell = Cell::of_boolean(value_ == "true");
        } else if (has_value_ && ooxml::parse_unsigned(value_, flag)) {
          cell = Cell::of_boolean(flag != 0);
        }
        break;
      }
      case CellType::error:
        // The error text goes to the collector with its position, while the cell itself is stored
        // with its default state.
        if (has_value_) out_.add_error(cell_row_, cell_column_, value_);
        break;
      case CellType::date: {
        ooxml::IsoDate date;
        if (has_value_ && ooxml::parse_iso_date(value_, date)) {
          const ooxml::XfFormat xf = context_.formats.at(style_);
          NumberKind kind = xf.kind;
          // A date in a cell with a non-date format would otherwise count as a plain number, so
          // the kind comes from the parts found: a date with a time gives date_time, a date alone
          // gives date. The cell's format is kept.
          if (kind != NumberKind::date && kind != NumberKind::time &&
              kind != NumberKind::date_time) {
            kind = date.has_date ? (date.has_time ? NumberKind::date_time : NumberKind::date)
                                 : NumberKind::time;
          }
          // The serial comes from ISO text without regard to the workbook's date system, so there
          // is no 1904 conversion here.
          cell = Cell::of_number(date.serial, kind, xf.format);
        }
        break;
      }
    }
    out_.cells.set(cell_row_, cell_column_, cell);
  }

  // Decodes escapes in the caller's buffer itself, which is fine for value_ and inline_ because
  // start_cell clears them. The limit applies to the pool of the whole book, shared strings and
  // earlier sheets included.
  Cell text_cell(std::string& text) {
    ooxml::decode_escapes(text);
    const Cell cell = Cell::of_text(context_.book.texts.add(text));
    if (context_.book.texts.byte_size() > context_.limits.max_text_bytes) {
      ooxml::check_text_limit(context_.book, context_.limits);
    }
    return cell;
  }

  // Turns the one-based, inclusive min and max into zero-based first and last: min="2" max="4"
  // gives 1 and 3. A missing max means one column, and a max past the limit is cut back to it.
  void read_column(const XmlScanner& s) {
    const auto raw_min = s.attribute("min"), raw_max = s.attribute("max");
    std::uint32_t min = 0, max = 0;
    if (!raw_min || !ooxml::parse_unsigned(*raw_min, min)) return;
    if (!raw_max || !ooxml::parse_unsigned(*raw_max, max)) max = min;
    if (min < 1 || min > max || min > max_columns) return;
    ooxml::ColumnInfo info;
    info.first = min - 1;
    info.last = std::min(max, max_columns) - 1;
    double width = 0;
    // A negative or unreadable width leaves the default in place, and the column entry is still
    // added.
    if (const auto raw = s.attribute("width"); raw && ooxml::parse_number(*raw, width) && width >= 0) {
      info.width = width;
    }
    const auto hidden = s.attribute("hidden");
    info.hidden = hidden && ooxml::is_true(*hidden);
    out_.add_column(info);
  }

  const BookContext& context_;
  ooxml::SheetCollector& out_;
  bool in_data_ = false;
  // Zero-based: the row of the open <row>, and the positions that a row or cell without a
  // reference will take.
  std::uint32_t row_ = 0, next_row_ = 0, next_column_ = 0;
  // The cell being read.
  bool in_cell_ = false, in_value_ = false, in_inline_text_ = false;
  // These record that the element was present, which an empty buffer alone can't tell.
  bool has_value_ = false, has_inline_ = false;
  int phonetic_ = 0;
  std::uint32_t cell_row_ = 0, cell_column_ = 0, style_ = 0;
  CellType type_ = CellType::number;
  std::string value_, inline_;
};

}  // namespace

// Shared strings and styles are read before the sheets, because finish_cell resolves string
// positions and formats as soon as a cell closes. All texts of the workbook share one pool in
// book.
Workbook read_xlsx(Bytes bytes, const ReadLimits& limits) {
  zip::Archive archive = ooxml::open_package(bytes, limits);
  const std::string book_part = ooxml::workbook_part(archive, "xl/workbook.xml");
  // A binary workbook part means the .xlsb format, so the original bytes go to its own reader.
  if (book_part.ends_with(".bin")) return read_xlsb(bytes, limits);
  const auto rels = ooxml::read_relationships(archive, book_part);

  Workbook book;
  const BookInfo info = read_book(read_xml_part(archive, *archive.find(book_part)), rels, limits);

  std::vector<std::uint32_t> shared;
  if (const auto* rel = ooxml::find_type(rels, "sharedStrings")) {
    if (const zip::Entry* entry = archive.find(rel->target)) {
      shared = read_shared_strings(read_xml_part(archive, *entry), book, limits);
    }
  }
  ooxml::CellFormats formats;
  if (const auto* rel = ooxml::find_type(rels, "styles")) {
    if (const zip::Entry* entry = archive.find(rel->target)) {
      formats = read_styles(read_xml_part(archive, *entry), book, limits);
    }
  }

  const BookContext context{book, shared, formats, info.date1904, limits};
  // Cells stored so far in all sheets. Each collector gets what is left, so the limit holds for
  // the workbook and not per sheet.
  std::size_t cells = 0;
  for (const auto& entry : info.sheets) {
    ooxml::SheetCollector collector(ooxml::cells_left(limits, cells));
    // A sheet whose part is missing stays empty, as do chart sheets.
    if (const zip::Entry* part = entry.part.empty() ? nullptr : archive.find(entry.part)) {
      SheetReader(context, collector).read_streamed(archive, *part);
    }
    book.sheets.push_back(collector.finish(entry.name, entry.visibility));
    cells += book.sheets.back().grid.cell_count();
  }
  return book;
}

}  // namespace lib::workbook
