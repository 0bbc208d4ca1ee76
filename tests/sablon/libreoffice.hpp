#pragma once

// Has LibreOffice open a written workbook and hand back every sheet as CSV,
// so tests see what a user's spreadsheet program shows (recalculated
// formulas included). Nothing when LibreOffice is not installed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace drv::libreoffice {

// Sheet name → its CSV text (UTF-8, comma-separated).
inline std::optional<std::map<std::string, std::string>> csvSayfalari(const std::vector<std::uint8_t>& xlsx) {
  namespace fs = std::filesystem;
  const fs::path klasor = fs::temp_directory_path() / ("lorvek-lo-" + std::to_string(::getpid()));
  fs::remove_all(klasor);
  fs::create_directories(klasor);
  const fs::path dosya = klasor / "k.xlsx";
  std::ofstream(dosya, std::ios::binary)
      .write(reinterpret_cast<const char*>(xlsx.data()), static_cast<std::streamsize>(xlsx.size()));
  std::vector<std::string> argv = {"soffice", "--headless", "-env:UserInstallation=file://" + (klasor / "lo").string(),
                                   "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1",
                                   "--outdir", klasor.string(), dosya.string()};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t sessiz;
  posix_spawn_file_actions_init(&sessiz);
  posix_spawn_file_actions_addopen(&sessiz, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&sessiz, 1, 2);
  pid_t pid = 0;
  const int basladi = posix_spawnp(&pid, "soffice", &sessiz, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&sessiz);
  int durum = 0;
  if (basladi == 0) waitpid(pid, &durum, 0);
  if (basladi != 0 || (WIFEXITED(durum) && WEXITSTATUS(durum) == 127)) {
    fs::remove_all(klasor);
    return std::nullopt;
  }
  std::map<std::string, std::string> sayfalar;
  for (const fs::directory_entry& e : fs::directory_iterator(klasor)) {
    const std::string ad = e.path().filename().string();
    if (!ad.starts_with("k-") || !ad.ends_with(".csv")) continue;
    std::ifstream f(e.path());
    sayfalar[ad.substr(2, ad.size() - 6)] = std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  fs::remove_all(klasor);
  return sayfalar;
}

}  // namespace drv::libreoffice
