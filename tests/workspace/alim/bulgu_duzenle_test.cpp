/*
 * Corrects by hand the school name found in a reply: writes one, clears it, then finds it again
 * from the file. Each test adds one CSV reply and compares two of its fields, the finding "gk" and
 * the sender "okul" chosen from the list. They can differ, since the finding keeps the typed text
 * even when no sender matches.
 */
#include "app/workspace/alim/bulgu_duzenle.hpp"

#include <gtest/gtest.h>

#include "lib/error.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using lib::json::Tree;
using namespace form_test;

TEST(BulguDuzenle, TypedNamePicksTheExactSenderElseTheListMatchElseNone) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001"), gonderenKaydi("Fatih Ortaokulu", "700002")}));
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}});
  ASSERT_EQ(f.okul(0), "Gazi İlkokulu");

  // Outer blanks are dropped and İ matches i; gk keeps the typed capitals, while okul takes the
  // list's spelling.
  bulguYaz(f.calisma, 0, 0, "  FATİH ORTAOKULU ");
  EXPECT_EQ(f.okul(0), "Fatih Ortaokulu");
  EXPECT_EQ(f.alan(0)["gk"], "FATİH ORTAOKULU");
  EXPECT_EQ(f.alan(0)["gkYer"], "elle");
  EXPECT_EQ(f.alan(0)["gkEmin"], true);

  bulguYaz(f.calisma, 0, 0, "Gazi İlkokulu Müdürlüğü");  // the list match
  EXPECT_EQ(f.okul(0), "Gazi İlkokulu");
  bulguYaz(f.calisma, 0, 0, "Bilinmeyen Kurum");
  EXPECT_EQ(f.okul(0), "");
  EXPECT_EQ(f.alan(0)["gk"], "Bilinmeyen Kurum");

  EXPECT_THROW(bulguYaz(f.calisma, 0, 0, "   "), lib::Error);
  // The form holds one reply, so index 7 is out of range.
  EXPECT_THROW(bulguYaz(f.calisma, 0, 7, "X"), lib::Error);
}

TEST(BulguDuzenle, ClearingEmptiesAndMarksThenFindAgainRestores) {
  Form f(Tree::array({gonderenKaydi("Gazi İlkokulu", "700001")}));
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}});
  const Tree once = f.alan(0)["gk"];

  bulguTemizle(f.calisma, 0, 0);
  EXPECT_EQ(f.okul(0), "");
  EXPECT_EQ(f.alan(0)["gk"], "");
  EXPECT_EQ(f.alan(0)["gkElleYok"], true);

  bulguYenidenBul(f.calisma, 0, 0);
  EXPECT_EQ(f.okul(0), "Gazi İlkokulu");
  EXPECT_EQ(f.alan(0)["gk"], once);
  EXPECT_FALSE(f.alan(0).contains("gkElleYok"));
}

TEST(BulguDuzenle, WithoutAListOnlyTheFindingChanges) {
  Form f;
  f.ekle({{"a.csv", cevap("Gazi İlkokulu")}});
  bulguYaz(f.calisma, 0, 0, "Kale Lisesi");
  EXPECT_EQ(f.alan(0)["gk"], "Kale Lisesi");
  // With no list to choose from, okul stays null.
  EXPECT_TRUE(f.alan(0)["okul"].is_null());
  bulguYenidenBul(f.calisma, 0, 0);
  EXPECT_EQ(f.alan(0)["gk"], "Gazi İlkokulu");
}

}  // namespace
}  // namespace drv
