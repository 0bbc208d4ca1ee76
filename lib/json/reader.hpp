#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lib::json {

// A pull reader over JSON text: one token at a time, nothing built, so a
// caller can put large arrays straight into its own typed structures and
// skip what it does not know. Malformed text, nesting beyond the limit and
// a truncated document are lib::Error "JSON metni okunamadı." (or the depth
// message), never a crash.
class Reader {
 public:
  enum class Token : unsigned char {
    begin_object, end_object, begin_array, end_array, key, string, number, boolean, null, end
  };

  explicit Reader(std::string_view text, std::size_t max_depth = 128);

  Token next();
  // The token next() would give, without taking it, so a caller can choose
  // a typed reader for the value ahead. text() is not valid after it.
  Token peek();

  // The last key or string, escapes resolved; valid until the next call.
  std::string_view text() const noexcept { return text_; }
  double number() const noexcept { return number_; }
  bool boolean() const noexcept { return boolean_; }
  std::size_t depth() const noexcept { return stack_.size(); }
  // How far into the text the reader has got: after a value's last token,
  // the offset just past it.
  std::size_t offset() const noexcept { return pos_; }
  std::string_view input() const noexcept { return in_; }

  // After begin_object or begin_array: reads to its matching end. After
  // any other value token: nothing to do.
  void skip(Token last);

 private:
  enum class State : unsigned char { value, object_first, object_key, object_colon, object_next,
                                     array_first, array_next, done };
  [[noreturn]] void fail() const;
  void skip_space() noexcept;
  void read_string();
  void read_number();
  void expect_word(std::string_view word);
  Token value_token();
  void after_value();

  std::string_view in_;
  std::size_t pos_ = 0;
  std::size_t max_depth_;
  std::vector<char> stack_;  // '{' or '['
  State state_ = State::value;
  std::string scratch_;
  std::string_view text_;
  double number_ = 0;
  bool boolean_ = false;
};

}  // namespace lib::json
