#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace baslatici {

// The page's build label ("yapı 25.11.2026-c" gives "25.11.2026-c"), or ""
// when the page has none that fits.
std::string yapiEtiketi(std::string_view sayfa);

// The build key from the page's label: "yapı 25.11.2026-c" gives "20261125-c".
std::string yapiAnahtar(std::string_view sayfa);

// "lorvek-1.7.7", followed by "+" and the build key when there is one.
std::string kimlikOlustur(std::string_view yapiAnahtari);

// Whether the running instance is older than this one and must be replaced.
// An identity that could not be fetched (nullopt) is unknown, never older: a
// slow answer must not get a current instance killed.
bool calisanEskiMi(const std::optional<std::string>& calisan, std::string_view benim);

// Reads a ping answer as a launcher does: at most `okunan` bytes of the
// body, surrounding white space stripped; empty unless it is this product's.
std::string pingCevabi(std::string_view govde, std::size_t okunan);

}  // namespace baslatici
