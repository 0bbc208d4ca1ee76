/*
 * Checks both directions between the rule form's text fields and the rule they describe.
 * kuralFormuOku turns fields into conditions or a list of errors, and kuralFormu turns a rule back
 * into fields. The second argument of kuralFormuOku is the earlier rule, whose conditions survive
 * when their fields stay empty, or null when there is none.
 */
#include "app/workspace/kural/kural_formu.hpp"

#include <gtest/gtest.h>

#include "app/kural/deger_oku.hpp"

namespace drv {
namespace {

TEST(KuralFormu, BoundsTypedInReverseAndSingleBoundsBecomeTheirConditions) {
  KuralFormu f;
  // The larger number sits in the lower field: 10 and 5 must still become between 5 and 10, and
  // the way back shows them sorted.
  f.sayiEnAz = "10";
  f.sayiEnCok = "5";
  f.tarihEnErken = "01.09.2024";
  f.uzunlukEnCok = "11";
  // Spaces are trimmed and the blank line dropped before repeats are compared, so " Evet " and the
  // last "Evet" count as one entry.
  f.liste = " Evet \nHayır\n\nevet\nEvet";
  f.zorunlu = true;
  const KuralFormuOkuma o = kuralFormuOku(f, nullptr);
  ASSERT_TRUE(o.hatalar.empty());
  EXPECT_EQ(o.kural.sayi, (Kosul{Op::between, 5, 10}));
  EXPECT_EQ(o.kural.tarih, (Kosul{Op::greaterThanOrEqual, gunSeri(2024, 9, 1), {}}));
  EXPECT_EQ(o.kural.uzunluk, (Kosul{Op::lessThanOrEqual, 11, {}}));
  // Repeats go; letter case is the check's business, not the list's.
  EXPECT_EQ(o.kural.liste, (std::vector<std::string>{"Evet", "Hayır", "evet"}));
  EXPECT_TRUE(o.kural.zorunlu);
  // And back into the fields.
  const KuralFormu geri = kuralFormu(&o.kural);
  EXPECT_EQ(geri.sayiEnAz, "5");
  EXPECT_EQ(geri.sayiEnCok, "10");
  EXPECT_EQ(geri.tarihEnErken, "01.09.2024");
  EXPECT_EQ(geri.uzunlukEnCok, "11");
}

TEST(KuralFormu, FieldErrorsAreShownTogetherAndNothingIsMade) {
  KuralFormu f;
  f.sayiEnAz = "on";
  f.uzunlukEnAz = "-1";
  f.tarihEnGec = "31.02.2025";
  // An equal-total check needs two columns, so one index gives the fourth message. The vector
  // comparison also fixes the order of the messages.
  f.esit = {3};
  const KuralFormuOkuma o = kuralFormuOku(f, nullptr);
  EXPECT_EQ(o.hatalar, (std::vector<std::string>{"Sayı sınırı sayı olmalı.",
                                                 "Karakter sayısı 0 ya da daha büyük bir sayı olmalı.",
                                                 "Tarihi gg.aa.yyyy biçiminde yazın (ör. 01.09.2026).",
                                                 "Toplam eşitliği için en az iki sütun seçin."}));
}

TEST(KuralFormu, AWorkbookConditionTheFieldsCannotShowIsKeptWhenLeftEmpty) {
  Kural eski;
  // The lower and upper fields can only express inclusive limits, so notBetween and the strict
  // greaterThan appear as notes instead.
  eski.sayi = Kosul{Op::notBetween, 1, 9};
  eski.tarih = Kosul{Op::greaterThan, gunSeri(2025, 1, 1), {}};
  eski.mesaj = "1 ile 9 arası olamaz";
  eski.ex = true;
  const KuralFormu f = kuralFormu(&eski);
  EXPECT_EQ(f.sayiEnAz, "");
  EXPECT_EQ(f.sayiNotu, "Excel: 1 – 9 dışında (boş bırakırsanız korunur)");
  EXPECT_EQ(f.tarihNotu, "Excel: tarih 01.01.2025 üstü");
  const KuralFormuOkuma o = kuralFormuOku(f, &eski);
  EXPECT_EQ(o.kural.sayi, eski.sayi);
  EXPECT_EQ(o.kural.tarih, eski.tarih);
  EXPECT_EQ(o.kural.mesaj, eski.mesaj);
  // Saved by the user, it is the user's rule.
  EXPECT_FALSE(o.kural.ex);
  KuralFormu yeni = f;
  // A typed bound replaces the kept condition completely; nothing of notBetween 1 and 9 remains.
  yeni.sayiEnAz = "2";
  EXPECT_EQ(kuralFormuOku(yeni, &eski).kural.sayi, (Kosul{Op::greaterThanOrEqual, 2, {}}));
  // Every field emptied: nothing is left to check.
  EXPECT_TRUE(kuralBos(kuralFormuOku(KuralFormu{}, nullptr).kural));
}

}  // namespace
}  // namespace drv
