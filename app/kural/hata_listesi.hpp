#pragma once

// The workbooks a check hands out: the full error list for the user, and
// per unit the list of what it has to correct (alone or all in one ZIP).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/gonderen/birim.hpp"
#include "app/kural/duzeltme.hpp"
#include "app/kural/kayitlar.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

inline constexpr std::string_view HATALAR_SAYFASI = "Hatalar";
inline constexpr std::string_view BIRIM_OZETI_SAYFASI = "Birim özeti";
inline constexpr std::string_view AYKIRI_SAYFASI = "Aykırı değerler";
inline constexpr std::string_view DUZELTILECEKLER_SAYFASI = "Düzeltilecekler";
inline constexpr std::string_view DUZELTME_METINLERI = "Duzeltme_metinleri.txt";

// "Hatalar" (one row per error, filter buttons over it), "Birim özeti" (one
// row per unit summary, examples joined with " | ") and, with outliers,
// "Aykırı değerler"; the first column is headed by the unit word.
lib::workbook::OutputWorkbook hataListesiKitabi(std::span<const HataKaydi> hatalar,
                                                std::span<const BirimOzeti> ozetler,
                                                std::span<const Aykiri> aykirilar, BirimTuru tur);
// "Hata_listesi_" + base + ".xlsx", in ASCII as downloads are named.
std::string hataListesiAdi(std::string_view taban);

// The unit's "Düzeltilecekler": a title (the name, an official code in
// brackets, " – düzeltilecekler"), an empty row, the header, one row per
// error and per outlier. Values go through `gizle`: the file is sent out.
lib::workbook::OutputWorkbook duzeltmeKitabi(const DuzeltmeAlicisi& alici,
                                             const GizlemeSorusu& gizle = gonderimdeGizlenir);
// "Duzeltme_" + safe name + ".xlsx", the unit's own download.
std::string duzeltmeExcelAdi(const DuzeltmeAlicisi& alici);

// The files of the all-units ZIP, in order: a workbook per unit
// ("Duzeltme_" + safe name (+ "_" + safe official code), a repeated name
// getting "_2", "_3", …) and "Duzeltme_metinleri.txt" with every letter,
// lines ending in CR LF. The caller packs them (zipYaz).
std::vector<IndirilecekDosya> duzeltmeDosyalari(std::span<const DuzeltmeAlicisi> alicilar,
                                                const DuzeltmeIstegi& istek,
                                                lib::zip::DosDateTime zaman = lib::zip::dos_date_time(1980, 1, 1, 0,
                                                                                                      0, 0));
// "Duzeltme_istekleri_" + base + ".zip", in ASCII.
std::string duzeltmeZipAdi(std::string_view taban);

}  // namespace drv
