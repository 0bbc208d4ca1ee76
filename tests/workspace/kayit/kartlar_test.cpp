/*
 * Checks the title and count line that formKartlari produces for each form of a workspace. Three
 * forms cover the ways of counting: distinct senders against the list, or merged files when there
 * is no list or the merge is simple. The same workspace is then damaged to show that odd records
 * are skipped or counted without an exception.
 */
#include "app/workspace/kayit/kartlar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drv {
namespace {

using lib::json::Tree;

const Ortam ortam{1000, 0, 7};

Cevap cevap(const char* durum, Tree okul) {
  Cevap c;
  c.alanlar = Tree{{"durum", durum}, {"okul", std::move(okul)}};
  return c;
}

Tree okul(const char* kod) { return Tree{{"ad", std::string("Okul ").append(kod)}, {"kod", kod}}; }

// Three forms: a named one whose merged replies come from two senders (one
// of them twice, plus one without sender and one awaiting approval), an
// unnamed simple merge, and one whose subject is only blanks.
Calisma calisma(Tree okullar) {
  Calisma c = yeniCalisma(ortam);
  c.alanlar["okullar"] = std::move(okullar);
  Yazi& ilk = c.yazilar[0];
  ilk.alanlar["konu"] = "Öğrenci sayıları";
  // Four replies merged, but they come from senders 1 and 2 only: 2 of 4 with a list, 4 files
  // without one.
  ilk.cevaplar = {cevap("OK", okul("1")), cevap("OK", okul("1")), cevap("OK", okul("2")),
                  cevap("BOZUK", okul("3")), cevap("OK", nullptr), cevap("MÜKERRER", okul("3"))};
  Yazi basit = bosYazi(ortam);
  basit.alanlar["basit"] = true;
  basit.cevaplar = {cevap("OK", nullptr), cevap("OK", okul("1")), cevap("OKUNAMADI", nullptr)};
  c.yazilar.push_back(basit);
  Yazi bosluk = bosYazi(ortam);
  bosluk.alanlar["konu"] = "  ";
  c.yazilar.push_back(bosluk);
  return c;
}

std::vector<std::string> satirlar(const Calisma& c) {
  std::vector<std::string> s;
  // Joins title and count line, so a single comparison covers both for all cards.
  for (const FormKarti& k : formKartlari(c)) s.push_back(k.baslik + " | " + k.ozet);
  return s;
}

TEST(Kartlar, CountSendersAgainstTheListAndFilesOtherwise) {
  const Tree liste = Tree::array({okul("1"), okul("2"), okul("3"), okul("4")});
  EXPECT_EQ(satirlar(calisma(liste)),
            (std::vector<std::string>{"Öğrenci sayıları | 2 / 4 gönderen birleşti",
                                      "Form 2 | 2 dosya birleşti", "Form 3 | 0 / 4 gönderen birleşti"}));
  // Without a list every form counts its merged files.
  EXPECT_EQ(satirlar(calisma(Tree::array())),
            (std::vector<std::string>{"Öğrenci sayıları | 4 dosya birleşti", "Form 2 | 2 dosya birleşti",
                                      "Form 3 | 0 dosya birleşti"}));
}

TEST(Kartlar, ToleratesMalformedRecords) {
  Calisma c = calisma(Tree::array({okul("1"), okul("2")}));
  c.yazilar[0].cevaplar.push_back(cevap("OK", "metin"));
  c.yazilar[0].cevaplar.push_back(cevap("OK", Tree{{"kod", 7}}));
  // A reply whose fields are not an object has no status and counts nowhere.
  c.yazilar[0].cevaplar.push_back(Cevap{Tree::array(), nullptr, nullptr});
  // The flag for a simple merge is lost with the fields, so this form is now counted against the
  // list; of its two merged replies one has a sender, giving 1 of 2.
  c.yazilar[1].alanlar = Tree::array();
  EXPECT_EQ(satirlar(c), (std::vector<std::string>{"Öğrenci sayıları | 2 / 2 gönderen birleşti",
                                                   "Form 2 | 1 / 2 gönderen birleşti",
                                                   "Form 3 | 0 / 2 gönderen birleşti"}));
  c.alanlar["okullar"] = "liste";
  // A list that is not an array counts as none. The files are then the 4 from before plus the two
  // merged ones with an odd sender.
  EXPECT_EQ(formKartlari(c)[0].ozet, "6 dosya birleşti");
}

}  // namespace
}  // namespace drv
