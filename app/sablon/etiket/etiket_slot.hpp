#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/sablon/etiket/etiket_rol.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

// A sheet as the label fill reads it: the grid of its used range, the
// pool of its texts and its merged ranges, all in grid coordinates.
struct EtiketIzgarasi {
  const lib::workbook::Grid& grid;
  const lib::workbook::TextPool& metinler;
  std::span<const lib::workbook::Range> merges;
};

// A box: the label's cell, its role, its text (white space collapsed) and
// as stored, and the cell that receives the name; `baglam` (the heading of
// its block) and `gk` (normalised) are given while filling; `sayfa` (the
// sheet) and `yer` (sheet + "!" + the receiving cell) once plans of
// several sheets are joined.
struct EtiketSlotu {
  std::uint32_t r = 0, c = 0;
  std::string rol;
  std::string etiket;
  std::uint32_t hr = 0, hc = 0;
  std::string ham;
  bool ikiNokta = false;  // "Alan Şefi:": the name goes beside the label
  std::string baglam;
  std::string gk;
  std::string sayfa;
  std::string yer;
};

// Every box of the grid, row by row: a cell that is a label alone, not
// hidden inside a merged range; a label ending in a colon is a box only
// when the cell right of it (right of its merged range; that cell's range's
// top-left cell) is empty, and the name goes there.
std::vector<EtiketSlotu> etiketSlotlariBul(const EtiketIzgarasi& izgara, const EtiketUnvanlari& unvanlar);

// The heading of a box's block: up the box's column, then left along its
// row, the first text of at least 4 characters that is no label and no
// number (a merged cell reads as its top-left cell); empty when none.
std::string etiketBaglam(const EtiketIzgarasi& izgara, const EtiketSlotu& slot, const EtiketUnvanlari& unvanlar);
// The same for every box at once (`baglam` and `gk` set).
void etiketBaglamlari(const EtiketIzgarasi& izgara, std::span<EtiketSlotu> slotlar, const EtiketUnvanlari& unvanlar);

// A text's tokens: normalised words of at least 3 letters, without the
// department noise words, each cut to 5 letters, without repeats.
std::vector<std::string> etiketJeton(std::string_view metin);

// How well a list person's unit names a block heading: 0 … 1.
double etiketBirimUyum(std::string_view birim, std::string_view baglam);

// A text with its normalised key and tokens, made once for the many
// comparisons of a fill.
struct EtiketMetni {
  std::string n;
  std::vector<std::string> jeton;
};
EtiketMetni etiketMetni(std::string_view metin);
double etiketBirimUyum(const EtiketMetni& birim, const EtiketMetni& baglam);

}  // namespace drv
