// lorvek-cli: the core from the command line, for batch use and scripts.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/engine/norm.hpp"

namespace {

constexpr std::string_view kullanim =
    "Kullanım: lorvek-cli KOMUT [BAĞIMSIZ DEĞİŞKENLER]\n"
    "Komutlar:\n"
    "  norm METİN    METNİN normalleştirilmiş anahtarını yazar\n"
    "  surum         sürümü yazar\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view komut = argc > 1 ? argv[1] : "";
  if (komut == "norm" && argc == 3) {
    std::cout << drv::norm(argv[2]) << '\n';
    return 0;
  }
  if (komut == "surum" && argc == 2) {
    std::cout << "lorvek-cli 1.7.7\n";
    return 0;
  }
  std::cerr << kullanim;
  return 2;
}
