#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lib::json {

// Writes JSON text the way JavaScript's JSON.stringify writes it, without
// white space: numbers in JavaScript's shortest form (non-finite as null),
// strings with only '"', '\\' and control characters escaped. Texts are
// UTF-8; malformed bytes are written as U+FFFD so the output is always valid.
// Commas and nesting are kept by the writer; keys go before object values.
class Writer {
 public:
  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  Writer& key(std::string_view name);
  Writer& value(std::string_view text);
  Writer& value(const char* text) { return value(std::string_view(text)); }
  Writer& value(double number);
  Writer& value(int number) { return value(static_cast<double>(number)); }
  Writer& value(std::uint32_t number) { return value(static_cast<double>(number)); }
  Writer& value(bool flag);
  Writer& null();
  // A value already written as JSON (by this writer, or read from JSON
  // text), put in as it is; the caller answers for it being one value.
  Writer& raw(std::string_view json);

  const std::string& text() const noexcept { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  std::string out_;
  // Per open container: whether a member was written (so a comma is due).
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

// A JSON string literal with its quotes, as JSON.stringify writes it.
void append_string(std::string& out, std::string_view text);

}  // namespace lib::json
