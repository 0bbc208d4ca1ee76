/*
 * Reads whole files into memory, checking the size before allocating, and cuts the file name from
 * a path.
 */
#include "tools/cli/dosya.hpp"

#include <fstream>

#include "lib/error.hpp"

namespace cli {

namespace {
constexpr std::uintmax_t enBuyukDosya = std::uintmax_t{1} << 30;
}  // namespace

std::vector<std::uint8_t> dosyaOku(const std::string& yol) {
  // Opened at the end so that tellg gives the size; seekg(0) then returns to the start for
  // reading.
  std::ifstream dosya(yol, std::ios::binary | std::ios::ate);
  if (!dosya) throw lib::Error("Dosya açılamadı: " + yol);
  const std::streamoff boy = dosya.tellg();
  // A failed tellg gives -1, which would become a huge number in the unsigned comparison below.
  if (boy < 0) throw lib::Error("Dosya okunamadı: " + yol);
  if (static_cast<std::uintmax_t>(boy) > enBuyukDosya) throw lib::Error("Dosya çok büyük: " + yol);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(boy));
  dosya.seekg(0);
  if (!dosya.read(reinterpret_cast<char*>(bytes.data()), boy)) {
    throw lib::Error("Dosya okunamadı: " + yol);
  }
  return bytes;
}

std::string dosyaAdi(std::string_view yol) {
  // Both separators count on every platform; a path ending in one gives an empty name.
  const auto bolu = yol.find_last_of("/\\");
  return std::string(bolu == std::string_view::npos ? yol : yol.substr(bolu + 1));
}

}  // namespace cli
