/*
 * Turns the command line into a launch mode by comparing stripped arguments with a few fixed
 * words, and supplies the usage text.
 */
#include "launcher/core/arguman.hpp"

#include <algorithm>
#include <string_view>

namespace baslatici {

namespace {

// Only A-Z in `a` is folded, so `kucuk` must already be lower case; sizes are compared first
// because std::equal reads as much of `kucuk` as `a` is long.
bool esit(std::string_view a, std::string_view kucuk) {
  return a.size() == kucuk.size() &&
         std::equal(a.begin(), a.end(), kucuk.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
         });
}

}  // namespace

Kip kipSec(std::span<const std::string> argumanlar) {
  for (const auto& arguman : argumanlar) {
    std::string_view s = arguman;
    // For "--" the search gives npos; min() cuts that to the size, since removing more than the
    // view holds is undefined.
    s.remove_prefix(std::min(s.find_first_not_of("-/"), s.size()));
    if (esit(s, "test")) return Kip::Test;
    if (esit(s, "sunucu")) return Kip::Sunucu;
    if (esit(s, "help") || esit(s, "h") || esit(s, "?") || esit(s, "yardim") || s == "yardım") return Kip::Yardim;
  }
  return Kip::Normal;
}

std::string kullanim() {
  return "Kullanım: lorvek [test | sunucu | --help]\n"
         "  (bağımsız değişken yok)  uygulamayı başlatır ve pencereyi açar\n"
         "  sunucu                   yalnız sunucuyu başlatır ve adresini yazar\n"
         "  test                     öz denetimi çalıştırır (rapor: test-sonuc.txt)\n"
         "  --help, -h               bu yardımı yazar\n";
}

}  // namespace baslatici
