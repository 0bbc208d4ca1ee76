// The launcher's entry point on Linux.
#include <string>
#include <vector>

#include "launcher/core/baslangic.hpp"
#include "launcher/net/beast_ag.hpp"
#include "launcher/platform/posix/posix_sistem.hpp"

int main(int argc, char** argv) {
  // argv[0] is left out of args and goes to PosixSistem as its fallback path. Both sistem and ag
  // are declared before baslatici, so they are destroyed after it.
  const std::vector<std::string> args(argv + 1, argv + argc);
  baslatici::PosixSistem sistem(argv[0]);
  baslatici::BeastAg ag;
  baslatici::Baslatici baslatici(sistem, ag,
                                 baslatici::varsayilanAyarlar(baslatici::gomuluDosyalar()));
  return baslatici.calistir(baslatici::kipSec(args));
}
