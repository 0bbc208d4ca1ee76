// Writing 300 senders' answers into a pre-filled question form: a merged
// title, an "OKUL ADI:" line, a header, 12 printed item rows whose last one
// totals the items, a shared formula per row, a drop-down and a colour
// rule over the items, and a signature block below. The block writer
// repeats the 15-row block 300 times (4,500 rows), moves the signature
// under the last block and adds GENEL TOPLAM. Prints one JSON line with
// the best of five runs and the output size; with paths given, writes the
// template and the first output there. Built natively and for WebAssembly.
#include <cstdio>
#include <string>
#include <vector>

#include "app/sablon/blok_yaz.hpp"
#include "bench/sablon/paket.hpp"

namespace {

constexpr int gonderenSayisi = 300;
constexpr int madde = 12;

using bench_sablon::metin;

std::vector<std::uint8_t> sablon() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + bench_sablon::ANA +
                  "\"><dimension ref=\"A1:F17\"/><cols><col min=\"1\" max=\"6\" width=\"14\" customWidth=\"1\"/></cols><sheetData>";
  x += "<row r=\"1\">" + metin("A1", "İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ — SORU FORMU", 1) + "</row>";
  x += "<row r=\"2\">" + metin("A2", "OKUL ADI:", 4) + "</row><row r=\"3\">";
  const char* basliklar[] = {"S.NO", "SORU", "EVET", "HAYIR", "KISMEN", "TOPLAM"};
  for (int c = 0; c < 6; ++c) x += metin(std::string(1, static_cast<char>('A' + c)) + "3", basliklar[c], 1);
  x += "</row>";
  for (int i = 1; i <= madde; ++i) {
    const std::string r = std::to_string(3 + i);
    x += "<row r=\"" + r + "\"><c r=\"A" + r + "\" s=\"2\"><v>" + std::to_string(i) + "</v></c>";
    if (i < madde) {
      x += metin("B" + r, "Soru " + std::to_string(i), 2);
      for (const char* c : {"C", "D", "E"}) x += "<c r=\"" + std::string(c) + r + "\" s=\"3\"/>";
      x += "<c r=\"F" + r + "\" s=\"2\">" +
           std::string(i == 1 ? "<f t=\"shared\" ref=\"F4:F14\" si=\"0\">C4+D4+E4</f>" : "<f t=\"shared\" si=\"0\"/>") +
           "<v>0</v></c>";
    } else {
      x += metin("B" + r, "TOPLAM", 4);
      for (const char* c : {"C", "D", "E", "F"}) {
        x += "<c r=\"" + std::string(c) + r + "\" s=\"4\"><f>SUM(" + c + "4:" + c + "14)</f><v>0</v></c>";
      }
    }
    x += "</row>";
  }
  x += "<row r=\"17\">" + metin("D17", "Okul Müdürü", 0) + "</row></sheetData><mergeCells count=\"3\">"
       "<mergeCell ref=\"A1:F1\"/><mergeCell ref=\"A2:F2\"/><mergeCell ref=\"D17:F17\"/></mergeCells>"
       "<conditionalFormatting sqref=\"C4:E14\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"lessThan\">"
       "<formula>0</formula></cfRule></conditionalFormatting><dataValidations count=\"1\"><dataValidation type=\"whole\" "
       "operator=\"greaterThanOrEqual\" sqref=\"C4:E14\"><formula1>0</formula1></dataValidation></dataValidations></worksheet>";
  return bench_sablon::paket("Form", x,
                             "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Form!$A$1:$F$17</definedName>");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> paket = sablon();
  if (argc > 1) bench_sablon::dosyaya(argv[1], paket);
  std::vector<drv::SatirNesnesi> veri;
  drv::BlokPlani plan;
  for (int s = 0; s < gonderenSayisi; ++s) {
    for (int i = 0; i < madde; ++i) {
      veri.push_back({{{0, drv::Deger(i + 1)}, {2, drv::Deger((s + i) % 40)}, {3, drv::Deger((s * 3 + i) % 25)},
                       {4, drv::Deger(i % 5)}}});
    }
    plan.okulAd.push_back("Okul " + std::to_string(s + 1));
    plan.ustBlok.push_back({{1, 0, "OKUL ADI: " + plan.okulAd.back()}});
  }
  plan.T = madde;
  plan.n = gonderenSayisi;
  plan.start = 3;
  drv::SablonYazma y;
  y.basSatir = 4;
  y.veri = veri;
  y.siraSut = {0};
  y.blok = &plan;
  const bench_sablon::Olcum olcum = bench_sablon::enIyisi(paket, y, argc > 2 ? argv[2] : nullptr);
  std::printf("{\"senders\":%d,\"rows\":%d,\"ms\":%.1f,\"bytes\":%zu}\n", gonderenSayisi, gonderenSayisi * madde, olcum.ms,
              olcum.bayt);
  return 0;
}
