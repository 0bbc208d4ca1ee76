#include "lib/workbook/biff_sheet.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "lib/error.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/biff_strings.hpp"
#include "lib/workbook/number_format.hpp"

namespace lib::workbook::biff {

namespace {

// The formats address 256 columns; widths beyond are not kept.
constexpr std::size_t k_columns = 256;
// Excel writes one COLINFO per column run at most; more is garbage.
constexpr std::size_t k_max_col_infos = 1024;
constexpr std::size_t k_max_merges = 1 << 20;
// Charts embedded in a sheet are nested BOF/EOF substreams.
constexpr int k_max_depth = 16;

double from_bits(std::uint64_t bits) noexcept {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, either
// possibly stored times 100.
double decode_rk(std::uint32_t rk) noexcept {
  double value = (rk & 0x02) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                             : from_bits(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  if (rk & 0x01) value /= 100;
  return value;
}

class SheetReader {
 public:
  SheetReader(Stream& stream, const Globals& globals, Workbook& book, std::size_t max_cells,
              const ReadLimits& limits)
      : stream_(stream), globals_(globals), book_(book), limits_(limits), grid_(max_cells),
        strings_(globals.biff8, globals.encoding) {}

  Sheet read(const SheetEntry& entry) {
    Sheet sheet;
    sheet.name = entry.name;
    sheet.visibility = entry.visibility;
    RecordReader records(stream_, entry.offset);
    Record r;
    if (entry.offset >= stream_.bytes.size() || !records.next(r) || r.type != record::bof) {
      corrupt("“" + entry.name + "” sayfasının yeri geçersiz");
    }
    // Chart sheets and other kinds hold no cells of ours: an empty sheet.
    const bool worksheet = r.body.size() >= 4 && load_u16le(r.body.data() + 2) == bof_worksheet;
    if (worksheet) walk(records);

    GridBuilder::Result built = grid_.build();
    sheet.grid = std::move(built.grid);
    sheet.origin_row = built.origin_row;
    sheet.origin_column = built.origin_column;
    sheet.merges = merges_in_grid(merges_, built.origin_row, built.origin_column);
    sheet.errors = errors_in_grid(std::move(errors_), built.origin_row, built.origin_column);
    const std::size_t columns = sheet.grid.column_count();
    sheet.column_widths.resize(columns);
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t column = built.origin_column + c;
      if (column < k_columns) sheet.column_widths[c] = widths_[column];
    }
    return sheet;
  }

 private:
  void walk(RecordReader& records) {
    Record r;
    int depth = 1;
    while (records.next(r)) {
      const std::uint16_t type = r.type;
      if (type == record::bof) {
        if (++depth > k_max_depth) corrupt("iç içe alt akışlar çok derin");
        continue;
      }
      if (type == record::eof) {
        if (--depth == 0) return;
        continue;
      }
      if (depth != 1) continue;
      // A string formula's text comes in the STRING record after it; records
      // of the formula itself (shared and array formulas) may come between.
      if (pending_string_ && type != record::string && type != record::shared_formula &&
          type != record::array && type != record::table) {
        pending_string_ = false;
      }
      cell_record(records, r);
    }
  }

  void need(const Record& r, std::size_t size) {
    if (r.body.size() < size) corrupt("bir hücre kaydı kısa");
  }

  Cell number_cell(double value, std::uint16_t xf) const {
    if (!std::isfinite(value)) return {};
    const CellFormat& f = globals_.cell_format(xf);
    if (globals_.date1904 && (f.kind == NumberKind::date || f.kind == NumberKind::date_time)) {
      value += date1904_offset;
    }
    return Cell::of_number(value, f.kind, f.format);
  }

  Cell text_cell() { return Cell::of_text(add_text(book_, scratch_, limits_)); }

  void cell_record(RecordReader& records, const Record& r) {
    const std::uint8_t* p = r.body.data();
    switch (r.type) {
      case record::number:
        need(r, 14);
        set(p, number_cell(from_bits(load_u64le(p + 6)), load_u16le(p + 4)));
        break;
      case record::rk:
        need(r, 10);
        set(p, number_cell(decode_rk(load_u32le(p + 6)), load_u16le(p + 4)));
        break;
      case record::mul_rk: {
        need(r, 6);
        const std::uint16_t row = load_u16le(p);
        const std::uint32_t first = load_u16le(p + 2);
        const std::size_t count = (r.body.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint8_t* item = p + 4 + 6 * i;
          grid_.set(row, first + static_cast<std::uint32_t>(i),
                    number_cell(decode_rk(load_u32le(item + 2)), load_u16le(item)));
        }
        break;
      }
      case record::label:
      case record::rstring: {
        need(r, 6);
        Cursor in(r.body, 6);
        scratch_.clear();
        strings_.read(in, 2, scratch_);
        set(p, text_cell());
        break;
      }
      case record::label_sst: {
        need(r, 10);
        const std::uint32_t index = load_u32le(p + 6);
        if (index < globals_.shared_strings.size()) {
          set(p, Cell::of_text(globals_.shared_strings[index]));
        }
        break;
      }
      case record::bool_err:
        need(r, 8);
        if (p[7] == 0) {
          set(p, Cell::of_boolean(p[6] != 0));
        } else {
          error(p, p[6]);  // error values stay empty
        }
        break;
      case record::formula: formula(r); break;
      case record::string: {
        if (!pending_string_) break;
        pending_string_ = false;
        Cursor in(records.with_continues(r));
        scratch_.clear();
        strings_.read(in, 2, scratch_);
        if (!scratch_.empty()) grid_.set(pending_row_, pending_column_, text_cell());
        break;
      }
      case record::merged_cells: merged_cells(r.body); break;
      case record::col_info: col_info(r.body); break;
      default: break;
    }
  }

  void error(const std::uint8_t* p, std::uint8_t code) {
    if (errors_.size() < max_error_cells) errors_.push_back({load_u16le(p), load_u16le(p + 2), std::string(error_code_text(code))});
  }

  void set(const std::uint8_t* p, const Cell& cell) {
    grid_.set(load_u16le(p), load_u16le(p + 2), cell);
  }

  // The cached result: a double, or after a 0xFFFF marker in its last two
  // bytes a type byte (0 string in the next STRING record, 1 boolean, 2
  // error, 3 empty text).
  void formula(const Record& r) {
    need(r, 14);
    const std::uint8_t* p = r.body.data();
    const std::uint8_t* result = p + 6;
    if (load_u16le(result + 6) != 0xFFFF) {
      set(p, number_cell(from_bits(load_u64le(result)), load_u16le(p + 4)));
      return;
    }
    switch (result[0]) {
      case 0:
        pending_string_ = true;
        pending_row_ = load_u16le(p);
        pending_column_ = load_u16le(p + 2);
        break;
      case 1: set(p, Cell::of_boolean(result[2] != 0)); break;
      case 2: error(p, result[2]); break;
      default: break;
    }
  }

  void merged_cells(Bytes body) {
    if (body.size() < 2) corrupt("birleştirme kaydı kısa");
    const std::size_t count = load_u16le(body.data());
    if (body.size() < 2 + count * 8) corrupt("birleştirme kaydı kısa");
    for (std::size_t i = 0; i < count && merges_.size() < k_max_merges; ++i) {
      const std::uint8_t* m = body.data() + 2 + i * 8;
      const Range range{load_u16le(m), load_u16le(m + 4), load_u16le(m + 2), load_u16le(m + 6)};
      if (range.first_row <= range.last_row && range.first_column <= range.last_column) {
        merges_.push_back(range);
      }
    }
  }

  // Width in 1/256 of a character; later records win over earlier ones.
  void col_info(Bytes body) {
    if (body.size() < 10) corrupt("sütun kaydı kısa");
    if (++col_infos_ > k_max_col_infos) return;
    const std::size_t first = load_u16le(body.data());
    const std::size_t last = load_u16le(body.data() + 2);
    const bool hidden = load_u16le(body.data() + 8) & 0x0001;
    const std::optional<double> width =
        column_width(load_u16le(body.data() + 4) / 256.0, std::nullopt, std::nullopt, hidden);
    for (std::size_t c = first; c <= last && c < k_columns; ++c) widths_[c] = width;
  }

  Stream& stream_;
  const Globals& globals_;
  Workbook& book_;
  const ReadLimits& limits_;
  GridBuilder grid_;
  StringReader strings_;
  std::string scratch_;
  bool pending_string_ = false;
  std::uint32_t pending_row_ = 0, pending_column_ = 0;
  std::vector<Range> merges_;
  std::vector<ErrorCell> errors_;
  std::array<std::optional<double>, k_columns> widths_{};
  std::size_t col_infos_ = 0;
};

}  // namespace

Sheet read_sheet(Stream& stream, const SheetEntry& entry, const Globals& globals, Workbook& book,
                 std::size_t max_cells, const ReadLimits& limits) {
  return SheetReader(stream, globals, book, max_cells, limits).read(entry);
}

}  // namespace lib::workbook::biff
