#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

// Bounds on a template package we edit: a part beyond them makes the write
// fail (and the download fall back) instead of filling memory.
inline lib::zip::ReadLimits paketSinirlari() {
  lib::zip::ReadLimits s;
  s.max_entry_size = std::uint64_t{128} << 20;
  s.max_total_size = std::uint64_t{512} << 20;
  return s;
}

// A workbook package open for editing. Parts are named as in the package
// ("/xl/workbook.xml" or "xl/workbook.xml"), compared ignoring ASCII case.
// Changed and added parts are held as text; every other part is copied as
// it was when the package is written. Fails with lib::Error (a Turkish
// message) on bytes that are no ZIP archive.
class KitapPaketi {
 public:
  explicit KitapPaketi(std::vector<std::uint8_t> bayt, const lib::zip::ReadLimits& sinirlar = paketSinirlari());
  KitapPaketi(const KitapPaketi&) = delete;
  KitapPaketi& operator=(const KitapPaketi&) = delete;

  bool var(std::string_view parca) const;
  // The part's text; nothing when the package lacks it.
  std::optional<std::string> oku(std::string_view parca);
  // The part's text; fails with `yoksa` in the message when it is missing.
  std::string gerekli(std::string_view parca, std::string_view yoksa);
  // Replaces the part's content, or adds the part.
  void yaz(std::string_view parca, std::string metin);
  void sil(std::string_view parca);

  // The workbook part the package relationships name ("xl/workbook.xml"
  // when they name none), without a leading "/"; fails when it is missing.
  const std::string& kitapParcasi();
  // The same, nothing when the package has no workbook part.
  std::optional<std::string> kitapParcasiVarsa();
  // The names of the parts the package now holds, in archive order.
  std::vector<std::string> parcalar() const;
  // The workbook part's content type says it carries macros: the file must
  // keep the .xlsm extension or spreadsheet programs refuse it.
  bool makrolu();

  // The whole package, its parts deflated in their original order, added
  // parts last; the original entries' time stamp is kept.
  std::vector<std::uint8_t> paketle();

 private:
  struct Degisen {
    std::string ad;  // as it goes into the archive
    std::optional<std::string> metin;  // none: deleted
  };
  static std::string anahtar(std::string_view parca);

  std::vector<std::uint8_t> bayt_;
  lib::zip::Archive arsiv_;
  std::unordered_map<std::string, Degisen> degisen_;
  std::vector<std::string> eklenenler_;  // keys of parts the archive lacks, in order added
  std::string kitapParcasi_;
};

// The folder of a part name ("xl/worksheets/" of "xl/worksheets/sheet1.xml").
std::string parcaKlasoru(std::string_view parca);
// The relationship part of a part: "_rels/" beside it, ".rels" appended.
std::string iliskiParcasiAdi(std::string_view parca);

}  // namespace drv
