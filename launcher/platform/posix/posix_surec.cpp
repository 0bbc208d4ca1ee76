/*
 * Starts programs with fork and exec, and inspects other processes through /proc. A started child
 * reports an exec failure over a close-on-exec pipe, so the parent can tell a failed start from a
 * good one without waiting for the program to end. Children that started well are not waited for
 * at that point; the profile check collects them later. Listener lookups and the forced close
 * share one parser of /proc/net/tcp, which links a port to socket inodes and their users.
 */
#include "launcher/platform/posix/posix_surec.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace baslatici {

namespace {

// The pointers borrow from program and args, which must outlive the vector. The casts only satisfy
// execv's signature, and the closing null marks the end of the list.
std::vector<char*> argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// After fork only async-signal-safe calls: close every inherited descriptor
// above stderr except the error pipe, then exec.
[[noreturn]] void cocuktaCalistir(char* const* av, int hataFd) {
  // For hataFd 5 this closes 3 to 4 and the next call closes 6 upwards. For -1, meaning no error
  // pipe, the next call closes everything from 3.
  if (hataFd > 3) ::syscall(SYS_close_range, 3u, static_cast<unsigned>(hataFd - 1), 0u);
  ::syscall(SYS_close_range, static_cast<unsigned>(std::max(hataFd + 1, 3)), ~0u, 0u);
  ::execv(av[0], av);
  // Reached only when execv fails, since success replaces this process image.
  const int hata = errno;
  [[maybe_unused]] auto n = ::write(hataFd, &hata, sizeof hata);
  ::_exit(127);
}

std::string baglantiOku(const std::string& yol) {
  char tampon[PATH_MAX];
  const ssize_t n = ::readlink(yol.c_str(), tampon, sizeof tampon - 1);
  return n > 0 ? std::string(tampon, static_cast<std::size_t>(n)) : std::string();
}

uid_t surecKullanicisi(const std::string& pidKlasoru) {
  struct stat st {};
  // A process that vanished during the scan yields uid -1, which matches no real user, so callers
  // pass over it.
  return ::stat(pidKlasoru.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Socket inodes listening on 127.0.0.1 (or any address) at `port`, with uid.
std::vector<std::pair<unsigned long, uid_t>> dinleyenSoketler(std::uint16_t port) {
  std::vector<std::pair<unsigned long, uid_t>> soketler;
  std::ifstream tablo("/proc/net/tcp");
  std::string satir;
  std::getline(tablo, satir);  // header
  while (std::getline(tablo, satir)) {
    std::istringstream s(satir);
    std::string sira, yerel, uzak, durum, kuyruk, zaman, yeniden;
    unsigned long uid = 0, zamanAsimi = 0, inode = 0;
    if (!(s >> sira >> yerel >> uzak >> durum >> kuyruk >> zaman >> yeniden >> uid >>
          zamanAsimi >> inode)) {
      continue;
    }
    const auto ikiNokta = yerel.find(':');
    if (durum != "0A" || ikiNokta == std::string::npos) continue;  // 0A: LISTEN
    const std::string adres = yerel.substr(0, ikiNokta);
    if (adres != "0100007F" && adres != "00000000") continue;
    if (std::stoul(yerel.substr(ikiNokta + 1), nullptr, 16) != port) continue;
    soketler.emplace_back(inode, static_cast<uid_t>(uid));
  }
  return soketler;
}

}  // namespace

std::optional<std::string> surecBaslat(const std::string& program,
                                       const std::vector<std::string>& args) {
  int boru[2];
  if (::pipe2(boru, O_CLOEXEC) != 0) return std::string(std::strerror(errno));
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  auto av = argv(program, args);
  const pid_t pid = ::fork();
  if (pid < 0) {
    // Saved at once, as the close calls below may overwrite errno.
    const int hata = errno;
    ::close(boru[0]);
    ::close(boru[1]);
    return std::string(std::strerror(hata));
  }
  if (pid == 0) {
    ::close(boru[0]);
    ::setsid();
    cocuktaCalistir(av.data(), boru[1]);
  }
  ::close(boru[1]);
  // The parent has closed its write end, so a successful exec closes the last one and read returns
  // 0. A failed exec sends one int holding errno. If the parent kept its copy open, read would
  // never see the end of the pipe.
  int hata = 0;
  ssize_t n;
  do {
    n = ::read(boru[0], &hata, sizeof hata);
  } while (n < 0 && errno == EINTR);
  ::close(boru[0]);
  // The child is already exiting with 127, so this wait is brief and leaves no zombie.
  if (n == sizeof hata) {
    ::waitpid(pid, nullptr, 0);
    return std::string(std::strerror(hata));
  }
  return std::nullopt;
}

void surecCalistirVeBekle(const std::string& program, const std::vector<std::string>& args) {
  auto av = argv(program, args);
  const pid_t pid = ::fork();
  // With no error pipe, a failed exec goes unreported; the child just exits with 127 and the wait
  // ends. A failed fork is ignored as well.
  if (pid == 0) cocuktaCalistir(av.data(), -1);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
}

bool chromiumProfilKullanimda(const std::string& profil) {
  // Collects any finished child of this process, not just the browser. WNOHANG makes it stop as
  // soon as none is ready.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  const std::string hedef = baglantiOku(profil + "/SingletonLock");
  // The last hyphen is the separator because host names may contain hyphens: "my-host-4312" splits
  // into "my-host" and 4312.
  const auto tire = hedef.rfind('-');
  if (tire == std::string::npos || tire == 0) return false;
  char makine[HOST_NAME_MAX + 1] = {};
  ::gethostname(makine, sizeof makine - 1);
  if (hedef.substr(0, tire) != makine) return false;
  char* son = nullptr;
  const long pid = std::strtol(hedef.c_str() + tire + 1, &son, 10);
  if (pid <= 0 || *son != '\0') return false;
  // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
  // belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<uid_t> dinleyenKullanicisi(std::uint16_t port) {
  const auto soketler = dinleyenSoketler(port);
  if (soketler.empty()) return std::nullopt;
  // One socket of another user decides the answer, even when this user also listens on the same
  // port.
  for (const auto& [inode, uid] : soketler) {
    if (uid != ::getuid()) return uid;
  }
  return ::getuid();
}

void portVeAyniAdliSurecleriKapat(std::uint16_t port, const std::string& programYolu) {
  const uid_t ben = ::getuid();
  std::set<std::string> hedefSoketler;
  for (const auto& [inode, uid] : dinleyenSoketler(port)) {
    if (uid == ben) hedefSoketler.insert("socket:[" + std::to_string(inode) + "]");
  }
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is kept. Only
  // this last component is compared, so a copy in another folder matches too.
  const std::string adim = programYolu.substr(programYolu.rfind('/') + 1);
  const pid_t benimPid = ::getpid();

  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return;
  while (const dirent* girdi = ::readdir(proc)) {
    char* son = nullptr;
    const long pid = std::strtol(girdi->d_name, &son, 10);
    // Skips entries that are not process numbers, and this process itself, which would otherwise
    // match its own name.
    if (pid <= 0 || *son != '\0' || pid == benimPid) continue;
    const std::string klasor = std::string("/proc/") + girdi->d_name;
    if (surecKullanicisi(klasor) != ben) continue;

    std::string imaj = baglantiOku(klasor + "/exe");
    // Linux appends this suffix once the running program's file has been removed or replaced;
    // without cutting it, such a process would not match by name.
    if (const auto silinmis = imaj.rfind(" (deleted)"); silinmis != std::string::npos) {
      imaj.resize(silinmis);
    }
    bool hedef = !adim.empty() && imaj.substr(imaj.rfind('/') + 1) == adim;
    // The descriptor scan is needed only when the name did not match. A socket descriptor's link
    // reads "socket:[inode]", the form stored in hedefSoketler.
    if (!hedef && !hedefSoketler.empty()) {
      if (DIR* fdler = ::opendir((klasor + "/fd").c_str())) {
        while (const dirent* fd = ::readdir(fdler)) {
          if (hedefSoketler.count(baglantiOku(klasor + "/fd/" + fd->d_name)) != 0) {
            hedef = true;
            break;
          }
        }
        ::closedir(fdler);
      }
    }
    if (hedef) ::kill(static_cast<pid_t>(pid), SIGKILL);
  }
  ::closedir(proc);
}

}  // namespace baslatici
