/*
 * Writes each analysis to JSON, reads it back against the same source and sheet, and compares the
 * new JSON, key column and cell texts with the first. A second test expects lib::Error for
 * malformed records. Both load fixture workbooks from disk.
 */
#include "app/analiz/analiz_json.hpp"
#include "app/analiz/kaynak_oku.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/error.hpp"

namespace drv {
namespace {

Kaynak oku(const std::string& yol) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/" + yol, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Keeps what follows the last slash, "iki_sutun.xlsx" for the two-column fixture; without a
  // slash, npos + 1 wraps to 0 and the whole path stays.
  return kaynakOku(bytes, yol.substr(yol.rfind('/') + 1));
}

TEST(AnalizJson, ReadsBackOverItsSheetWithTheSameCells) {
  for (const char* yol : {"engine/analiz/baslik_blogu.xlsx", "engine/analiz/iki_satir_baslik.xlsx",
                          "engine/analiz/resmi_baslik.xlsx", "engine/analiz/sabit_satir.xlsx"}) {
    const Kaynak k = oku(yol);
    const SayfaKaynak& sayfa = k.sayfalar[sayfaSec(k)];
    const auto analiz = analyzeSrc(k, sayfa);
    const std::string json = analizJson(*analiz);
    lib::json::Reader r(json);
    const Analiz geri = analizJsonOku(r, k, sayfa);
    // Equal JSON covers only what the record carries, so the grid is compared separately below.
    EXPECT_EQ(analizJson(geri), json) << yol;
    EXPECT_EQ(geri.keyCol, analiz->keyCol);
    // Every cell the analysis sees reads the same, fills and joined headers included.
    for (std::size_t row = 0; row < analiz->aoa.satirSayisi(); ++row) {
      for (std::size_t c = 0; c < analiz->aoa.satirGenisligi(row); ++c) {
        EXPECT_EQ(metne(geri.aoa.deger(row, c)), metne(analiz->aoa.deger(row, c))) << yol << " " << row << "," << c;
      }
    }
  }
}

TEST(AnalizJson, AMalformedRecordIsAnError) {
  const Kaynak k = oku("engine/analiz/iki_sutun.xlsx");
  // In turn: a negative row, a one-number fill entry, text as a column index, an array at the top.
  for (const char* bozuk : {R"({"h":-1})", R"({"dolgu":[[1]]})", R"({"cols":[{"c":"x"}]})", R"([])"}) {
    lib::json::Reader r(bozuk);
    EXPECT_THROW(analizJsonOku(r, k, k.sayfalar[0]), lib::Error) << bozuk;
  }
}

}  // namespace
}  // namespace drv
