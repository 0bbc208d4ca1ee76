/*
 * Tests UTF-8 reading and writing with malformed input at the centre. Three ways of reading are
 * compared: decode_utf8 steps through a text and marks bad bytes, the strict functions refuse the
 * whole text, and to_valid_utf8 repairs it as a browser does. They agree on what is malformed but
 * not on how many replacement characters it yields.
 */
#include "lib/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fixtures.hpp"

namespace {

std::vector<char32_t> decodeAll(std::string_view text) {
  std::vector<char32_t> out;
  // decode_utf8 moves pos itself; the loop ends only because it advances on malformed bytes too.
  for (std::size_t pos = 0; pos < text.size();) out.push_back(lib::text::decode_utf8(text, pos));
  return out;
}

constexpr char32_t bad = lib::text::replacement_character;

TEST(Utf8, DecodesEveryLength) {
  EXPECT_EQ(decodeAll("aı€😀"), (std::vector<char32_t>{U'a', U'ı', U'€', U'😀'}));
}

TEST(Utf8, MalformedInputMovesOneByteAtATime) {
  // Truncated, stray continuation, overlong, surrogate, above U+10FFFF.
  EXPECT_EQ(decodeAll("\xE2\x82"), (std::vector<char32_t>{bad, bad}));
  EXPECT_EQ(decodeAll("\x80x"), (std::vector<char32_t>{bad, U'x'}));
  EXPECT_EQ(decodeAll("\xC0\xAF"), (std::vector<char32_t>{bad, bad}));
  EXPECT_EQ(decodeAll("\xED\xA0\x80"), (std::vector<char32_t>{bad, bad, bad}));
  // F4 90 would start a value above U+10FFFF. Only F4 is consumed at first, then each leftover
  // continuation byte is bad by itself, giving four.
  EXPECT_EQ(decodeAll("\xF4\x90\x80\x80"), (std::vector<char32_t>{bad, bad, bad, bad}));
  EXPECT_EQ(decodeAll("\xFF"), (std::vector<char32_t>{bad}));
}

}  // namespace

namespace {

using lib::text::to_valid_utf8;

TEST(Utf8, StrictReadingRefusesEveryMalformedForm) {
  // F4 8F BF BF is U+10FFFF, the last code point, and has to pass.
  EXPECT_TRUE(lib::text::is_valid_utf8("aı€😀\xF4\x8F\xBF\xBF"));
  EXPECT_EQ(lib::text::decode_utf8_strict("aı😀"), std::u32string(U"aı😀"));
  for (const std::string_view malformed :
       {"\xE2\x82", "\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "ok\xC3"}) {
    // Printed as hex, since the malformed bytes would garble the failure message.
    EXPECT_FALSE(lib::text::is_valid_utf8(malformed)) << fixtures::hex(std::string(malformed));
    EXPECT_FALSE(lib::text::decode_utf8_strict(malformed).has_value());
  }
}

// Unlike decode_utf8, which gives two marks for the truncated E2 82, the repair gives one. F0 80
// 80 still gives three, because 80 cannot follow F0 and nothing can be grouped.
TEST(Utf8, RepairMatchesTheBrowserDecoder) {
  // Expected texts are what Node's TextDecoder("utf-8") gives for the bytes:
  // one U+FFFD per maximal ill-formed subsequence.
  EXPECT_EQ(to_valid_utf8("\xE2\x82"
                          "A\xF0\x80\x80\xED\xA0\x80"),
            "\uFFFD"
            "A\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(to_valid_utf8("\xF0\x9F\x98"
                          "x"),
            "\uFFFDx");
  EXPECT_EQ(to_valid_utf8("ş\xFFğ"), "ş\uFFFDğ");
  const std::string valid = "Öğrenci 😀";
  EXPECT_EQ(to_valid_utf8(valid), valid);
}

TEST(Utf8, AppendWritesOnlyValidText) {
  std::string out;
  // The last two are a surrogate and a value past the end of Unicode, written as numbers because
  // no character literal can hold them.
  for (char32_t c : {U'a', U'ı', U'€', U'😀', char32_t{0xD800}, char32_t{0x110000}}) {
    lib::text::append_utf8(out, c);
  }
  EXPECT_EQ(out, "aı€😀\uFFFD\uFFFD");
}

}  // namespace
