/*
 * Builds a small xlsx package in memory and measures how fast it can be filled. A caller composes
 * the sheet XML, with metin for its text cells, and paket zips it together with the fixed parts
 * around it. enIyisi then passes those bytes and a write request to sablonaYaz and keeps the best
 * time, while dosyaya puts a package on disk. The style numbers in the sheet XML are positions in
 * the list that stiller writes, so the two must change together. Strings are pasted into the XML
 * as they come, so callers must escape markup characters first.
 */
#pragma once

// A one-sheet workbook package around a sheet's XML, for the template
// writing benches: the parts every workbook needs, one style table and
// the defined names given.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/sablon/sablona_yaz.hpp"
#include "lib/zip/writer.hpp"

namespace bench_sablon {

inline const std::string ANA = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// An inline-string cell.
inline std::string metin(const std::string& r, const std::string& t, int s) {
  // The style number is a zero-based position in cellXfs: metin("A1", "X", 1) gives a cell with
  // s="1", which is bold and bordered.
  return "<c r=\"" + r + "\" s=\"" + std::to_string(s) + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}

// Bordered, banded and bold cells (styles 1 to 4) and a red colour rule.
inline std::string stiller() {
  // Cells and rules refer to these entries by position, so a new one belongs at the end of its
  // list, with the count raised. Fills 0 and 1 are the two that Excel reserves, which is why the
  // band colour is fill 2. The only dxf is number 0, the dxfId a colour rule must name.
  return "<styleSheet xmlns=\"" + ANA + "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
                        "<fill><patternFill patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFEEF3FA\"/></patternFill></fill></fills>"
                        "<borders count=\"2\"><border/><border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/></border></borders>"
                        "<cellXfs count=\"5\"><xf/><xf fontId=\"1\" borderId=\"1\" applyFont=\"1\" applyBorder=\"1\"/><xf borderId=\"1\" applyBorder=\"1\"/>"
                        "<xf fillId=\"2\" borderId=\"1\" applyFill=\"1\" applyBorder=\"1\"/><xf fontId=\"1\" borderId=\"1\" applyFont=\"1\" applyBorder=\"1\"/></cellXfs>"
                        "<dxfs count=\"1\"><dxf><font><color rgb=\"FFFF0000\"/></font></dxf></dxfs></styleSheet>";
}

// `sayfa` is the complete worksheet part; `tanimliAdlar` is a run of whole definedName elements,
// placed unchanged inside their parent. With a single sheet, a name local to a sheet must use
// localSheetId 0.
inline std::vector<std::uint8_t> paket(const std::string& sayfaAdi, const std::string& sayfa,
                                       const std::string& tanimliAdlar) {
  const std::string iliski = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string paketIliski = "http://schemas.openxmlformats.org/package/2006/relationships";
  // A fixed time stamp keeps the entry dates the same from run to run.
  lib::zip::Writer z(lib::zip::dos_date_time(2026, 12, 1, 9, 0, 0), lib::zip::Method::deflated);
  z.add("[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
  z.add("_rels/.rels", "<Relationships xmlns=\"" + paketIliski + "\"><Relationship Id=\"rId1\" Type=\"" + iliski +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  z.add("xl/workbook.xml", "<workbook xmlns=\"" + ANA + "\" xmlns:r=\"" + iliski + "\"><sheets><sheet name=\"" + sayfaAdi +
                               "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>" + tanimliAdlar +
                               "</definedNames></workbook>");
  // rId1 here must match the r:id of the sheet in the workbook part. Targets are relative to the
  // xl folder.
  z.add("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + paketIliski + "\"><Relationship Id=\"rId1\" Type=\"" +
                                          iliski + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                                          iliski + "/styles\" Target=\"styles.xml\"/></Relationships>");
  z.add("xl/styles.xml", stiller());
  z.add("xl/worksheets/sheet1.xml", sayfa);
  return z.finish();
}

inline void dosyaya(const char* yol, const std::vector<std::uint8_t>& bayt) {
  std::ofstream(yol, std::ios::binary).write(reinterpret_cast<const char*>(bayt.data()),
                                             static_cast<std::streamsize>(bayt.size()));
}

// The time starts far above any real run, so the first measurement replaces it.
struct Olcum {
  double ms = 1e18;
  std::size_t bayt = 0;
};

// The best of five writes; the first output goes to `cikti` when given.
inline Olcum enIyisi(const std::vector<std::uint8_t>& paket, const drv::SablonYazma& y, const char* cikti) {
  Olcum o;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    // Only this call lies between the two clock readings.
    const std::vector<std::uint8_t> yazilan = drv::sablonaYaz(paket, y);
    const auto t1 = std::chrono::steady_clock::now();
    o.ms = std::min(o.ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
    o.bayt = yazilan.size();
    // Saving comes after the second reading, so disk time is not counted.
    if (i == 0 && cikti) dosyaya(cikti, yazilan);
  }
  return o;
}

}  // namespace bench_sablon
