#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/deger.hpp"
#include "lib/bytes.hpp"
#include "lib/word/table.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

// The one message for every legacy Word file we cannot read.
inline constexpr std::string_view DOC_MSG =
    "Bu eski Word (.doc) dosyası okunamıyor. Word'de açıp .docx olarak kaydedin.";

using ParagrafOgesi = lib::word::Paragraph;

struct Analiz;

// One table of a source: a workbook sheet or a Word table.
//
// `aoa` starts at the sheet's used range, which sits at (kokSatir, kokSutun)
// of the sheet; `merges` and `gen` are in grid coordinates, so callers that
// look only at the grid never convert, and writers that address the sheet
// add the origin back.
struct SayfaKaynak {
  std::string ad;
  lib::workbook::Visibility gorunurluk = lib::workbook::Visibility::visible;
  lib::workbook::Grid aoa;
  std::uint32_t kokSatir = 0;
  std::uint32_t kokSutun = 0;
  std::vector<lib::workbook::Range> merges;
  std::vector<std::optional<double>> gen;  // characters; null when hidden or unknown
  // Cells whose formula gave an error value (empty in `aoa`), grid coordinates.
  std::vector<lib::workbook::ErrorCell> hatalar;
  std::vector<ParagrafOgesi> ustP;         // Word only: paragraphs before the table
  std::vector<ParagrafOgesi> altP;         // Word only: paragraphs after it
  // .docx only: the table's place among the document's top-level tables,
  // counting those reading dropped, so a writer finds it again.
  std::optional<std::uint32_t> belgeTablosu;

  // The combined all-sheets sheet: the sheets it gathers, the reference
  // sheet's grid width, and how many extra columns follow it.
  bool birlesik = false;
  std::vector<std::size_t> kaynaklar;
  std::uint32_t W = 0;
  std::uint32_t ekstraSayisi = 0;

  // A part cut out of a sheet holding tables side by side, and that sheet's name.
  bool yanYana = false;
  std::string kaynakAd;

  // The last analysis and the key of the option it was made with; whoever
  // changes the grid clears them.
  mutable std::string analizAnahtari;
  mutable std::shared_ptr<const Analiz> analiz;
};

enum class KaynakTuru : std::uint8_t { xlsx, docx };

// What reading one file gives: its tables, never an empty grid among them.
// Texts of every grid live in one pool. Analyses point into the record, so
// once analysed it stays in one place (hold it by pointer).
struct Kaynak {
  KaynakTuru tur = KaynakTuru::xlsx;
  std::vector<SayfaKaynak> sayfalar;
  lib::workbook::TextPool metinler;
  std::vector<std::string> sayiBicimleri{"General"};  // by Cell::format

  Deger deger(const lib::workbook::Cell& hucre) const { return drv::deger(hucre, metinler); }
};

// Reads any file the user hands the engine into its tables as the file holds
// them (kaynakOku then splits and combines sheets). Failures are lib::Error
// with the message to show.
Kaynak dosyaOku(lib::Bytes bytes, std::string_view dosyaAdi);

// Word tables as sources ("Tablo 1", "Tablo 2", …).
Kaynak docxTables(lib::Bytes docx);
Kaynak docTablolari(lib::Bytes doc);

// The value rule for cells of delimited text, read as text first: a text
// that is plainly a number (not a code such as "01", not over 15 digits)
// becomes that number; everything else stays as it is.
Deger csvDeger(const Deger& deger);

// The default sheet: the visible non-combined sheet with the most non-empty
// cells, the first on a tie; 0 when there is none.
std::size_t sayfaSec(const Kaynak& kaynak);

// The sheets without the combined one.
std::vector<const SayfaKaynak*> sayfaListesi(const Kaynak& kaynak);

}  // namespace drv
