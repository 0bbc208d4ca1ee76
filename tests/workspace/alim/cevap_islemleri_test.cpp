/*
 * Runs the actions of the file table against a form with two senders: removing, approving,
 * choosing a sender, editing the column map and reading a file again. Removals and approvals are
 * recorded in the fixture's undo store, geri, which hands them back newest first. The last test
 * reads the same replies through dosyaSatirlari, which turns their stored status into the texts
 * and badges of the table.
 */
#include "app/workspace/alim/cevap_islemleri.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/alim/dosya_listesi.hpp"
#include "lib/error.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using namespace form_test;

// A form with a two-sender list.
struct Form : form_test::Form {
  // Declared in this namespace, Form hides the one from the using-directive, so the tests below
  // get the two senders without passing a list.
  Form() : form_test::Form(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001"), gonderenKaydi("Fatih Ortaokulu", "700002")})) {}
  std::string durum(std::size_t i) { return metinAlani(alan(i), "durum"); }
  std::vector<std::string> dosyalar() {
    std::vector<std::string> d;
    for (const Cevap& c : yazi().cevaplar) d.push_back(metinAlani(c.alanlar, "dosya"));
    return d;
  }
};

const std::string GAZI = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\nGazi İlkokulu;120;8\n";
const std::string FATIH = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\nFatih Ortaokulu;95;6\n";
// Renamed columns and no known school: waits for approval and a sender.
const std::string ADSIZ = "Kurum;Öğrenci;Personel;Not\nBilinmeyen Okul;50;3;x\n";

TEST(CevapIslemleri, RemovedFilesComeBackOneUndoAtATimeAndMayBeAddedAgain) {
  Form f;
  f.ekle({{"a.csv", GAZI}, {"b.csv", FATIH}, {"c.csv", ADSIZ}});
  EXPECT_EQ(cevapSil(f.calisma, 0, 0, f.geri), "a.csv listeden çıkarıldı. Geri almak için Ctrl+Z.");
  // Its fingerprint went with it: the same file is a new reply, not a duplicate.
  f.ekle({{"a.csv", GAZI}});
  EXPECT_EQ(f.durum(2), "OK");

  // The list is now b, c, a. The repeated 2 and the missing 9 are ignored, which leaves three
  // removals. The undo below returns b.csv first, so the lowest index was removed last.
  EXPECT_EQ(seciliSil(f.calisma, 0, {0, 2, 1, 2, 9}, f.geri),
            "3 dosya listeden çıkarıldı. Ctrl+Z her basışta birini geri getirir.");
  EXPECT_TRUE(f.dosyalar().empty());
  EXPECT_EQ(f.geri.geriAl(f.calisma), "Geri alındı: b.csv silme. (Ctrl+Z ile bir öncekini de geri alabilirsiniz)");
  EXPECT_EQ(f.dosyalar(), (std::vector<std::string>{"b.csv"}));
  f.geri.geriAl(f.calisma);
  f.geri.geriAl(f.calisma);
  EXPECT_EQ(f.dosyalar(), (std::vector<std::string>{"b.csv", "c.csv", "a.csv"}));
  // The first removal, taken back last.
  EXPECT_EQ(f.geri.geriAl(f.calisma), "Geri alındı: a.csv silme.");
  // Still three files: the first a.csv returns to its old place at the head, and the copy added
  // later does not stay beside it.
  EXPECT_EQ(f.dosyalar(), (std::vector<std::string>{"a.csv", "b.csv", "c.csv"}));
  EXPECT_EQ(f.geri.geriAl(f.calisma), "Geri alınacak işlem yok.");
  EXPECT_THROW(seciliSil(f.calisma, 0, {}, f.geri), lib::Error);
}

TEST(CevapIslemleri, ApprovalNeedsASenderUnderAListTeachesTheMemoryAndCanBeTakenBack) {
  Form f;
  // The extra newline gives d.csv other bytes and so another fingerprint; with the same bytes it
  // would be skipped as a duplicate instead of waiting.
  f.ekle({{"c.csv", ADSIZ}, {"d.csv", ADSIZ + "\n"}});
  ASSERT_EQ(f.durum(0), "BOZUK");
  ASSERT_EQ(f.durum(1), "BOZUK");
  EXPECT_EQ(seciliOnayla(f.calisma, 0, {0, 1}, f.geri, ortam),
            "0 dosya onaylanıp birleştirmeye eklendi. 2 dosyanın göndereni seçilmediği için onaylanmadı "
            "(Gönderen sütunundan seçin).");
  try {
    // A single approval throws where the batch above only counts the file, and the reply goes on
    // waiting.
    onayla(f.calisma, 0, 0, f.geri, ortam);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Önce bu dosyanın göndereni seçin (Gönderen sütunu).");
  }
  EXPECT_EQ(f.durum(0), "BOZUK");
  EXPECT_EQ(gonderenSec(f.calisma, 0, 0, "700002"), "c.csv: gönderen Fatih Ortaokulu olarak seçildi.");
  EXPECT_THROW(gonderenSec(f.calisma, 0, 0, "999"), lib::Error);
  // The renamed headings are learned on approval...
  EXPECT_NE(onayla(f.calisma, 0, 0, f.geri, ortam).find(" sütun eşlemesi hatırlandı"), std::string::npos);
  EXPECT_EQ(f.durum(0), "OK");
  EXPECT_TRUE(bayrakAlani(f.yazi().cevaplar[0].alanlar, "onay"));
  EXPECT_THROW(onayla(f.calisma, 0, 0, f.geri, ortam), lib::Error);  // no longer waiting
  // ...so the next file with the same headings is mapped at once.
  f.ekle({{"e.csv", ADSIZ + "\n\n"}});
  EXPECT_EQ(f.durum(2), "OK");

  // Adding e.csv left no undo step of its own, so the newest one is still the approval of c.csv.
  EXPECT_EQ(f.geri.geriAl(f.calisma), "Geri alındı: c.csv onayı.");
  EXPECT_EQ(f.durum(0), "BOZUK");
  EXPECT_FALSE(bayrakAlani(f.yazi().cevaplar[0].alanlar, "onay"));
}

TEST(CevapIslemleri, AMapEditedByHandMarksTheFile) {
  Form f;
  f.ekle({{"c.csv", ADSIZ}});
  const Yazi& y = f.yazi();
  // The map goes from template column to file column, counted from zero: Öğretmen Sayısı is
  // pointed at file column 2, Personel.
  const std::uint32_t ogretmen = y.tpl->cols[2].c;
  haritaDegistir(f.calisma, 0, 0, ogretmen, 2);
  EXPECT_EQ(cevapHaritasi(y.cevaplar[0]).at(ogretmen), 2u);
  EXPECT_TRUE(bayrakAlani(y.cevaplar[0].alanlar, "elle"));
  haritaDegistir(f.calisma, 0, 0, ogretmen, std::nullopt);
  EXPECT_EQ(cevapHaritasi(y.cevaplar[0]).count(ogretmen), 0u);
  // The file has four columns, so 40 does not exist.
  EXPECT_THROW(haritaDegistir(f.calisma, 0, 0, ogretmen, 40), lib::Error);
  // The same selection again keeps the hand-made map.
  DosyaAlimi alim(f.calisma, 0);
  EXPECT_EQ(alim.yenidenOku(0, 0, std::nullopt, ortam), "c.csv: seçim değişmedi; elle yaptığınız sütun eşlemesi korundu.");
  // Row 0 is shown to the user as row 1. Naming it counts as a new selection, unlike nullopt
  // above, so the hand-made map and its flag are dropped.
  EXPECT_EQ(alim.yenidenOku(0, 0, 0, ortam), "c.csv: başlık 1. satır uygulandı → onay bekliyor.");
  EXPECT_FALSE(bayrakAlani(y.cevaplar[0].alanlar, "elle"));
  try {
    alim.yenidenOku(0, 3, std::nullopt, ortam);
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Uygulanamadı: Sayfa bulunamadı. – başka bir sayfa ya da başlık satırı seçin.");
  }
}

TEST(DosyaListesi, StatusTextsFollowTheFileAndItsSender) {
  Form f;
  // a2.csv differs by one newline and is merged as a second file of the same sender; the repeated
  // a.csv is skipped and not counted in the "2 dosya" below.
  f.ekle({{"a.csv", GAZI}, {"a2.csv", GAZI + "\n"}, {"a.csv", GAZI}, {"c.csv", ADSIZ}});
  cevapTarihiKoy(f.calisma, 0, 3, "2026-11-30");
  // No such day exists; the date set just before must survive the refusal, as the row's tarih
  // shows below.
  EXPECT_THROW(cevapTarihiKoy(f.calisma, 0, 3, "2026-02-30"), lib::Error);
  const auto satirlar = dosyaSatirlari(f.calisma, f.yazi());
  ASSERT_EQ(satirlar.size(), 4u);
  EXPECT_EQ(satirlar[0].durumMetni,
            "Birleştirmeye alındı ⚠ Aynı göndericiden 2 dosya var, hepsi toplanıyor; fazlasını silin");
  EXPECT_TRUE(satirlar[0].cokDosyali);
  EXPECT_EQ(satirlar[2].rozet, "Aynı dosya (atlandı)");
  EXPECT_EQ(satirlar[2].durumMetni, "Aynı dosya, atlandı");
  EXPECT_EQ(satirlar[3].rozet, "Onay bekliyor");
  EXPECT_EQ(satirlar[3].tarih, "2026-11-30");
  EXPECT_TRUE(satirlar[3].dikkat);
  EXPECT_FALSE(satirlar[0].dikkat);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the reason itself open.
  EXPECT_EQ(bekleyenNedeni(satirlar[3]).rfind("Neden: ", 0), 0u);
}

}  // namespace
}  // namespace drv
