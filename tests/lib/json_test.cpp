/*
 * Tests the three JSON parts against each other and against JavaScript's behaviour: the Writer
 * that builds text, the tree that parse and stringify convert both ways, and the Reader that hands
 * out one token at a time. Small helpers reduce a run to a string, either the tokens seen or the
 * error message, so each case is a single comparison. The last test joins Reader and tree: it
 * takes values out of a token stream and expects the same tree that parse builds.
 */
#include "lib/json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "lib/error.hpp"
#include "lib/json/reader.hpp"
#include "lib/json/tree.hpp"
#include "lib/text/js_number.hpp"

namespace {

TEST(JsonWriter, NestsWithCommasAndWritesNumbersAsJavaScriptDoes) {
  lib::json::Writer w;
  w.begin_object().key("a").begin_array().value(1.0).value(0.1).value(1e21).value(-0.0);
  // JSON has no infinity, so the value is written as null; together with the explicit null() this
  // gives the two nulls in the expected text.
  w.value(std::numeric_limits<double>::infinity()).null().value(true).end_array();
  w.key("b").begin_object().end_object().key("c").value("x").end_object();
  EXPECT_EQ(w.text(), R"({"a":[1,0.1,1e+21,0,null,null,true],"b":{},"c":"x"})");
}

TEST(JsonWriter, EscapesAsJsonStringifyDoes) {
  struct Case {
    std::string text, literal;
  };
  const Case cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"İlçe / ü <b>", "\"İlçe / ü <b>\""},  // '/' and markup stay as they are
      {"a\xC3", "\"a\xEF\xBF\xBD\""},           // malformed UTF-8 becomes U+FFFD
  };
  for (const Case& c : cases) {
    std::string out;
    // append_string adds the surrounding quotes itself and appends to what is there, hence a fresh
    // string for each case.
    lib::json::append_string(out, c.text);
    EXPECT_EQ(out, c.literal);
  }
}

}  // namespace


namespace {

// Gives the message of a refused text, or "" when it parses; the tree itself is dropped.
std::string error_of(std::string_view text, lib::json::ParseLimits limits = {}) {
  try {
    lib::json::parse(text, limits);
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

TEST(JsonTree, RoundTripsAsJavaScriptDoes) {
  // Key order and unknown fields survive; numbers come back in JavaScript's
  // form (1.0 → 1, big integers through a double); a repeated key keeps its
  // last value.
  const std::string text =
      R"({ "z":1.0, "a":[true,null,{"k":"İ\n\u0041"}], "big":12345678901234567890, "e":1e-7, "z":2 })";
  // The repeated "z" takes its last value, 2, but stays at the place where it first appeared,
  // ahead of "a".
  EXPECT_EQ(lib::json::stringify(lib::json::parse(text)),
            R"({"z":2,"a":[true,null,{"k":"İ\nA"}],"big":12345678901234567000,"e":1e-7})");
}

TEST(JsonTree, BadTextIsAnErrorNotACrash) {
  EXPECT_EQ(error_of("{\"a\":"), "JSON metni okunamadı.");
  EXPECT_EQ(error_of("[1,]"), "JSON metni okunamadı.");
  // The brackets are balanced, so depth alone is the reason for refusal, and it has its own
  // message. 127 levels still pass.
  EXPECT_EQ(error_of(std::string(200, '[') + std::string(200, ']')), "JSON metni çok derin iç içe.");
  EXPECT_EQ(error_of(std::string(127, '[') + std::string(127, ']')), "");
  lib::json::ParseLimits small;
  small.max_bytes = 4;
  // Seven bytes against a limit of four. The message counts in megabytes, so even this tiny limit
  // reads as 1 MB.
  EXPECT_EQ(error_of("[1,2,3]", small), "JSON metni çok büyük (en çok 1 MB).");
}

}  // namespace


namespace {

// The tokens of a text, one letter each, with keys, strings and numbers.
std::string tokens(std::string_view text) {
  using T = lib::json::Reader::Token;
  lib::json::Reader r(text);
  std::string out;
  // text(), number() and boolean() are read right after the next() that returned their token,
  // before the Reader moves on.
  for (T t = r.next(); t != T::end; t = r.next()) {
    switch (t) {
      case T::begin_object: out += "{"; break;
      case T::end_object: out += "}"; break;
      case T::begin_array: out += "["; break;
      case T::end_array: out += "]"; break;
      case T::key: out.append("k:").append(r.text()).append(" "); break;
      case T::string: out.append("s:").append(r.text()).append(" "); break;
      case T::number: out.append("n:").append(lib::text::js_number_to_string(r.number())).append(" "); break;
      case T::boolean: out += r.boolean() ? "T " : "F "; break;
      case T::null: out += "N "; break;
      // The loop stops on end before the switch can see it; the case only keeps the list of tokens
      // complete.
      case T::end: break;
    }
  }
  return out;
}

// Reads to the end of the text, because the Reader finds errors as it goes: in "[1]x" the array is
// read without complaint and only the step after it fails.
std::string reader_error(std::string_view text) {
  try {
    tokens(text);
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

TEST(JsonReader, ReadsTokensWithEscapesAndNumbersResolved) {
  EXPECT_EQ(tokens(R"( {"a" : [1, -2.5e1, 0, true, false, null, "x\"\u00e7\ud83d\ude00\n"], "b":{}} )"),
            "{k:a [n:1 n:-25 n:0 T F N s:x\"ç😀\n ]k:b {}}");
  EXPECT_EQ(tokens("\"\\ud800x\""), "s:\xEF\xBF\xBDx ");  // a lone half becomes U+FFFD
  EXPECT_EQ(tokens("12345678901234567890"), "n:12345678901234567000 ");
  EXPECT_EQ(tokens("[]"), "[]");
}

TEST(JsonReader, RefusesWhatJsonParseRefuses) {
  // "\x01" is a raw control character inside a string, and "1e999" is well formed but too large
  // for a double; both are refused like broken syntax.
  for (const char* bad : {"", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "01", "1.", "-", "+1",
                          "tru", "\"a", "\"\x01\"", "\"\\x\"", "[1]x", "{1:2}", "1e999"}) {
    EXPECT_EQ(reader_error(bad), "JSON metni okunamadı.") << bad;
  }
  EXPECT_EQ(reader_error(std::string(200, '[') + std::string(200, ']')), "JSON metni çok derin iç içe.");
}

TEST(JsonReader, SkipsAWholeValue) {
  using T = lib::json::Reader::Token;
  lib::json::Reader r(R"({"atla":{"a":[1,{"b":[]}],"c":"}"},"kal":7})");
  EXPECT_EQ(r.peek(), T::begin_object);
  EXPECT_EQ(r.next(), T::begin_object);
  EXPECT_EQ(r.next(), T::key);
  EXPECT_EQ(r.peek(), T::begin_object);  // looking ahead takes nothing
  // skip is given the token just taken, here the inner object's opening brace, and reads through
  // its matching close. The "}" inside the string must not count as that close.
  r.skip(r.next());
  EXPECT_EQ(r.next(), T::key);
  EXPECT_EQ(r.text(), "kal");
  EXPECT_EQ(r.next(), T::number);
  EXPECT_EQ(r.peek(), T::end_object);
  // The end of the object has been peeked at but not taken, so the outer object still counts as
  // open.
  EXPECT_EQ(r.depth(), 1u);
  EXPECT_EQ(r.next(), T::end_object);
  EXPECT_EQ(r.next(), T::end);
}

}  // namespace

namespace {

TEST(JsonReader, BuildsTheValueItStandsBeforeAsATree) {
  using T = lib::json::Reader::Token;
  const std::string text = R"({"agir":[1,2,3],"hafif":{"b":[true,null,{"c":"ç"}],"a":-0.5,"":{}},"son":"x"})";
  lib::json::Reader r(text);
  ASSERT_EQ(r.next(), T::begin_object);
  ASSERT_EQ(r.next(), T::key);
  r.skip(r.next());
  ASSERT_EQ(r.next(), T::key);
  // read_value takes the first token itself, so it is called straight after the key; skip, in
  // contrast, needs that token already taken.
  const lib::json::Tree hafif = lib::json::read_value(r);
  EXPECT_EQ(lib::json::stringify(hafif), R"({"b":[true,null,{"c":"ç"}],"a":-0.5,"":{}})");
  EXPECT_EQ(r.next(), T::key);
  EXPECT_EQ(lib::json::stringify(lib::json::read_value(r)), R"("x")");
  EXPECT_EQ(r.next(), T::end_object);
  // A whole document reads as the parser reads it.
  lib::json::Reader butun(text);
  EXPECT_EQ(lib::json::stringify(lib::json::read_value(butun)),
            lib::json::stringify(lib::json::parse(text)));
  // Whole numbers come back as integers, as the parser gives them.
  lib::json::Reader sayilar("[5,-3,1e3,0.5]");
  const lib::json::Tree t = lib::json::read_value(sayilar);
  // The value decides the type, not the spelling: 1e3 is whole and becomes the unsigned integer
  // 1000, while 0.5 stays a float.
  EXPECT_TRUE(t[0].is_number_unsigned() && t[1].is_number_integer() && t[2].is_number_unsigned());
  EXPECT_TRUE(t[3].is_number_float());
  EXPECT_EQ(lib::json::stringify(t), "[5,-3,1000,0.5]");
}

}  // namespace
