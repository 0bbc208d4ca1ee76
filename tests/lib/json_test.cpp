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

#include "lib/error.hpp"
#include "lib/json/tree.hpp"

namespace {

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
  EXPECT_EQ(lib::json::stringify(lib::json::parse(text)),
            R"({"z":2,"a":[true,null,{"k":"İ\nA"}],"big":12345678901234567000,"e":1e-7})");
}

TEST(JsonTree, BadTextIsAnErrorNotACrash) {
  EXPECT_EQ(error_of("{\"a\":"), "JSON metni okunamadı.");
  EXPECT_EQ(error_of("[1,]"), "JSON metni okunamadı.");
  EXPECT_EQ(error_of(std::string(200, '[') + std::string(200, ']')), "JSON metni çok derin iç içe.");
  EXPECT_EQ(error_of(std::string(127, '[') + std::string(127, ']')), "");
  lib::json::ParseLimits small;
  small.max_bytes = 4;
  EXPECT_EQ(error_of("[1,2,3]", small), "JSON metni çok büyük (en çok 1 MB).");
}

}  // namespace
