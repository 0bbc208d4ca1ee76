/*
 * Checks that a sender list made up of provinces switches a form's unit type. birimTuruOner reads
 * the list from the workspace's "okullar" field, writes the type to the form and returns the
 * message to show, or nothing when it leaves the form alone.
 */
#include "app/workspace/alim/birim_onerisi.hpp"

#include <gtest/gtest.h>

namespace drv {
namespace {

using lib::json::Tree;

Tree iller(bool plakali) {
  Tree l = Tree::array();
  const char* adlar[] = {"Ankara İl Müdürlüğü", "İzmir İl Müdürlüğü", "Bursa İl Müdürlüğü", "Konya İl Müdürlüğü",
                         "Adana İl Müdürlüğü", "Sivas İl Müdürlüğü"};
  const char* plakalar[] = {"06", "35", "16", "42", "01", "58"};
  // The two arrays run in parallel, so Ankara gets 06 and İzmir 35; the fixed 6 must follow their
  // length.
  for (int i = 0; i < 6; ++i) l.push_back(Tree{{"ad", adlar[i]}, {"kod", plakali ? plakalar[i] : ""}, {"tur", ""}});
  return l;
}

TEST(BirimOnerisi, ProvincesSwitchTheFormUnlessChosenByHand) {
  Calisma c = yeniCalisma(Ortam{});
  c.alanlar["okullar"] = iller(true);
  const auto mesaj = birimTuruOner(c, c.yazilar[0]);
  ASSERT_TRUE(mesaj);
  EXPECT_EQ(*mesaj, "Birim türü otomatik “İl” seçildi (kodlar/adlar il plakası ya da il adı). Yanlışsa Birim türü kutusundan değiştirin.");
  EXPECT_EQ(yaziBirimTuru(c.yazilar[0]), BirimTuru::il);
  EXPECT_FALSE(birimTuruOner(c, c.yazilar[0]));  // only from "okul"

  // Names alone are enough; a type chosen by hand is never overridden.
  Calisma elle = yeniCalisma(Ortam{});
  elle.alanlar["okullar"] = iller(false);
  elle.yazilar[0].alanlar["birimTuruElle"] = true;
  EXPECT_FALSE(birimTuruOner(elle, elle.yazilar[0]));
  // Clearing the flag on the same form brings the suggestion back, so the refused call changed
  // nothing that blocks it.
  elle.yazilar[0].alanlar["birimTuruElle"] = false;
  EXPECT_TRUE(birimTuruOner(elle, elle.yazilar[0]));

  // Schools stay schools.
  Calisma okullar = yeniCalisma(Ortam{});
  okullar.alanlar["okullar"] = Tree::array({Tree{{"ad", "Gazi İlkokulu"}, {"kod", "712345"}}});
  EXPECT_FALSE(birimTuruOner(okullar, okullar.yazilar[0]));
}

}  // namespace
}  // namespace drv
