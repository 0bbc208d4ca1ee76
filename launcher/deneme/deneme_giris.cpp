// A test build of the Linux launcher: the same program, with the values that
// process tests must change set through its configuration object from extra
// arguments. It is never shipped.
//
//   lorvek-deneme [--portlar ILK-SON] [--etiket "yapı 01.01.2026-a"] MOD...
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/baslangic.hpp"
#include "launcher/net/beast_ag.hpp"
#include "launcher/platform/posix/posix_sistem.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto ayarlar = baslatici::varsayilanAyarlar(baslatici::gomuluDosyalar());
  std::string sayfa;
  for (std::size_t i = 0; i + 1 < args.size();) {
    if (args[i] == "--portlar") {
      unsigned ilk = 0, son = 0;
      if (std::sscanf(args[i + 1].c_str(), "%u-%u", &ilk, &son) != 2 || ilk > son) return 2;
      ayarlar.portlar.clear();
      for (unsigned p = ilk; p <= son; ++p) ayarlar.portlar.push_back(static_cast<std::uint16_t>(p));
    } else if (args[i] == "--etiket") {
      sayfa = args[i + 1];
      ayarlar.sayfa = sayfa;
    } else {
      ++i;
      continue;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  }
  baslatici::PosixSistem sistem(argv[0]);
  baslatici::BeastAg ag;
  baslatici::Baslatici baslatici(sistem, ag, std::move(ayarlar));
  return baslatici.calistir(baslatici::kipSec(args));
}
