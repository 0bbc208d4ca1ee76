#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/deger.hpp"
#include "app/sablon/paket.hpp"
#include "lib/bytes.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

// Column widths, in characters, of a sheet whose caller names none.
inline std::vector<double> varsayilanGenislikler() { return {8, 40, 50, 12, 18}; }

// One sheet to append to a workbook package.
struct EklenecekSayfa {
  // Cleaned as sheet names must be (31 characters, no []:*?/\); a name
  // already taken, case ignored, gets " 2", " 3", …
  std::string ad;
  // Rows from A1; the caller keeps them (and the texts they view) alive.
  // Texts become inline strings, numbers numbers, flags booleans; empty
  // cells are left out.
  std::span<const std::vector<Deger>> aoa;
  // Characters per column from A; empty: no widths set.
  std::vector<double> gen = varsayilanGenislikler();
  // The part is "worksheets/" + onEk + k + ".xml" beside the workbook part
  // and its relationship "rId" + ONEK + k, with the smallest k ≥ 1 that
  // makes both new. ASCII letters only.
  std::string onEk = "gk";
};

// The package with the sheets appended after its own, in order. Every other
// part keeps its content; the workbook, its relationships and the content
// types only gain entries. With no sheets the bytes come back as given. The
// package is read within `sinirlar`; one that is no ZIP archive, has no
// workbook part, relationships, content types or sheet list, or holds
// malformed XML, and a grid beyond the sheet size, throw lib::Error with the
// message to show.
std::vector<std::uint8_t> sayfalarEkle(lib::Bytes paket,
                                       const std::vector<EklenecekSayfa>& sayfalar,
                                       const lib::zip::ReadLimits& sinirlar = {});

// The same on a package already open for editing, so a writer that changed
// it appends its sheets before the one final write.
void sayfalarEkle(KitapPaketi& paket, const std::vector<EklenecekSayfa>& sayfalar);

std::vector<std::uint8_t> sayfaEkle(lib::Bytes paket, std::string_view ad,
                                    std::span<const std::vector<Deger>> aoa,
                                    std::vector<double> gen = varsayilanGenislikler());

}  // namespace drv
