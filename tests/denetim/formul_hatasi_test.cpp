// Formula errors in the replies, over real school files
// (tests/fixtures/birlestirme).

#include "app/denetim/formul_hatasi.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/birlestirme/okul_dosyalari.hpp"

namespace drv {
namespace {

const Gonderen OKUL{"711111", "ATATÜRK İLKOKULU", ""};

// The reply's sheet under its analysis.
const SayfaKaynak& sayfasi(const BirlesimCevabi& c) {
  for (const SayfaKaynak& s : c.kaynak->sayfalar) {
    if (c.an->aoa.uzerinde(s.aoa, c.kaynak->metinler)) return s;
  }
  throw std::runtime_error("no sheet");
}

std::string notu(const BirlesimSablonu& form, const BirlesimCevabi& c, const SayfaKaynak& sayfa) {
  return formulHatasiNotu(formulHatalari(sayfa, *form.an, *c.an, c.map));
}

TEST(FormulHatasi, NamesTheCellsWhoseFormulaFailedInEveryWorkbookKind) {
  const BirlesimSablonu form = test::okulFormu("istatistik_form.xlsx");
  struct Durum {
    const char* dosya;
    const char* not_;
  } durumlar[] = {
      // "-" typed for boys: the school's =C8+D8 gave #VALUE!, as Turkish
      // spreadsheets show it.
      {"istatistik_ataturk.xlsx", "Formül hatası: E8 (#DEĞER!)"},
      {"istatistik_cumhuriyet.ods", "Formül hatası: E9 (#DEĞER!)"},
      {"istatistik_gazi.xls", "Formül hatası: E9 (#SAYI/0!)"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.dosya);
    const BirlesimCevabi c = test::okulCevabi(form, d.dosya, OKUL);
    EXPECT_EQ(notu(form, c, sayfasi(c)), d.not_);
  }
}

TEST(FormulHatasi, OnlyDataCellsCountAndAddressesAreTheFilesOwn) {
  const BirlesimSablonu form = test::okulFormu("istatistik_form.xlsx");
  const BirlesimCevabi c = test::okulCevabi(form, "istatistik_ataturk.xlsx", OKUL);
  SayfaKaynak sayfa = sayfasi(c);  // a copy: the analysis reads the original grid
  ASSERT_EQ(sayfa.hatalar.size(), 1u);
  const auto hata = sayfa.hatalar[0];
  // A used range starting lower and further right moves every address.
  sayfa.kokSatir = 2;
  sayfa.kokSutun = 1;
  EXPECT_EQ(notu(form, c, sayfa), "Formül hatası: F10 (#DEĞER!)");
  sayfa.kokSatir = sayfa.kokSutun = 0;
  // Errors in the signature block, in an unmapped column or in an unknown
  // code are not the merge's data; an unknown error text is kept as it is.
  sayfa.hatalar = {{11, 4, "#REF!"}, {5, 7, "#REF!"}, {hata.row, 2, "Err:502"}, hata, {6, 3, "#N/A"}};
  EXPECT_EQ(notu(form, c, sayfa), "Formül hatası: D7 (#YOK), C8 (Err:502), E8 (#DEĞER!)");
}

TEST(FormulHatasi, AddressesAndTheNoteOfManyCells) {
  EXPECT_EQ(hucreAdresi(0, 0), "A1");
  EXPECT_EQ(hucreAdresi(11, 3), "D12");
  EXPECT_EQ(hucreAdresi(0, 25), "Z1");
  EXPECT_EQ(hucreAdresi(0, 26), "AA1");
  EXPECT_EQ(hucreAdresi(0, 701), "ZZ1");
  EXPECT_EQ(hucreAdresi(0, 702), "AAA1");
  std::vector<FormulHatasi> hatalar;
  for (int i = 1; i <= 7; ++i) hatalar.push_back({"B" + std::to_string(i), "#BAŞV!"});
  EXPECT_EQ(formulHatasiNotu(hatalar),
            "Formül hatası: B1 (#BAŞV!), B2 (#BAŞV!), B3 (#BAŞV!), B4 (#BAŞV!), B5 (#BAŞV!) … ve 2 hücre daha");
  EXPECT_EQ(formulHatasiNotu({}), "");
}

}  // namespace
}  // namespace drv
