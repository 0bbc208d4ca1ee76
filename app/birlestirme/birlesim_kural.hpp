#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/birlestirme/tablo.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// Rules the merge, the same-person join and the renumbering share.

// The first cell of a combined table's TOTAL row.
inline constexpr std::string_view TOPLAM_ETIKETI = "TOPLAM";
bool toplamSatiri(const std::vector<Deger>& satir);

// String(value) with white-space runs as one space, trimmed: how the merge
// tells whether two cells say the same.
std::string karsilastirmaMetni(const Deger& deger);

// Rounded half up to `basamak` decimal places, as Math.round(x * 10^n) / 10^n.
double yuvarla(double x, int basamak);

// The number kind every numeric cell among the values shares (a column of
// percentages stays percentages), else general.
lib::workbook::NumberKind ortakSayiTuru(std::span<const Deger> degerler);

// A TOTAL row cell over a column's values: empty when none is filled or any
// filled one is not a number; else the sum to 6 places, or for a percentage
// column the mean to 4. Placeholders ("-", "yok", error values) stand for
// no value: they count nothing and never empty the total.
Deger toplamHucresi(std::span<const Deger> degerler, bool yuzde);

// Columns whose TOTAL cell stays empty whatever they hold: row numbers,
// institution and school codes, and identity, telephone, code and date-like
// columns by their name.
bool toplamDisi(const SutunTanimi& sutun, BirimTuru tur);

// The row-number column a combined table is renumbered by (dots count as
// spaces): s no, sno, s n, sn, sira, sira no, no.
bool siraNoAnahtari(std::string_view anahtar);

// Fixed-row forms keep the template's own cell in these: sender code, sender
// name, district and institution or school type columns.
bool kimlikSutunu(std::string_view anahtar);

}  // namespace drv
