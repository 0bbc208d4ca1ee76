/*
 * Tests the reader that takes tables, with the paragraphs around them, out of binary Word
 * documents. Real files cover ordinary tables, refusals and damage; the rest are put together here
 * byte by byte to reach layouts those files lack. For these, small helpers make property records,
 * Para joins them to a text, build lays out the text and table streams, and compound_file wraps
 * the streams in a container. The reader's result is compared as rows of optional strings, where
 * nullopt is an empty cell. Many tests then change one detail of a good document and expect a
 * certain message or a changed table.
 */
#include "lib/word/doc_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "tests/lib/fixtures.hpp"

namespace {

using lib::word::read_doc_tables;
using lib::word::Table;
using Cells = std::vector<std::vector<std::optional<std::string>>>;

std::vector<std::uint8_t> fixture(const std::string& name) {
  // fixtures::bytes looks under the lib fixtures, so the path climbs one level to reach the Word
  // files.
  return fixtures::bytes("../word/" + name);
}

std::vector<std::string> texts(const std::vector<lib::word::Paragraph>& paragraphs) {
  std::vector<std::string> out;
  for (const auto& paragraph : paragraphs) {
    // Checked on the way for every paragraph compared: this reader delivers text only and leaves
    // xml empty.
    EXPECT_TRUE(paragraph.xml.empty());
    out.push_back(paragraph.text);
  }
  return out;
}

// Gives "" when the document was read; the tables themselves are dropped.
std::string error_of(const std::vector<std::uint8_t>& bytes,
                     const lib::word::ReadLimits& limits = {}) {
  return fixtures::error_of([&] { read_doc_tables(bytes, limits); });
}

// --- A small compound-file writer for hand-made documents -------------------

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  // Low byte first, so 0xA5EC is stored as EC A5. The two bytes must already exist; the append
  // functions below grow the vector first.
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  put16(out, at, value & 0xFFFF);
  put16(out, at + 2, value >> 16);
}
void append16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 2);
  put16(out, out.size() - 2, value);
}
void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  put32(out, out.size() - 4, value);
}

// Version 3 file with the given streams, each padded to at least 4096 bytes
// so that it lives in regular sectors.
std::vector<std::uint8_t> compound_file(
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams) {
  constexpr std::uint32_t end_of_chain = 0xFFFFFFFE, fat_mark = 0xFFFFFFFD, none = 0xFFFFFFFF;
  std::vector<std::uint32_t> fat = {fat_mark, end_of_chain};  // sector 0: FAT, 1: directory
  std::vector<std::uint32_t> starts;
  // A reference, so the padded data is also what the directory sizes and the final copy see.
  for (auto& [name, data] : streams) {
    data.resize(std::max<std::size_t>(data.size(), 4096));
    const std::size_t sectors = (data.size() + 511) / 512;
    starts.push_back(static_cast<std::uint32_t>(fat.size()));
    for (std::size_t i = 0; i < sectors; ++i) {
      // Before the push, fat.size() is this sector's own number, so one more is its successor. A
      // 4096-byte stream starting at sector 2 gets the entries 3 to 9 and then the end mark.
      fat.push_back(i + 1 == sectors ? end_of_chain : static_cast<std::uint32_t>(fat.size() + 1));
    }
  }
  // The one FAT sector written here has room for 128 four-byte entries, which bounds the size of a
  // test document.
  EXPECT_LE(fat.size(), 128u);
  // The header fills the first 512 bytes, so sector n starts at 512 * (n + 1).
  std::vector<std::uint8_t> out(512 * (1 + fat.size()), 0);
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, out.begin());
  put16(out, 24, 0x3E);
  put16(out, 26, 3);
  put16(out, 28, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 means 512 bytes, and 6 means 64 for mini sectors,
  // which are not used here.
  put16(out, 30, 9);
  put16(out, 32, 6);
  put32(out, 44, 1);
  put32(out, 48, 1);
  put32(out, 56, 4096);
  put32(out, 60, end_of_chain);
  put32(out, 68, end_of_chain);
  // The header's list of FAT sectors has 109 places; the first names sector 0 and the others are
  // marked free.
  for (std::size_t i = 0; i < 109; ++i) put32(out, 76 + 4 * i, i == 0 ? 0 : none);
  for (std::size_t i = 0; i < 128; ++i) put32(out, 512 + 4 * i, i < fat.size() ? fat[i] : none);
  const auto entry = [&](std::size_t index, const std::string& name, std::uint8_t type,
                         std::uint32_t right, std::uint32_t child, std::uint32_t start,
                         std::uint32_t size) {
    // The directory is sector 1, so it starts at byte 1024. At 128 bytes an entry it holds four:
    // the root and at most three streams. A fifth entry would run into the first stream.
    const std::size_t at = 1024 + 128 * index;
    for (std::size_t i = 0; i < name.size(); ++i) put16(out, at + 2 * i, name[i]);
    // The length is in bytes and includes the two-byte terminator: "Data" gives 10.
    put16(out, at + 64, static_cast<std::uint32_t>(2 * name.size() + 2));
    out[at + 66] = type;
    out[at + 67] = 1;
    put32(out, at + 68, none);
    put32(out, at + 72, right);
    put32(out, at + 76, child);
    put32(out, at + 116, start);
    put32(out, at + 120, size);
  };
  entry(0, "Root Entry", 5, none, streams.empty() ? none : 1, end_of_chain, 0);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const auto& [name, data] = streams[i];
    // The streams form a chain: the root's child is entry 1, each entry names the next as its
    // right sibling, and the last names none.
    entry(i + 1, name, 2, i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : none, none,
          starts[i], static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), out.begin() + 512 * (1 + starts[i]));
  }
  return out;
}

// Property records.
std::string sprm(std::uint16_t code, std::string operand) {
  // The code is written low byte first. The operand is added unchanged, so the caller supplies any
  // length byte it needs.
  return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)} + operand;
}
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
const std::string in_table = sprm(0x2416, "\x01");
const std::string row_end = sprm(0x2417, "\x01");
std::string depth(std::uint32_t d) { return sprm(0x6649, le32(d)); }
// A row definition: cell edges, and per cell the vertical-merge bits.
std::string row_definition(const std::vector<std::int16_t>& edges,
                           const std::vector<std::uint8_t>& merges) {
  // There is one more edge than there are cells, so three edges announce two cells.
  std::string rest(1, static_cast<char>(edges.size() - 1));
  for (std::int16_t edge : edges)
    rest += std::string{static_cast<char>(edge), static_cast<char>(edge >> 8)};
  for (std::uint8_t merge : merges) {
    std::string descriptor(20, '\0');
    // The merge value sits in bits 5 and 6 of the 20-byte descriptor: 1 (continues) becomes 0x20
    // and 3 (starts) becomes 0x60.
    descriptor[0] = static_cast<char>(merge << 5);
    rest += descriptor;
  }
  // The stored size is one more than the bytes that follow it. Two cells take 1 + 6 + 40 = 47
  // bytes, so 48 is written.
  const std::size_t cb = rest.size() + 1;
  return sprm(0xD608, std::string{static_cast<char>(cb), static_cast<char>(cb >> 8)} + rest);
}
std::string merge_override(std::uint8_t cell, std::uint8_t value) {
  return sprm(0xD62B, std::string{'\x02', static_cast<char>(cell), static_cast<char>(value)});
}

// One piece per paragraph; `props` empty means a run without properties.
struct Para {
  std::u16string text;
  std::string props;
  bool eight_bit = false;
};

// With the defaults build makes a consistent document. The optional lengths replace the true ones,
// so a test can make the document contradict itself.
struct Doc {
  std::vector<Para> paragraphs;
  std::optional<std::int32_t> text_length;  // default: all characters
  std::vector<std::uint8_t> data;           // the "Data" stream, when non-empty
  std::string leading_property_run;         // before the pieces in the piece table
  std::size_t runs_per_page = 8;
  std::optional<std::uint32_t> bins_length;  // default: what was written
};

std::vector<std::uint8_t> build(const Doc& doc) {
  // The first 512 bytes are kept free for the information block, which is filled in last, when the
  // offsets it has to name are known.
  std::vector<std::uint8_t> word(512, 0), table;
  std::vector<std::uint32_t> positions{0}, piece_offsets;
  struct RunSpec {
    std::uint32_t start, end;
    std::string props;
  };
  std::vector<RunSpec> runs;
  for (const Para& para : doc.paragraphs) {
    const auto start = static_cast<std::uint32_t>(word.size());
    for (char16_t c : para.text) {
      if (para.eight_bit) {
        word.push_back(static_cast<std::uint8_t>(c));
      } else {
        append16(word, c);
      }
    }
    // An eight-bit piece stores its offset doubled, with bit 30 as the flag: byte 512 becomes
    // 0x40000400. A 16-bit piece stores the plain offset.
    piece_offsets.push_back(para.eight_bit ? (start * 2) | 0x40000000u : start);
    // Positions count characters, while the runs below count bytes. For simple_row the positions
    // are 0, 2, 4 and 5, whatever the width of the characters.
    positions.push_back(positions.back() + static_cast<std::uint32_t>(para.text.size()));
    runs.push_back({start, static_cast<std::uint32_t>(word.size()), para.props});
  }
  // Property pages, each at a 512-byte boundary.
  std::vector<std::uint32_t> pages;
  for (std::size_t first = 0; first < runs.size(); first += doc.runs_per_page) {
    // Pages are found by number, so each must start at a multiple of 512: text ending at 522 is
    // padded to 1024 and the page gets number 2.
    word.resize((word.size() + 511) / 512 * 512);
    pages.push_back(static_cast<std::uint32_t>(word.size() / 512));
    std::vector<std::uint8_t> page(512, 0);
    const std::size_t count = std::min(doc.runs_per_page, runs.size() - first);
    page[511] = static_cast<std::uint8_t>(count);
    // Offsets and records fill the page from the front, property lists from the back, just below
    // the count in the last byte. runs_per_page has to be low enough that the two do not meet.
    std::size_t free_end = 511;
    for (std::size_t i = 0; i < count; ++i) {
      const RunSpec& run = runs[first + i];
      put32(page, 4 * i, run.start);
      // The next run overwrites this with its own start, which is the same value because
      // paragraphs follow each other without a gap.
      put32(page, 4 * i + 4, run.end);
      // The record's offset stays zero, which marks a run without properties.
      if (run.props.empty()) continue;
      std::string list = std::string(2, '\0') + run.props;  // style index first
      std::string stored;
      // The length is stored in two-byte words, in a form that depends on parity. An 11-byte list
      // gets the single byte 6, 12 bytes in all; an 8-byte list gets a zero, then 4. Either way
      // the stored size is even.
      if (list.size() % 2 == 1) {
        stored = std::string(1, static_cast<char>((list.size() + 1) / 2)) + list;
      } else {
        stored = std::string{'\0', static_cast<char>(list.size() / 2)} + list;
      }
      // Rounded down to an even address, because the record has one byte for it and holds half the
      // offset. A first list of 12 bytes lands at 498 and is recorded as 249.
      free_end = (free_end - stored.size()) & ~std::size_t{1};
      std::copy(stored.begin(), stored.end(), page.begin() + free_end);
      page[4 * (count + 1) + 13 * i] = static_cast<std::uint8_t>(free_end / 2);
    }
    word.insert(word.end(), page.begin(), page.end());
  }
  // Piece table, then the bin table, in the table stream.
  for (char c : doc.leading_property_run) table.push_back(static_cast<std::uint8_t>(c));
  // The region starts at the leading property run when there is one, so the reader has to step
  // over that run to find the marker 2.
  const std::uint32_t pieces_at = 0;
  table.push_back(2);
  // With n pieces there are n + 1 positions of four bytes and n records of eight, so 4 + 12n;
  // three pieces give 40.
  append32(table, static_cast<std::uint32_t>(4 + 12 * piece_offsets.size()));
  for (std::uint32_t position : positions) append32(table, position);
  for (std::uint32_t offset : piece_offsets) {
    append16(table, 0);
    append32(table, offset);
    append16(table, 0);
  }
  const auto pieces_length = static_cast<std::uint32_t>(table.size()) - pieces_at;
  const auto bins_at = static_cast<std::uint32_t>(table.size());
  // These offsets stay zero, so the expected results can come only from the page numbers written
  // after them.
  for (std::size_t i = 0; i <= pages.size(); ++i) append32(table, 0);
  for (std::uint32_t page : pages) append32(table, page);
  const auto bins_length = static_cast<std::uint32_t>(table.size()) - bins_at;

  // File information block: no 16-bit words, four 32-bit words, 34 pairs.
  put16(word, 0, 0xA5EC);
  put16(word, 32, 0);
  put16(word, 34, 4);
  // The four 32-bit words start at 36; the last of them, at 48, is the length of the main text in
  // characters.
  put32(word, 36 + 12,
        static_cast<std::uint32_t>(
            doc.text_length.value_or(static_cast<std::int32_t>(positions.back()))));
  put16(word, 52, 34);
  // The pairs of offset and length start at 54, eight bytes each. Number 13 points to the bin
  // table and number 33 to the piece table.
  put32(word, 54 + 13 * 8, bins_at);
  put32(word, 54 + 13 * 8 + 4, doc.bins_length.value_or(bins_length));
  put32(word, 54 + 33 * 8, pieces_at);
  put32(word, 54 + 33 * 8 + 4, pieces_length);

  // Byte 11 of the information block is left zero, which selects "0Table" rather than "1Table".
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams = {{"WordDocument", word},
                                                                            {"0Table", table}};
  if (!doc.data.empty()) streams.emplace_back("Data", doc.data);
  return compound_file(std::move(streams));
}

// A plain one-row table: cells "a" and "b".
std::vector<Para> simple_row() {
  const std::string cell = in_table + depth(1);
  // A row closes with a paragraph of its own that holds only the cell mark and carries the row-end
  // property and the definition.
  return {{u"a\x07", cell},
          {u"b\x07", cell},
          {u"\x07", cell + row_end + row_definition({0, 10, 20}, {0, 0})}};
}

// --- Documents saved by LibreOffice ----------------------------------------

TEST(DocTables, TwoTablesWithMergesAndParagraphs) {
  const std::vector<Table> tables = read_doc_tables(fixture("doc_two_tables.doc"));
  ASSERT_EQ(tables.size(), 2u);
  const std::string header = "Öğrenci Sayıları", merged = "Çağrı İğdır";
  // A merged cell repeats its text in each grid place it covers, sideways as in the header and
  // downwards as in the last column. Only a cell that is really empty gives nullopt.
  EXPECT_EQ(tables[0].rows, (Cells{{header, header, header, "Not"},
                                   {"Şube", "Kız", "Erkek", merged},
                                   {"9-A", "12", "-3,5", merged},
                                   {"ğüşıöçİ", std::nullopt, "007", "son"}}));
  EXPECT_EQ(texts(tables[0].above),
            (std::vector<std::string>{"Okul Bilgi Formu", "Aşağıdaki tabloyu doldurunuz."}));
  EXPECT_EQ(texts(tables[0].below),
            (std::vector<std::string>{"Ara paragraf", "İkinci tablo açıklaması"}));
  // The paragraphs between the tables belong to both: they are below the first and above this one.
  EXPECT_EQ(tables[1].rows, (Cells{{"Ad", "Değer"}, {"Işık", "42"}}));
  EXPECT_EQ(texts(tables[1].above),
            (std::vector<std::string>{"Ara paragraf", "İkinci tablo açıklaması"}));
  EXPECT_EQ(texts(tables[1].below), (std::vector<std::string>{"Alt bilgi", "Müdür"}));
}

TEST(DocTables, NestedTableFoldsIntoItsOuterCell) {
  const std::vector<Table> tables = read_doc_tables(fixture("doc_nested_table.doc"));
  ASSERT_EQ(tables.size(), 1u);
  // The inner table is not returned separately; its cell texts are joined by spaces into the outer
  // cell.
  EXPECT_EQ(tables[0].rows, (Cells{{"A1", "B1"}, {"A2 iç1 iç2", "B2"}, {"A3", "B3"}}));
  EXPECT_EQ(texts(tables[0].above), std::vector<std::string>{"Dış tablo"});
  EXPECT_EQ(texts(tables[0].below), std::vector<std::string>{"Son"});
}

TEST(DocTables, RefusesWhatIsNotAReadableWordDocument) {
  EXPECT_EQ(error_of(fixture("doc_password.doc")), "Dosya parola korumalı");
  EXPECT_EQ(error_of(fixtures::bytes("cfb/libreoffice.xls")), "Word belgesi bulunamadı");
  EXPECT_NE(error_of({'P', 'K', 3, 4}), "");  // not a compound file at all

  // Targeted damage to the real file: the block at the start of the text
  // stream and the piece table in the table stream.
  const std::vector<std::uint8_t> good = fixture("doc_two_tables.doc");
  const lib::cfb::CompoundFile file(good);
  // One is added to the sector number for the header in front of sector 0.
  const std::size_t fib = (file.find("WordDocument")->start_sector + 1) * 512;
  ASSERT_EQ(good[fib], 0xEC);
  auto bad = good;
  bad[fib + 1] = 0x00;
  EXPECT_EQ(error_of(bad), "Word belgesi tanınmadı");
  bad = good;
  bad[fib + 11] ^= 0x02;  // points at the other table stream, which is missing
  EXPECT_EQ(error_of(bad), "Word tablo akışı yok");

  const std::vector<std::uint8_t> table_stream = file.read(*file.find("1Table"));
  const std::vector<std::uint8_t> word = file.read(*file.find("WordDocument"));
  // The block's parts have variable length, each led by its count, so the offset is walked. With
  // the counts that build writes, 0 and 4, this gives 34 and then 54.
  const std::size_t pairs = 32 + 2 + 2 * lib::load_u16le(&word[32]);
  const std::size_t rg = pairs + 2 + 4 * lib::load_u16le(&word[pairs]) + 2;
  const std::uint32_t clx = lib::load_u32le(&word[rg + 33 * 8]);
  // The file has no leading property run, so the marker stands right at the offset and the edits
  // below hit what they aim at.
  ASSERT_EQ(table_stream[clx], 2);
  // The table stream's place in the file is found by its content: marker, length and the next 16
  // bytes, 21 in all.
  const auto found = std::search(good.begin(), good.end(), table_stream.begin() + clx,
                                 table_stream.begin() + clx + 21);
  ASSERT_NE(found, good.end());
  const std::size_t clx_in_file = static_cast<std::size_t>(found - good.begin());
  bad = good;
  bad[clx_in_file] = 3;
  EXPECT_EQ(error_of(bad), "Word parça tablosu okunamadı");
  bad = good;
  // The highest byte of the little-endian length, which makes it about 2 GB.
  bad[clx_in_file + 4] = 0x7F;  // a piece table longer than its stream
  EXPECT_EQ(error_of(bad), "Word parça tablosu okunamadı");
}

TEST(DocTables, DamagedCopiesFailCleanlyNeverCrash) {
  const std::vector<std::uint8_t> good = fixture("doc_two_tables.doc");
  // Any shortened copy must be refused, from the empty file up to one that lacks only its tail.
  for (std::size_t length = 0; length < good.size(); length += 256) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + length);
    EXPECT_NE(error_of(cut), "") << "cut at " << length;
  }
  // Every byte flipped in turn: a result or a lib::Error, nothing else.
  for (std::size_t at = 0; at < good.size(); ++at) {
    // Turns over all bits, the lowest, then the highest, so counts and offsets change both
    // slightly and greatly. An exception of another type would leave the loop and fail the test.
    for (const int mask : {0xFF, 0x01, 0x80}) {
      auto bad = good;
      bad[at] = static_cast<std::uint8_t>(bad[at] ^ mask);
      try {
        read_doc_tables(bad);
      } catch (const lib::Error&) {
      }
    }
  }
}

// --- Hand-made documents for what LibreOffice does not write ----------------

TEST(DocTables, EightBitPiecesFieldsAndTheMainTextLength) {
  Doc doc;
  // A property run: marker 1, a two-byte length of 3, then three bytes that the reader must step
  // over.
  doc.leading_property_run = std::string{'\x01', '\x03', '\x00', 'x', 'y', 'z'};
  doc.paragraphs = {
      {u"\x80 \x9F\xE7\xFD\xA0x\r", "", true},  // euro, Y diaeresis, Latin-1 letters
      {u"Sayfa \x13 PAGE \x14"
       u"5\x15 / \x13 NUMPAGES \x15son\x07\t\r",
       ""},
      {u"Işık\x07", in_table + depth(1)},
      {u"\xFE\x01\x07", in_table},  // no depth given: a top-level table
      {u"\x07", in_table + row_end},
      {u"Alt\f", ""},
      {u"Gizli\r", ""},  // past the main text
  };
  // Set first so that the optional holds a value to add to. The sum leaves out the last paragraph,
  // which must then not appear below the table.
  doc.text_length = 0;
  for (std::size_t i = 0; i + 1 < doc.paragraphs.size(); ++i) {
    *doc.text_length += static_cast<std::int32_t>(doc.paragraphs[i].text.size());
  }
  const std::vector<Table> tables = read_doc_tables(build(doc));
  ASSERT_EQ(tables.size(), 1u);
  // 0x80-0x9F as Windows-1252, the rest as Latin-1.
  EXPECT_EQ(texts(tables[0].above), (std::vector<std::string>{"€ Ÿçý x", "Sayfa 5 / son"}));
  EXPECT_EQ(tables[0].rows, (Cells{{"Işık", "þ"}}));
  EXPECT_EQ(texts(tables[0].below), std::vector<std::string>{"Alt"});
}

TEST(DocTables, SpansMergeOverridesAndRowsWithoutDefinition) {
  const std::string cell = in_table + depth(1);
  Doc doc;
  doc.paragraphs = {
      {u"Üst\r", ""},
      // Row 1: one cell over edges 0..30 of a grid 0,10,20,30,40.
      {u"Başlık\x07", cell},
      {u"Son\x07", cell},
      {u"\x07", cell + row_end + row_definition({0, 30, 40}, {0, 0})},
      // Row 2: the second cell starts a vertical merge.
      {u"1\x07", cell},
      {u"2\x07", cell},
      {u"3\x07", cell},
      {u"çok\x07", cell},
      {u"\x07", cell + row_end + row_definition({0, 10, 20, 30, 40}, {0, 3, 0, 0})},
      // Row 3: the definition continues cell 1; an override continues cell 3
      // and one restarts cell 0 (its own value stays).
      {u"x\x07", cell},
      {u"gizli\x07", cell},
      {u"\x07", cell},
      {u"y\x07", cell},
      {u"\x07", cell + row_end + row_definition({0, 10, 20, 30, 40}, {1, 1, 0, 0}) +
                    merge_override(3, 1) + merge_override(0, 3)},
      // Row 4: no definition: one column per cell. Row 5: the first cell's
      // edges run backwards (one column), the second spans two.
      {u"p\x07", cell},
      {u"q\x07", cell},
      {u"\x07", cell + row_end},
      {u"r\x07", cell},
      {u"s\x07", cell},
      {u"\x07", cell + row_end + row_definition({20, 10, 30}, {0, 0})},
  };
  const std::vector<Table> tables = read_doc_tables(build(doc));
  ASSERT_EQ(tables.size(), 1u);
  const std::string title = "Başlık";
  // The edges of all rows with a definition form one grid, so a cell over 0..30 covers three
  // columns. In row 3 the "2" comes from above and "gizli" is dropped. Rows are not padded: the
  // fourth keeps its two cells.
  EXPECT_EQ(tables[0].rows, (Cells{{title, title, title, "Son"},
                                   {"1", "2", "3", "çok"},
                                   {"x", "2", std::nullopt, "çok"},
                                   {"p", "q"},
                                   {"r", "s", "s"}}));
  EXPECT_EQ(texts(tables[0].above), std::vector<std::string>{"Üst"});
  EXPECT_TRUE(tables[0].below.empty());
}

TEST(DocTables, PropertiesFromTheDataStreamAndPageLayout) {
  // The row end's properties sit in the data stream; several pages of runs.
  std::vector<std::uint8_t> data(64, 0);
  const std::string far = row_end + row_definition({0, 10, 30}, {0, 0});
  // The stored block starts with a two-byte length. It is 54 bytes here, so the high byte is zero.
  data.push_back(static_cast<std::uint8_t>(far.size()));
  data.push_back(0);
  data.insert(data.end(), far.begin(), far.end());
  Doc doc;
  doc.data = data;
  // Six paragraphs then need three pages, and the first row is split between two of them.
  doc.runs_per_page = 2;
  const std::string cell = in_table + depth(1);
  doc.paragraphs = {
      {u"a\x07", cell}, {u"b\x07", cell}, {u"\x07", cell + sprm(0x6646, le32(64))},
      {u"Ara\r", ""},   {u"c\x07", cell}, {u"\x07", cell + row_end + row_definition({0, 5}, {0})}};
  const std::vector<Table> tables = read_doc_tables(build(doc));
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows, (Cells{{"a", "b"}}));
  EXPECT_EQ(tables[1].rows, (Cells{{"c"}}));
  EXPECT_EQ(texts(tables[0].below), std::vector<std::string>{"Ara"});
  EXPECT_EQ(texts(tables[1].above), std::vector<std::string>{"Ara"});

  // Without the data stream those properties are simply absent: no row end,
  // so the table never opens.
  doc.data.clear();
  // Keeps the first row and the paragraph after it; the second table has its row end inline and
  // would still be found.
  doc.paragraphs.resize(4);
  EXPECT_TRUE(read_doc_tables(build(doc)).empty());
}

TEST(DocTables, LimitsAndImpossibleCountsAreErrors) {
  Doc doc;
  doc.paragraphs = simple_row();
  // The paragraph separates the two rows; directly adjacent rows would form one table.
  doc.paragraphs.push_back({u"\r", ""});
  const auto more = simple_row();
  doc.paragraphs.insert(doc.paragraphs.end(), more.begin(), more.end());
  const std::vector<std::uint8_t> two_tables = build(doc);
  ASSERT_EQ(read_doc_tables(two_tables).size(), 2u);

  lib::word::ReadLimits limits;
  limits.max_tables = 1;
  EXPECT_EQ(error_of(two_tables, limits), "Word belgesinde çok fazla tablo var (en çok 1).");
  limits = {};
  // Each table has two cells, so a limit of three is passed only when cells are counted over the
  // whole document.
  limits.max_cells = 3;
  EXPECT_EQ(error_of(two_tables, limits), "Word belgesinde çok fazla hücre var (en çok 3).");
  limits = {};
  limits.max_columns = 1;
  EXPECT_EQ(error_of(two_tables, limits), "Word tablosunda çok fazla sütun var (en çok 1).");
  limits = {};
  limits.max_document_bytes = 4;
  EXPECT_NE(error_of(two_tables, limits), "");

  // A long text merged over many columns (the edges of its one cell span
  // the whole grid) may not multiply past the limit.
  Doc wide;
  const std::string cell = in_table + depth(1);
  wide.paragraphs = {{std::u16string(1000, u'x') + u"\x07", cell},
                     {u"\x07", cell + row_end + row_definition({0, 5, 1, 2, 3, 4}, {0})}};
  limits = {};
  // The cell's 1000 letters count once per column: five columns make 5000 bytes and go past 4096,
  // while the four columns tried next make 4000 and fit.
  limits.max_document_bytes = 4096;
  EXPECT_EQ(error_of(build(wide), limits), "Word belgesinin tabloları çok büyük (en çok 1 MB).");
  wide.paragraphs[1].props = cell + row_end + row_definition({0, 4, 1, 2, 3}, {0});
  EXPECT_EQ(read_doc_tables(build(wide), limits)[0].rows[0].size(), 4u);

  // A main text longer than its stream, or negative.
  for (const std::int32_t length : {-1, 1 << 30}) {
    doc.text_length = length;
    EXPECT_NE(error_of(build(doc)), "") << length;
  }
  // Restored so that the next case is wrong in only one respect.
  doc.text_length.reset();

  // A bin table counting more entries than its stream holds.
  doc.bins_length = 0xFFFFFFF0;
  EXPECT_EQ(error_of(build(doc)), "Word belgesi bozuk: paragraf tablosu akışın dışında.");
  doc.bins_length.reset();

  // A row definition with a silly size ends its property list quietly.
  Doc silly;
  // The stated size, 0xFFFF, reaches far past the single byte that follows. The outcome is no
  // table and no error.
  silly.paragraphs = {{u"a\x07", in_table + sprm(0xD608, "\xFF\xFF\x05")}};
  EXPECT_TRUE(read_doc_tables(build(silly)).empty());
}

}  // namespace
