#pragma once

// A previous period's totals read from its combined workbook (one the
// application wrote, or a summary made by hand), its rows matched to the
// sender list by code or name.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/kural/kayitlar.hpp"
#include "app/metin/ortam.hpp"
#include "lib/bytes.hpp"

namespace drv {

// Reads a workbook (.xlsx, .xls, .ods, .csv). In each sheet the header row
// is the first of the first 30 rows naming at least half (rounded up) of
// the numeric columns; every later row that is not a TOTAL row belongs to
// the unit of its first cell that is a known code (digits, leading zeros
// ignored) or a known name, and its numbers are added per column. The sheet
// that finds the most units gives the snapshot, labelled file name + " (" +
// sheet + ")"; none finds a unit: nothing. An unreadable file throws
// lib::Error with the reader's message.
std::optional<AnlikGoruntu> oncekiDosyadan(lib::Bytes bayt, std::string_view dosyaAdi,
                                           std::span<const SutunTanimi> sablonSutunlari,
                                           std::span<const SutunTanimi> sayisal,
                                           std::span<const Gonderen> gonderenler, std::string zaman,
                                           const Ortam& ortam);

}  // namespace drv
