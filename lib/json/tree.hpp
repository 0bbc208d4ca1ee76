#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lib/json/reader.hpp"
#include "lib/json/writer.hpp"

namespace lib::json {

// A JSON document whose objects keep their keys in the order read, so that
// a record loaded and saved again keeps its shape and every field, known or
// not.
using Tree = nlohmann::ordered_json;

struct ParseLimits {
  std::size_t max_bytes = std::size_t{512} << 20;
  std::size_t max_depth = 128;  // nested objects and arrays
};

// Parses JSON text. Malformed text, nesting beyond the limit and text over
// the size limit are lib::Error with a Turkish message. A key given twice
// keeps its last value, as JSON.parse does.
Tree parse(std::string_view text, const ParseLimits& limits = {});

// Builds the value the reader stands before as a tree, so a caller that
// reads its heavy parts token by token can keep the rest as it came. The
// reader's own limits apply; without recursion.
Tree read_value(Reader& reader);

// Writes a tree as JSON.stringify writes the same value: numbers in
// JavaScript's shortest form, no white space.
void write(Writer& writer, const Tree& tree);
std::string stringify(const Tree& tree);

}  // namespace lib::json
