/*
 * Merges the replies to a form into one table for all senders and one for each kind of sender, and
 * checks row order, removed copies, totals and conflicts. The Form fixture analyses a blank form,
 * then maps every added reply onto its columns, so hesapla can work on stored data without reading
 * files. Further tests cover the sender tracking table, tables edited by hand, workbooks split by
 * sender, forms with several tables and the sums used by the check report. Replies are read
 * against the form present when they are added, so the form has to be in place first.
 */
#include "app/workspace/indirme/hesapla.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/analiz/karsilastir.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "tests/birlestirme/birlesim_yardim.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using test::metinler;
using test::Satirlar;
using Metinler = std::vector<std::vector<std::string>>;

const Ortam ortam{1000, 0, 7};

Tree okul(const char* kod, const char* ad, const char* tur) { return Tree{{"kod", kod}, {"ad", ad}, {"tur", tur}}; }

// A workspace with one form over the blank form `sablon`.
struct Form {
  Calisma calisma = yeniCalisma(ortam);
  Form(const Satirlar& sablon, Tree okullar = Tree::array()) {
    calisma.alanlar["okullar"] = std::move(okullar);
    auto k = test::kaynak(sablon);
    // The analysis reads the source, so it has to come before the pointer is moved away on the
    // next line.
    yazi().tpl = test::analiz(*k);
    yazi().tplKaynak = std::move(k);
    // Two days before the reply date set in ekle, which is where the 2 in the tracking table comes
    // from.
    yazi().alanlar["gon"] = "2025-10-01";
  }
  Yazi& yazi() { return calisma.yazilar[0]; }

  // Adds a reply whose sheet is picked by index. A null gonderen means that no sender from the
  // list is attached; gk can then carry a name.
  Cevap& ekle(std::shared_ptr<Kaynak> k, std::size_t sayfa, const std::string& dosya, Tree gonderen,
              const std::string& durum = "OK", const std::string& gk = "") {
    Cevap c;
    c.an = test::analiz(*k, sayfa);
    c.kaynak = std::move(k);
    c.alanlar = Tree{{"dosya", dosya}, {"tarih", "2025-10-03"}, {"durum", durum}, {"okul", std::move(gonderen)},
                     {"sayfa", sayfa}, {"hs", nullptr}, {"gk", gk}};
    // The column map needs the form's analysis as well as the reply's, so both must be set by now.
    haritaKoy(c, compare(*yazi().tpl, *c.an, {}).map);
    yazi().cevaplar.push_back(std::move(c));
    return yazi().cevaplar.back();
  }
  Cevap& ekle(const Satirlar& satirlar, const std::string& dosya, Tree gonderen, const std::string& durum = "OK",
              const std::string& gk = "") {
    return ekle(test::kaynak(satirlar), 0, dosya, std::move(gonderen), durum, gk);
  }
};

// Tutar is the last column, index 4 here, but moves to 5 once a source column is put in front.
const Satirlar OGRENCI_FORMU{{"S.No", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"}};

TEST(Hesapla, ASingleFileWithoutASenderListHasNoSourceColumn) {
  Form f(OGRENCI_FORMU);
  f.ekle({OGRENCI_FORMU[0],
          {"1.", "10000000146", "Ali", "5321112233", 5},
          {"2.", "20000000000", "Can", nullptr, 7},
          {"5.", "10000000146", "Ali", nullptr, 1}},
         "ataturk.xlsx", nullptr, "OK", "Atatürk İlkokulu");
  const Hesaplama h = hesapla(f.calisma, f.yazi());
  ASSERT_EQ(h.tablolar.size(), 5u);
  // The same person twice in one file stays twice; the row numbers follow.
  EXPECT_EQ(metinler(test::grup(h.tablolar, TUM_GONDERENLER)),
            (Metinler{{"S.No", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"},
                      {"1.", "10000000146", "Ali", "5321112233", "5"},
                      {"2.", "20000000000", "Can", "", "7"},
                      {"3.", "10000000146", "Ali", "", "1"}}));
}

Tree ikiOkul() { return Tree::array({okul("711111", "A Okulu", "ilkokul"), okul("722222", "B Okulu", "lise")}); }

TEST(Hesapla, SamePersonAcrossSendersWithAList) {
  // With a sender list, a reply without a sender (Efe) and one marked BOZUK (Naz) stay out of the
  // result.
  Form f(OGRENCI_FORMU, ikiOkul());
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", "5321112233", 5}, {2, "20000000000", "Can", nullptr, 7}},
         "a.xlsx", okul("711111", "A Okulu", "ilkokul"));
  f.ekle({OGRENCI_FORMU[0], {7, "10000000146", "Ali", "5559998877", nullptr}}, "b.xlsx",
         okul("722222", "B Okulu", "lise"));
  f.ekle({OGRENCI_FORMU[0], {1, "30000000000", "Efe", nullptr, 1}}, "kimsiz.xlsx", nullptr);
  f.ekle({OGRENCI_FORMU[0], {1, "40000000000", "Naz", nullptr, 1}}, "bekleyen.xlsx", okul("722222", "B Okulu", "lise"),
         "BOZUK");
  const Hesaplama h = hesapla(f.calisma, f.yazi());
  // Ali is found at both schools by the same ID number and becomes one row that names both. The
  // first file's values win, so the amount stays 5 and the total is 5 + 7 = 12.
  EXPECT_EQ(metinler(test::grup(h.tablolar, TUM_GONDERENLER)),
            (Metinler{{"Kaynak", "S.No", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"},
                      {"A Okulu, B Okulu", "1", "10000000146", "Ali", "5321112233", "5"},
                      {"A Okulu", "2", "20000000000", "Can", "", "7"},
                      {"TOPLAM", "", "", "", "", "12"}}));
  // The telephone disagrees; the row numbers (1 and 7) are renumbered, not a conflict.
  ASSERT_EQ(h.cakismalar.at(std::string(TUM_GONDERENLER)).size(), 1u);
  // Counted with the source column as 0, Telefon is column 4. Ali's empty amount in the second
  // file is no conflict.
  EXPECT_EQ(h.cakismalar.at(std::string(TUM_GONDERENLER))[0].sutun, 4u);
  EXPECT_TRUE(h.cakismalar.at("lise").empty());
  EXPECT_EQ(metinler(test::grup(h.tablolar, "lise"))[1][0], "B Okulu");

  // Switched off, the copies stay apart.
  f.yazi().alanlar["cikti"] = Tree{{"tekil", false}};
  // Header, three people and the total row make 5.
  EXPECT_EQ(test::grup(hesapla(f.calisma, f.yazi()).tablolar, TUM_GONDERENLER).satirlar.size(), 5u);

  // The date cell is a spreadsheet day number: 45933 is 3 October 2025. Two of two schools have
  // answered, hence %100.
  EXPECT_EQ(metinler(yaziTakip(f.calisma, f.yazi())),
            (Metinler{{"Kurum kodu", "Gönderen (Okul / Kurum / Birim)", "Tür", "Durum", "Cevap tarihi", "Gün"},
                      {"711111", "A Okulu", "ilkokul", "VERDİ", "45933", "2"},
                      {"722222", "B Okulu", "lise", "VERDİ", "45933", "2"},
                      {},
                      {"Cevap oranı", "%100"},
                      {"Ortalama cevap süresi (gün)", "2"}}));
}

TEST(Hesapla, SimpleMergeIgnoresTheSenderList) {
  Form f(OGRENCI_FORMU, ikiOkul());
  // In this mode the attached school is passed over: the first file is named after its file name
  // without the extension, the second after its gk.
  f.yazi().alanlar["basit"] = true;
  f.yazi().alanlar["birimTuru"] = "birim";
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", nullptr, 5}}, "dernek_listesi.xlsx",
         okul("711111", "A Okulu", "ilkokul"));
  f.ekle({OGRENCI_FORMU[0], {1, "20000000000", "Can", nullptr, 2}}, "ikinci.xlsx", nullptr, "OK", "Spor Kulübü");
  const Hesaplama h = hesapla(f.calisma, f.yazi());
  const auto tum = metinler(test::grup(h.tablolar, TUM_GONDERENLER));
  EXPECT_EQ(tum[0][0], "Birim");
  EXPECT_EQ(tum[1][0], "dernek_listesi");
  EXPECT_EQ(tum[2][0], "Spor Kulübü");
  EXPECT_TRUE(metinler(test::grup(h.tablolar, "ilkokul")).size() == 2u);  // nobody has a type
  // The header, the empty row and the two summary lines remain; compared with the full table
  // above, the two school rows are gone.
  EXPECT_EQ(yaziTakip(f.calisma, f.yazi()).satirlar.size(), 4u);          // no senders to track
}

TEST(Hesapla, TablesInForce) {
  Form f(OGRENCI_FORMU, ikiOkul());
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", "1", 5}}, "a.xlsx", okul("711111", "A Okulu", "ilkokul"));
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", "2", 5}}, "b.xlsx", okul("722222", "B Okulu", "lise"));
  // A table edited by hand replaces the computed one for its own group and leaves the others
  // alone.
  f.yazi().alanlar["duzen"] = Tree{{std::string(TUM_GONDERENLER), Tree::array({Tree::array({"Elle"}), Tree::array({1})})}};
  Hesaplama h = tablolar(f.calisma, f.yazi());
  EXPECT_EQ(metinler(test::grup(h.tablolar, TUM_GONDERENLER)), (Metinler{{"Elle"}, {"1"}}));
  // The two telephones differ, yet the replaced table reports no conflict, as its rows no longer
  // come from the merge.
  EXPECT_TRUE(h.cakismalar.at(std::string(TUM_GONDERENLER)).empty());
  EXPECT_EQ(metinler(test::grup(h.tablolar, "ilkokul"))[0][0], "Kaynak");

  f.yazi().alanlar["formsuz"] = true;
  EXPECT_TRUE(tablolar(f.calisma, f.yazi()).tablolar.empty());
  // Switched back so that the next check depends on the absent form alone.
  f.yazi().alanlar["formsuz"] = false;
  f.yazi().tpl.reset();
  EXPECT_TRUE(tablolar(f.calisma, f.yazi()).tablolar.empty());
}

// A workbook holding the form once per school, with the combined sheet chosen.
std::shared_ptr<Kaynak> okulBasinaSayfa() {
  auto k = std::make_shared<Kaynak>();
  const std::vector<test::Hc> baslik{"S.No", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"};
  test::sayfaEkle(*k, "S1", {{"Okul Adı: Atatürk İlkokulu"}, baslik, {1, "10000000146", "Ali", nullptr, 3}});
  test::sayfaEkle(*k, "S2", {{"Okul Adı: Cumhuriyet İlkokulu"}, baslik, {1, "10000000146", "Ali", "555", 4}});
  // The combined sheet repeats the first school's title line only; the second school's name can be
  // had from sheet S2, reached through kaynaklar.
  SayfaKaynak& b = test::sayfaEkle(
      *k, "Tüm sayfalar (S1 + S2)",
      {{"Okul Adı: Atatürk İlkokulu"}, baslik, {1, "10000000146", "Ali", nullptr, 3}, {1, "10000000146", "Ali", "555", 4}});
  b.birlesik = true;
  b.kaynaklar = {0, 1};
  b.W = 5;
  return k;
}

TEST(Hesapla, AWorkbookSplitPerSenderKeepsItsSendersApart) {
  Form f(OGRENCI_FORMU);
  // Index 2 picks the combined sheet, behind S1 and S2.
  f.ekle(okulBasinaSayfa(), 2, "ilce_okullari.xlsx", nullptr);
  const auto tum = metinler(test::grup(hesapla(f.calisma, f.yazi()).tablolar, TUM_GONDERENLER));
  // Ali has the same ID number on both sheets but belongs to two schools, so he stays on two rows,
  // numbered 1 and 2, and the total is 3 + 4.
  EXPECT_EQ(tum, (Metinler{{"Kaynak", "S.No", "T.C. Kimlik No", "Ad Soyad", "Telefon", "Tutar"},
                           {"Atatürk İlkokulu", "1", "10000000146", "Ali", "", "3"},
                           {"Cumhuriyet İlkokulu", "2", "10000000146", "Ali", "555", "4"},
                           {"TOPLAM", "", "", "", "", "7"}}));
  EXPECT_EQ(birlesimCevaplari(f.calisma, f.yazi()).bolunmusAdlar.size(), 2u);
}

TEST(Hesapla, MultiTableFormMergesTableByTable) {
  Form f({{"Öğrenci Adı", "Sınıf", "Yaş"}});
  auto sablon = std::make_shared<Kaynak>();
  test::sayfaEkle(*sablon, "Öğrenciler", {{"Öğrenci Adı", "Sınıf", "Yaş"}});
  test::sayfaEkle(*sablon, "Personel", {{"Personel: Adı", "Görevi", "Telefon"}});
  test::sayfaEkle(*sablon, "Öğrenciler 2", {{"Öğrenci Adı", "Sınıf", "Not Ortalaması"}});
  // The one-table form of the constructor is replaced before the reply is added, because ekle
  // compares against the form in place at that moment.
  f.yazi().tpl = test::analiz(*sablon);
  f.yazi().tplKaynak = sablon;
  auto cevap = std::make_shared<Kaynak>();
  // The reply has its sheets in another order than the form and lacks the third table.
  test::sayfaEkle(*cevap, "Personel", {{"Personel: Adı", "Görevi", "Telefon"}, {"Ayşe", "Müdür", "555"}});
  test::sayfaEkle(*cevap, "Öğrenciler", {{"Öğrenci Adı", "Sınıf", "Yaş"}, {"Ali", "5A", 11}, {"Can", "5B", 12}});
  f.ekle(cevap, 1, "a.xlsx", nullptr, "OK", "A Okulu");
  const Hesaplama h = hesapla(f.calisma, f.yazi());
  ASSERT_TRUE(h.cokTablo);
  // The table without a counterpart in the reply is left out, and the order follows the form, with
  // the students first.
  ASSERT_EQ(h.tablolar.size(), 2u);
  EXPECT_EQ(h.tablolar[0].grup, "Öğrenci Adı");
  // The colon of the heading becomes a space, which leaves two spaces in the group name.
  EXPECT_EQ(h.tablolar[1].grup, "Personel  Adı");
  EXPECT_EQ(metinler(h.tablolar[1].tablo), (Metinler{{"Personel: Adı", "Görevi", "Telefon"}, {"Ayşe", "Müdür", "555"}}));
}

TEST(Hesapla, GroupSumsOfTheCheckReport) {
  Form f(OGRENCI_FORMU, ikiOkul());
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", nullptr, 5}}, "a.xlsx", okul("711111", "A Okulu", "ilkokul"));
  f.ekle({OGRENCI_FORMU[0], {1, "10000000146", "Ali", nullptr, 7}}, "b.xlsx", okul("722222", "B Okulu", "lise"));
  const GrupToplayici t = yaziGrupToplayici(f.calisma, f.yazi());
  ASSERT_TRUE(t);
  // Asks for the sums of Tutar alone; each group gives one number per requested column.
  const auto gruplar = t({f.yazi().tpl->cols[4]});
  ASSERT_EQ(gruplar.size(), 5u);
  // Every file counts in the check's sums, same person or not.
  EXPECT_EQ(gruplar.back().toplamlar, std::vector<double>{12});
  EXPECT_EQ(gruplar.back().cevapSayisi, 2u);
  EXPECT_EQ(gruplar[2].toplamlar, std::vector<double>{7});
  f.yazi().alanlar["formsuz"] = true;
  // A formless job yields an empty function, so callers have to test it before calling.
  EXPECT_FALSE(yaziGrupToplayici(f.calisma, f.yazi()));
}

}  // namespace
}  // namespace drv
