#include "app/metin/norm.hpp"

#include "lib/text/utf8.hpp"

namespace drv {

namespace {

// What a code point becomes in the key, or 0 for a word break. Lower-casing
// follows the locale-independent rule with the Turkish dotted capital I
// handled first, so 'I' and 'ı' both end as 'i'. Only the letters listed here
// lower-case or fold into the key's alphabet; every other one is a break.
char key_char(char32_t c) {
  if (c < 0x80) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%' || c == '/') {
      return static_cast<char>(c);
    }
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return 0;
  }
  switch (c) {
    case U'ç': case U'Ç': return 'c';
    case U'ğ': case U'Ğ': return 'g';
    case U'ı': case U'İ': case U'î': case U'Î': return 'i';
    case U'ö': case U'Ö': return 'o';
    case U'ş': case U'Ş': return 's';
    case U'ü': case U'Ü': case U'û': case U'Û': return 'u';
    case U'â': case U'Â': return 'a';
    case U'\u212A': return 'k';  // KELVIN SIGN lower-cases to ASCII 'k'
    default: return 0;
  }
}

}  // namespace

std::string norm(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  bool pending_break = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const char out = key_char(lib::text::decode_utf8(text, pos));
    if (out == 0) {
      pending_break = true;
      continue;
    }
    if (pending_break && !key.empty()) key += ' ';
    pending_break = false;
    key += out;
  }
  return key;
}

std::string norm(const Deger& deger) {
  switch (deger.tur()) {
    case Deger::Tur::bos: return {};
    case Deger::Tur::metin: return norm(deger.metin());
    case Deger::Tur::sayi:
    case Deger::Tur::mantiksal: break;
  }
  return norm(std::string_view(metne(deger)));
}

}  // namespace drv
