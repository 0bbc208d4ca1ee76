/*
 * Finds embedded files by exact path and picks a content type from the path's ending.
 */
#include "launcher/core/dosya_seti.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace baslatici {

const GomuluDosya* dosyaBul(std::span<const GomuluDosya> dosyalar, std::string_view yol) {
  const auto it = std::find_if(dosyalar.begin(), dosyalar.end(),
                               [&](const GomuluDosya& d) { return d.yol == yol; });
  // The pointer leads into the caller's array and is valid only as long as that array.
  return it == dosyalar.end() ? nullptr : &*it;
}

std::string_view icerikTuru(std::string_view yol) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> turler{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  for (const auto& [uzanti, tur] : turler) {
    // The whole ending must match, case included: "a.json" does not end with ".js", so the table's
    // order does not matter, while "A.PNG" gets the fallback type.
    if (yol.ends_with(uzanti)) return tur;
  }
  return "application/octet-stream";
}

}  // namespace baslatici
