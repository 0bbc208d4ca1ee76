/*
 * Pins the summary that formOzeti computes for one form of a workspace, and the setters that
 * change the open form's settings. Replies, senders and templates are built in memory, so no
 * spreadsheet is parsed. A table of set-ups checks the four steps through two helpers that flatten
 * them to a mark string and a list of lines. The count tests then change the form and call
 * formOzeti again, because a summary is a value taken at the time of the call. One test holds it
 * against topluOzet, so that both readings of the same replies stay equal.
 */
#include "app/workspace/kayit/form_ozeti.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/workspace/indirme/toplu_ozet.hpp"
#include "app/workspace/kayit/yazi_ayarlari.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

// One second after the epoch with no shift from UTC, so no result depends on when or where the
// tests run.
const Ortam ortam{1000, 0, 7};

// The default nullptr becomes a JSON null, which is how these tests write a merged file whose
// sender is not known yet.
Cevap cevap(const char* durum, Tree okul = nullptr) {
  Cevap c;
  c.alanlar = Tree{{"durum", durum}, {"okul", std::move(okul)}, {"tarih", "2026-10-01"}};
  return c;
}

Tree okul(int i) {
  // Starting from 10000 keeps the codes six digits long and distinct: sender 1 gets 710001, the
  // code the missing-sender check expects.
  const std::string kod = "7" + std::to_string(10000 + i);
  return Tree{{"ad", std::string("Okul ").append(std::to_string(i))}, {"kod", kod}};
}

Tree liste(int n) {
  // Starting from an explicit array makes liste(0) an empty list rather than null.
  Tree l = Tree::array();
  for (int i = 0; i < n; ++i) l.push_back(okul(i));
  return l;
}

// Gives the form a template as far as the summary can tell: a non-null analysis and a file name.
// The analysis itself stays empty, so tests that read columns need a real template instead.
void sablonVer(Yazi& y, const char* ad) {
  y.tpl = std::make_shared<const Analiz>();
  y.alanlar["tplAd"] = ad;
}

// Writes the steps' marks as one letter each, in step order, so a whole row compares as text. A
// mark outside the three named ones shows as '-', the state of a step not reached.
std::string isaretler(const FormOzeti& oz) {
  std::string s;
  for (const Adim& a : oz.adimlar) {
    s += a.isaret == AdimIsareti::tamam ? 'T' : a.isaret == AdimIsareti::uyari ? 'U' : a.isaret == AdimIsareti::hazir ? 'H' : '-';
  }
  return s;
}

std::vector<std::string> altlar(const FormOzeti& oz) {
  std::vector<std::string> s;
  for (const Adim& a : oz.adimlar) s.push_back(a.alt);
  return s;
}

// One row of the step table: how to set the workspace up and what the summary must then say.
struct Durum {
  const char* ad;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
  // comes through the workspace.
  void (*kur)(Calisma&);
  const char* isaret;
  // Steps are numbered from 1 here, while adimlar is indexed from 0.
  int simdiki;
  // The section to open can run ahead of the current step: with replies that only await approval,
  // step 2 is current but section 3 opens, because that is where the user has to act.
  int acik;
  std::vector<std::string> alt;
};

TEST(FormOzeti, StepMarksLinesAndTheSectionToOpen) {
  const std::vector<Durum> durumlar = {
      {"fresh form", [](Calisma&) {}, "----", 1, 1,
       {"Henüz seçilmedi", "Henüz dosya yok", "—", "Birleşik Excel, Word"}},
      {"only replies awaiting approval",
       [](Calisma& c) {
         // The stored name carries an eight-character prefix and a hyphen; the step line must show
         // the name without them.
         sablonVer(c.yazilar[0], "0a1b2c3d-Anket.xlsx");
         // Two files have arrived but none has merged, so step 2 stays unmarked while step 3
         // warns.
         c.yazilar[0].cevaplar = {cevap("BOZUK"), cevap("BOZUK")};
       },
       "T-U-", 2, 3, {"Anket.xlsx", "2 dosya · 0 birleşti", "2 onay bekliyor", "Birleşik Excel, Word"}},
      {"merged with an unreadable one",
       [](Calisma& c) {
         sablonVer(c.yazilar[0], "Anket.xlsx");
         // One merged file is enough to finish step 2 and make step 4 ready, even though step 3
         // still warns about the other file.
         c.yazilar[0].cevaplar = {cevap("OK"), cevap("OKUNAMADI")};
       },
       "TTUH", 3, 3, {"Anket.xlsx", "2 dosya · 1 birleşti", "1 okunamadı", "Birleşik Excel, Word"}},
      {"all merged",
       [](Calisma& c) {
         sablonVer(c.yazilar[0], "Anket.xlsx");
         // The second reply counts as a file but neither as merged nor as a problem, hence 2
         // files, 1 merged and nothing to fix.
         c.yazilar[0].cevaplar = {cevap("OK"), cevap("MÜKERRER")};
       },
       "TTTH", 4, 4, {"Anket.xlsx", "2 dosya · 1 birleşti", "Sorun yok", "Birleşik Excel, Word"}},
      {"simple merge sampling its first file",
       [](Calisma& c) { c.yazilar[0].alanlar["basit"] = true; }, "T---", 2, 2,
       {"Basit birleştirme", "Henüz dosya yok", "—", "Birleşik Excel, Word"}},
      {"simple merge without sampling", [](Calisma& c) {
         c.yazilar[0].alanlar["basit"] = true;
         c.yazilar[0].alanlar["ilkOrnek"] = false;
       }, "----", 1, 1, {"Basit birleştirme", "Henüz dosya yok", "—", "Birleşik Excel, Word"}},
      {"merged reply without sender under a list",
       [](Calisma& c) {
         // Once there is a sender list, a merged file without a sender drops out of the merged
         // count: two OK replies give 1. Step 3 names it but keeps its finished mark, so the form
         // still moves on to step 4.
         c.alanlar["okullar"] = liste(2);
         sablonVer(c.yazilar[0], "Anket.xlsx");
         c.yazilar[0].cevaplar = {cevap("OK"), cevap("OK", okul(1))};
       },
       "TTTH", 4, 4, {"Anket.xlsx", "2 dosya · 1 birleşti", "1 gönderen seçilmeli", "Birleşik Excel, Word"}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // A new workspace for each row keeps one set-up from leaking into the next.
    Calisma c = yeniCalisma(ortam);
    d.kur(c);
    const FormOzeti oz = formOzeti(c, 0);
    EXPECT_EQ(isaretler(oz), d.isaret);
    EXPECT_EQ(oz.simdikiAdim, d.simdiki);
    EXPECT_EQ(oz.acikAdim, d.acik);
    EXPECT_EQ(altlar(oz), d.alt);
  }
}

TEST(FormOzeti, CountsForTheBottomBarAndTheMissingSenders) {
  Calisma c = yeniCalisma(ortam);
  c.alanlar["okullar"] = liste(67);
  Yazi& y = c.yazilar[0];
  // The upper-case extension checks that a Word template is recognised whatever the case of its
  // name.
  sablonVer(y, "Anket.DOCX");
  // Sender 0 twice, sender 1 waiting, one merged without sender.
  y.cevaplar = {cevap("OK", okul(0)), cevap("OK", okul(0)), cevap("BOZUK", okul(1)), cevap("OK"),
                cevap("BOS")};
  // Of the five files, sender 0's two are the merged ones with a sender. They make one delivery,
  // so 67 - 1 = 66 senders are missing.
  FormOzeti oz = formOzeti(c, 0);
  EXPECT_TRUE(oz.liste);
  EXPECT_TRUE(oz.wordSablon);
  EXPECT_EQ(oz.dosya, 5u);
  EXPECT_EQ(oz.birlesti, 2u);
  EXPECT_EQ(oz.gonderenSec, 1u);
  EXPECT_EQ(oz.onayBekliyor, 1u);
  // 66 have not delivered (waiting counts as not delivered); 60 are named.
  EXPECT_EQ(oz.gelmeyenSayisi, 66u);
  // Fatal on purpose, because front() below needs a list that is not empty.
  ASSERT_EQ(oz.gelmeyenler.size(), 60u);
  // Each sender by its name and code.
  EXPECT_EQ(oz.gelmeyenler.front(), "Okul 1 (710001)");

  // A simple merge ignores the list: no missing senders, every merged file counts.
  y.alanlar["basit"] = true;
  // y refers into c, so the new flag is seen, but oz is a snapshot and has to be computed again.
  // The file without a sender now counts: 2 + 1 = 3.
  oz = formOzeti(c, 0);
  EXPECT_FALSE(oz.liste);
  EXPECT_EQ(oz.birlesti, 3u);
  EXPECT_EQ(oz.gonderenSec, 0u);
  EXPECT_EQ(oz.gelmeyenSayisi, 0u);
}

// Twelve files as a batch leaves them: the step line, the cards, the bottom
// bar and the batch summary line read the same numbers.
TEST(FormOzeti, EveryCountOfTheScreenComesFromTheBatchSummary) {
  Calisma c = yeniCalisma(ortam);
  c.alanlar["okullar"] = liste(10);
  Yazi& y = c.yazilar[0];
  sablonVer(y, "Anket.xlsx");
  // Senders 0 to 7 merge, two more files merge without a sender, one waits and one is unreadable:
  // 8 + 2 + 1 + 1 = 12 files, of which 8 count as merged.
  for (int i = 0; i < 8; ++i) y.cevaplar.push_back(cevap("OK", okul(i)));
  y.cevaplar.push_back(cevap("OK"));
  y.cevaplar.push_back(cevap("OK"));
  y.cevaplar.push_back(cevap("BOZUK", okul(8)));
  y.cevaplar.push_back(cevap("OKUNAMADI"));
  const FormOzeti oz = formOzeti(c, 0);
  const TopluOzet t = topluOzet(c, y);
  EXPECT_EQ(oz.dosya, 12u);
  EXPECT_EQ(oz.birlesti, 8u);
  EXPECT_EQ(oz.birlesti, t.birlesti);
  EXPECT_EQ(oz.gonderenSec, t.eslesmedi);
  EXPECT_EQ(oz.adimlar[1].alt, "12 dosya · 8 birleşti");
  EXPECT_NE(topluOzetSatiri(t, "okul").find("12 dosya · 8 birleşti"), std::string::npos);
  // Step 3 names what the waiting section holds: one of each.
  EXPECT_EQ(oz.adimlar[2].alt, "1 onay bekliyor · 1 okunamadı");
  // The two files without a sender are absent from step 3's line here, whereas the step table's
  // list case, with nothing waiting or unreadable, does name its one.
  EXPECT_EQ(oz.onayBekliyor + oz.okunamadi, 2u);
  // In a simple merge the summary line ignores the list like the rest.
  y.alanlar["basit"] = true;
  EXPECT_EQ(topluOzet(c, y).birlesti, formOzeti(c, 0).birlesti);
  // The 8 files with a sender plus the 2 without.
  EXPECT_EQ(formOzeti(c, 0).birlesti, 10u);
}

TEST(FormOzeti, FormlessFormsNeedNoTemplateAndOfferNoRemoval) {
  Calisma c = yeniCalisma(ortam);
  sablonVer(c.yazilar[0], "Anket.xlsx");
  // Checked first with the template in place, so the later false can only come from formsuzKoy.
  EXPECT_TRUE(formOzeti(c, 0).sablonKaldirilabilir);
  formsuzKoy(c, true);
  const FormOzeti oz = formOzeti(c, 0);
  EXPECT_TRUE(oz.sablonHazir);
  EXPECT_FALSE(oz.sablonKaldirilabilir);
}

TEST(YaziAyarlari, SubjectDateUnitTypeAndLog) {
  Calisma c = yeniCalisma(ortam);
  konuKoy(c, "Öğrenci sayıları");
  EXPECT_EQ(formOzeti(c, 0).baslik, "Öğrenci sayıları");
  EXPECT_THROW(konuKoy(c, std::string(501, 'a')), lib::Error);

  gonderimTarihiKoy(c, "2024-02-29");
  EXPECT_EQ(metinAlani(c.yazilar[0].alanlar, "gon"), "2024-02-29");
  // Each date breaks a different rule: 29 February outside a leap year, month 13, a one-digit
  // month, the wrong notation, and a 31st in a 30-day month.
  for (const char* yanlis : {"2023-02-29", "2024-13-01", "2024-1-01", "01.02.2024", "2024-04-31"}) {
    EXPECT_THROW(gonderimTarihiKoy(c, yanlis), lib::Error) << yanlis;
  }
  // A refused date must leave the last good one stored; an empty text, by contrast, is accepted
  // and clears it.
  EXPECT_EQ(metinAlani(c.yazilar[0].alanlar, "gon"), "2024-02-29");
  gonderimTarihiKoy(c, "");
  EXPECT_EQ(metinAlani(c.yazilar[0].alanlar, "gon"), "");

  EXPECT_EQ(birimTuruSec(c, "ilce"), "Birim türü: İlçe. Kod doğrulaması ve etiketler buna göre güncellendi.");
  // A choice made through birimTuruSec is flagged; a fresh form starts with this flag false.
  EXPECT_TRUE(bayrakAlani(c.yazilar[0].alanlar, "birimTuruElle"));
  EXPECT_EQ(yaziBirimTuru(c.yazilar[0]), BirimTuru::ilce);
  // With a stored layout in duzen the message must also point to the way back to the computed
  // table.
  c.yazilar[0].alanlar["duzen"] = Tree{{"Birleşik Tablo", Tree::array()}};
  EXPECT_NE(birimTuruSec(c, "il").find("Hesaplanmış tabloya dön"), std::string::npos);
  EXPECT_THROW(birimTuruSec(c, "mahalle"), lib::Error);

  c.yazilar[0].alanlar["log"] = Tree::array({"satır"});
  gunlukTemizle(c);
  EXPECT_TRUE(c.yazilar[0].alanlar["log"].empty());
}

}  // namespace
}  // namespace drv
