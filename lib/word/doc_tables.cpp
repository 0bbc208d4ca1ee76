/*
 * Extracts the tables of a binary Word document together with the paragraphs above and below them.
 * read_doc_tables opens the streams, read_fib finds the offsets, and read_runs gathers paragraph
 * properties keyed by byte offset in the text stream. The piece loop then feeds characters in
 * document order, with their offsets, to a Walker, which uses the properties to tell cell text
 * from other text and builds a grid when a table ends. The property list must be complete before
 * the walk, because the walker keeps pointers into it.
 */
#include "lib/word/doc_tables.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf16.hpp"

namespace lib::word {

namespace {

constexpr std::size_t k_page_size = 512;
// Stands for "no property list" in a run; lookups turn it into a null pointer.
constexpr std::uint32_t k_no_props = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] void damaged(const char* reason) {
  throw Error(std::string("Word belgesi bozuk: ") + reason + ".");
}

[[noreturn]] void bad_pieces() { throw Error("Word parça tablosu okunamadı"); }

// A stream's bytes, in place when the compound file allows it.
struct Stream {
  // Filled only when the stream cannot be viewed in place; bytes then points into it.
  std::vector<std::uint8_t> copy;
  Bytes bytes;

  Stream(const cfb::CompoundFile& file, const cfb::Entry& entry) {
    if (auto in_place = file.view(entry)) {
      bytes = *in_place;
    } else {
      copy = file.read(entry);
      bytes = Bytes(copy.data(), copy.size());
    }
  }
  // A copied Stream would have bytes pointing into the other object's buffer, so copying is ruled
  // out.
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Whether [offset, offset + length) lies inside; 64-bit so nothing wraps.
  bool has(std::uint64_t offset, std::uint64_t length) const noexcept {
    // The offset is compared first, so the subtraction cannot go below zero.
    return offset <= bytes.size() && bytes.size() - offset >= length;
  }
  // Does no check of its own: callers ask has() for the range before reading through the pointer.
  const std::uint8_t* at(std::uint64_t offset) const noexcept {
    return bytes.data() + static_cast<std::size_t>(offset);
  }
};

struct RowDefinition {
  std::vector<std::int16_t> boundaries;  // cell edges, one more than cells
  // Two-bit values, one per cell; build_grid takes 1 to mean that the cell repeats the one above.
  std::vector<std::uint8_t> vertical_merge;
};

// What one property list says about its paragraphs. Records apply in order, so a later one
// replaces an earlier value, except that merge_overrides collects them all.
struct Properties {
  bool in_table = false;
  bool row_end = false;
  std::int32_t depth = 0;
  std::optional<RowDefinition> row;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> merge_overrides;  // cell, value
};

// A half-open range of byte offsets in the text stream, with an index into the property list. An
// index stays valid while that list is still growing, where a pointer would not.
struct Run {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t properties = k_no_props;
};

// Operand length of a property record whose operand starts at `p` with
// `available` bytes left; nullopt when it cannot be known.
std::optional<std::size_t> operand_size(std::uint16_t code, const std::uint8_t* p,
                                        std::size_t available) {
  // The top three bits of the code give the operand's length: 0x2416 yields 1 and so one byte,
  // 0x6649 yields 3 and so four bytes, and 0xD608 yields 6, a length stored in the operand itself.
  switch (code >> 13) {
    case 0:
    case 1:
      return 1;
    case 2:
    case 4:
    case 5:
      return 2;
    case 3:
      return 4;
    case 7:
      return 3;
    default:
      break;
  }
  if (code == 0xD608) {
    if (available < 2) return std::nullopt;
    // The result includes the 16-bit count field, and the stored count is one more than the number
    // of bytes after it.
    return std::size_t{load_u16le(p)} + 1;
  }
  if (available < 1) return std::nullopt;
  // The length byte is counted as part of the operand, so the payload starts at operand[1].
  return std::size_t{p[0]} + 1;
}

class PropertyReader {
 public:
  explicit PropertyReader(const cfb::CompoundFile& file) : file_(file) {}

  // Reads the records of one list into `out`. `in_data` marks a list that
  // itself came from the data stream: it is not followed further, so a
  // self-referencing list cannot loop.
  void read(const std::uint8_t* p, std::size_t length, Properties& out, bool in_data = false) {
    std::size_t pos = 0;
    // pos never passes length, because a record is stepped over only after its size was found to
    // fit; the unsigned difference therefore stays valid.
    while (length - pos >= 2) {
      const std::uint16_t code = load_u16le(p + pos);
      pos += 2;
      const std::uint8_t* operand = p + pos;
      const std::size_t available = length - pos;
      const std::optional<std::size_t> size = operand_size(code, operand, available);
      // A record running past its list ends the list: what follows is noise.
      if (!size || *size > available) return;
      apply(code, operand, *size, out, in_data);
      pos += *size;
    }
  }

 private:
  void apply(std::uint16_t code, const std::uint8_t* operand, std::size_t size, Properties& out,
             bool in_data) {
    switch (code) {
      // Fixed-length operands can be read without a test here, as operand_size set their length
      // and read made sure it was available.
      case 0x2416:
        out.in_table = operand[0] == 1;
        break;
      case 0x2417:
        out.row_end = operand[0] == 1;
        break;
      case 0x6649:
        out.depth = static_cast<std::int32_t>(load_u32le(operand));
        break;
      case 0x6646: {
        if (in_data) break;
        const Stream* data = data_stream();
        // Without a data stream the record is passed over and the rest of the list still counts.
        if (data == nullptr) break;
        const std::uint64_t offset = load_u32le(operand);
        if (!data->has(offset, 2)) damaged("özellik verisi akışın dışında");
        // The data stream holds a 16-bit length followed by the list itself. Its records go into
        // the same Properties, so they can replace values set earlier.
        const std::size_t length = load_u16le(data->at(offset));
        if (!data->has(offset + 2, length)) damaged("özellik verisi akışın dışında");
        read(data->at(offset + 2), length, out, true);
        break;
      }
      case 0xD608: {
        // The 16-bit size, the cell count, the cell edges, then the cell
        // descriptors; parts past the operand are left out.
        RowDefinition row;
        if (size < 3) break;
        const std::size_t cells = operand[2];
        std::size_t pos = 3;
        // One more edge than cells is read. The loop stops early if the operand ends, leaving
        // fewer edges, which build_grid allows for.
        for (std::size_t i = 0; i <= cells && size - pos >= 2; ++i, pos += 2) {
          row.boundaries.push_back(static_cast<std::int16_t>(load_u16le(operand + pos)));
        }
        for (std::size_t i = 0; i < cells; ++i) {
          // Descriptors of 20 bytes follow the edges. With 2 cells there are 3 edges, so the
          // descriptors start at 3 + 6 = 9 and at 29. The merge value is taken from bits 5 and 6
          // of the first word.
          const std::size_t at = 3 + (cells + 1) * 2 + i * 20;
          const bool inside = at + 2 <= size;
          row.vertical_merge.push_back(
              inside ? static_cast<std::uint8_t>((load_u16le(operand + at) >> 5) & 3) : 0);
        }
        out.row = std::move(row);
        break;
      }
      case 0xD62B:
        // operand[0] is the length byte; the cell index and its merge value come after it.
        if (size >= 3) out.merge_overrides.emplace_back(operand[1], operand[2]);
        break;
      default:
        break;
    }
  }

  // The optional data stream, read on first need only.
  const Stream* data_stream() {
    if (!data_looked_up_) {
      // Set before the search, so a missing stream is looked for just once.
      data_looked_up_ = true;
      if (const cfb::Entry* entry = file_.find("Data"); entry != nullptr && !entry->is_storage) {
        data_.emplace(file_, *entry);
      }
    }
    return data_ ? &*data_ : nullptr;
  }

  const cfb::CompoundFile& file_;
  bool data_looked_up_ = false;
  std::optional<Stream> data_;
};

struct Fib {
  bool table1 = false;
  std::int32_t text_length = 0;
  std::uint32_t bins_offset = 0, bins_length = 0;
  std::uint32_t pieces_offset = 0, pieces_length = 0;
};

Fib read_fib(const Stream& word) {
  // 34 bytes cover all the fixed reads below: the flags at 10 and the first count at 32.
  if (!word.has(0, 34) || load_u16le(word.at(0)) != 0xA5EC) throw Error("Word belgesi tanınmadı");
  Fib fib;
  const std::uint16_t flags = load_u16le(word.at(10));
  if (flags & 0x0100) throw Error("Dosya parola korumalı");
  fib.table1 = (flags & 0x0200) != 0;

  std::uint64_t pos = 32;
  // Skips a counted array of 16-bit values, including its count. With a count of 14 the next block
  // starts at 32 + 2 + 28 = 62.
  pos += 2 + std::uint64_t{load_u16le(word.at(pos))} * 2;
  if (!word.has(pos, 2)) damaged("dosya bilgi bloğu kısa");
  const std::uint64_t longs = load_u16le(word.at(pos));
  pos += 2;
  // At least four 32-bit values are needed because the text length is the fourth, at byte 12.
  if (longs < 4 || !word.has(pos, longs * 4 + 2)) damaged("dosya bilgi bloğu kısa");
  fib.text_length = static_cast<std::int32_t>(load_u32le(word.at(pos + 12)));
  pos += longs * 4 + 2;  // the pair count after the block is not needed
  // The pairs are an offset and a length of four bytes each; pair 33 is the last one read, so 34
  // must be present.
  if (!word.has(pos, 34 * 8)) damaged("dosya bilgi bloğu kısa");
  fib.bins_offset = load_u32le(word.at(pos + 13 * 8));
  fib.bins_length = load_u32le(word.at(pos + 13 * 8 + 4));
  fib.pieces_offset = load_u32le(word.at(pos + 33 * 8));
  fib.pieces_length = load_u32le(word.at(pos + 33 * 8 + 4));
  return fib;
}

// Every paragraph-property run of the bin table, sorted by start.
std::vector<Run> read_runs(const Fib& fib, const Stream& word, const Stream& table,
                           PropertyReader& reader, std::vector<Properties>& properties) {
  std::vector<Run> runs;
  // Too short for even a single boundary, so there are no runs and the walker will treat all text
  // as lying outside tables.
  if (fib.bins_length < 4) return runs;
  // The table has count + 1 boundaries followed by count page numbers, four bytes each: 20 bytes
  // mean 2 pages, with three boundaries and two numbers.
  const std::uint64_t count = (std::uint64_t{fib.bins_length} - 4) / 8;
  if (!table.has(fib.bins_offset, count * 8 + 4)) damaged("paragraf tablosu akışın dışında");
  // No writer lists more pages than the text stream holds.
  if (count > word.bytes.size() / k_page_size) damaged("paragraf tablosu geçersiz");
  const std::uint8_t* bins = table.at(fib.bins_offset);
  std::vector<std::uint32_t> pages;
  pages.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    // The boundaries are passed over, since the pages repeat the offsets run by run. The page
    // number is in the low 22 bits.
    pages.push_back(load_u32le(bins + (count + 1) * 4 + i * 4) & 0x3FFFFF);
  }
  // A page listed twice holds the same runs; reading it once keeps the work
  // bound by the stream's size whatever the count says.
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

  for (const std::uint32_t page_number : pages) {
    const std::uint64_t offset = std::uint64_t{page_number} * k_page_size;
    if (!word.has(offset, k_page_size)) damaged("paragraf sayfası akışın dışında");
    const std::uint8_t* page = word.at(offset);
    // The last byte of a page is its run count. The page starts with run_count + 1 offsets, and
    // entries of 13 bytes follow them.
    const std::size_t run_count = page[k_page_size - 1];
    const std::size_t entries = (run_count + 1) * 4;
    // Keeps the offsets and entries clear of the count byte, which limits a page to 29 runs: 30 ×
    // 4 + 29 × 13 = 497.
    if (entries + run_count * 13 > k_page_size - 1) damaged("paragraf sayfası geçersiz");
    // Runs of a page often point at the same list; remembering it means one parse and one
    // Properties for all of them.
    std::vector<std::pair<std::size_t, std::uint32_t>> seen;  // offset in page -> properties
    for (std::size_t i = 0; i < run_count; ++i) {
      Run run;
      run.start = load_u32le(page + i * 4);
      run.end = load_u32le(page + i * 4 + 4);
      // The stored byte counts 16-bit units, so the list begins at an even offset of at most 510.
      // Zero means the run has no list.
      const std::size_t at = std::size_t{page[entries + i * 13]} * 2;
      if (at != 0) {
        const auto known = std::find_if(seen.begin(), seen.end(),
                                        [at](const auto& entry) { return entry.first == at; });
        if (known != seen.end()) {
          run.properties = known->second;
        } else {
          std::size_t list = at + 1;
          // A non-zero size byte n is followed by 2n - 1 bytes; a zero is followed by a second
          // byte m and then 2m bytes. So 5 gives 9 bytes from at + 1, while 0 and 5 give 10 bytes
          // from at + 2.
          std::size_t length = page[at] != 0 ? std::size_t{page[at]} * 2 - 1 : 0;
          if (page[at] == 0) {
            if (at + 1 >= k_page_size) damaged("paragraf özelliği sayfanın dışında");
            length = std::size_t{page[at + 1]} * 2;
            list = at + 2;
          }
          if (list + length > k_page_size) damaged("paragraf özelliği sayfanın dışında");
          Properties read;
          if (length >= 2) reader.read(page + list + 2, length - 2, read);  // style index skipped
          // The index is taken before the push, so it names the element about to be added.
          run.properties = static_cast<std::uint32_t>(properties.size());
          properties.push_back(std::move(read));
          seen.emplace_back(at, run.properties);
        }
      }
      runs.push_back(run);
    }
  }
  // The walker finds runs by binary search on start, which needs this order.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.start < b.start; });
  return runs;
}

// Field codes dropped (their results kept), controls and no-break spaces
// made spaces, spaces collapsed and trimmed.
std::string clean(const std::u16string& raw) {
  // Drops each 0x13 up to the first following `end` mark when no 0x14/0x15
  // comes earlier, as a left-to-right scan for that pattern would.
  const auto drop_fields = [](const std::u16string& in, char16_t end) {
    // For each position, the index of the nearest 0x14 or 0x15 at or after it, or the text size if
    // there is none. Filling it from the back keeps the work linear even with many unmatched 0x13
    // marks.
    std::vector<std::size_t> next_mark(in.size() + 1, in.size());
    for (std::size_t i = in.size(); i-- > 0;) {
      next_mark[i] = (in[i] == 0x14 || in[i] == 0x15) ? i : next_mark[i + 1];
    }
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (in[i] == 0x13) {
        const std::size_t mark = next_mark[i];
        if (mark < in.size() && in[mark] == end) {
          // The loop's own increment then steps past the mark, so the mark is dropped along with
          // the code.
          i = mark;
          continue;
        }
      }
      out += in[i];
    }
    return out;
  };
  // The first pass removes field codes up to 0x14, the second removes fields that have no result
  // part. From 0x13 "PAGE" 0x14 "7" 0x15 the first pass leaves "7" and 0x15, and the loop below
  // drops that last mark.
  const std::u16string fields_gone = drop_fields(drop_fields(raw, 0x14), 0x15);
  std::u16string out;
  out.reserve(fields_gone.size());
  for (char16_t c : fields_gone) {
    // Must come before the control test, which would turn leftover marks into spaces.
    if (c == 0x13 || c == 0x14 || c == 0x15) continue;
    if (c < 0x20 || c == 0xA0) c = u' ';
    // Leading and repeated spaces are never written, so at most one trailing space is left to
    // remove.
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return text::from_utf16(out);
}

struct Row {
  std::vector<std::string> cells;
  // Not null in stored rows, since add() creates a row only from a paragraph that has properties.
  // It points into the shared property list, which therefore must not grow during the walk.
  const Properties* properties = nullptr;  // of its row end: definition and overrides
};

struct PendingTable {
  std::vector<Row> rows;
  Table table;
};

// The character walk: cells and rows of table paragraphs, paragraph texts
// between tables.
class Walker {
 public:
  Walker(const ReadLimits& limits, const std::vector<Run>& runs,
         const std::vector<Properties>& properties)
      : limits_(limits), runs_(runs), properties_(properties) {}

  // Takes one character and its byte offset in the text stream. Character 7 ends a cell or a row
  // inside a table; 13 or 12 ends a paragraph outside one.
  void add(char16_t c, std::uint32_t offset) {
    const Properties* p = lookup(offset);
    if (p != nullptr && p->in_table) {
      if (c != 7) {
        cell_ += c == 13 ? u' ' : c;
      } else if (p->depth > 1) {
        cell_ += u' ';  // a nested table's marks fold into the outer cell
      } else if (p->row_end) {
        // A table opens at its first row end, not at its first cell, and takes the paragraphs
        // collected so far as the text above it.
        if (!open_) open_table();
        open_->rows.push_back({std::move(cells_), p});
        // A moved-from vector has no promised content, so it is cleared before the next row uses
        // it.
        cells_.clear();
      } else {
        cells_.push_back(clean(cell_));
        cell_.clear();
      }
      return;
    }
    // The first character outside table paragraphs ends the open table, before that character
    // joins the following paragraph.
    if (open_) close_table();
    if (c == 13 || c == 12) {
      std::string text = clean(paragraph_);
      paragraph_.clear();
      if (text.empty()) return;
      // A paragraph between two tables is recorded twice, below the earlier and above the later
      // one. The copy has to be made here because the next line moves the text away.
      if (last_closed_) tables_[*last_closed_].below.push_back({std::string(), text});
      collected_.push_back({std::string(), std::move(text)});
    } else {
      paragraph_ += c;
    }
  }

  std::vector<Table> finish() {
    // A table at the very end has no later character to close it.
    if (open_) close_table();
    return std::move(tables_);
  }

 private:
  const Properties* lookup(std::uint32_t offset) {
    // Neighbouring characters usually share a run, so the last hit is tried before searching. Its
    // starting value is beyond any run index and fails the first test.
    if (last_run_ < runs_.size() && runs_[last_run_].start <= offset &&
        offset < runs_[last_run_].end) {
      return properties_at(runs_[last_run_]);
    }
    // Finds the last run that starts at or before the offset. An offset past that run's end lies
    // in a gap and has no properties.
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), offset,
                         [](std::uint32_t value, const Run& run) { return value < run.start; });
    if (after == runs_.begin()) return nullptr;
    const auto run = std::prev(after);
    if (offset >= run->end) return nullptr;
    last_run_ = static_cast<std::size_t>(run - runs_.begin());
    return properties_at(*run);
  }

  const Properties* properties_at(const Run& run) const {
    return run.properties == k_no_props ? nullptr : &properties_[run.properties];
  }

  void open_table() {
    if (tables_.size() >= limits_.max_tables) {
      throw Error("Word belgesinde çok fazla tablo var (en çok " +
                  std::to_string(limits_.max_tables) + ").");
    }
    open_.emplace();
    open_->table.above = std::move(collected_);
    collected_.clear();
  }

  void close_table() {
    Table table = build_grid(*open_);
    open_.reset();
    // The size before the push is the index that the new table will get.
    last_closed_ = tables_.size();
    tables_.push_back(std::move(table));
  }

  // Turns the rows into a grid. The distinct cell edges of all rows become the column borders, and
  // a cell spans as many columns as lie between its own edges. With rows cut at 0, 100, 200 and at
  // 0, 200, the single cell of the second row spans two columns.
  Table build_grid(PendingTable& pending) {
    std::vector<std::int16_t> columns;
    for (const Row& row : pending.rows) {
      if (row.properties->row) {
        const auto& edges = row.properties->row->boundaries;
        columns.insert(columns.end(), edges.begin(), edges.end());
      }
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    const auto column_of = [&columns](std::int16_t edge) -> std::ptrdiff_t {
      const auto found = std::lower_bound(columns.begin(), columns.end(), edge);
      return found != columns.end() && *found == edge ? found - columns.begin() : -1;
    };

    Table table = std::move(pending.table);
    // The last text seen in each grid column, kept from row to row so that vertically merged cells
    // can repeat it.
    std::vector<std::optional<std::string>> remembered;
    for (Row& row : pending.rows) {
      const std::optional<RowDefinition>& definition = row.properties->row;
      // Cell indexes are bytes: a table of 256 keeps the lookup constant
      // however many overrides a (damaged) row carries. The last one wins.
      std::array<std::int16_t, 256> overrides;
      overrides.fill(-1);
      for (const auto& [cell, value] : row.properties->merge_overrides) overrides[cell] = value;
      std::vector<std::optional<std::string>> out;
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        std::size_t span = 1;
        std::uint8_t merge = 0;
        if (definition) {
          const auto& edges = definition->boundaries;
          if (edges.size() > i + 1) {
            const std::ptrdiff_t left = column_of(edges[i]);
            const std::ptrdiff_t right = column_of(edges[i + 1]);
            // Edges that do not rise from left to right leave the span at 1.
            if (left >= 0 && right > left) span = static_cast<std::size_t>(right - left);
          }
          if (i < definition->vertical_merge.size()) merge = definition->vertical_merge[i];
        }
        // An override beats the row definition, and a value of 0 cancels its merge.
        if (i < overrides.size() && overrides[i] >= 0)
          merge = static_cast<std::uint8_t>(overrides[i]);
        // Earlier cells have written one entry for each column they span, so the size of the row
        // so far is this cell's grid column.
        const std::size_t column = out.size();
        // The span is tested first so that max_columns - span cannot wrap around.
        if (span > limits_.max_columns || column > limits_.max_columns - span) {
          throw Error("Word tablosunda çok fazla sütun var (en çok " +
                      std::to_string(limits_.max_columns) + ").");
        }
        // cell_count_ stays at or below the limit after each addition, which keeps this
        // subtraction valid.
        if (span > limits_.max_cells - cell_count_) {
          throw Error("Word belgesinde çok fazla hücre var (en çok " +
                      std::to_string(limits_.max_cells) + ").");
        }
        cell_count_ += span;
        if (remembered.size() <= column) remembered.resize(column + 1);
        std::optional<std::string> value;
        // A continued cell takes the remembered text of its column, which is empty if no row above
        // supplied one. Any other cell replaces it, even with nothing, so older text does not leak
        // past an empty cell.
        if (merge == 1) {
          value = remembered[column];
        } else {
          if (!row.cells[i].empty()) value = std::move(row.cells[i]);
          remembered[column] = value;
        }
        // Repeated merged texts must not multiply into more than the
        // document itself may hold.
        const std::uint64_t bytes = std::uint64_t{span} * (value ? value->size() : 0);
        if (bytes > limits_.max_document_bytes - text_bytes_) {
          throw Error("Word belgesinin tabloları çok büyük (en çok " +
                      mebibytes(limits_.max_document_bytes) + " MB).");
        }
        text_bytes_ += bytes;
        out.insert(out.end(), span, value);
      }
      table.rows.push_back(std::move(out));
    }
    return table;
  }

  const ReadLimits& limits_;
  const std::vector<Run>& runs_;
  const std::vector<Properties>& properties_;
  std::size_t last_run_ = std::numeric_limits<std::size_t>::max();
  std::size_t cell_count_ = 0;    // grid cells over all tables
  std::uint64_t text_bytes_ = 0;  // their texts' bytes
  std::u16string cell_;
  std::vector<std::string> cells_;
  std::u16string paragraph_;
  std::vector<Paragraph> collected_;
  std::optional<PendingTable> open_;
  std::optional<std::size_t> last_closed_;
  std::vector<Table> tables_;
};

}  // namespace

std::vector<Table> read_doc_tables(Bytes doc, const ReadLimits& limits) {
  cfb::Limits file_limits;
  file_limits.max_stream_size = limits.max_document_bytes;
  const cfb::CompoundFile file(doc, file_limits);
  const cfb::Entry* word_entry = file.find("WordDocument");
  if (word_entry == nullptr || word_entry->is_storage) throw Error("Word belgesi bulunamadı");
  const Stream word(file, *word_entry);
  const Fib fib = read_fib(word);
  const cfb::Entry* table_entry = file.find(fib.table1 ? "1Table" : "0Table");
  if (table_entry == nullptr || table_entry->is_storage) throw Error("Word tablo akışı yok");
  const Stream table(file, *table_entry);

  if (fib.text_length < 0) damaged("metin uzunluğu geçersiz");
  // The sign was checked just above, so the conversion keeps the value.
  const std::uint64_t text_length = static_cast<std::uint32_t>(fib.text_length);
  // Every character takes at least one byte of the text stream.
  if (text_length > word.bytes.size()) damaged("metin uzunluğu geçersiz");
  if (text_length > limits.max_document_bytes) {
    throw Error("Word belgesinin metni çok büyük (en çok " + mebibytes(limits.max_document_bytes) +
                " MB).");
  }

  // Piece table: property runs first, then the pieces.
  std::uint64_t pos = fib.pieces_offset;
  // Property blocks marked 1 hold a 16-bit size and that many bytes. Each is stepped over by at
  // least three bytes, so the loop must end, either at another mark or at the end of the stream.
  while (table.has(pos, 1) && *table.at(pos) == 1) {
    if (!table.has(pos, 3)) bad_pieces();
    pos += 3 + std::uint64_t{load_u16le(table.at(pos + 1))};
  }
  if (!table.has(pos, 5) || *table.at(pos) != 2) bad_pieces();
  const std::uint64_t pieces_bytes = load_u32le(table.at(pos + 1));
  pos += 5;
  if (pieces_bytes < 4 || !table.has(pos, pieces_bytes)) bad_pieces();
  // n pieces need n + 1 positions of 4 bytes and n descriptors of 8, or 4 + 12n bytes in total: 28
  // bytes hold 2 pieces.
  const std::uint64_t piece_count = (pieces_bytes - 4) / 12;
  const std::uint8_t* positions = table.at(pos);
  const std::uint8_t* descriptors = positions + (piece_count + 1) * 4;

  PropertyReader reader(file);
  std::vector<Properties> properties;
  const std::vector<Run> runs = read_runs(fib, word, table, reader, properties);

  Walker walker(limits, runs, properties);
  std::uint64_t done = 0;
  for (std::uint64_t i = 0; i < piece_count && done < text_length; ++i) {
    const std::int64_t first = static_cast<std::int32_t>(load_u32le(positions + i * 4));
    const std::int64_t next = static_cast<std::int32_t>(load_u32le(positions + i * 4 + 4));
    if (next < first) bad_pieces();
    // Cuts the last piece to the declared text length, so characters stored after the main text
    // are not walked.
    const std::uint64_t count =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(next - first), text_length - done);
    const std::uint32_t file_offset = load_u32le(descriptors + i * 8 + 2);
    const std::uint64_t offset = file_offset & 0x3FFFFFFF;
    // This bit marks text of one byte per character, whose stored offset is doubled: 0x40000800
    // means byte 0x400.
    if (file_offset & 0x40000000) {
      const std::uint64_t start = offset / 2;
      if (!word.has(start, count)) damaged("metin parçası akışın dışında");
      const std::uint8_t* p = word.at(start);
      for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint8_t byte = p[k];
        // 0x80-0x9F as Windows-1252, every other byte as Latin-1.
        const char16_t c =
            byte >= 0x80 && byte <= 0x9F
                ? static_cast<char16_t>(text::single_byte_char(text::Encoding::windows1252, byte))
                : char16_t{byte};
        // Passes the byte offset, not the character index, because the runs are keyed by place in
        // the stream and pieces need not lie there in reading order.
        walker.add(c, static_cast<std::uint32_t>(start + k));
      }
    } else {
      if (!word.has(offset, count * 2)) damaged("metin parçası akışın dışında");
      const std::uint8_t* p = word.at(offset);
      for (std::uint64_t k = 0; k < count; ++k) {
        walker.add(static_cast<char16_t>(load_u16le(p + k * 2)),
                   static_cast<std::uint32_t>(offset + k * 2));
      }
    }
    done += count;
  }
  return walker.finish();
}

}  // namespace lib::word
