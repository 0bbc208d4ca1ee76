#pragma once

#include <optional>
#include <string_view>

#include "app/metin/deger.hpp"

namespace drv {

// The white space of JavaScript's trim() and of \s in its patterns.
bool jsBosluk(char32_t c) noexcept;

// The position after the JavaScript white space starting at `pos`.
std::size_t jsBoslukAtla(std::string_view metin, std::size_t pos) noexcept;

// JavaScript's String.prototype.trim over UTF-8 text; the result is a view
// into `metin`.
std::string_view jsKirp(std::string_view metin) noexcept;

// White-space runs as one space, trimmed (JavaScript's
// String(v).replace(/\s+/g, " ").trim()).
std::string boslukTekle(std::string_view metin);

// A blank cell: null, or a text that is empty once trimmed.
inline bool bosMu(const Deger& d) noexcept {
  return d.bos() || (d.metin_mi() && jsKirp(d.metin()).empty());
}

// The strict number reader: Turkish thousands dots ("1.234"), a decimal comma
// or dot, one '%' anywhere (the first one is removed), nothing else. A number
// cell is returned as it is; anything unreadable gives nothing.
std::optional<double> num(const Deger& deger);

// The loose number reader: also currencies, trailing units, spaces or
// apostrophes between thousands, comma thousands, parentheses as minus.
// Non-finite numbers and booleans give nothing.
std::optional<double> sayiOku(const Deger& deger);

// True when the cell holds a placeholder that means "no value": dashes, dots,
// question marks, x, spreadsheet error values, "yok" and the like.
bool bosJeton(const Deger& deger);

// True when both values are the same sender code: equal texts, equal digit
// strings apart from leading zeros, or equal normalised keys. An empty side
// never matches.
bool kodEsit(const Deger& a, const Deger& b);

}  // namespace drv
