/*
 * Checks how the list of senders is edited: pasting lines, loading a list file, adding one name
 * and removing entries. The list is kept under "okullar" in the workspace, while each reply
 * carries its own sender in "okul", so an edit has to keep the two in step. Pasting and loading
 * look again for senders of replies without one, and removing detaches the replies concerned.
 * Loading and removing also record undo steps in f.geri, which must bring list and replies back
 * together.
 */
#include "app/workspace/gonderenler/gonderen_duzenle.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "lib/error.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using namespace form_test;

// Returns the message of the lib::Error thrown, or "(hata yok)" when there is none, so a refusal
// that fails to come shows as a plain text mismatch.
std::string hata(const std::function<void()>& islem) {
  try {
    islem();
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "(hata yok)";
}

std::vector<std::string> liste(const Calisma& c, const char* alan) {
  std::vector<std::string> s;
  for (const Tree& o : c.alanlar.at("okullar")) s.push_back(metinAlani(o, alan));
  return s;
}

TEST(GonderenDuzenle, PastedLinesAddNamesCodesAndTypesSkippingHeadersAndNamesListed) {
  Calisma c = yeniCalisma(ortam);
  // The header and the blank line are dropped. A sender without a code gets "k" and a number, here
  // k2 for the second place, and the type is read from the name.
  EXPECT_EQ(listeyeYapistir(c, "Okul Adı\r\nAtatürk İlkokulu;712345\nCumhuriyet Ortaokulu\n\n"),
            "2 kayıt gönderen listesine eklendi.");
  EXPECT_EQ(liste(c, "ad"), (std::vector<std::string>{"Atatürk İlkokulu", "Cumhuriyet Ortaokulu"}));
  EXPECT_EQ(liste(c, "kod"), (std::vector<std::string>{"712345", "k2"}));
  EXPECT_EQ(liste(c, "tur"), (std::vector<std::string>{"ilkokul", "ortaokul"}));

  EXPECT_EQ(hata([&] { listeyeYapistir(c, "ATATÜRK İLKOKULU\ncumhuriyet ortaokulu"); }), "Bu adlar listede zaten var.");
  EXPECT_EQ(hata([&] { listeyeYapistir(c, "kurum kodu\n \n;"); }), "Eklenecek ad yok. Her satıra bir ad yazın.");

  // A used code and a repeat within the paste; k3 is taken, so the next
  // free number from the list size on is 4; a lone code names its sender.
  c.alanlar["okullar"].push_back(gonderenKaydi("Eski Kayıt", "k3"));
  // Four lines give 2 added and 2 skipped: the name already listed and the repeat of Kale Lisesi.
  // A code in use does not drop its line; that sender is added under the generated code k4
  // instead.
  EXPECT_EQ(listeyeYapistir(c, "Kale Lisesi\t712345\natatürk ilkokulu\nKALE LİSESİ\n;99001"),
            "2 kayıt gönderen listesine eklendi (2 tanesi zaten vardı).");
  EXPECT_EQ(liste(c, "kod"), (std::vector<std::string>{"712345", "k2", "k3", "k4", "99001"}));
  EXPECT_EQ(liste(c, "ad")[4], "99001");
  EXPECT_EQ(liste(c, "tur")[3], "lise");
  EXPECT_EQ(listeSayisiSatiri(c), "5 kayıt yüklü (okul / kurum / birim)");
}

TEST(GonderenDuzenle, PastedSheetColumnsAreReadTheRightWayRound) {
  struct Durum {
    const char* metin;
    std::vector<std::string> adlar, kodlar, turler;
  };
  // A type given in the text wins over the name, so Atatürk İlkokulu stays "lise" in the second
  // row. Where that column is blank, the name decides, as with Gazi Ortaokulu.
  const Durum durumlar[] = {
      // The code column copied first: a school code before a name.
      {"701001\tAtatürk İlkokulu\n701002\tGazi Ortaokulu\n", {"Atatürk İlkokulu", "Gazi Ortaokulu"},
       {"701001", "701002"}, {"ilkokul", "ortaokul"}},
      // A header line naming a name and a code column places them.
      {"Kurum Kodu\tKurum Adı\tKurum Türü\n701001\tAtatürk İlkokulu\tLise\n701002\tGazi Ortaokulu\t\n",
       {"Atatürk İlkokulu", "Gazi Ortaokulu"}, {"701001", "701002"}, {"lise", "ortaokul"}},
      {"Okul Adı;Kod\nAtatürk İlkokulu;701001\n", {"Atatürk İlkokulu"}, {"701001"}, {"ilkokul"}},
      // Two parts of the code's shape, or none, stay as they are.
      {"Atatürk İlkokulu\t701001\n", {"Atatürk İlkokulu"}, {"701001"}, {"ilkokul"}},
      {"701001\t701002\n", {"701001"}, {"701002"}, {""}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.metin);
    // Each row needs a fresh workspace, since the rows reuse names and codes that would otherwise
    // count as already listed.
    Calisma c = yeniCalisma(ortam);
    listeyeYapistir(c, d.metin);
    EXPECT_EQ(liste(c, "ad"), d.adlar);
    EXPECT_EQ(liste(c, "kod"), d.kodlar);
    EXPECT_EQ(liste(c, "tur"), d.turler);
  }
}

// A list file as the page hands it over: the bytes and the file name.
ListeYukleme yukle(Form& f, const std::string& metin, bool ekle = false) {
  // The text is stored in the form first, so the bytes handed over belong to a string that
  // outlasts this call.
  f.metinler.push_back(metin);
  return listeYukle(f.calisma, lib::as_bytes(f.metinler.back()), "liste.csv", ekle, f.geri);
}

TEST(GonderenDuzenle, ALoadedListKeepsOnlySendersWhoseCodeItHoldsThenRetriesTheRest) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001"), gonderenKaydi("Fatih Ortaokulu", "700002")}));
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}, {"b.csv", cevap("Fatih Ortaokulu")}, {"c.csv", cevap("Kale Lisesi")}});
  ASSERT_EQ(f.okul(0), "Gazi İlkokulu");
  ASSERT_EQ(f.okul(1), "Fatih Ortaokulu");
  ASSERT_EQ(f.okul(2), "");

  // Gazi keeps its code under a longer name; Fatih has a new code, Kale is new.
  const ListeYukleme y = yukle(f, "Kurum Kodu;Okul Adı\n700001;Gazi İlkokulu Müdürlüğü\n"
                                  "700010;Fatih Ortaokulu\n700011;Kale Lisesi\n700011;Kale Lisesi 2\n");
  // All four lines are kept, even the two sharing 700011; the repeated code brings a warning, not
  // a refusal.
  EXPECT_EQ(y.mesaj, "4 kayıt yüklendi (okul / kurum / birim)");
  EXPECT_EQ(y.uyari, "Uyarı: aynı kurum kodu birden çok kurumda var (700011). Kodları kontrol edin.");
  EXPECT_EQ(f.okul(0), "Gazi İlkokulu Müdürlüğü");  // the new record of its code
  // Fatih lost its sender with its code, then its file found the new one.
  EXPECT_EQ(f.okul(1), "Fatih Ortaokulu");
  // The name is the same as before but the code went from 700002 to 700010, which shows the reply
  // holds the new record.
  EXPECT_EQ(metinAlani(f.alan(1)["okul"], "kod"), "700010");
  EXPECT_EQ(f.okul(2), "Kale Lisesi");
  EXPECT_EQ(liste(f.calisma, "kod"), (std::vector<std::string>{"700001", "700010", "700011", "700011"}));

  // One undo step brings the old list and senders back.
  f.geri.geriAl(f.calisma);
  EXPECT_EQ(liste(f.calisma, "ad"), (std::vector<std::string>{"Gazi İlkokulu", "Fatih Ortaokulu"}));
  EXPECT_EQ(f.okul(2), "");

  // A list that cannot be read changes nothing.
  EXPECT_EQ(hata([&] { yukle(f, "Okul Adı;Kod\n"); }), "Kurum listesi okunamadı: hiç kurum satırı yok");
  EXPECT_EQ(liste(f.calisma, "ad").size(), 2u);
}

TEST(GonderenDuzenle, AListFileCanBeAddedToTheList) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  f.ekle({{"c.csv", cevap("Kale Lisesi")}});
  // With `true` the file is added to the list instead of replacing it. Kale Lisesi arrives with
  // Gazi's code and gets k2, while GAZİ İLKOKULU is skipped in spite of its new code, because the
  // name decides.
  const ListeYukleme y = yukle(f, "Kod;Ad\n700001;Kale Lisesi\n700003;GAZİ İLKOKULU\n", true);
  EXPECT_EQ(y.mesaj, "1 kayıt gönderen listesine eklendi (1 tanesi zaten vardı).");
  EXPECT_EQ(y.sayac, "2 kayıt yüklendi (okul / kurum / birim)");
  EXPECT_EQ(liste(f.calisma, "ad"), (std::vector<std::string>{"Gazi İlkokulu", "Kale Lisesi"}));
  EXPECT_EQ(liste(f.calisma, "kod"), (std::vector<std::string>{"700001", "k2"}));  // its code was taken
  EXPECT_EQ(f.okul(0), "Kale Lisesi");
}

TEST(GonderenDuzenle, PastingRetriesFilesWithoutSenderButNotClearedOnes) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  // kale_lisesi.csv names no unit inside, so its sender can be found only through the file name.
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}, {"b.csv", cevap("Fatih Ortaokulu")},
          {"c.csv", cevap("Fatih Ortaokulu")}, {"kale_lisesi.csv", cevap("")}});
  ASSERT_EQ(f.okul(1), "");
  ASSERT_EQ(f.okul(3), "");
  f.alan(2)["gkElleYok"] = true;  // the user cleared this finding

  EXPECT_EQ(listeyeYapistir(f.calisma, "Fatih Ortaokulu\nKale Lisesi"), "2 kayıt gönderen listesine eklendi.");
  EXPECT_EQ(f.okul(0), "Gazi İlkokulu");
  EXPECT_EQ(f.okul(1), "Fatih Ortaokulu");
  EXPECT_EQ(f.okul(2), "");
  EXPECT_EQ(f.okul(3), "Kale Lisesi");
  EXPECT_EQ(metinAlani(f.alan(1)["okul"], "kod"), "k2");
}

TEST(GonderenDuzenle, AddingOneNameMayAttributeTheFileItCameFrom) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  f.ekle({{"x.csv", cevap("Spor Salonu")}});
  EXPECT_EQ(hata([&] { listeyeEkle(f.calisma, "  "); }), "Kurum adı yazın.");
  EXPECT_EQ(hata([&] { listeyeEkle(f.calisma, "GAZİ İLKOKULU"); }), "Bu kurum listede zaten var.");
  // Form 0 has no reply 5, and the refusal must leave the list alone: further down it holds just
  // two codes, the new one being k2.
  EXPECT_EQ(hata([&] { listeyeEkle(f.calisma, "Yeni", CevapYeri{0, 5}); }), "Dosya bulunamadı.");
  EXPECT_EQ(listeyeEkle(f.calisma, "Spor Salonu", CevapYeri{0, 0}), "Spor Salonu listeye eklendi.");
  EXPECT_EQ(f.okul(0), "Spor Salonu");
  EXPECT_EQ(liste(f.calisma, "kod"), (std::vector<std::string>{"700001", "k2"}));
  EXPECT_EQ(liste(f.calisma, "tur")[1], "");
}

TEST(GonderenDuzenle, RemovalDetachesRepliesAndEachRemovalIsOneUndoStep) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001"), gonderenKaydi("Fatih Ortaokulu", "700002"),
                      gonderenKaydi("Kale Lisesi", "700003")}));
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}, {"b.csv", cevap("Fatih Ortaokulu")}, {"c.csv", cevap("Kale Lisesi")}});
  ASSERT_EQ(f.okul(0), "Gazi İlkokulu");

  EXPECT_EQ(listedenCikar(f.calisma, 0, f.geri), "Gazi İlkokulu listeden çıkarıldı.");
  EXPECT_EQ(f.okul(0), "");
  EXPECT_EQ(f.okul(1), "Fatih Ortaokulu");
  EXPECT_EQ(hata([&] { listedenCikar(f.calisma, 7, f.geri); }), "Gönderen listede bulunamadı.");

  // Two senders are left, so the repeated 1 and the 9 fall away and 2 are removed. The higher
  // index goes first, which keeps the lower one pointing at the right sender.
  EXPECT_EQ(seciliCikar(f.calisma, {1, 0, 1, 9}, f.geri),
            "2 kayıt gönderen listesinden çıkarıldı. Ctrl+Z her basışta birini geri getirir.");
  EXPECT_TRUE(f.calisma.alanlar["okullar"].empty());
  EXPECT_EQ(f.okul(1), "");
  EXPECT_EQ(f.okul(2), "");
  EXPECT_EQ(hata([&] { seciliCikar(f.calisma, {0}, f.geri); }), "Önce listeden çıkarılacakları kutucuklardan seçin.");

  // Undo runs backwards: Fatih Ortaokulu, at index 0, was removed last and returns first, together
  // with its reply. The reply of Kale Lisesi stays detached until the next step, and the third
  // step reaches the earlier single removal.
  f.geri.geriAl(f.calisma);
  EXPECT_EQ(liste(f.calisma, "ad"), (std::vector<std::string>{"Fatih Ortaokulu"}));
  EXPECT_EQ(f.okul(1), "Fatih Ortaokulu");
  EXPECT_EQ(f.okul(2), "");
  f.geri.geriAl(f.calisma);
  EXPECT_EQ(f.okul(2), "Kale Lisesi");
  EXPECT_EQ(f.geri.geriAl(f.calisma), "Geri alındı: Gazi İlkokulu çıkarma.");
  EXPECT_EQ(liste(f.calisma, "ad"),
            (std::vector<std::string>{"Gazi İlkokulu", "Fatih Ortaokulu", "Kale Lisesi"}));
  EXPECT_EQ(f.okul(0), "Gazi İlkokulu");
}

}  // namespace
}  // namespace drv
