#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/metin/deger.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/workbook/grid.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

// One named column of an analysed sheet.
struct SutunTanimi {
  std::uint32_t c = 0;  // grid column
  std::string name;     // header text, white-space runs as one space, trimmed
  std::string norm;     // its normalised key
};

// The grid an analysis works on: the sheet's own grid, plus the cells its
// header area received from merged ranges and the header texts joined with
// a sub-header. The fills are few, so they sit beside the shared grid instead
// of in a copy of it. The grid and its text pool must outlive the analysis
// (both belong to the source record).
//
// A text written by the analysis itself (a joined header) lives in this
// grid's own pool: read values through deger(), which knows both pools;
// metinler() resolves only the texts of ham() cells and of plain fills.
class AnalizIzgarasi {
 public:
  AnalizIzgarasi() = default;
  AnalizIzgarasi(const lib::workbook::Grid& grid, const lib::workbook::TextPool& metinler)
      : grid_(&grid), metinler_(&metinler) {}

  std::size_t satirSayisi() const noexcept { return grid_ ? grid_->row_count() : 0; }
  std::size_t sutunSayisi() const noexcept { return grid_ ? grid_->column_count() : 0; }
  // How many columns of row r may hold a value (fills included); cells
  // beyond are empty.
  std::size_t satirGenisligi(std::size_t r) const noexcept;
  // The cell as the analysis sees it (a fill first); empty beyond the grid.
  const lib::workbook::Cell& hucre(std::size_t r, std::size_t c) const noexcept;
  Deger deger(std::size_t r, std::size_t c) const { return deger(hucre(r, c)); }
  // The value of a cell taken from this grid (hucre() or ham()).
  Deger deger(const lib::workbook::Cell& hucre) const;
  // The cell as the file has it, without fills.
  const lib::workbook::Cell& ham(std::size_t r, std::size_t c) const noexcept;
  const lib::workbook::TextPool& metinler() const noexcept { return *metinler_; }
  // Whether this is drawn over that grid and pool (a source record that
  // moved leaves its cached analyses pointing at the old place).
  bool uzerinde(const lib::workbook::Grid& grid, const lib::workbook::TextPool& metinler) const noexcept {
    return grid_ == &grid && metinler_ == &metinler;
  }

  void doldur(std::size_t r, std::size_t c, const lib::workbook::Cell& hucre);
  // Writes a text of the analysis' own (kept in this grid's pool).
  void metinYaz(std::size_t r, std::size_t c, std::string_view metin);
  void bosalt(std::size_t r, std::size_t c);  // drops a fill
  bool doldurulmus(std::size_t r, std::size_t c) const noexcept;

  // The fills in row and column order, for storing an analysis without
  // its grid.
  struct Dolgu {
    std::uint32_t r, c;
    lib::workbook::Cell hucre;
  };
  std::vector<Dolgu> dolgular() const;

 private:
  static constexpr std::uint32_t kendiMetni = 0x80000000u;  // id tag of ek_ texts
  static std::uint64_t anahtar(std::size_t r, std::size_t c) noexcept {
    return (static_cast<std::uint64_t>(r) << 32) | static_cast<std::uint64_t>(c);
  }
  const lib::workbook::Grid* grid_ = nullptr;
  const lib::workbook::TextPool* metinler_ = nullptr;
  std::unordered_map<std::uint64_t, lib::workbook::Cell> dolgular_;
  std::vector<std::uint32_t> dolguGenisligi_;  // per row: last filled column + 1
  lib::workbook::TextPool ek_;
};

// What sheet analysis finds in a sheet: the header row, its columns, where
// data starts and the item-code column of a fixed-row form.
struct Analiz {
  AnalizIzgarasi aoa;
  std::vector<SutunTanimi> cols;
  std::size_t start = 0;               // first data row
  std::optional<std::uint32_t> keyCol; // item codes of a fixed-row form
  std::size_t h = 0;                   // header row in use
  long oto = -1;                       // header row found automatically, -1 none
};

// Analysis options: a header row chosen by hand.
struct AnalizSecenegi {
  std::optional<std::size_t> baslikSatiri;
};

// Analyses a grid with its merged ranges (grid coordinates). Fails with
// lib::Error "Başlık satırı bulunamadı" when no header row is found.
Analiz analyze(const lib::workbook::Grid& grid, const lib::workbook::TextPool& metinler,
               const std::vector<lib::workbook::Range>& merges, const AnalizSecenegi& secenek = {});

// The analysis of a sheet source, cached on it: one analysis, kept under the
// key of its option ("" or "h:N"); another option replaces it.
std::shared_ptr<const Analiz> analyzeSrc(const Kaynak& kaynak, const SayfaKaynak& sayfa,
                                         const AnalizSecenegi& secenek = {});

// Item code → data row, repeats keyed "code#n" (n ≥ 2), in row order.
std::vector<std::pair<std::string, std::size_t>> rowKeys(const Analiz& analiz, std::uint32_t keyCol);

// Whether a column's values are percentages (averaged, not summed).
bool yuzdeSutunu(const SutunTanimi& sutun);

// The header signature: canonical keys joined by "|".
std::string baslikImza(const Analiz& analiz);

// True when the blank form holds several different tables.
bool cokTabloAktif(const Kaynak& sablon);

}  // namespace drv
