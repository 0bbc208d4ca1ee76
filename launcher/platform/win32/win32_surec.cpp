/*
 * Builds Windows command lines, runs console commands hidden until they exit, and tells whether
 * the listener on a local port belongs to the current user. The port check looks up the owning
 * process in the TCP table and compares the user SID in its token with our own. winsock2.h comes
 * first because windows.h would otherwise bring in the older winsock.h, whose declarations clash
 * with it.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <memory>
#include <vector>

#include "launcher/platform/win32/win32_sistem.hpp"

namespace baslatici {

namespace {

// Lets unique_ptr own a HANDLE. Both failure values are skipped, since some Win32 calls report
// failure with null and others with INVALID_HANDLE_VALUE.
struct TutamacKapat {
  void operator()(HANDLE h) const {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Tutamac = std::unique_ptr<void, TutamacKapat>;

// The user SID of a process's token; empty when it cannot be read.
std::vector<unsigned char> surecKullanicisi(HANDLE surec) {
  HANDLE ham = nullptr;
  if (!OpenProcessToken(surec, TOKEN_QUERY, &ham)) return {};
  Tutamac jeton(ham);
  DWORD boyut = 0;
  // This call only asks for the size: it fails as expected and fills boyut, and the second call
  // does the reading.
  GetTokenInformation(ham, TokenUser, nullptr, 0, &boyut);
  std::vector<unsigned char> tampon(boyut);
  if (boyut == 0 || !GetTokenInformation(ham, TokenUser, tampon.data(), boyut, &boyut)) return {};
  // The SID lies inside tampon, so its bytes are copied out before the buffer goes away.
  const PSID sid = reinterpret_cast<TOKEN_USER*>(tampon.data())->User.Sid;
  const DWORD uzunluk = GetLengthSid(sid);
  const auto* bayt = static_cast<const unsigned char*>(sid);
  return {bayt, bayt + uzunluk};
}

// Quotes one argument so CommandLineToArgvW gives it back unchanged.
void ekle(std::wstring& satir, const std::wstring& arg) {
  // An empty argument still needs quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    satir += arg;
    return;
  }
  satir += L'"';
  std::size_t tersBolu = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++tersBolu;
      continue;
    }
    // Backslashes are special only before a quote: one before a quote becomes three, while one
    // before a letter stays one.
    satir.append(c == L'"' ? tersBolu * 2 + 1 : tersBolu, L'\\');
    tersBolu = 0;
    satir += c;
  }
  satir.append(tersBolu * 2, L'\\');
  satir += L'"';
}

}  // namespace

std::wstring komutSatiri(const std::string& program, const std::vector<std::string>& args) {
  std::wstring satir;
  ekle(satir, genis(program));
  for (const auto& a : args) {
    satir += L' ';
    ekle(satir, genis(a));
  }
  return satir;
}

void gizliCalistir(const std::string& program, const std::vector<std::string>& args) {
  std::wstring satir = komutSatiri(program, args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the mutable buffer of satir.
  if (!CreateProcessW(nullptr, satir.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    return;
  }
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hProcess);
}

bool dinleyenBuKullanici(std::uint16_t port) {
  ULONG boyut = 0;
  GetExtendedTcpTable(nullptr, &boyut, FALSE, AF_INET, TCP_TABLE_OWNER_PID_LISTENER, 0);
  std::vector<unsigned char> tampon(boyut);
  if (boyut == 0 || GetExtendedTcpTable(tampon.data(), &boyut, FALSE, AF_INET,
                                        TCP_TABLE_OWNER_PID_LISTENER, 0) != NO_ERROR) {
    return true;
  }
  const auto* tablo = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(tampon.data());
  const auto benim = surecKullanicisi(GetCurrentProcess());
  for (DWORD i = 0; i < tablo->dwNumEntries; ++i) {
    const MIB_TCPROW_OWNER_PID& satir = tablo->table[i];
    // The table keeps the port in network byte order. The first row with this port decides the
    // answer.
    if (ntohs(static_cast<u_short>(satir.dwLocalPort)) != port) continue;
    Tutamac surec(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, satir.dwOwningPid));
    // A process we may not even look at is not ours to hand over to or close.
    if (!surec) return false;
    const auto onun = surecKullanicisi(surec.get());
    return !onun.empty() && onun == benim;
  }
  // No row matched, so nobody listens on the port over IPv4.
  return true;
}

}  // namespace baslatici
