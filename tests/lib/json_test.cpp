#include "lib/json/writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(JsonWriter, NestsWithCommasAndWritesNumbersAsJavaScriptDoes) {
  lib::json::Writer w;
  w.begin_object().key("a").begin_array().value(1.0).value(0.1).value(1e21).value(-0.0);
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
    lib::json::append_string(out, c.text);
    EXPECT_EQ(out, c.literal);
  }
}

}  // namespace
