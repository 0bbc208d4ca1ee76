#pragma once

// A workbook's sheets as the book writers see them: every cell's raw value
// at its sheet position, whether it holds a formula, the used range and the
// merged ranges. Read from the package itself, so formulas and empty styled
// cells count as a spreadsheet program shows them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/metin/deger.hpp"
#include "lib/bytes.hpp"

namespace drv {

struct GorunumHucresi {
  enum class Tur : std::uint8_t { bos, sayi, metin, mantik };
  Tur tur = Tur::bos;  // an error value reads as empty
  double sayi = 0;     // numbers, and 0 / 1 for booleans
  std::string metin;
  bool formul = false;

  bool dolu() const noexcept { return tur != Tur::bos; }
  // A view of the value; the text stays here.
  Deger deger() const;
};

// Sheet positions, 0-based and inclusive.
struct HucreAraligi {
  std::uint32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  bool icinde(std::uint32_t r, std::uint32_t c) const noexcept { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
};

class SayfaGorunumu {
 public:
  std::string ad;
  // Row r holds the cells up to its last element; missing cells are empty.
  std::vector<std::vector<GorunumHucresi>> satirlar;
  // Every cell element, empty styled ones included; none on an empty sheet.
  std::optional<HucreAraligi> kullanilan;
  std::vector<HucreAraligi> birlesik;

  // Nothing where the sheet has no cell.
  const GorunumHucresi* hucre(std::uint32_t r, std::uint32_t c) const noexcept;
  // A cell a merged range covers other than its top-left one.
  bool gizli(std::uint32_t r, std::uint32_t c) const;
  // Call once the merged ranges are known.
  void gizlileriDizinle();

 private:
  std::unordered_set<std::uint64_t> gizli_;
  bool tara_ = false;  // ranges too large to index are scanned
};

// Every sheet in workbook order. Fails with a Turkish lib::Error when the
// bytes are no workbook package or a sheet is not well-formed.
std::vector<SayfaGorunumu> kitapGorunumu(lib::Bytes xlsx);

// The sheet names alone, without reading any sheet.
std::vector<std::string> kitapSayfaAdlari(lib::Bytes xlsx);

}  // namespace drv
