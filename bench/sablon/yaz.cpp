// Writing 5,000 merged rows × 15 columns into a blank-form workbook that has
// a merged title, a header, 20 formatted empty data rows with a ratio
// formula, a TOTAL row with SUM formulas and a signature block below: the
// insertion path (4,980 rows inserted, every formula and range below moved).
// The template is written to the path given, so the peer can fill the same
// file; prints one JSON line with the best of five runs and the output size.
// Built natively and for WebAssembly (run with node).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/sablon/sablona_yaz.hpp"
#include "lib/zip/writer.hpp"

namespace {

constexpr int satirSayisi = 5000;
constexpr int sutunSayisi = 15;
constexpr int bosSatir = 20;

std::string harf(int c) { return std::string(1, static_cast<char>('A' + c)); }

std::string metin(const std::string& r, const std::string& t, int s) {
  return "<c r=\"" + r + "\" s=\"" + std::to_string(s) + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}

std::vector<std::uint8_t> sablon() {
  const std::string ana = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string iliski = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string paket = "http://schemas.openxmlformats.org/package/2006/relationships";
  std::string sayfa = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + ana + "\"><dimension ref=\"A1:O30\"/>"
                      "<cols><col min=\"1\" max=\"15\" width=\"14\" customWidth=\"1\"/></cols><sheetData>";
  sayfa += "<row r=\"1\">" + metin("A1", "İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ — 5.000 SATIRLIK FORM", 1) + "</row><row r=\"3\">";
  for (int c = 0; c < sutunSayisi; ++c) sayfa += metin(harf(c) + "3", c == 0 ? "S.NO" : "Sütun " + std::to_string(c), 1);
  sayfa += "</row>";
  const int toplam = 4 + bosSatir;
  for (int r = 4; r < toplam; ++r) {
    const std::string n = std::to_string(r);
    sayfa += "<row r=\"" + n + "\" spans=\"1:15\">";
    for (int c = 0; c < sutunSayisi - 1; ++c) sayfa += "<c r=\"" + harf(c) + n + "\" s=\"" + std::to_string(2 + r % 2) + "\"/>";
    sayfa += "<c r=\"O" + n + "\" s=\"2\"><f>IF(C" + n + "&gt;0,D" + n + "/C" + n + ",\"\")</f></c></row>";
  }
  const std::string t = std::to_string(toplam);
  sayfa += "<row r=\"" + t + "\">" + metin("A" + t, "TOPLAM", 4);
  for (int c = 2; c < sutunSayisi - 1; ++c) {
    sayfa += "<c r=\"" + harf(c) + t + "\" s=\"4\"><f>SUM(" + harf(c) + "4:" + harf(c) + std::to_string(toplam - 1) +
             ")</f><v>0</v></c>";
  }
  sayfa += "</row><row r=\"" + std::to_string(toplam + 2) + "\">" + metin("K" + std::to_string(toplam + 2), "Okul Müdürü", 0) +
           "</row></sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:O1\"/><mergeCell ref=\"K" +
           std::to_string(toplam + 2) + ":M" + std::to_string(toplam + 2) + "\"/></mergeCells>"
           "<conditionalFormatting sqref=\"C4:N" + std::to_string(toplam - 1) +
           "\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"lessThan\"><formula>0</formula></cfRule>"
           "</conditionalFormatting></worksheet>";
  std::string stiller = "<styleSheet xmlns=\"" + ana + "\"><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
                        "<fill><patternFill patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFEEF3FA\"/></patternFill></fill></fills>"
                        "<borders count=\"2\"><border/><border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/></border></borders>"
                        "<cellXfs count=\"5\"><xf/><xf fontId=\"1\" borderId=\"1\" applyFont=\"1\" applyBorder=\"1\"/><xf borderId=\"1\" applyBorder=\"1\"/>"
                        "<xf fillId=\"2\" borderId=\"1\" applyFill=\"1\" applyBorder=\"1\"/><xf fontId=\"1\" borderId=\"1\" applyFont=\"1\" applyBorder=\"1\"/></cellXfs>"
                        "<dxfs count=\"1\"><dxf><font><color rgb=\"FFFF0000\"/></font></dxf></dxfs></styleSheet>";
  lib::zip::Writer z(lib::zip::dos_date_time(2026, 12, 1, 9, 0, 0), lib::zip::Method::deflated);
  z.add("[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
  z.add("_rels/.rels", "<Relationships xmlns=\"" + paket + "\"><Relationship Id=\"rId1\" Type=\"" + iliski +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  z.add("xl/workbook.xml", "<workbook xmlns=\"" + ana + "\" xmlns:r=\"" + iliski +
                               "\"><sheets><sheet name=\"Form\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
                               "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Form!$A$1:$O$30</definedName></definedNames></workbook>");
  z.add("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + paket + "\"><Relationship Id=\"rId1\" Type=\"" + iliski +
                                          "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                                          iliski + "/styles\" Target=\"styles.xml\"/></Relationships>");
  z.add("xl/styles.xml", stiller);
  z.add("xl/worksheets/sheet1.xml", sayfa);
  return z.finish();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> paket = sablon();
  if (argc > 1) std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(paket.data()), static_cast<std::streamsize>(paket.size()));
  std::vector<std::string> adlar;
  for (int r = 0; r < satirSayisi; ++r) adlar.push_back("Okul " + std::to_string(r + 1));
  std::vector<drv::SatirNesnesi> veri(satirSayisi);
  for (int r = 0; r < satirSayisi; ++r) {
    veri[r].hucreler.emplace_back(0, drv::Deger(r + 1));
    veri[r].hucreler.emplace_back(1, drv::Deger(adlar[r]));
    for (int c = 2; c < sutunSayisi - 1; ++c) veri[r].hucreler.emplace_back(c, drv::Deger((r * 7 + c) % 97));
  }
  drv::SablonYazma y;
  y.basSatir = 4;
  y.veri = veri;
  y.siraSut = {0};
  double enIyi = 1e18;
  std::size_t boyut = 0;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> cikti = drv::sablonaYaz(paket, y);
    const auto t1 = std::chrono::steady_clock::now();
    enIyi = std::min(enIyi, std::chrono::duration<double, std::milli>(t1 - t0).count());
    boyut = cikti.size();
    if (i == 0 && argc > 2) std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(cikti.data()), static_cast<std::streamsize>(cikti.size()));
  }
  std::printf("{\"rows\":%d,\"columns\":%d,\"ms\":%.1f,\"bytes\":%zu}\n", satirSayisi, sutunSayisi, enIyi, boyut);
  return 0;
}
