#pragma once

#include <string>

#include "lib/text/encoding.hpp"
#include "lib/workbook/biff_stream.hpp"
#include "lib/workbook/workbook.hpp"

namespace lib::workbook::biff {

// The decoder for a CODEPAGE value; code pages we have no table for read as
// windows-1252, which at least keeps ASCII right.
text::Encoding encoding_of_code_page(unsigned code_page) noexcept;

// Appends the strings of a workbook as UTF-8: BIFF8 strings are UTF-16 (or
// its 8-bit compressed form), BIFF5 strings bytes in the workbook's code page.
class StringReader {
 public:
  StringReader(bool biff8, text::Encoding encoding) noexcept : biff8_(biff8), encoding_(encoding) {}

  // A string whose character count takes `count_bytes` (1 or 2) bytes. In
  // BIFF8 its characters may resume in the next segment after a fresh option
  // byte; rich-text runs and the phonetic block are skipped.
  void read(Cursor& in, unsigned count_bytes, std::string& out) const;

  bool biff8() const noexcept { return biff8_; }

 private:
  void read_unicode(Cursor& in, unsigned count_bytes, std::string& out) const;
  void read_bytes(Cursor& in, unsigned count_bytes, std::string& out) const;

  bool biff8_;
  text::Encoding encoding_;
};

// Pools a text, within the limit on the workbook's text bytes.
std::uint32_t add_text(Workbook& book, std::string_view text, const ReadLimits& limits);

}  // namespace lib::workbook::biff
