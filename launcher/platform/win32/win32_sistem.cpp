/*
 * Implements the launcher's operating-system layer on the Windows API. Strings are UTF-8
 * throughout the launcher and are converted by genis and utf8 at the edge, where the
 * wide-character calls are made. Files are written through one chunked helper, and programs are
 * started from a single command line without inherited handles. The object keeps the mutex that
 * marks a running launcher, the output handle that standartCikti looks up on first use, and the
 * program path from which zorlaKapat takes the image name.
 */
#include "launcher/platform/win32/win32_sistem.hpp"

#include <cstdio>
#include <thread>

#include "launcher/core/tarayici.hpp"
#include "launcher/core/yol.hpp"

namespace baslatici {

namespace {

bool yaz(const std::string& yol, std::string_view icerik, bool ekle) {
  // FILE_APPEND_DATA without general write access makes every write land at the end of the file.
  // OPEN_ALWAYS keeps existing content, while CREATE_ALWAYS empties the file. Others may read it
  // meanwhile but not open it for writing.
  HANDLE h = CreateFileW(genis(yol).c_str(), ekle ? FILE_APPEND_DATA : GENERIC_WRITE,
                         FILE_SHARE_READ, nullptr, ekle ? OPEN_ALWAYS : CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool tamam = true;
  while (tamam && !icerik.empty()) {
    DWORD yazilan = 0;
    // WriteFile takes a 32-bit length, so data goes out in pieces of at most 1 MiB: 2.5 MiB takes
    // three writes if each is complete. A write of zero bytes counts as failure and ends the loop.
    const auto parca = static_cast<DWORD>(std::min<std::size_t>(icerik.size(), 1u << 20));
    tamam = WriteFile(h, icerik.data(), parca, &yazilan, nullptr) && yazilan > 0;
    icerik.remove_prefix(yazilan);
  }
  CloseHandle(h);
  return tamam;
}

}  // namespace

std::wstring genis(std::string_view s) {
  // The conversion call rejects a length of 0, so empty text is answered here.
  if (s.empty()) return {};
  // The first call only measures, the second fills. Since the source length is given explicitly, n
  // includes no terminator, and the string gets exactly the converted characters.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

std::string sistemHatasi(DWORD kod) {
  wchar_t* metin = nullptr;
  // With ALLOCATE_BUFFER the function allocates the text itself and stores its address in metin,
  // hence the cast of a pointer to a pointer. The buffer must be released with LocalFree.
  // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are supplied.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, kod, 0, reinterpret_cast<wchar_t*>(&metin), 0, nullptr);
  std::string sonuc = metin ? utf8(metin) : "hata " + std::to_string(kod);
  if (metin) LocalFree(metin);
  // System messages usually end in a line break, which would spoil text that embeds them.
  while (!sonuc.empty() && (sonuc.back() == '\n' || sonuc.back() == '\r' || sonuc.back() == ' '))
    sonuc.pop_back();
  return sonuc;
}

Win32Sistem::Win32Sistem(std::string programYolu) : programYolu_(std::move(programYolu)) {}

Win32Sistem::~Win32Sistem() {
  if (mutex_) CloseHandle(mutex_);
}

std::string Win32Sistem::ortam(std::string_view ad) const {
  const std::wstring w = genis(ad);
  // The measuring call counts the terminating null, the reading call does not: a value of 7
  // characters gives n = 8 and m = 7, and resize drops the extra place. Unset and empty variables
  // both come back as an empty string.
  const DWORD n = GetEnvironmentVariableW(w.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring deger(n, L'\0');
  const DWORD m = GetEnvironmentVariableW(w.c_str(), deger.data(), n);
  deger.resize(m);
  return utf8(deger);
}

std::string Win32Sistem::geciciKlasor() const {
  wchar_t yol[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, yol);
  // Both results end in a backslash, unlike the usual form of the POSIX counterpart.
  return n ? utf8(std::wstring_view(yol, n)) : std::string("C:\\Windows\\Temp\\");
}

std::string Win32Sistem::veriKlasoruYolu() const {
  return veriKlasoruAltinda(*this, windowsVeriKoku(ortam("LOCALAPPDATA"), geciciKlasor()));
}

void Win32Sistem::klasorOlustur(const std::string& yol) {
  const std::wstring w = genis(yol);
  // Creates parents first: "C:\a\b" tries "C:", "C:\a" and "C:\a\b". Failures for the drive and
  // for existing folders are expected and ignored, as are all others.
  for (std::size_t i = 1; i <= w.size(); ++i) {
    if (i == w.size() || w[i] == L'\\' || w[i] == L'/') {
      CreateDirectoryW(w.substr(0, i).c_str(), nullptr);
    }
  }
}

bool Win32Sistem::dosyaMi(const std::string& yol) const {
  const DWORD a = GetFileAttributesW(genis(yol).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Sistem::klasorMu(const std::string& yol) const {
  const DWORD a = GetFileAttributesW(genis(yol).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint64_t> Win32Sistem::dosyaBoyutu(const std::string& yol) const {
  WIN32_FILE_ATTRIBUTE_DATA bilgi{};
  if (!GetFileAttributesExW(genis(yol).c_str(), GetFileExInfoStandard, &bilgi)) return {};
  // The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  return (static_cast<std::uint64_t>(bilgi.nFileSizeHigh) << 32) | bilgi.nFileSizeLow;
}

bool Win32Sistem::dosyaSil(const std::string& yol) { return DeleteFileW(genis(yol).c_str()); }

bool Win32Sistem::dosyaYaz(const std::string& yol, std::string_view icerik) {
  return yaz(yol, icerik, false);
}

bool Win32Sistem::dosyayaEkle(const std::string& yol, std::string_view icerik) {
  return yaz(yol, icerik, true);
}

int Win32Sistem::surecNo() const { return static_cast<int>(GetCurrentProcessId()); }

YerelZaman Win32Sistem::yerelZaman() const {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::chrono::steady_clock::time_point Win32Sistem::monoton() const {
  return std::chrono::steady_clock::now();
}

void Win32Sistem::bekle(std::chrono::milliseconds sure) { std::this_thread::sleep_for(sure); }

void Win32Sistem::standartCikti(std::string_view metin) {
  // A GUI program has no console of its own: use a redirected standard
  // output if there is one, else the console it was started from.
  if (!ciktiHazir_) {
    // Set before the search, so a failed search is not repeated; cikti_ then stays null and later
    // output is dropped silently.
    ciktiHazir_ = true;
    cikti_ = GetStdHandle(STD_OUTPUT_HANDLE);
    if (cikti_ == nullptr || cikti_ == INVALID_HANDLE_VALUE) {
      cikti_ = nullptr;
      if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        cikti_ = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
        if (cikti_ == INVALID_HANDLE_VALUE) cikti_ = nullptr;
      }
    }
  }
  if (cikti_ == nullptr) return;
  DWORD kip = 0, yazilan = 0;
  // GetConsoleMode succeeds only for a console handle. A console gets UTF-16, so Turkish letters
  // show whatever its code page; a file or pipe gets the UTF-8 bytes unchanged.
  if (GetConsoleMode(cikti_, &kip)) {
    const std::wstring w = genis(metin);
    WriteConsoleW(cikti_, w.data(), static_cast<DWORD>(w.size()), &yazilan, nullptr);
  } else {
    WriteFile(cikti_, metin.data(), static_cast<DWORD>(metin.size()), &yazilan, nullptr);
  }
}

void Win32Sistem::mesajKutusu(std::string_view metin) {
  MessageBoxW(nullptr, genis(metin).c_str(), L"Lorvek", MB_OK | MB_ICONERROR);
}

void Win32Sistem::surecBitir(int kod) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(kod));
}

bool Win32Sistem::tekOrnek() {
  // Only the mutex's existence matters, so it is created without ownership. If the name is taken,
  // the call still returns a handle and sets ERROR_ALREADY_EXISTS, which must be read before
  // another API call changes it. Every launcher keeps its handle, so the name lasts until the last
  // one closes. "Local\" limits it to the logon session. If creation fails outright, the launcher
  // counts as the first.
  mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\Saymira.Lorvek.Baslatici");
  return !(mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS);
}

std::string Win32Sistem::tarayiciBul() const {
  for (const auto& yol :
       windowsTarayiciAdaylari([this](std::string_view ad) { return ortam(ad); })) {
    if (dosyaMi(yol)) return yol;
  }
  return {};
}

std::optional<std::string> Win32Sistem::programBaslat(const std::string& program,
                                                      const std::vector<std::string>& args) {
  // CreateProcessW may write into the command line, so it needs a modifiable buffer. With no
  // separate application name, the program is taken from the first token and searched for, which
  // lets a bare "rundll32" work.
  std::wstring satir = komutSatiri(program, args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Nothing is inherited: not the listener, not the mutex.
  if (!CreateProcessW(nullptr, satir.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return sistemHatasi(GetLastError());
  }
  // Closing these handles does not end the new process; it only gives up this launcher's
  // references to it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return std::nullopt;
}

void Win32Sistem::varsayilanTarayicidaAc(const std::string& adres) {
  programBaslat("rundll32", {"url.dll,FileProtocolHandler", adres});
}

bool Win32Sistem::profilKullanimda(const std::string& profilKlasoru) {
  const std::wstring kilit = genis(profilKlasoru + "\\lockfile");
  if (GetFileAttributesW(kilit.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  // Share mode 0 asks for exclusive access, which fails while a running browser holds the file
  // open. Any other failure to open it also counts as in use. A leftover file that opens normally
  // means the profile is free.
  HANDLE h = CreateFileW(kilit.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  return false;
}

bool Win32Sistem::dinleyenAyniKullanici(std::uint16_t port) const {
  return dinleyenBuKullanici(port);
}

void Win32Sistem::zorlaKapat(std::uint16_t port) {
  // First stops whichever process listens on the port, whatever its name; the taskkill below then
  // ends processes by image name.
  gizliCalistir("powershell",
                {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command",
                 "Get-NetTCPConnection -LocalPort " + std::to_string(port) +
                     " -State Listen -ErrorAction SilentlyContinue | ForEach-Object { "
                     "Stop-Process -Id $_.OwningProcess -Force -ErrorAction SilentlyContinue }"});
  std::string imaj = programYolu_.substr(programYolu_.find_last_of("\\/") + 1);
  // The length test comes first so that the pointer arithmetic stays inside the string. The
  // IMAGENAME filter needs the extension: "app" becomes "app.exe", while "APP.EXE" is left as it
  // is.
  const bool exeIle = imaj.size() >= 4 && _stricmp(imaj.c_str() + imaj.size() - 4, ".exe") == 0;
  if (!exeIle) imaj += ".exe";
  // Both filters must hold, so the PID condition spares this launcher, which has the same image
  // name.
  gizliCalistir("taskkill", {"/F", "/FI", "IMAGENAME eq " + imaj, "/FI",
                             "PID ne " + std::to_string(GetCurrentProcessId())});
}

}  // namespace baslatici
