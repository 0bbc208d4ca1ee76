/*
 * Decodes the strings inside workbook records to UTF-8 and pools texts under a byte limit.
 * StringReader::read picks the decoder by format version, and both decoders append to the caller's
 * string without clearing it. They take their input from a Cursor and leave it just past the
 * string, so the caller can go on with the next field. The main difference is at a segment
 * boundary: read_unicode expects a new option byte there, while read_bytes simply reads on.
 */
#include "lib/workbook/biff_strings.hpp"

#include <algorithm>

#include "lib/error.hpp"
#include "lib/text/utf8.hpp"

namespace lib::workbook::biff {

namespace {

constexpr std::uint8_t k_high_byte = 0x01;  // characters are 16-bit, else 8-bit
constexpr std::uint8_t k_phonetic = 0x04;   // a phonetic block follows the runs
constexpr std::uint8_t k_rich = 0x08;       // formatting runs follow the characters

// UTF-16 code units to UTF-8, pairing surrogates that may straddle segments.
class Utf16Sink {
 public:
  explicit Utf16Sink(std::string& out) noexcept : out_(out) {}
  // Holds a high surrogate back until the next unit shows whether it forms a pair. For D83D then
  // DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  void put(char16_t unit) {
    if (pending_ != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        text::append_utf8(out_, 0x10000 + ((char32_t{pending_} - 0xD800) << 10) + (unit - 0xDC00));
        pending_ = 0;
        return;
      }
      // The held unit had no partner; the current unit is still handled below, so only the broken
      // half is replaced.
      text::append_utf8(out_, text::replacement_character);
      pending_ = 0;
    }
    if (unit < 0x80) {
      out_.push_back(static_cast<char>(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      pending_ = unit;
    } else {
      text::append_utf8(out_, unit);  // a lone low surrogate becomes U+FFFD there
    }
  }
  // Must follow the last unit, or a high surrogate at the very end would vanish without a trace.
  void finish() {
    if (pending_ != 0) text::append_utf8(out_, text::replacement_character);
    pending_ = 0;
  }

 private:
  std::string& out_;
  char16_t pending_ = 0;
};

}  // namespace

std::uint32_t add_text(Workbook& book, std::string_view text, const ReadLimits& limits) {
  const std::uint32_t id = book.texts.add(text);
  // Checked after adding, so the new text counts; a pool exactly at the limit passes.
  if (book.texts.byte_size() > limits.max_text_bytes) {
    throw Error("Dosyadaki metinler okunamayacak kadar büyük (" + mebibytes(limits.max_text_bytes) +
                " MB sınırı).");
  }
  return id;
}

text::Encoding encoding_of_code_page(unsigned code_page) noexcept {
  switch (code_page) {
    case 1254: return text::Encoding::windows1254;
    case 857: return text::Encoding::cp857;
    case 437: return text::Encoding::cp437;
    default: return text::Encoding::windows1252;
  }
}

void StringReader::read(Cursor& in, unsigned count_bytes, std::string& out) const {
  if (biff8_) {
    read_unicode(in, count_bytes, out);
  } else {
    read_bytes(in, count_bytes, out);
  }
}

void StringReader::read_unicode(Cursor& in, unsigned count_bytes, std::string& out) const {
  // Counts characters, not bytes; the bytes taken depend on the width, which can change along the
  // way.
  std::size_t left = count_bytes == 1 ? in.u8() : in.u16();
  std::uint8_t options = in.u8();
  // Both sizes stand before the characters although the data they measure comes after them, so
  // they are read now, in this order, and used in the final skip.
  const std::size_t runs = (options & k_rich) ? in.u16() : 0;
  const std::size_t phonetic = (options & k_phonetic) ? in.u32() : 0;
  bool wide = options & k_high_byte;
  Utf16Sink sink(out);
  while (left > 0) {
    // Tests the segment rather than calling at_end, which would move on by itself and let the
    // option byte be read as a character.
    if (in.left_in_segment() == 0) {
      // The characters go on in the next CONTINUE record, which starts with
      // its own option byte: the width may change there.
      if (!in.next_segment()) corrupt("bir metin kaydın sonunu aşıyor");
      options = in.u8();
      wide = options & k_high_byte;
      continue;
    }
    const std::size_t width = wide ? 2 : 1;
    const std::size_t count = std::min(left, in.left_in_segment() / width);
    // Happens when one byte is left in the segment but characters are 16-bit; without the throw
    // the loop would never advance.
    if (count == 0) corrupt("bir metin karakterin ortasında bölünmüş");
    const std::uint8_t* p = in.here();
    if (wide) {
      for (std::size_t i = 0; i < count; ++i)
        sink.put(static_cast<char16_t>(load_u16le(p + 2 * i)));
    } else {
      // 8-bit characters are UTF-16 units whose high byte is zero.
      for (std::size_t i = 0; i < count; ++i) {
        if (p[i] < 0x80) {
          out.push_back(static_cast<char>(p[i]));
        } else {
          text::append_utf8(out, p[i]);
        }
      }
    }
    in.advance(count * width);
    left -= count;
  }
  sink.finish();
  // Each run takes 4 bytes, so 2 runs and a 10-byte phonetic block skip 18. Boundaries crossed
  // here are plain bytes with no option byte.
  in.skip(runs * 4 + phonetic);
}

void StringReader::read_bytes(Cursor& in, unsigned count_bytes, std::string& out) const {
  std::size_t left = count_bytes == 1 ? in.u8() : in.u16();
  while (left > 0) {
    // Here at_end may cross into the next segment, because byte strings resume without an option
    // byte.
    if (in.at_end()) corrupt("bir metin kaydın sonunu aşıyor");
    const std::size_t count = std::min(left, in.left_in_segment());
    const std::uint8_t* p = in.here();
    for (std::size_t i = 0; i < count; ++i) {
      if (p[i] < 0x80) {
        out.push_back(static_cast<char>(p[i]));
      } else {
        text::append_utf8(out, text::single_byte_char(encoding_, p[i]));
      }
    }
    in.advance(count);
    left -= count;
  }
}

}  // namespace lib::workbook::biff
