#include "lib/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<char32_t> decodeAll(std::string_view text) {
  std::vector<char32_t> out;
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
  EXPECT_EQ(decodeAll("\xF4\x90\x80\x80"), (std::vector<char32_t>{bad, bad, bad, bad}));
  EXPECT_EQ(decodeAll("\xFF"), (std::vector<char32_t>{bad}));
}

}  // namespace
