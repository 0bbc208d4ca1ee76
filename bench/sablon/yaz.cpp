// Writing 5,000 merged rows × 15 columns into a blank-form workbook that has
// a merged title, a header, 20 formatted empty data rows with a ratio
// formula, a TOTAL row with SUM formulas and a signature block below: the
// insertion path (4,980 rows inserted, every formula and range below moved).
// The template is written to the path given, so the peer can fill the same
// file; prints one JSON line with the best of five runs and the output size.
// Built natively and for WebAssembly (run with node).
#include <cstdio>
#include <string>
#include <vector>

#include "app/sablon/sablona_yaz.hpp"
#include "bench/sablon/paket.hpp"

namespace {

constexpr int satirSayisi = 5000;
constexpr int sutunSayisi = 15;
constexpr int bosSatir = 20;

std::string harf(int c) { return std::string(1, static_cast<char>('A' + c)); }

using bench_sablon::metin;

std::vector<std::uint8_t> sablon() {
  const std::string& ana = bench_sablon::ANA;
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
  return bench_sablon::paket("Form", sayfa,
                             "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Form!$A$1:$O$30</definedName>");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> paket = sablon();
  if (argc > 1) bench_sablon::dosyaya(argv[1], paket);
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
  const bench_sablon::Olcum olcum = bench_sablon::enIyisi(paket, y, argc > 2 ? argv[2] : nullptr);
  std::printf("{\"rows\":%d,\"columns\":%d,\"ms\":%.1f,\"bytes\":%zu}\n", satirSayisi, sutunSayisi, olcum.ms, olcum.bayt);
  return 0;
}
