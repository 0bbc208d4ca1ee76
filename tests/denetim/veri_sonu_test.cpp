// The end of a list reply's data, over a real school file
// (tests/fixtures/birlestirme).

#include "app/denetim/veri_sonu.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/denetim/denetim.hpp"
#include "tests/birlestirme/okul_dosyalari.hpp"

namespace drv {
namespace {

const Gonderen OKUL{"711111", "ATATÜRK İLKOKULU", ""};

TEST(VeriSonu, AListReplysSignatureBlockIsNeverChecked) {
  const BirlesimSablonu form = test::okulFormu("liste_form.xlsx");
  const BirlesimCevabi c = test::okulCevabi(form, "liste_imzali.xlsx", OKUL);
  // The TOTAL row, merged over the first four columns, ends the data.
  EXPECT_EQ(veriSonu(*c.an), 8u);
  EXPECT_EQ(veriSonu(*form.an), 8u);
  // "Okul Müdürü", a name and "İmza - Mühür" sit in the first count column below.
  const FormTipleri tipler{{4, Tip::sayi}, {5, Tip::sayi}};
  std::vector<DenetimCevabi> cevaplar{{c.an.get(), &c.map, "liste_imzali.xlsx", OKUL.kod, OKUL.ad}};
  const DenetimRaporu rapor = denetleHepsi(cevaplar, form.an->cols, tipler, BirimTuru::okul);
  EXPECT_EQ(rapor.satirlar[0], "Denetlenen dosya: 1, veri satırı: 3, hatalı hücre: 0");
  // Read as a fixed-row reply every row is read.
  cevaplar[0].sabitSatir = true;
  EXPECT_EQ(denetleHepsi(cevaplar, form.an->cols, tipler, BirimTuru::okul).hata, 3u);
}

TEST(VeriSonu, TotalTextsOpenTheLine) {
  for (const char* m : {"TOPLAM", "  Toplam:", "GENEL TOPLAM", "toplamı"}) EXPECT_TRUE(toplamlaBaslar(Deger(m))) << m;
  for (const char* m : {"Ara Toplam", "Okul Müdürü", ""}) EXPECT_FALSE(toplamlaBaslar(Deger(m))) << m;
  EXPECT_FALSE(toplamlaBaslar(Deger(12)));
}

}  // namespace
}  // namespace drv
