// The launcher's entry point on Windows: a GUI-subsystem program, so a normal
// start opens no console; the self-check and server-only mode print to the
// console they were started from.
#include <windows.h>

#include <string>
#include <vector>

#include "launcher/core/baslangic.hpp"
#include "launcher/net/beast_ag.hpp"
#include "launcher/platform/win32/win32_sistem.hpp"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(baslatici::utf8(argv[i]));
  baslatici::Win32Sistem sistem(argc > 0 ? baslatici::utf8(argv[0]) : std::string("lorvek.exe"));
  baslatici::BeastAg ag;
  baslatici::Baslatici baslatici(sistem, ag,
                                 baslatici::varsayilanAyarlar(baslatici::gomuluDosyalar()));
  return baslatici.calistir(baslatici::kipSec(args));
}
