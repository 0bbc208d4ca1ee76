#pragma once

// Has LibreOffice open a written workbook and hand back every sheet as CSV,
// or print a Word document, so tests see what a user's office program shows
// (recalculated formulas, page layouts). Nothing when LibreOffice is not
// installed.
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
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace drv::libreoffice {

namespace detail {

namespace fs = std::filesystem;

// Runs a program with its output in `cikti` (nothing kept when empty);
// false when it could not start or was not found.
inline bool calistir(std::vector<std::string> argv, const fs::path& cikti = {}) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t yon;
  posix_spawn_file_actions_init(&yon);
  posix_spawn_file_actions_addopen(&yon, 1, cikti.empty() ? "/dev/null" : cikti.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&yon, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int basladi = posix_spawnp(&pid, argv[0].c_str(), &yon, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&yon);
  int durum = 0;
  if (basladi == 0) waitpid(pid, &durum, 0);
  return basladi == 0 && !(WIFEXITED(durum) && WEXITSTATUS(durum) == 127);
}

inline fs::path klasor() {
  const fs::path k = fs::temp_directory_path() / ("lorvek-lo-" + std::to_string(::getpid()));
  fs::remove_all(k);
  fs::create_directories(k);
  return k;
}

inline void yaz(const fs::path& dosya, const std::vector<std::uint8_t>& bayt) {
  std::ofstream(dosya, std::ios::binary)
      .write(reinterpret_cast<const char*>(bayt.data()), static_cast<std::streamsize>(bayt.size()));
}

inline std::string oku(const fs::path& dosya) {
  std::ifstream f(dosya, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool donustur(const fs::path& k, const fs::path& dosya, const std::string& hedef) {
  return calistir({"soffice", "--headless", "-env:UserInstallation=file://" + (k / "lo").string(), "--convert-to",
                   hedef, "--outdir", k.string(), dosya.string()});
}

}  // namespace detail

// Sheet name → its CSV text (UTF-8, comma-separated).
inline std::optional<std::map<std::string, std::string>> csvSayfalari(const std::vector<std::uint8_t>& xlsx) {
  namespace fs = std::filesystem;
  const fs::path klasor = detail::klasor();
  const fs::path dosya = klasor / "k.xlsx";
  detail::yaz(dosya, xlsx);
  if (!detail::donustur(klasor, dosya,
                        "csv:Text - txt - csv (StarCalc):44,34,UTF8,1,,0,false,true,false,false,false,-1")) {
    fs::remove_all(klasor);
    return std::nullopt;
  }
  std::map<std::string, std::string> sayfalar;
  for (const fs::directory_entry& e : fs::directory_iterator(klasor)) {
    const std::string ad = e.path().filename().string();
    if (!ad.starts_with("k-") || !ad.ends_with(".csv")) continue;
    sayfalar[ad.substr(2, ad.size() - 6)] = detail::oku(e.path());
  }
  fs::remove_all(klasor);
  return sayfalar;
}

// One printed page of a Word document: its size in points and its text.
struct PdfSayfasi {
  double genislik = 0;
  double yukseklik = 0;
  std::string metin;
  bool yatay() const { return genislik > yukseklik; }
};

// LibreOffice prints the document to PDF; poppler's tools read each page's
// size and text. Nothing when either is not installed.
inline std::optional<std::vector<PdfSayfasi>> pdfSayfalari(const std::vector<std::uint8_t>& docx) {
  namespace fs = std::filesystem;
  const fs::path klasor = detail::klasor();
  const fs::path dosya = klasor / "k.docx";
  detail::yaz(dosya, docx);
  const fs::path pdf = klasor / "k.pdf";
  std::vector<PdfSayfasi> sayfalar;
  if (detail::donustur(klasor, dosya, "pdf") && fs::exists(pdf) &&
      detail::calistir({"pdfinfo", "-f", "1", "-l", "100000", pdf.string()}, klasor / "bilgi.txt") &&
      detail::calistir({"pdftotext", "-enc", "UTF-8", pdf.string(), (klasor / "metin.txt").string()})) {
    std::istringstream bilgi(detail::oku(klasor / "bilgi.txt"));
    for (std::string satir; std::getline(bilgi, satir);) {
      double g = 0, y = 0;
      int no = 0;
      if (std::sscanf(satir.c_str(), "Page %d size: %lf x %lf", &no, &g, &y) == 3) sayfalar.push_back({g, y, {}});
    }
    const std::string metin = detail::oku(klasor / "metin.txt");
    std::size_t bas = 0;
    for (PdfSayfasi& s : sayfalar) {
      const std::size_t ff = metin.find('\f', bas);
      s.metin = metin.substr(bas, ff == std::string::npos ? std::string::npos : ff - bas);
      bas = ff == std::string::npos ? metin.size() : ff + 1;
    }
  }
  fs::remove_all(klasor);
  if (sayfalar.empty()) return std::nullopt;
  return sayfalar;
}

}  // namespace drv::libreoffice
