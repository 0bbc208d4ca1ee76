/*
 * Checks how a list or total formula from a workbook is resolved into cell values, and which
 * formulas count as a plain sum across one row. Kitap builds a small in-memory workbook whose
 * sheet callback feeds degerCoz, and metinler flattens the result into texts so that a table of
 * expectations can be compared directly. The defined-name test changes the workbook's name list
 * before resolving; the row-total test needs no workbook and passes formula text straight to
 * toplamFormulu.
 */
#include "app/kural/deger_coz.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kural/deger_oku.hpp"
#include "app/kural/kural.hpp"
#include "app/kural/toplam_formulu.hpp"

namespace drv {
namespace {

GorunumHucresi metinHucre(std::string m) {
  GorunumHucresi h;
  h.tur = GorunumHucresi::Tur::metin;
  h.metin = std::move(m);
  return h;
}

GorunumHucresi sayiHucre(double x) {
  GorunumHucresi h;
  h.tur = GorunumHucresi::Tur::sayi;
  h.sayi = x;
  return h;
}

// Rows and columns are zero-based and the grid is ragged: storing C3 also creates a default B3,
// while C2 lies past the end of its row. Both kinds of gap must yield no value when a range is
// read.
void koy(SayfaGorunumu& s, std::uint32_t r, std::uint32_t c, GorunumHucresi h) {
  if (s.satirlar.size() <= r) s.satirlar.resize(r + 1);
  if (s.satirlar[r].size() <= c) s.satirlar[r].resize(c + 1);
  s.satirlar[r][c] = std::move(h);
}

// Sheet "Form" (B2 = 7) and sheet "Liste 1": A1..A2500 numbered texts, and
// C3 = 42 beside an empty C2.
struct Kitap {
  std::vector<SayfaGorunumu> sayfalar{2};
  FormulKitabi kitap;
  Kitap() {
    koy(sayfalar[0], 1, 1, sayiHucre(7));
    for (std::uint32_t r = 0; r < 2500; ++r) koy(sayfalar[1], r, 0, metinHucre("d" + std::to_string(r + 1)));
    koy(sayfalar[1], 2, 2, sayiHucre(42));
    kitap.sayfaAdlari = {"Form", "Liste 1"};
    // The callback captures this, so a copied or moved Kitap would still read the sheets of the
    // object it came from; build it in place. An index past the last sheet gives null.
    kitap.sayfa = [this](std::size_t i) { return i < sayfalar.size() ? &sayfalar[i] : nullptr; };
  }
  CozulenDeger coz(std::string_view f, std::size_t sayfa = 0) const { return degerCoz(f, kitap, sayfa); }
};

// Numbers go through fmt, which is why expectations carry a decimal comma, as in "12,5".
std::vector<std::string> metinler(const CozulenDeger& d) {
  std::vector<std::string> out;
  for (const GorunumHucresi& h : d.degerler) out.push_back(h.tur == GorunumHucresi::Tur::sayi ? fmt(h.sayi) : h.metin);
  return out;
}

TEST(DegerCoz, LiteralsAndDates) {
  const Kitap k;
  const struct {
    const char* formul;
    std::vector<std::string> beklenen;
  } durumlar[] = {
      {"=12.5", {"12,5"}},
      {"-1E3", {"-1000"}},
      {"\"Evet,Hayır\"", {"Evet,Hayır"}},
      {"\"5\"\" boru\"", {"5\" boru"}},
      {"DATE(2024,9,1)", {fmt(gunSeri(2024, 9, 1))}},
      {"date(2024, 13, 1)", {fmt(gunSeri(2025, 1, 1))}},  // months roll over
      {"B2", {"7"}},
      {"'Liste 1'!$C$3", {"42"}},
      {"'Liste 1'!C2", {}},  // an empty cell
      {"Yok!A1", {}},        // no such sheet
      {"INDIRECT(\"A1\")", {}},
      {"", {}},
  };
  // The expectations for DATE go through gunSeri as well, so month 13 of 2024 is compared with 1
  // January 2025 rather than with a literal serial.
  for (const auto& d : durumlar) EXPECT_EQ(metinler(k.coz(d.formul)), d.beklenen) << d.formul;
}

TEST(DegerCoz, RangesReadStoredCellsOnlyUpToTheLimit) {
  const Kitap k;
  const CozulenDeger uc = k.coz("'Liste 1'!A2:C3");
  EXPECT_TRUE(uc.aralik);
  EXPECT_EQ(metinler(uc), (std::vector<std::string>{"d2", "d3", "42"}));
  // Whole columns and the whole sheet cost what the sheet holds.
  for (const char* f : {"'Liste 1'!$A:$A", "'liste 1'!A1:XFD1048576", "'Liste 1'!1:1048576"}) {
    // Cells come row by row. Column A alone ends at d2000, while the wider ranges also pick up 42
    // from C3 after d3, so their last place falls to d1999.
    const CozulenDeger d = k.coz(f);
    ASSERT_EQ(d.degerler.size(), ARALIK_DEGER_SINIRI) << f;
    EXPECT_EQ(d.degerler.back().metin, f == std::string("'Liste 1'!$A:$A") ? "d2000" : "d1999") << f;
  }
}

TEST(DegerCoz, DefinedNamesScopedFirstAndFourLevelsDeep) {
  // Scope -1 means the whole book and 1 is the index of "Liste 1", so the same name gives 99 from
  // sheet 0 and 42 from sheet 1, whatever its letter case.
  Kitap k;
  k.kitap.adlar = {{"Sinir", -1, "99"},
                   {"SINIR", 1, "'Liste 1'!$C$3"},
                   {"A1ad", -1, "A2ad"},
                   {"A2ad", -1, "A3ad"},
                   {"A3ad", -1, "A4ad"},
                   {"A4ad", -1, "B2"},
                   {"Derin", -1, "A1ad"}};
  EXPECT_EQ(metinler(k.coz("sinir", 0)), std::vector<std::string>{"99"});
  EXPECT_EQ(metinler(k.coz("=Sinir", 1)), std::vector<std::string>{"42"});
  EXPECT_EQ(metinler(k.coz("A1ad")), std::vector<std::string>{"7"});  // four names deep
  EXPECT_TRUE(k.coz("Derin").bos());                                    // five
}

TEST(ToplamFormulu, RowTotalsAndWhatIsNot) {
  using V = std::vector<std::uint32_t>;
  const struct {
    const char* formul;
    std::optional<V> beklenen;
  } durumlar[] = {
      {"=SUM(C5:E5)", V{2, 3, 4}},
      {"= sum( c5 ; e5 )", V{2, 4}},
      {"=TOPLA(C5,$D$5:E5)", V{2, 3, 4}},
      {"C5+D5", V{2, 3}},
      {"=C5+C5", std::nullopt},  // one column
      {"=SUM(C5:D6)", std::nullopt},
      {"=C5+D6", std::nullopt},
      {"=C5+D5:E5", std::nullopt},
      {"=SUM(C5:D5)+E5", std::nullopt},
      {"=SUM(Form!C5:D5)", std::nullopt},
      {"=C5-D5", std::nullopt},
      {"=C5/D5", std::nullopt},
      {"=AVERAGE(C5:D5)", std::nullopt},
  };
  // The 4 is a zero-based row, so references must sit in sheet row 5; columns are zero-based too,
  // C being 2. A semicolon separates single cells, hence {2, 4} without D.
  for (const auto& d : durumlar) EXPECT_EQ(toplamFormulu(d.formul, 4), d.beklenen) << d.formul;
}

}  // namespace
}  // namespace drv
