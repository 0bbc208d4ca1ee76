/*
 * Tests the text library's conversions: code pages, UTF-16, Base64, SHA-256, spreadsheet addresses
 * and calendar days. Most are run in both directions, so encoder and decoder check each other as
 * well as the expected value. Large tables come from fixture files made with outside tools; short
 * edge cases stand in the code. Where the library follows browsers or JavaScript, the cases
 * include malformed input and what must replace it.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/sha256.hpp"
#include "lib/text/utf16.hpp"
#include "lib/text/utf8.hpp"

namespace {

using lib::text::Encoding;

TEST(CodePages, UpperHalvesMatchIconv) {
  // codepages.txt: iconv's mapping of bytes 0x80-0xFF; "-" where iconv
  // knows no character. There the browser's decoder gives the C1 control of
  // the same value for the Windows code pages; code page 857 gives U+FFFD.
  const std::map<std::string, Encoding> names = {{"windows1252", Encoding::windows1252},
                                                 {"windows1254", Encoding::windows1254},
                                                 {"iso8859_15", Encoding::iso8859_15},
                                                 {"cp437", Encoding::cp437},
                                                 {"cp857", Encoding::cp857}};
  std::map<std::string, int> rows_seen;
  for (const auto& row : fixtures::table("text/codepages.txt")) {
    // at() throws on a name missing from the map, so an unknown code page in the fixture fails the
    // test instead of being skipped.
    const Encoding encoding = names.at(row[0]);
    const auto byte = static_cast<unsigned char>(std::stoi(row[1], nullptr, 16));
    // A "-" for byte 0x81 thus expects U+0081 in windows1252 but U+FFFD in cp857.
    const char32_t expected = row[2] != "-" ? static_cast<char32_t>(std::stoul(row[2], nullptr, 16))
                              : encoding == Encoding::cp857 ? char32_t{0xFFFD}
                                                            : char32_t{byte};
    SCOPED_TRACE(row[0] + " " + row[1]);
    EXPECT_EQ(lib::text::single_byte_char(encoding, byte), expected);
    // U+FFFD stands for "no character" and belongs to no particular byte, so there is nothing to
    // map back.
    if (expected != 0xFFFD) {
      EXPECT_EQ(lib::text::single_byte_code(encoding, expected), byte);
    }
    ++rows_seen[row[0]];
  }
  // 0x80 to 0xFF is 128 bytes. This count, and the number of names below, keep a shortened fixture
  // from passing unnoticed.
  for (const auto& [name, count] : rows_seen) EXPECT_EQ(count, 128) << name;
  EXPECT_EQ(rows_seen.size(), names.size());
}

TEST(CodePages, DecodeTurnsBytesIntoUtf8) {
  EXPECT_EQ(lib::text::decode("\xD0\xDD\xDE\xF0\xFD\xFE \x80", Encoding::windows1254), "ĞİŞğış €");
  EXPECT_EQ(lib::text::decode("\x99\xA7r\x8D\x87\x9F", Encoding::cp857), "Öğrıçş");
  EXPECT_EQ(lib::text::decode("\xA4\xBD", Encoding::iso8859_15), "€œ");
  EXPECT_EQ(lib::text::decode("plain", Encoding::cp437), "plain");
  // A byte-order mark of the encoding goes, as in the browser's decoder.
  EXPECT_EQ(lib::text::decode("\xEF\xBB\xBFok", Encoding::utf8), "ok");
  // The length is passed because the text holds a zero byte, which would end a plain C string. The
  // literal is split so that "A" is not read as part of the hex escape. After the mark and "A",
  // the odd byte left over becomes U+FFFD.
  EXPECT_EQ(lib::text::decode(std::string_view("\xFF\xFE"
                                               "A\0B",
                                               5),
                              Encoding::utf16le),
            "A\uFFFD");
  // Big-endian units: the mark FE FF, 0041 for "A", then the pair D83D DE00, which is one
  // character.
  EXPECT_EQ(
      lib::text::decode(std::string_view("\xFE\xFF\0A\xD8\x3D\xDE\x00", 8), Encoding::utf16be),
      "A😀");
}

TEST(CodePages, LabelsAsBrowsersReadThem) {
  const std::vector<std::pair<std::string, std::optional<Encoding>>> cases = {
      {"UTF-8", Encoding::utf8},
      {" utf8\t", Encoding::utf8},
      {"ISO-8859-9", Encoding::windows1254},
      {"latin5", Encoding::windows1254},
      {"iso-8859-1", Encoding::windows1252},
      {"US-ASCII", Encoding::windows1252},
      {"ISO-8859-15", Encoding::iso8859_15},
      {"utf-16", Encoding::utf16le},
      {"IBM857", Encoding::cp857},
      {"koi8-r", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [label, encoding] : cases) {
    // Case and surrounding white space do not matter. Labels may name a wider code page than they
    // say: ISO-8859-1 and US-ASCII both select windows1252, and plain "utf-16" means
    // little-endian. An unknown or empty label gives nullopt.
    EXPECT_EQ(lib::text::encoding_from_label(label), encoding) << label;
  }
}

TEST(Utf16, ConvertsBothWaysAndCountsCodeUnits) {
  const std::string text = "aı😀ş";
  EXPECT_EQ(lib::text::to_utf16(text), u"aı😀ş");
  EXPECT_EQ(lib::text::from_utf16(u"aı😀ş"), text);
  // Built from single units because a string literal cannot spell a lone surrogate. Each half
  // without its partner becomes one U+FFFD.
  EXPECT_EQ(lib::text::from_utf16(std::u16string{u'x', char16_t{0xD800}, u'y', char16_t{0xDC00}}),
            "x\uFFFDy\uFFFD");
  EXPECT_EQ(lib::text::utf16le_to_utf8(std::string_view("A\0\x3D\xD8\x00\xDE", 6)), "A😀");
  // a, ı and ş count one unit each and the emoji two, which makes five.
  EXPECT_EQ(lib::text::utf16_length(text), 5u);
  EXPECT_EQ(lib::text::utf16_length(""), 0u);
  EXPECT_EQ(lib::text::utf16_length("\xFF"
                                    "a"),
            2u);  // U+FFFD counts one
}

TEST(Utf16, SliceFollowsJavaScript) {
  // "a😀bç" is a, high, low, b, ç in code units.
  struct Case {
    // Signed, because a negative index counts from the end.
    std::ptrdiff_t begin, end;
    std::string expected;
  };
  const Case cases[] = {
      {0, 5, "a😀bç"}, {1, 3, "😀"}, {0, 2, "a\uFFFD"}, {2, 4, "\uFFFDb"}, {-2, 5, "bç"},
      {3, 100, "bç"}, {4, 2, ""},  {-100, 1, "a"},    {5, 5, ""},        {0, -1, "a😀b"},
  };
  for (const Case& c : cases) {
    // With five units, -2 becomes 3, while 100 and -100 are clamped to 5 and 0. A begin at or past
    // the end gives "". A cut through the emoji leaves half a pair, so 0..2 yields "a" and U+FFFD.
    EXPECT_EQ(lib::text::utf16_slice("a😀bç", c.begin, c.end), c.expected)
        << c.begin << ".." << c.end;
  }
  // Without an end the slice runs to the end of the text.
  EXPECT_EQ(lib::text::utf16_slice("a😀bç", -1), "ç");
}

TEST(Base64, RfcVectorsAndTheBrowsersLeniency) {
  const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {std::string("\xFF\xFE\0", 3), "//4A"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(lib::text::base64_encode(plain), encoded);
    const auto decoded = lib::text::base64_decode(encoded);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
  }
  // As atob: white space anywhere, padding optional.
  const auto wrapped = lib::text::base64_decode(" Zm9v\r\nYmE\t");
  // Without white space seven characters remain: four give "foo", and the last three give the two
  // bytes "ba".
  EXPECT_EQ(std::string(wrapped.begin(), wrapped.end()), "fooba");
  // In "Zm9vY" the fifth character carries only six bits, too few for a byte. The others hold a
  // foreign character, too much padding, or padding in front.
  for (const char* bad : {"Zm9vY", "Zm9v!", "Zg===", "Z===", "=Zm9"}) {
    EXPECT_THROW(lib::text::base64_decode(bad), lib::Error) << bad;
  }
}

TEST(Sha256, MatchesSha256sum) {
  // sha256.txt: sha256sum of N letters "a" (padding edges at 55/56 and
  // 119/120) and of fixture files.
  const auto rows = fixtures::table("text/sha256.txt");
  // Keeps the loop from passing on an empty or cut fixture.
  ASSERT_GE(rows.size(), 12u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row[1]);
    // The second field is either "a" and a count, so "a55" means 55 letters, or a path, which is
    // recognised by its slash even when it starts with "a".
    if (row[1][0] == 'a' && row[1].find('/') == std::string::npos) {
      const std::string input(std::stoul(row[1].substr(1)), 'a');
      EXPECT_EQ(lib::text::sha256_hex(input), row[0]);
      // The same, fed in uneven pieces.
      lib::text::Sha256 hash;
      // Pieces grow 1, 3, 7, 15, 31, so they straddle the hash's 64-byte blocks at changing
      // offsets. For 55 letters they start at 0, 1, 4, 11 and 26, and substr cuts the last to 29.
      for (std::size_t at = 0, step = 1; at < input.size(); at += step, step = step * 2 + 1) {
        hash.update(lib::as_bytes(std::string_view(input).substr(at, step)));
      }
      EXPECT_EQ(lib::text::to_hex(hash.finish()), row[0]);
    } else {
      EXPECT_EQ(lib::text::sha256_hex(fixtures::bytes(row[1])), row[0]);
    }
  }
}

TEST(A1, AddressesBothWays) {
  using lib::text::Cell;
  using lib::text::Range;
  // Column names have no zero digit: after "Z" (25) comes "AA" (26), and 26 + 26 * 26 = 702 is the
  // first name with three letters.
  const std::pair<int, std::string> columns[] = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& [index, name] : columns) {
    EXPECT_EQ(lib::text::column_name(index), name);
    EXPECT_EQ(lib::text::column_index(name), index);
  }
  for (int c = 0; c < lib::text::k_max_columns; ++c) {
    // ASSERT stops at the first mismatch, so a broken conversion does not report thousands of
    // failures.
    ASSERT_EQ(lib::text::column_index(lib::text::column_name(c)), c);
  }
  // Cells hold row and column counted from zero, while addresses count rows from one.
  EXPECT_EQ(lib::text::cell_address({1048575, 16383}), "XFD1048576");
  EXPECT_EQ(lib::text::parse_cell("$b$7"), (Cell{6, 1}));
  // The corners are sorted by row and by column separately, so both diagonals of a block give the
  // same range.
  EXPECT_EQ(lib::text::parse_range("C3:A1"), (Range{{0, 0}, {2, 2}}));
  EXPECT_EQ(lib::text::parse_range("A3:C1"), (Range{{0, 0}, {2, 2}}));
  EXPECT_EQ(lib::text::parse_range("B2"), (Range{{1, 1}, {1, 1}}));
  EXPECT_EQ(lib::text::range_address({{0, 0}, {2, 2}}), "A1:C3");
  EXPECT_EQ(lib::text::range_address({{4, 3}, {4, 3}}), "D5");
  // "XFE1" and "A1048577" lie one step past the last column and row, and the long run of letters
  // would overflow an index computed without a bound.
  for (const char* bad : {"", "A", "7", "A0", "1A", "A-1", "XFE1", "A1048577", "A1:", ":B2",
                          "A1:B2:C3", "A 1", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1"}) {
    EXPECT_FALSE(lib::text::parse_range(bad).has_value()) << bad;
  }
  EXPECT_FALSE(lib::text::column_index("A1").has_value());
  EXPECT_FALSE(lib::text::column_index("").has_value());
}

}  // namespace

#include "lib/text/civil_date.hpp"

namespace {

TEST(CivilDate, CountsDaysBothWays) {
  struct Case {
    std::int64_t y;
    int m, d;
    std::int64_t days;
  };
  // Days count from 1970-01-01. The cases take in a leap day in a century year, dates before the
  // epoch with negative counts, and 1899-12-30, day zero of spreadsheet dates.
  const Case cases[] = {{1970, 1, 1, 0}, {2000, 2, 29, 11016}, {1899, 12, 30, -25569},
                        {2026, 12, 15, 20802}, {1600, 3, 1, -135080}, {9999, 12, 31, 2932896}};
  for (const Case& c : cases) {
    EXPECT_EQ(lib::text::days_from_civil(c.y, c.m, c.d), c.days) << c.y;
    const auto back = lib::text::civil_from_days(c.days);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
  }
}

}  // namespace
