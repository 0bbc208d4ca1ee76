/*
 * Runs the sender tables (who sent, who is missing, the download sheets) and the short tracking
 * summary on small workspaces. A test sets up a Form with or without a sender list, feeds it CSV
 * replies and compares the result as plain text, so wording, row order and blank rows are all
 * pinned. Tables are worked out from the workspace at the time of the call, which is why tests
 * change it by approving a file, dropping a sender or setting a flag and then ask again.
 */
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"

#include <gtest/gtest.h>

#include "app/analiz/kaynak_oku.hpp"
#include "app/workspace/alim/cevap_islemleri.hpp"
#include "app/workspace/gonderenler/takip_ozeti.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using namespace form_test;

using Satirlar = std::vector<std::vector<std::string>>;

// Turns cells into shown text with metne so that a whole table can be compared with one nested
// literal. A blank spacer row comes out as an empty inner vector, hence the {} in the expected
// tables.
Satirlar metinler(const Tablo& t) {
  Satirlar s;
  for (const auto& satir : t.satirlar) {
    auto& m = s.emplace_back();
    for (const Deger& d : satir) m.push_back(metne(d));
  }
  return s;
}

// Gazi has sent, Fatih's file waits for approval, Kale (automatic code) has not sent.
struct ListeliForm : Form {
  ListeliForm()
      : Form(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001"), gonderenKaydi("Fatih Ortaokulu", "700002"),
                          gonderenKaydi("Kale Lisesi", "k3")})) {
    // The order matters: the tests address Fatih's file as index 1. Its headings differ from the
    // form's, which is what holds it back for approval.
    ekle({{"a.csv", cevap("Gazi İlkokulu"), "2026-12-02"},
          {"b.csv", "Okul Adı;Öğrenci;Personel;Not\nFatih Ortaokulu;50;3;x\n", "2026-12-04"}});
  }
};

TEST(GonderenTablolari, AWaitingSenderIsAmongTheMissingUntilApproved) {
  ListeliForm f;
  // Guards the fixture: the tables below only mean something if file 1 is held back yet already
  // matched to its sender.
  ASSERT_EQ(metinAlani(f.alan(1), "durum"), "BOZUK");
  ASSERT_EQ(f.okul(1), "Fatih Ortaokulu");
  // A waiting file does not count as sent, so one of three has sent and two rows are listed. The
  // automatic code k3 is left blank in the Kod column.
  EXPECT_EQ(metinler(gelmeyenTablosu(f.calisma, f.yazi())),
            (Satirlar{{"Sıra", "Gönderen (Okul / Kurum / Birim)", "Kod", "Durum"},
                      {"1", "Fatih Ortaokulu", "700002", "Onay bekliyor"},
                      {"2", "Kale Lisesi", "", "Göndermedi"},
                      {},
                      {"1 / 3 gönderdi"}}));
  // Passing false leaves out the note column. Dates stored as 2026-12-02 are shown as 02.12.2026.
  EXPECT_EQ(metinler(gonderenTablosu(f.calisma, f.yazi(), false)),
            (Satirlar{{"Gönderen", "Durum", "Dosya", "Geliş tarihi"},
                      {"Gazi İlkokulu", "Gönderdi", "a.csv", "02.12.2026"},
                      {"Fatih Ortaokulu", "Onay bekliyor", "b.csv", "04.12.2026"},
                      {"Kale Lisesi", "Göndermedi", "", ""}}));

  onayla(f.calisma, 0, 1, f.geri, ortam);
  const Satirlar sonra = metinler(gelmeyenTablosu(f.calisma, f.yazi()));
  // One row fewer than before: heading, Kale, the blank spacer and the count line.
  EXPECT_EQ(sonra.size(), 4u);
  EXPECT_EQ(sonra[1][1], "Kale Lisesi");
  EXPECT_EQ(sonra.back(), (std::vector<std::string>{"2 / 3 gönderdi"}));
  // The approved file's column notes go to the download's note column.
  const Satirlar notlu = metinler(gonderenSayfalari(f.calisma, f.yazi()).gonderenler);
  EXPECT_EQ(notlu[0].back(), "Not (şablona göre eksik / fazla sütun)");
  EXPECT_EQ(notlu[2][1], "Gönderdi");
  // Öğrenci is named in neither half of the note, so that heading found its column. Öğretmen
  // Sayısı had no source in the file, while Personel and Not had no target in the form.
  EXPECT_EQ(notlu[2][4],
            "Dosyada bulunamadı (boş kalır): Öğretmen Sayısı ; Şablonda karşılığı yok (alınmaz): Personel, Not");
  EXPECT_EQ(notlu[1][4], "");
}

TEST(GonderenTablolari, EverybodySentAndTheUnitTypeLabel) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  f.yazi().alanlar["birimTuru"] = "birim";
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}});
  // With nobody missing, a single sentence takes the place of the numbered rows; the spacer and
  // the count line stay.
  EXPECT_EQ(metinler(gelmeyenTablosu(f.calisma, f.yazi())),
            (Satirlar{{"Sıra", "Gönderen (Birim)", "Kod", "Durum"}, {"Listedeki herkes gönderdi."}, {}, {"1 / 1 gönderdi"}}));
}

TEST(GonderenTablolari, WithoutAListTheUnitsAreTheSendersAndTheMissingTableExplains) {
  Form f;
  const GonderenSayfalari bos = gonderenSayfalari(f.calisma, f.yazi());
  // The bare table stays empty when there is no sender, whereas gonderenSayfalari fills its sheets
  // with a heading and an explaining sentence.
  EXPECT_TRUE(gonderenTablosu(f.calisma, f.yazi(), true).satirlar.empty());
  EXPECT_EQ(metinler(bos.gonderenler), (Satirlar{{"Gönderen", "Durum", "Dosya", "Geliş tarihi", "Not"},
                                                 {"Bu birleştirmede gönderen dosya yok."}}));
  EXPECT_EQ(metinler(bos.gelmeyenler)[0][0],
            "Göndermeyen listesi için önce gönderen listesini (okul / kurum / birim) yükleyin.");
  EXPECT_EQ(bos.gelmeyenler.satirlar.size(), 3u);

  f.ekle({{"a.csv", cevap("Atatürk İlkokulu"), "2026-12-05"}, {"b.csv", cevap("ATATÜRK İLKOKULU"), "2026-12-03"}});
  // Names differing only in capitals are one sender. The first spelling is kept, both files are
  // joined, and the date is the earlier of 5 and 3 December, although that file was added second.
  EXPECT_EQ(metinler(gonderenTablosu(f.calisma, f.yazi(), false)),
            (Satirlar{{"Gönderen", "Durum", "Dosya", "Geliş tarihi"},
                      {"Atatürk İlkokulu", "Gönderdi", "a.csv, b.csv", "03.12.2026"}}));

  // A simple merge ignores the list it finds in the workspace.
  f.calisma.alanlar["okullar"] = Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")});
  f.yazi().alanlar["basit"] = true;
  // Two rows are the heading and the sender known from the files. The missing table falls back to
  // the three rows it has without a list.
  EXPECT_EQ(metinler(gonderenTablosu(f.calisma, f.yazi(), false)).size(), 2u);
  EXPECT_EQ(metinler(gelmeyenTablosu(f.calisma, f.yazi())).size(), 3u);
}

TEST(GonderenTablolari, TheWordOutputEndsWithTheSenderTable) {
  ListeliForm f;
  const std::vector<IndirilecekDosya> dosyalar = wordIndir(f.calisma, f.yazi());
  ASSERT_EQ(dosyalar.size(), 1u);
  const Kaynak k = kaynakOku(dosyalar[0].bytes, dosyalar[0].ad);
  ASSERT_FALSE(k.sayfalar.empty());
  // The document is read back with the tables as sheets. Row 3 is the third sender after the
  // heading, so cell (3, 1) is Kale's status.
  const auto& son = k.sayfalar.back().aoa;
  EXPECT_EQ(metne(k.deger(son.at(0, 0))), "Gönderen");
  EXPECT_EQ(metne(k.deger(son.at(3, 1))), "Göndermedi");
}

TEST(TakipOzeti, ChipsTheLineAndTheRate) {
  ListeliForm f;
  const TakipOzeti oz = takipOzeti(f.calisma, f.yazi());
  ASSERT_EQ(oz.gonderenler.size(), 3u);
  EXPECT_EQ(oz.gonderenler[0].durum, "birlesti");
  EXPECT_EQ(oz.gonderenler[1].durum, "onay");
  EXPECT_EQ(oz.gonderenler[2].durum, "gelmedi");
  EXPECT_EQ(oz.satir, "Gönderen listesine göre: 1 / 3 gönderdi, 1 onay bekliyor.");
  // The waiting sender is counted here too, in step with gelmeyenTablosu: Fatih and Kale make two.
  EXPECT_EQ(oz.gelmeyenBasligi, "Henüz göndermeyenler (2):");
  // By name and code, the name alone for an automatic code.
  EXPECT_EQ(oz.gelmeyenler, (std::vector<std::string>{"Fatih Ortaokulu (700002)", "Kale Lisesi"}));
  EXPECT_EQ(oz.gonderenler[1].takip, "ONAY BEKLİYOR");
  EXPECT_EQ(oz.gonderenler[2].takip, "VERMEDİ");
  const std::string oran = cevapOraniSatiri(f.calisma, f.yazi());
  EXPECT_TRUE(oran.starts_with("Cevap oranı: ")) << oran;
  EXPECT_NE(oran.find("   •   Ortalama cevap süresi (gün): "), std::string::npos);

  onayla(f.calisma, 0, 1, f.geri, ortam);
  // Index 2 is Kale, the one sender without a file. Once it is gone and Fatih is approved, both
  // remaining senders have sent and the closing sentence appears.
  f.calisma.alanlar["okullar"].erase(2);
  EXPECT_EQ(takipOzeti(f.calisma, f.yazi()).satir, "Gönderen listesine göre: 2 / 2 gönderdi. Herkes gönderdi.");
  f.yazi().alanlar["basit"] = true;
  EXPECT_TRUE(takipOzeti(f.calisma, f.yazi()).gonderenler.empty());
}

}  // namespace
}  // namespace drv
