// lorvek-cli: the core from the command line, for batch use and scripts.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/kaynak.hpp"
#include "app/engine/kaynak_json.hpp"
#include "app/engine/norm.hpp"
#include "lib/error.hpp"

namespace {

constexpr std::string_view kullanim =
    "Kullanım: lorvek-cli KOMUT [BAĞIMSIZ DEĞİŞKENLER]\n"
    "Komutlar:\n"
    "  norm METİN    METNİN normalleştirilmiş anahtarını yazar\n"
    "  oku DOSYA     DOSYAdaki tabloları JSON olarak yazar\n"
    "  surum         sürümü yazar\n";

// Files handed to the engine are read whole, as the page reads them.
constexpr std::uintmax_t enBuyukDosya = std::uintmax_t{1} << 30;

std::vector<std::uint8_t> dosyaOku(const std::string& yol) {
  std::ifstream dosya(yol, std::ios::binary | std::ios::ate);
  if (!dosya) throw lib::Error("Dosya açılamadı: " + yol);
  const std::streamoff boy = dosya.tellg();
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
  const auto bolu = yol.find_last_of("/\\");
  return std::string(bolu == std::string_view::npos ? yol : yol.substr(bolu + 1));
}

int oku(const std::string& yol) {
  const auto bytes = dosyaOku(yol);
  std::cout << drv::kaynakJson(drv::kaynakOku(bytes, dosyaAdi(yol))) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view komut = argc > 1 ? argv[1] : "";
  try {
    if (komut == "norm" && argc == 3) {
      std::cout << drv::norm(argv[2]) << '\n';
      return 0;
    }
    if (komut == "oku" && argc == 3) return oku(argv[2]);
    if (komut == "surum" && argc == 2) {
      std::cout << "lorvek-cli 1.7.7\n";
      return 0;
    }
  } catch (const lib::Error& hata) {
    std::cerr << hata.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "Bellek yetmedi.\n";
    return 1;
  }
  std::cerr << kullanim;
  return 2;
}
