/*
 * Fills one blank book from two sources at once. The boxed sheet gets names from a staff list, the
 * table sheet gets numbers from an answer workbook, and both files arrive through the same intake.
 * KitapEtiketi is built from the finished workspace, and its hooks tell the book filler which
 * sheets are filled by label.
 */
#include "app/workspace/indirme/kitap_etiket.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"
#include "lib/text/sha256.hpp"
#include "tests/sablon/etiket_yardim.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using etiket_yardim::kitapSayfalari;
using form_test::ortam;

TEST(KitapEtiketi, ABooksBoxedSheetIsFilledFromTheStaffListAndItsTableSheetFromItsAnswer) {
  Calisma calisma = yeniCalisma(ortam);
  Yazi& yazi = calisma.yazilar[0];
  yazi.alanlar["konu"] = "Bölüm bilgileri";
  sablonKoy(calisma, yazi,
            kitapSayfalari({{"Şefler", {{"BİLİŞİM TEKNOLOJİLERİ ALANI", "ELEKTRİK ALANI"}, {"Alan Şefi", "Alan Şefi"}}, {}},
                            {"Sayılar", {{"Sınıf", "Öğrenci Sayısı", "Derslik"}, {"9-A", "", ""}}, {}}}),
            "bolum.xlsx", ortam);
  HamDosyalar ham;
  {
    // Both files are added and bitir is called before KitapEtiketi is built, since the labels need
    // the staff list to be in the workspace already.
    DosyaAlimi alim(calisma, 0);
    const std::vector<std::vector<std::uint8_t>> dosyalar = {
        kitapSayfalari({{"Liste",
                         {{"Adı Soyadı", "Alan", "Görev"},
                          {"Ali Veli", "Bilişim Teknolojileri", "Alan Şefi"},
                          {"Can Er", "Elektrik", "Alan Şefi"}},
                         {}}}),
        kitapSayfalari({{"Sayılar", {{"Sınıf", "Öğrenci Sayısı", "Derslik"}, {"9-A", "30", "1"}}, {}}}),
    };
    const char* adlar[] = {"liste.xlsx", "sayilar.xlsx"};
    for (std::size_t i = 0; i < dosyalar.size(); ++i) {
      alim.ekle({adlar[i], dosyalar[i], "2026-12-01"}, ortam);
      ham.koy(metinAlani(yazi.alanlar, "id"), lib::text::sha256_hex(dosyalar[i]), dosyalar[i]);
    }
    alim.bitir(ortam);
  }
  const KitapEtiketi etiket(calisma, yazi);
  EXPECT_TRUE(etiket.kancalar().etiketli(0));
  EXPECT_FALSE(etiket.kancalar().etiketli(1));
  EXPECT_TRUE(kitapKarma(yazi, ham, &etiket.kancalar()));

  // The hooks are passed by address, so etiket has to outlive this call.
  const KitapDoldurma d = kitapDoldurAc(calisma, yazi, ham, ortam, &etiket.kancalar());
  ASSERT_TRUE(d.dosya) << d.mesaj;
  EXPECT_EQ(d.dosya->ad, "Kitap_Bolum_bilgileri.xlsx");
  const std::vector<SayfaGorunumu> k = kitapGorunumu(d.dosya->bytes);
  std::vector<std::string> adlar;
  for (const SayfaGorunumu& s : k) adlar.push_back(s.ad);
  // The template's two sheets keep their order and the two report sheets follow them.
  EXPECT_EQ(adlar, (std::vector<std::string>{"Şefler", "Sayılar", "Etiket eksikleri", "Eksikler"}));
  // Row and column count from 0. The box in column 0 joins its area heading with the role under
  // it, and the list row with that area and role supplies Ali Veli; column 1 finds Can Er the same
  // way.
  EXPECT_EQ(k[0].hucre(1, 0)->metin, "Bilişim Teknolojileri Ali Veli");
  EXPECT_EQ(k[0].hucre(1, 1)->metin, "Elektrik Can Er");
  EXPECT_EQ(k[1].hucre(1, 1)->metin, "30");
}

}  // namespace
}  // namespace drv
