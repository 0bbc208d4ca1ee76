/*
 * Reads JSON as a stream of tokens: each call of next consumes one and leaves its value in text_,
 * number_ or boolean_. state_ records what the grammar allows next, and stack_ keeps the opening
 * bracket of each open container, so nested input needs no nested calls. After the outermost value
 * only white space may follow. Malformed input throws a lib::Error.
 */
#include "lib/json/reader.hpp"

#include "lib/error.hpp"
#include "lib/text/decimal.hpp"
#include "lib/text/utf8.hpp"

namespace lib::json {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Reader::Reader(std::string_view text, std::size_t max_depth) : in_(text), max_depth_(max_depth) {}

void Reader::fail() const { throw Error("JSON metni okunamadı."); }

void Reader::skip_space() noexcept {
  while (pos_ < in_.size() &&
         (in_[pos_] == ' ' || in_[pos_] == '\n' || in_[pos_] == '\r' || in_[pos_] == '\t')) {
    ++pos_;
  }
}

// Leaves the decoded text in text_. Strings with escapes are built in scratch_, which the next
// such string overwrites.
void Reader::read_string() {
  ++pos_;  // the opening quote
  const std::size_t start = pos_;
  // Fast path: no escapes, the text is a view into the input.
  while (pos_ < in_.size() && in_[pos_] != '"' && in_[pos_] != '\\') {
    // JSON requires control characters to be escaped. The cast matters where char is signed: UTF-8
    // bytes above 0x7F would otherwise be negative and be refused.
    if (static_cast<unsigned char>(in_[pos_]) < 0x20) fail();
    ++pos_;
  }
  if (pos_ >= in_.size()) fail();
  if (in_[pos_] == '"') {
    text_ = in_.substr(start, pos_ - start);
    ++pos_;
    return;
  }
  // The first escape ends the fast path: the plain part so far is copied and the rest is decoded
  // one character at a time.
  scratch_.assign(in_.substr(start, pos_ - start));
  // Takes exactly four hex digits and moves past them: 00e9 gives 233.
  const auto hex4 = [&]() -> unsigned {
    if (pos_ + 4 > in_.size()) fail();
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex_value(in_[pos_++]);
      if (h < 0) fail();
      v = v * 16 + static_cast<unsigned>(h);
    }
    return v;
  };
  while (true) {
    if (pos_ >= in_.size()) fail();
    const char c = in_[pos_++];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20) fail();
    if (c != '\\') {
      scratch_ += c;
      continue;
    }
    if (pos_ >= in_.size()) fail();
    switch (in_[pos_++]) {
      case '"': scratch_ += '"'; break;
      case '\\': scratch_ += '\\'; break;
      case '/': scratch_ += '/'; break;
      case 'b': scratch_ += '\b'; break;
      case 'f': scratch_ += '\f'; break;
      case 'n': scratch_ += '\n'; break;
      case 'r': scratch_ += '\r'; break;
      case 't': scratch_ += '\t'; break;
      case 'u': {
        char32_t cp = hex4();
        // A high half joins only with an escape right after it, which takes six more characters.
        if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 6 <= in_.size() && in_[pos_] == '\\' &&
            in_[pos_ + 1] == 'u') {
          const std::size_t back = pos_;
          pos_ += 2;
          const unsigned low = hex4();
          if (low >= 0xDC00 && low <= 0xDFFF) {
            // For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else {
            pos_ = back;  // a lone high half; the next escape stands alone
          }
        }
        text::append_utf8(scratch_, cp);  // a lone half becomes U+FFFD
        break;
      }
      default: fail();
    }
  }
  text_ = scratch_;
}

void Reader::read_number() {
  const std::size_t start = pos_;
  if (in_[pos_] == '-') ++pos_;
  if (pos_ >= in_.size() || !is_digit(in_[pos_])) fail();
  // A leading zero stands alone. In "01" the number ends after the 0, and the leftover digit fails
  // on the following call of next.
  if (in_[pos_] == '0') {
    ++pos_;
  } else {
    while (pos_ < in_.size() && is_digit(in_[pos_])) ++pos_;
  }
  bool plain_integer = true;
  if (pos_ < in_.size() && in_[pos_] == '.') {
    plain_integer = false;
    ++pos_;
    if (pos_ >= in_.size() || !is_digit(in_[pos_])) fail();
    while (pos_ < in_.size() && is_digit(in_[pos_])) ++pos_;
  }
  if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
    plain_integer = false;
    ++pos_;
    if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
    if (pos_ >= in_.size() || !is_digit(in_[pos_])) fail();
    while (pos_ < in_.size() && is_digit(in_[pos_])) ++pos_;
  }
  const std::string_view digits = in_.substr(start, pos_ - start);
  // Small integers, most numbers of a grid, need no library call.
  if (plain_integer && digits.size() <= 15) {
    double v = 0;
    for (const char c : digits) {
      if (c != '-') v = v * 10 + (c - '0');
    }
    number_ = digits.front() == '-' ? -v : v;
    return;
  }
  const auto v = text::parse_decimal(digits);
  if (!v) fail();  // beyond the double range
  number_ = *v;
}

void Reader::expect_word(std::string_view word) {
  // substr shortens itself at the end of the input, so a cut-off word simply compares unequal.
  // Trailing letters, as in "truex", fail at the next token.
  if (in_.substr(pos_, word.size()) != word) fail();
  pos_ += word.size();
}

Reader::Token Reader::value_token() {
  skip_space();
  if (pos_ >= in_.size()) fail();
  switch (in_[pos_]) {
    case '{':
    case '[':
      // Tested before the push, so exactly max_depth_ containers may be open at once.
      if (stack_.size() >= max_depth_) throw Error("JSON metni çok derin iç içe.");
      stack_.push_back(in_[pos_]);
      // Only the "first" states accept a closing bracket at once, which lets [] pass while [1,]
      // fails.
      state_ = in_[pos_] == '{' ? State::object_first : State::array_first;
      ++pos_;
      return stack_.back() == '{' ? Token::begin_object : Token::begin_array;
    case '"':
      read_string();
      after_value();
      return Token::string;
    case 't':
      expect_word("true");
      boolean_ = true;
      after_value();
      return Token::boolean;
    case 'f':
      expect_word("false");
      boolean_ = false;
      after_value();
      return Token::boolean;
    case 'n':
      expect_word("null");
      after_value();
      return Token::null;
    default:
      // Whatever starts no other value must be a number; read_number rejects the rest, including a
      // bracket after a comma.
      read_number();
      after_value();
      return Token::number;
  }
}

// Runs after each complete value, a closed container included. The container still open around it
// decides what may follow; with none left the text is done.
void Reader::after_value() {
  if (stack_.empty()) {
    state_ = State::done;
  } else {
    state_ = stack_.back() == '{' ? State::object_next : State::array_next;
  }
}

Reader::Token Reader::next() {
  skip_space();
  switch (state_) {
    case State::value:
      return value_token();
    case State::done:
      if (pos_ != in_.size()) fail();
      return Token::end;
    case State::object_first:
      // The break leaves the switch for the shared closing code at the end.
      if (pos_ < in_.size() && in_[pos_] == '}') break;
      [[fallthrough]];
    case State::object_key:
      if (pos_ >= in_.size() || in_[pos_] != '"') fail();
      read_string();
      state_ = State::object_colon;
      return Token::key;
    case State::object_colon:
      if (pos_ >= in_.size() || in_[pos_] != ':') fail();
      ++pos_;
      return value_token();
    case State::array_first:
      if (pos_ < in_.size() && in_[pos_] == ']') break;
      return value_token();
    case State::object_next:
    case State::array_next: {
      if (pos_ >= in_.size()) fail();
      const char close = state_ == State::object_next ? '}' : ']';
      if (in_[pos_] == ',') {
        ++pos_;
        if (state_ == State::object_next) {
          state_ = State::object_key;
          // Goes one call deep at most, since the object_key state returns a key or fails. It does
          // not accept a closing brace, so {"a":1,} is rejected.
          return next();
        }
        return value_token();
      }
      if (in_[pos_] != close) fail();
      break;
    }
  }
  // A closing bracket of the open container.
  const char open = stack_.back();
  ++pos_;
  // Popped before after_value, which has to see the enclosing container.
  stack_.pop_back();
  after_value();
  return open == '{' ? Token::end_object : Token::end_array;
}

// Runs next and then restores position, state and nesting, so the following next returns the same
// token again. One token opens or closes at most one container, so remembering the innermost
// bracket is enough. text_, number_ and boolean_ keep what the peeked token set.
Reader::Token Reader::peek() {
  const std::size_t pos = pos_;
  const State state = state_;
  const std::size_t depth = stack_.size();
  const char innermost = depth > 0 ? stack_.back() : '\0';
  const Token token = next();
  pos_ = pos;
  state_ = state;
  if (stack_.size() > depth) stack_.pop_back();
  if (stack_.size() < depth) stack_.push_back(innermost);
  return token;
}

// Expects the token next has just returned. Scalars are already consumed; for an opening token the
// rest of its container is read.
void Reader::skip(Token last) {
  if (last != Token::begin_object && last != Token::begin_array) return;
  // The count includes the container just opened: at level 3 the loop passes over deeper ones and
  // stops when its own bracket brings the stack to 2.
  const std::size_t level = stack_.size();
  while (stack_.size() >= level) {
    if (next() == Token::end) fail();
  }
}

}  // namespace lib::json
