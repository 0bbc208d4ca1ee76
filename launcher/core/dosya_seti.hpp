#pragma once

#include <span>
#include <string_view>

namespace baslatici {

// One file of the page's file set, embedded in the program at build time.
// `yol` is relative to the set's root ("index.html", "icons/ikon-192.png").
struct GomuluDosya {
  std::string_view yol;
  std::string_view icerik;
};

// The embedded file set; the build generates its contents.
std::span<const GomuluDosya> gomuluDosyalar();

// Looks a file up by its path relative to the root; nullptr when absent.
const GomuluDosya* dosyaBul(std::span<const GomuluDosya> dosyalar, std::string_view yol);

// Content type sent for a file, chosen by its extension.
std::string_view icerikTuru(std::string_view yol);

}  // namespace baslatici
