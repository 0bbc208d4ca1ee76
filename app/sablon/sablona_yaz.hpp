#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/sablon/satir_nesnesi.hpp"

namespace drv {

struct BlokPlani;

// How a template is written (absent: every option off).
struct SablonYazmaSecenegi {
  // Full preservation: an empty value cell no longer marks a row as taken.
  // (In every mode row formulas are carried into inserted rows, only
  // aggregate formulas make a row taken, and cached formula results go.)
  bool tam = false;
  // The template is the first sample file itself: its own data rows are
  // emptied before writing and its TOTAL row gets SUM formulas.
  bool temizle = false;
};

// What a write did, for the log and the messages.
struct SablonYazmaRaporu {
  std::size_t temizlenen = 0;    // rows emptied
  std::size_t eklenen = 0;       // rows inserted
  std::size_t satirFormul = 0;   // row formulas carried into inserted rows
  std::size_t toplamFormul = 0;  // total cells turned into formulas
  bool ekKaydirildi = false;     // tables, drawings, comments, other sheets adjusted
  std::string ekHata;            // why that step was skipped
  std::string toplamHata;        // why the TOTAL row step was skipped
  bool makrolu = false;          // the workbook carries macros: keep .xlsm
};

struct SablonYazma {
  std::size_t sayfa = 0;          // position among the workbook's sheets
  std::uint32_t basSatir = 1;     // 1-based sheet row of the first data row
  std::uint32_t ilkSut = 0;       // 0-based sheet column of grid column 0
  std::span<const SatirNesnesi> veri;
  std::unordered_set<std::uint32_t> siraSut;  // grid columns holding serial numbers
  SablonYazmaSecenegi secenek;
  // With `temizle`: the last data row (1-based) of the analysed table, so a
  // blank separator row inside the sample does not end the emptying early.
  std::uint32_t veriSonu = 0;
  // A pre-filled template: its block is repeated once per sender.
  const BlokPlani* blok = nullptr;
};

// Writes the row objects into the data cells of one sheet of a template
// package, inserting rows the way a spreadsheet program does when the
// template offers too few empty ones; everything else in the package stays
// as the user made it. Fails (lib::Error, Turkish message) on a package
// without a readable workbook part, its relationships, the sheet or its
// sheetData, or with malformed XML in any of them.
std::vector<std::uint8_t> sablonaYaz(std::vector<std::uint8_t> paket, const SablonYazma& yazma,
                                     SablonYazmaRaporu* rapor = nullptr);

// Whether a cell text marks a TOTAL row: it begins, after spaces, with
// "toplam" or "genel toplam" in any letter case.
bool toplamMetni(std::string_view metin);

}  // namespace drv
