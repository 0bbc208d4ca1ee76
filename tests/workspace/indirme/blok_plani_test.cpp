/*
 * Checks when replies to a form with printed questions can be laid out as one block per sender.
 * The Form fixture installs the survey as blank form and takes in CSV replies; blokPlani then
 * returns either a plan with its rows or nothing. A plan needs the senders to have answered the
 * same printed rows, so a missing or reworded row rules it out.
 */
#include "app/workspace/indirme/blok_plani.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {
namespace {

const Ortam ortam{1765800000000, 180, 1};
const std::vector<std::string> SORULAR = {"Kütüphane var mı?", "Spor salonu var mı?", "Laboratuvar var mı?",
                                          "Rampa var mı?"};

// A survey whose questions are printed: title, name line, header, questions.
std::vector<std::uint8_t> anket() {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  auto& s = kitap.sheets.emplace_back();
  s.name = "Anket";
  s.rows = {{OutputCell::of_text("OKUL ANKETİ")}, {OutputCell::of_text("OKUL ADI:")},
            {OutputCell::of_text("S.NO"), OutputCell::of_text("SORU"), OutputCell::of_text("EVET"), OutputCell::of_text("HAYIR")}};
  // Only the number and the question are filled in; the cells under EVET and HAYIR are left for
  // the sender.
  for (std::size_t i = 0; i < SORULAR.size(); ++i) {
    s.rows.push_back({OutputCell::of_number(static_cast<double>(i + 1)), OutputCell::of_text(SORULAR[i])});
  }
  return lib::workbook::write_xlsx(kitap);
}

// Writes the first `soru` questions, or `degisen` in place of each of them. EVET holds the
// zero-based row index, so an answer can be traced to its row.
std::string cevap(const std::string& okul, std::size_t soru, const std::string& degisen = "") {
  std::string s = "OKUL ANKETİ\nOkul Adı: " + okul + "\nS.NO;SORU;EVET;HAYIR\n";
  for (std::size_t i = 0; i < soru; ++i) {
    s += std::to_string(i + 1) + ";" + (degisen.empty() ? SORULAR[i] : degisen) + ";" + std::to_string(i) + ";1\n";
  }
  return s;
}

struct Form {
  Calisma calisma = yeniCalisma(ortam);
  // A deque does not move its elements on push_back, so bytes taken from an earlier text stay
  // valid while more files are added.
  std::deque<std::string> metinler;
  Form() { sablonKoy(calisma, calisma.yazilar[0], anket(), "anket.xlsx", ortam); }
  void ekle(const std::vector<std::pair<std::string, std::string>>& dosyalar) {
    DosyaAlimi alim(calisma, 0);
    for (const auto& [ad, metin] : dosyalar) {
      metinler.push_back(metin);
      alim.ekle({ad, lib::as_bytes(metinler.back()), "2026-12-01"}, ortam);
    }
    alim.bitir(ortam);
  }
};

TEST(BlokPlani, EverySenderAnsweredThePrintedRows) {
  Form f;
  f.ekle({{"ataturk.csv", cevap("Atatürk İlkokulu", 4)}, {"gazi.csv", cevap("Gazi Ortaokulu", 4)}});
  const std::optional<BlokVerisi> v = blokPlani(f.calisma, f.calisma.yazilar[0]);
  ASSERT_TRUE(v);
  // T is the 4 printed rows and n the 2 senders, which makes 4 x 2 = 8 rows.
  EXPECT_EQ(v->plan.T, 4u);
  EXPECT_EQ(v->plan.n, 2u);
  ASSERT_EQ(v->satirlar.size(), 8u);
  // Each block's name line is its sender's own.
  ASSERT_EQ(v->plan.ustBlok.size(), 2u);
  ASSERT_FALSE(v->plan.ustBlok[1].empty());
  EXPECT_EQ(v->plan.ustBlok[1].front().v.rfind("Okul Adı: ", 0), 0u);
  const auto& son = v->satirlar.back().hucreler;
  ASSERT_GE(son.size(), 3u);
  // The last row is the fourth question of the last block; its index 3 is the EVET answer.
  EXPECT_EQ(metne(son[1].second), SORULAR[3]);
  EXPECT_EQ(metne(son[2].second), "3");
}

TEST(BlokPlani, NoneWhenASenderMissesARowOrRewroteTheRows) {
  // The first sender is complete in both rounds, so the second alone prevents the plan: once with
  // three of four rows, once with four rows of other text.
  for (const std::string& ikinci : {cevap("Gazi Ortaokulu", 3), cevap("Gazi Ortaokulu", 4, "Başka bir soru")}) {
    Form f;
    f.ekle({{"ataturk.csv", cevap("Atatürk İlkokulu", 4)}, {"gazi.csv", ikinci}});
    EXPECT_FALSE(blokPlani(f.calisma, f.calisma.yazilar[0]));
  }
}

}  // namespace
}  // namespace drv
