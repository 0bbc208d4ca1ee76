/*
 * Small staff lists are written to workbooks in memory, read back, and checked for the people,
 * roles and columns found in them. Most cases pass rows to Liste, which opens the bytes with
 * dosyaOku, and then read its sheet through kisiler(). People are compared as flat "rol:yazi"
 * strings, and column indexes count from zero. The last case checks which sheet of a workbook is
 * taken as the list.
 */
#include "app/sablon/etiket/etiket_kaynak.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sablon/etiket_yardim.hpp"

namespace drv {
namespace {

using etiket_yardim::kitap;
using etiket_yardim::Satirlar;

// k is read from bayt, and members are initialised in declaration order, so bayt must stay
// declared first.
struct Liste {
  std::vector<std::uint8_t> bayt;
  Kaynak k;
  explicit Liste(const Satirlar& satirlar) : bayt(kitap(satirlar)), k(dosyaOku(lib::Bytes(bayt), "liste.xlsx")) {}
  EtiketKaynakSonucu kisiler(const EtiketKaynakSecenegi& s = {}) const { return etiketKaynakKisiler(k, k.sayfalar[0], s); }
};

// Joining role and text lets one vector comparison check the number, order, role and wording of
// the people.
std::vector<std::string> yazilar(const EtiketKaynakSonucu& s) {
  std::vector<std::string> out;
  for (const EtiketKisi& k : s.kisiler) out.push_back(k.rol + ":" + k.yazi);
  return out;
}

TEST(EtiketKaynak, NameUnitAndTaskColumnsByTheirHeadings) {
  const Liste l({{"Sıra", "Adı Soyadı", "Alan", "Görev"},
                 {"1", "Ali Veli", "Bilişim Teknolojileri", "Alan Şefi"},
                 {"2", "Can Er", "", "Atölye Şefi"},
                 {"3", "Ece Su", "Kimya", "Öğretmen"},
                 {"4", "", "", ""}});
  // Row 2 has no unit, so its text is the name alone. Row 3 counts as filled, but "Öğretmen" gives
  // no role, so it lands in unvansiz. Row 4 holds only a serial number and is not counted, which
  // makes doluSatir 3 and not 4.
  const EtiketKaynakSonucu s = l.kisiler();
  ASSERT_TRUE(s.sut);
  EXPECT_EQ(s.sut->ad, 1u);
  EXPECT_EQ(s.sut->birim, 2u);
  EXPECT_EQ(s.sut->gorev, 3u);
  EXPECT_EQ(yazilar(s), (std::vector<std::string>{"alan:Bilişim Teknolojileri Ali Veli", "atolye:Can Er"}));
  EXPECT_EQ(s.doluSatir, 3u);
  EXPECT_EQ(s.unvansiz, 1u);
  EXPECT_EQ(s.ilkUnvansiz, "Öğretmen");
}

TEST(EtiketKaynak, ABareTeacherHeadingNeverOutranksTheNameColumn) {
  // Column 0 holds a subject here. Taking it as the name would give "alan:Matematik".
  const Liste l({{"Öğretmen", "Adı Soyadı", "Görevi"}, {"Matematik", "Ali Veli", "Alan Şefi"}});
  const EtiketKaynakSonucu s = l.kisiler();
  ASSERT_TRUE(s.sut);
  EXPECT_EQ(s.sut->ad, 1u);
  EXPECT_EQ(yazilar(s), (std::vector<std::string>{"alan:Ali Veli"}));
  // a heading naming the teacher's name does win
  const Liste l2({{"Adı Soyadı", "Öğretmenin Adı", "Görevi"}, {"x", "Ali Veli", "Alan Şefi"}});
  EXPECT_EQ(l2.kisiler().sut->ad, 1u);
}

TEST(EtiketKaynak, SeparateNameAndSurnameColumnsAreJoined) {
  // Both column orders expect the same text, so the join must follow the headings and not the
  // position of the columns.
  for (const Satirlar& satirlar : {Satirlar{{"Adı", "Soyadı", "Bölümü", "Görevi"}, {"Ali", "Veli", "Kimya", "Lab. Şefi"}},
                                   Satirlar{{"Soyadı", "Adı", "Bölümü", "Görevi"}, {"Veli", "Ali", "Kimya", "Lab. Şefi"}}}) {
    const Liste l(satirlar);
    const EtiketKaynakSonucu s = l.kisiler();
    ASSERT_TRUE(s.sut);
    EXPECT_TRUE(s.sut->soyad);
    EXPECT_EQ(yazilar(s), (std::vector<std::string>{"laboratuvar:Kimya Ali Veli"}));
  }
}

TEST(EtiketKaynak, RememberedColumnsComeFirstAndMissingColumnsWarn) {
  const Liste l({{"Personel", "Şube", "Yaptığı İş"}, {"Ali Veli", "Bilişim", "Alan Şefi"}});
  EXPECT_EQ(l.kisiler().uyari, ETIKET_SUTUN_YOK);
  EtiketKaynakSecenegi sec;
  // The keys are the headings in folded form, lower case and without Turkish letters: "Yaptığı İş"
  // is looked up as "yaptigi is".
  sec.hafiza = {{"personel", "ad"}, {"sube", "birim"}, {"yaptigi is", "gorev"}};
  const EtiketKaynakSonucu s = l.kisiler(sec);
  ASSERT_TRUE(s.sut);
  EXPECT_TRUE(s.sut->hafizadan);
  EXPECT_EQ(yazilar(s), (std::vector<std::string>{"alan:Bilişim Ali Veli"}));
}

TEST(EtiketKaynak, AWorkbookWithABoxedFormBesideItsListIsReadForTheList) {
  // The boxed sheet has the most cells, so it would be the default sheet.
  const std::vector<std::uint8_t> bayt = etiket_yardim::kitapSayfalari({
      {"Form", {{"BİLİŞİM ALANI", "", "ELEKTRİK ALANI", ""},
                {"Alan Şefi", "Atölye Şefi", "Alan Şefi", "Atölye Şefi"},
                {"", "", "", ""},
                {"Notlar: kutulara ad soyad yazılır", "", "", ""}}, {}},
      {"Liste", {{"Adı Soyadı", "Görev"}, {"Ali Veli", "Alan Şefi"}}, {}},
  });
  const Kaynak k = dosyaOku(lib::Bytes(bayt), "liste.xlsx");
  EXPECT_EQ(sayfaSec(k), 0u);
  // The two choices differ on purpose: sayfaSec stays with the form at 0, while the people have to
  // come from sheet 1.
  EXPECT_EQ(etiketKaynakSayfasi(k, {}), 1u);
  // A plain list stays where it is.
  const Liste l({{"Adı Soyadı", "Görev"}, {"Ali Veli", "Alan Şefi"}});
  EXPECT_EQ(etiketKaynakSayfasi(l.k, {}), 0u);
}

}  // namespace
}  // namespace drv
