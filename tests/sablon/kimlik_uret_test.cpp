/*
 * Checks filling by identity on small books built in memory: answer rows find their template row
 * by school number, and their values go into the cells the template left open. A test builds the
 * template and answers with kitap, runs sabitKimlikUret over the list in Cevaplar, then reads the
 * written book back with kitapGorunumu. Answers are taken in list order, so the first value for a
 * cell stays and a later, different one becomes a conflict. In the report, row 0 is the heading
 * and the template's sheets follow in their order; column 1 is the status, 4 what had no place and
 * 5 the note.
 */
#include "app/sablon/kitap/kimlik_uret.hpp"

#include <gtest/gtest.h>

#include "lib/error.hpp"
#include "tests/sablon/kimlik_yardim.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

using kimlik_yardim::Satirlar;
using Sayfalar = std::vector<std::pair<std::string, Satirlar>>;

// Sheets are packed in the order given, which is what lets the tests take out[0] as the template's
// first sheet.
std::vector<std::uint8_t> kitap(const Sayfalar& sayfalar) {
  sablon_yardim::Sablon s;
  for (const auto& [ad, satirlar] : sayfalar) s.sayfalar.emplace_back(ad, kimlik_yardim::sayfa(satirlar));
  return sablon_yardim::paket(s);
}

// Keeps the answers' bytes alive for the views handed in.
struct Cevaplar {
  std::vector<std::vector<std::uint8_t>> bayt;
  std::vector<KimlikCevabi> liste;
  Cevaplar(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> dosyalar) {
    // Reserving first keeps the outer vector from growing inside the loop, so no entry already
    // named in liste is moved while later files are added.
    bayt.reserve(dosyalar.size());
    for (auto& [ad, b] : dosyalar) liste.push_back({ad, bayt.emplace_back(std::move(b))});
  }
};

// Row and column count from zero, so (2, 2) is C3. A missing cell reads as "", so a test that must
// tell absence from emptiness calls hucre itself.
std::string metin(const SayfaGorunumu& s, std::uint32_t r, std::uint32_t c) {
  const GorunumHucresi* h = s.hucre(r, c);
  return h ? metne(h->deger()) : "";
}

// The reference points into k, so callers keep the book in a variable of its own. An unknown name
// throws, which fails the test with the sheet's name.
const SayfaGorunumu& sayfa(const std::vector<SayfaGorunumu>& k, const std::string& ad) {
  for (const SayfaGorunumu& s : k) {
    if (s.ad == ad) return s;
  }
  throw std::runtime_error("no sheet " + ad);
}

// Three numeric identities on sheet rows 2 to 4. The two count columns hold no cells at all, so
// C2:D4 is what an answer can fill.
const Satirlar SINIF = {{"Okul No", "Okul Adı", "Öğrenci Sayısı", "Öğretmen Sayısı"},
                        {"#1001", "Atatürk", "", ""},
                        {"#1002", "Gazi", "", ""},
                        {"#1003", "Fatih", "", ""}};

TEST(KimlikKitabi, AnIdentityTwiceInOneAnswerIsAConflictNotALaterRowWinning) {
  const auto sablon = kitap({{"Sınıf", SINIF}});
  Cevaplar c(
      {{"a.xlsx",
        kitap({{"Sınıf", {SINIF[0], {"#1002", "Gazi", "#10", "#3"}, {"1001"}, {"#1002", "Gazi", "#12", "#3"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  EXPECT_EQ(k.topYaz, 2u);
  ASSERT_EQ(k.cakis.size(), 1u);
  EXPECT_EQ(k.cakis[0].id, "1002");
  EXPECT_EQ(k.cakis[0].ilk, "a.xlsx (satır 2)");
  EXPECT_EQ(k.cakis[0].diger, "a.xlsx (satır 4)");
  EXPECT_EQ(k.cakis[0].ilkv.sayi, 10);
  EXPECT_EQ(k.cakis[0].digerv.sayi, 12);
  const auto out = kitapGorunumu(k.out);
  EXPECT_EQ(metin(out[0], 2, 2), "10");
  EXPECT_EQ(k.rapor[1][5].metin,
            "Kaynak: a.xlsx | Çakışma: 1 hücre, ilk değer korundu. | Aynı kimlik birden çok satırda: 1002 "
            "(a.xlsx: satır 2, 4)");
  // The conflict sheet gives the template's address, C3, though the values came from answer rows 2
  // and 4.
  const SayfaGorunumu& cakisma = sayfa(out, "Çakışmalar");
  EXPECT_EQ(metin(cakisma, 1, 1), "C3");
}

TEST(KimlikKitabi, AColumnHeadedOtherwiseIsReportedAndNotPouredIntoTheTemplateColumn) {
  const auto sablon = kitap({{"Sınıf", SINIF}});
  // A column inserted before the counts moves them one to the right; case
  // and Turkish letters alone do not make a header differ.
  Cevaplar c(
      {{"kayik.xlsx",
        kitap({{"Sınıf",
                {{"Okul No", "Okul Adı", "Şube Sayısı", "Öğrenci Sayısı"}, {"#1001", "Atatürk", "#4", "#120"}}}})},
       {"buyuk.xlsx",
        kitap({{"Sınıf",
                {{"OKUL NO", "OKUL ADI", "ÖĞRENCİ SAYISI", "Öğretmen Sayısı"}, {"#1002", "Gazi", "#90", "#7"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  const auto out = kitapGorunumu(k.out);
  // Both count columns of kayik.xlsx carry another header than the template's, so 4 and 120 are
  // dropped. The 120 is not moved back under its own header either: this path compares headers but
  // does not realign columns.
  EXPECT_EQ(metin(out[0], 1, 2), "");
  EXPECT_EQ(metin(out[0], 1, 3), "");
  EXPECT_EQ(metin(out[0], 2, 2), "90");
  EXPECT_EQ(metin(out[0], 2, 3), "7");
  // One skipped column in one file is enough for the longer status, even though buyuk.xlsx filled
  // both of its cells.
  EXPECT_EQ(k.rapor[1][1].metin, "dolduruldu (kimlik / sabit satır); başlığı farklı sütun yazılmadı");
  // The note still names kayik.xlsx as a source although none of its values were written.
  EXPECT_EQ(k.rapor[1][5].metin,
            "Kaynak: kayik.xlsx, buyuk.xlsx | Başlığı şablondakinden farklı olduğu için yazılmayan sütun: C – "
            "kayik.xlsx (“Şube Sayısı”, şablonda “Öğrenci Sayısı”); D – kayik.xlsx (“Öğrenci Sayısı”, şablonda "
            "“Öğretmen Sayısı”)");
}

TEST(KimlikKitabi, LeadingZerosStayOnIdentitiesInTheReportAndConflicts) {
  // The identities have no '#', so they are text cells and keep their zero. For 0712 the first
  // file writes 640 and the second's 650 becomes a conflict; 0799 has no row here and goes to yer.
  const Satirlar lise = {{"Okul No", "Okul Adı", "Öğrenci Sayısı"}, {"0711", "A"}, {"0712", "B"}, {"0713", "C"}};
  const auto sablon = kitap({{"Lise", lise}});
  Cevaplar c({{"a.xlsx", kitap({{"Lise", {lise[0], {"0712", "B", "#640"}}}})},
              {"b.xlsx", kitap({{"Lise", {lise[0], {"0712", "B", "#650"}, {"0799", "Yeni", "#5"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  EXPECT_EQ(k.yer, (std::vector<std::string>{"0799 (b.xlsx)"}));
  EXPECT_EQ(k.rapor[1][4].metin, "0799 (b.xlsx)");
  const auto out = kitapGorunumu(k.out);
  EXPECT_EQ(metin(out[0], 2, 2), "640");
  const GorunumHucresi* id = sayfa(out, "Çakışmalar").hucre(1, 2);
  ASSERT_TRUE(id);
  // The type is checked as well as the text, because a number cell would show 712.
  EXPECT_EQ(id->tur, GorunumHucresi::Tur::metin);
  EXPECT_EQ(id->metin, "0712");
}

TEST(KimlikKitabi, OnlyEmptyCellsAreFilledAndATypedConstantReplacesAFormula) {
  const Satirlar sablonSatirlari = {{"Okul No", "Okul Adı", "Öğrenci", "Derslik", "Not"},
                                    {"#1001", "Atatürk", "#300", "=ROUND(C2/30,0)", ""},
                                    {"#1002", "Gazi", "", "=ROUND(C3/30,0)", ""},
                                    {"#1003", "Fatih", "", "", ""}};
  sablon_yardim::Sablon s;
  // The merge covers D4:E4 on the row of school 1003, so E4 is hidden and the "gizli" sent for it
  // has no visible cell to go to.
  s.sayfalar = {{"Sınıf", kimlik_yardim::sayfa(sablonSatirlari, 1, {"D4:E4"})}};
  const auto sablon = sablon_yardim::paket(s);
  Cevaplar c({{"a.xlsx", kitap({{"Sınıf",
                                 {sablonSatirlari[0],
                                  {"#1001", "Atatürk", "#310", "#11", "  iyi  "},
                                  {"#1002", "Gazi", "#200", "=ROUND(C3/25,0)", "   "},
                                  {"#1003", "Fatih", "#150", "#5", "gizli"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  const auto out = kitapGorunumu(k.out);
  const SayfaGorunumu& o = out[0];
  EXPECT_EQ(metin(o, 1, 2), "300");  // a filled template cell stays
  EXPECT_EQ(metin(o, 1, 3), "11");
  EXPECT_FALSE(o.hucre(1, 3)->formul);
  EXPECT_EQ(metin(o, 1, 4), "iyi");
  EXPECT_EQ(metin(o, 2, 2), "200");
  EXPECT_TRUE(o.hucre(2, 3)->formul);  // an incoming formula leaves the template's
  EXPECT_EQ(metin(o, 3, 3), "5");
  EXPECT_EQ(o.hucre(3, 4), nullptr);  // hidden under the merge
  // The five are D2 (11), E2 (iyi, trimmed), C3 (200), C4 (150) and D4 (5). Left out are the 310
  // for a filled cell, the incoming formula, the text of blanks only and the hidden E4.
  EXPECT_EQ(k.topYaz, 5u);
}

TEST(KimlikKitabi, SheetsWithoutIdentityMatchByPlaceAndReportCellsOutsideTheTemplate) {
  const auto sablon = kitap({{"Bilgi", {{"Okul", "~"}, {"Müdür", "~"}}}, {"Sınıf", SINIF}, {"Ek", {{"x"}}}});
  // Other sheet names but as many sheets: matched by position.
  Cevaplar c({{"a.xlsx", kitap({{"Genel", {{"Okul", "Atatürk"}, {"Müdür", "", "", "taşan"}}},
                                {"Sinif", {SINIF[0], {"#1001", "Atatürk", "#5"}}},
                                {"Diğer", {{"x"}}}})},
              {"b.xlsx", kitap({{"Bilgi", {{"Okul", "Gazi"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  const auto out = kitapGorunumu(k.out);
  EXPECT_EQ(metin(out[0], 0, 1), "Atatürk");
  EXPECT_EQ(metin(out[1], 1, 2), "5");
  ASSERT_EQ(k.cakis.size(), 1u);
  EXPECT_EQ(k.cakis[0].id, "");
  EXPECT_EQ(k.cakis[0].diger, "b.xlsx");
  EXPECT_EQ(k.yer, (std::vector<std::string>{"D2 (a.xlsx)"}));
  // Ek counts in the total but not as filled, because its answer only repeats the "x" already
  // there.
  EXPECT_EQ(k.dolan, 2u);
  EXPECT_EQ(k.toplamSayfa, 3u);
  ASSERT_EQ(k.rapor.size(), 4u);
  EXPECT_EQ(k.rapor[1][1].metin, "dolduruldu");
  // The answer's sheet name is added in brackets where it differs from the template's, so b.xlsx
  // stands without one.
  EXPECT_EQ(k.rapor[1][5].metin, "Kaynak: a.xlsx [Genel], b.xlsx | Çakışma: 1 hücre, ilk değer korundu.");
  EXPECT_EQ(k.rapor[2][1].metin, "dolduruldu (kimlik / sabit satır)");
  EXPECT_EQ(k.rapor[3][1].metin, "cevapta yazılacak yeni veri yok");
  EXPECT_EQ(k.rapor[3][5].metin, "Kaynak: a.xlsx [Diğer]");
  const std::vector<std::string> adlar = kitapSayfaAdlari(k.out);
  EXPECT_EQ(adlar, (std::vector<std::string>{"Bilgi", "Sınıf", "Ek", "Çakışmalar", "Eksikler"}));
}

TEST(KimlikKitabi, ASheetNoAnswerHasAndAnAnswerThatDoesNotOpenAreReported) {
  const auto sablon = kitap({{"Sınıf", SINIF}, {"Ek", {{"x"}}}});
  // Begins like a zip file but holds no archive, so opening it fails.
  const std::vector<std::uint8_t> bozuk{'P', 'K', 3, 4, 0, 0};
  Cevaplar c({{"bozuk.xlsx", bozuk}, {"a.xlsx", kitap({{"Sınıf", {SINIF[0], {"#1003", "Fatih", "#9"}}}})}});
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon, c.liste);
  // The heading, the two template sheets, then a row for the answer that did not open. The good
  // answer after it is still written, as topYaz shows.
  ASSERT_EQ(k.rapor.size(), 4u);
  EXPECT_EQ(k.rapor[2][1].metin, "cevapta karşılığı yok");
  EXPECT_EQ(k.rapor[2][5].metin, "Cevap dosyalarında bu sayfayla eşleşen sayfa yok");
  EXPECT_EQ(k.rapor[3][1].metin, "cevap okunamadı, yazılmadı");
  EXPECT_TRUE(k.rapor[3][5].metin.starts_with("bozuk.xlsx: ")) << k.rapor[3][5].metin;
  EXPECT_EQ(k.topYaz, 1u);
  EXPECT_EQ(kitapSayfaAdlari(k.out).back(), "Eksikler");
  // A broken answer costs only its own report row, but without a readable template there is
  // nothing to write into, so that throws.
  EXPECT_THROW(sabitKimlikUret(bozuk, c.liste), lib::Error);
}

TEST(KimlikKitabi, ApplicabilityNeedsAnIdentitySheetAndAMatchingAnswer) {
  const auto sablon = kitap({{"Sınıf", SINIF}, {"Ek", {{"x"}}}});
  const auto adli = kitap({{"sinif", {{"y"}}}});
  const auto konumlu = kitap({{"A", {{"y"}}}, {"B", {{"y"}}}});
  const auto baska = kitap({{"Başka", {{"y"}}}});
  const std::vector<std::uint8_t> bozuk{'P', 'K', 3, 4};
  // One sheet against two rules out pairing by position, so this holds by name alone: "sinif"
  // matches "Sınıf" in spite of the case and the dotted i.
  EXPECT_TRUE(sabitKimlikUygun(sablon, std::vector<KimlikCevabi>{{"a.xlsx", adli}}));
  // The unreadable first answer is passed over, and the second qualifies by having as many sheets
  // as the template.
  EXPECT_TRUE(sabitKimlikUygun(sablon, std::vector<KimlikCevabi>{{"a.xlsx", bozuk}, {"b.xlsx", konumlu}}));
  EXPECT_FALSE(sabitKimlikUygun(sablon, std::vector<KimlikCevabi>{{"a.xlsx", baska}}));
  EXPECT_FALSE(sabitKimlikUygun(sablon, {}));
  // The sheet names match here, but the numbers under "Okul" are not taken for identities, so the
  // template has no sheet to fill this way.
  EXPECT_FALSE(sabitKimlikUygun(kitap({{"Sınıf", {{"Okul", "Sayı"}, {"#1"}, {"#2"}, {"#3"}}}}),
                                std::vector<KimlikCevabi>{{"a.xlsx", adli}}));
  // The check answers false for a broken template where sabitKimlikUret throws, so it can be asked
  // before anything is known about the file.
  EXPECT_FALSE(sabitKimlikUygun(bozuk, std::vector<KimlikCevabi>{{"a.xlsx", adli}}));
}

}  // namespace
}  // namespace drv
