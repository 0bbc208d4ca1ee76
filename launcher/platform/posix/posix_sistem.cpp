/*
 * Implements the launcher's operating-system layer with POSIX calls: environment, files, clock,
 * output, the single-instance lock and the search for programs along PATH. Folder lookups build on
 * ortam, which turns an unset variable into an empty string, so callers test only for emptiness.
 * Starting, waiting for and killing processes is passed on to the helpers of posix_surec. The
 * object carries two pieces of state: the program path, settled in the constructor, and the lock
 * descriptor that tekOrnek opens and the destructor closes.
 */
#include "launcher/platform/posix/posix_sistem.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "launcher/core/tarayici.hpp"
#include "launcher/core/yol.hpp"
#include "launcher/platform/posix/posix_surec.hpp"

namespace baslatici {

namespace {

// A single write may take only part of the data, so the view shrinks by what was accepted: 10
// bytes with 4 written leaves 6 for the next round. An interrupted call is repeated. A zero result
// counts as failure, which keeps the loop from spinning. On failure the part already written stays
// in the file.
bool tumunuYaz(int fd, std::string_view icerik) {
  while (!icerik.empty()) {
    const ssize_t n = ::write(fd, icerik.data(), icerik.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    icerik.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool yaz(const std::string& yol, std::string_view icerik, int bayraklar) {
  const int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | bayraklar, 0644);
  if (fd < 0) return false;
  const bool tamam = tumunuYaz(fd, icerik);
  // The descriptor is closed even after a failed write, and a close error also fails the call,
  // since some file systems report a write error only then.
  return ::close(fd) == 0 && tamam;
}

}  // namespace

PosixSistem::PosixSistem(const char* argv0) : programYolu_(argv0 ? argv0 : "") {
  char yol[PATH_MAX];
  // readlink adds no terminator, so the path is built from the returned length. On failure the
  // argv[0] value set above remains.
  const ssize_t n = ::readlink("/proc/self/exe", yol, sizeof yol - 1);
  if (n > 0) programYolu_.assign(yol, static_cast<std::size_t>(n));
}

PosixSistem::~PosixSistem() {
  if (kilitFd_ >= 0) ::close(kilitFd_);
}

std::string PosixSistem::ortam(std::string_view ad) const {
  const char* deger = std::getenv(std::string(ad).c_str());
  return deger ? deger : "";
}

std::string PosixSistem::geciciKlasor() const {
  const std::string tmp = ortam("TMPDIR");
  return tmp.empty() ? "/tmp" : tmp;
}

std::string PosixSistem::veriKlasoruYolu() const {
  return veriKlasoruAltinda(*this,
                            posixVeriKoku(ortam("XDG_DATA_HOME"), ortam("HOME"), geciciKlasor()));
}

void PosixSistem::klasorOlustur(const std::string& yol) {
  // Creates each parent before its child: "/a/b" gives mkdir("/a"), then mkdir("/a/b"). Starting
  // at 1 skips the leading slash, and an empty path makes no call. Results are ignored because
  // existing folders fail harmlessly; a caller learns of a real failure only when it uses the
  // folder.
  for (std::size_t i = 1; i <= yol.size(); ++i) {
    if (i == yol.size() || yol[i] == '/') ::mkdir(yol.substr(0, i).c_str(), 0755);
  }
}

bool PosixSistem::dosyaMi(const std::string& yol) const {
  struct stat st {};
  // Whatever exists and is not a directory counts as a file, devices and sockets included; stat
  // follows symbolic links, so a dangling link counts as absent.
  return ::stat(yol.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixSistem::klasorMu(const std::string& yol) const {
  struct stat st {};
  return ::stat(yol.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> PosixSistem::dosyaBoyutu(const std::string& yol) const {
  struct stat st {};
  if (::stat(yol.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool PosixSistem::dosyaSil(const std::string& yol) { return ::unlink(yol.c_str()) == 0; }

bool PosixSistem::dosyaYaz(const std::string& yol, std::string_view icerik) {
  return yaz(yol, icerik, O_TRUNC);
}

bool PosixSistem::dosyayaEkle(const std::string& yol, std::string_view icerik) {
  return yaz(yol, icerik, O_APPEND);
}

int PosixSistem::surecNo() const { return static_cast<int>(::getpid()); }

YerelZaman PosixSistem::yerelZaman() const {
  const std::time_t simdi = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&simdi, &t);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::chrono::steady_clock::time_point PosixSistem::monoton() const {
  return std::chrono::steady_clock::now();
}

void PosixSistem::bekle(std::chrono::milliseconds sure) { std::this_thread::sleep_for(sure); }

void PosixSistem::standartCikti(std::string_view metin) {
  std::fwrite(metin.data(), 1, metin.size(), stdout);
  std::fflush(stdout);
}

void PosixSistem::mesajKutusu(std::string_view metin) {
  // The text goes to stderr first, so it is not lost without a display or zenity. The explicit
  // length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(metin.size()), metin.data());
  const bool ekranVar = !ortam("DISPLAY").empty() || !ortam("WAYLAND_DISPLAY").empty();
  const std::string zenity = ekranVar ? yoldaBul("zenity") : std::string();
  if (!zenity.empty()) {
    // Blocks until the dialog is closed. With --no-markup, characters such as "<" and "&" in the
    // message appear as they are.
    surecCalistirVeBekle(zenity, {"--error", "--no-markup", "--title=Lorvek",
                                  "--text=" + std::string(metin)});
  }
}

void PosixSistem::surecBitir(int kod) {
  // _exit runs no destructors and flushes no stdio buffers, so pending output must be flushed
  // here.
  std::fflush(nullptr);
  ::_exit(kod);
}

bool PosixSistem::tekOrnek() {
  // The lock file exists for good; what counts is whether another launcher
  // holds a lock on it. Each launcher keeps a shared lock while it runs, so
  // an exclusive lock succeeds only for the first.
  const std::string veri = veriKlasoruYolu();
  klasorOlustur(veri);
  // O_CLOEXEC keeps a started browser from inheriting the descriptor; an inherited copy would hold
  // the lock after the launcher has gone.
  kilitFd_ = ::open((veri + "/baslatici.kilit").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // If the lock file cannot be opened, the launcher carries on as though it were the first.
  if (kilitFd_ < 0) return true;
  if (::flock(kilitFd_, LOCK_EX | LOCK_NB) == 0) {
    ::flock(kilitFd_, LOCK_SH);
    return true;
  }
  ::flock(kilitFd_, LOCK_SH);
  // This later launcher now holds a shared lock too, so if the first one exits, a third is still
  // refused the exclusive lock while this one runs.
  return false;
}

std::string PosixSistem::yoldaBul(std::string_view ad) const {
  const std::string yol = ortam("PATH");
  std::size_t bas = 0;
  // With "/usr/bin:/bin" the entries span 0 to 8 and 9 to 13; bas then becomes 14, past the size
  // of 13, and the loop ends. Empty entries are skipped rather than read as the current folder.
  while (bas <= yol.size()) {
    const std::size_t son = std::min(yol.find(':', bas), yol.size());
    const std::string klasor = yol.substr(bas, son - bas);
    if (!klasor.empty()) {
      const std::string aday = klasor + "/" + std::string(ad);
      struct stat st {};
      if (::stat(aday.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(aday.c_str(), X_OK) == 0) {
        return aday;
      }
    }
    bas = son + 1;
  }
  return {};
}

std::string PosixSistem::tarayiciBul() const {
  // The order of the list is the order of preference: the first name found on PATH wins.
  for (const auto ad : posixTarayiciAdlari) {
    if (std::string yol = yoldaBul(ad); !yol.empty()) return yol;
  }
  return {};
}

std::vector<std::string> PosixSistem::ekUygulamaArgumanlari() const {
  // Chromium refuses to start as root unless its sandbox is switched off.
  if (::geteuid() == 0) return {"--no-sandbox"};
  return {};
}

std::optional<std::string> PosixSistem::programBaslat(const std::string& program,
                                                      const std::vector<std::string>& args) {
  return surecBaslat(program, args);
}

void PosixSistem::varsayilanTarayicidaAc(const std::string& adres) {
  if (const std::string xdgOpen = yoldaBul("xdg-open"); !xdgOpen.empty()) {
    surecBaslat(xdgOpen, {adres});
  }
}

bool PosixSistem::profilKullanimda(const std::string& profilKlasoru) {
  return chromiumProfilKullanimda(profilKlasoru);
}

bool PosixSistem::dinleyenAyniKullanici(std::uint16_t port) const {
  // A port for which no listener is found yields nullopt, which value_or turns into this user, so
  // the answer is then true.
  return dinleyenKullanicisi(port).value_or(::getuid()) == ::getuid();
}

void PosixSistem::zorlaKapat(std::uint16_t port) { portVeAyniAdliSurecleriKapat(port, programYolu_); }

}  // namespace baslatici
