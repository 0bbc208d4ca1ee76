#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace baslatici {

// A feature check of the self-check: it passes when every `olmali` text
// occurs in the page and no `olmamali` text does. Markers must survive the
// page's minification: element ids, fixed messages, operation names that are
// property names or strings, never local function names.
struct OzellikDenetimi {
  std::string_view metin;
  std::vector<std::string_view> olmali;
  std::vector<std::string_view> olmamali = {};
};

// The feature checks in report order. The file-set check stands after the
// first `dosyaSetiOncesi` of them; the build-label check is not in the table,
// it is computed from the page's own label and stands at `etiketKonumu`.
std::span<const OzellikDenetimi> ozellikDenetimleri();
inline constexpr std::size_t dosyaSetiOncesi = 3;
inline constexpr std::size_t etiketKonumu = 8;

}  // namespace baslatici
