#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/cikti/excel_sayfa.hpp"
#include "app/cikti/sablon_parca.hpp"
#include "app/gonderen/birim.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

inline constexpr std::string_view SABLON_YOK = "Şablon yok.";
inline constexpr std::string_view BIRLESECEK_SATIR_YOK =
    "Birleşecek satır yok (göndereni seçilmemiş ya da onay bekleyen dosyalar sayılmaz).";
inline constexpr std::string_view BIRLESIK_TABLO = "Birleşik Tablo";
inline constexpr std::string_view TAKIP_SAYFASI = "Takip";

// How many merged files were left out for want of a sender.
std::string kurumsuzDosyaMesaji(std::size_t sayi);

// A table under the name it is written as (a sheet, a Word part).
struct AdliTablo {
  std::string ad;
  Tablo tablo;
};

// The tables of a merge as they are written, in their order. A single-table
// form whose senders have no school type writes only its all-senders table,
// as "Birleşik Tablo" in a workbook (`word` false) or under the group name in
// Word; otherwise every table, the all-senders one named by the unit type
// and a multi-table form's tables by their own names. The tables are moved
// in, not copied: a combined table can hold thousands of rows.
std::vector<AdliTablo> yazilacakTablolar(std::vector<GrupTablosu> tablolar, bool cokTablo,
                                         bool turluGonderenVar, BirimTuru tur, bool word);

// The form's Excel option: "tablo" or anything else as "sablon"; a blank form
// whose sheets hold side-by-side tables is framed as a plain table.
ExcelModu excelModu(std::string_view secenek, const Kaynak* sablon);

// Styles a workbook's laid-out sheets: one cell format per row kind (data,
// header and TOTAL, title, bottom) appended after the existing ones, a
// number format a cell had kept with it, and an A4 page one page wide.
// Each meta names its sheet by position; other sheets are left alone.
struct StilliSayfa {
  std::size_t sayfa = 0;
  SayfaMeta meta;
};
void xlsxStil(lib::workbook::OutputWorkbook& kitap, const std::vector<StilliSayfa>& sayfalar);

// A laid-out sheet as a workbook sheet (unstyled; numbers that are dates,
// times or percentages get their number format).
lib::workbook::OutputSheet sayfaYaz(const SayfaDuzeni& duzen, std::string ad,
                                    lib::workbook::Styles& stiller);

struct BirlesikKitapGirdisi {
  std::vector<AdliTablo> tablolar;
  const SablonParca* parca = nullptr;  // none: no frame
  ExcelModu mod = ExcelModu::sablon;
  GenislikBul genislik;                // the blank form's widths by display name
  SayiSutunu sayiSutunu;               // the form's number columns by display name
  const Tablo* takip = nullptr;        // the tracking table, with a sender list
  lib::zip::DosDateTime zaman = lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0);
};

// The combined workbook, styled: a sheet per table, then "Takip".
lib::workbook::OutputWorkbook birlesikKitapModeli(const BirlesikKitapGirdisi& girdi);
std::vector<std::uint8_t> birlesikKitap(const BirlesikKitapGirdisi& girdi);

}  // namespace drv
