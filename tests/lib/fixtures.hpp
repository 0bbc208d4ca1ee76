/*
 * Helpers shared by the library tests: they load fixture files as raw bytes or as rows of fields,
 * print bytes as hex, and turn a thrown lib::Error into its message. A fixture that cannot be
 * opened throws std::runtime_error, so a broken setup is not mistaken for an error of the library.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/error.hpp"

// Reading the files under tests/fixtures/lib, which make-fixtures.sh there
// regenerates from outside tools.
namespace fixtures {

inline std::string path(const std::string& relative) {
  return std::string(LORVEK_FIXTURES_DIR) + "/lib/" + relative;
}

inline std::vector<std::uint8_t> bytes(const std::string& relative) {
  std::ifstream in(path(relative), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + relative);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tab-separated lines, empty lines skipped.
inline std::vector<std::vector<std::string>> table(const std::string& relative) {
  std::ifstream in(path(relative), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + relative);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    // Empty fields in the middle of a line are kept, but one after a last tab is not: "a\t\tb"
    // gives three fields, "a\t" gives one.
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

inline std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that 0xC3 indexes digits 12 and 3; a signed char would give a negative index.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Runs `action` and returns the lib::Error message it threw ("" if none).
inline std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const lib::Error& error) {
    // Only lib::Error is caught; another exception leaves this function and fails the test.
    return error.what();
  }
  return "";
}

}  // namespace fixtures
