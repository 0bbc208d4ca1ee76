/*
 * Tests filling a form by its title labels. Slots are found in a grid first, then each gets the
 * heading that governs it, and then people are matched to slots by role and by how well their unit
 * fits that heading. The resulting plan holds the cell writes together with the people left out,
 * the boxes left empty, a summary and warnings. Small grids built in memory keep each rule visible
 * by itself.
 */
#include "app/sablon/etiket/etiket_doldur.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sablon/etiket_yardim.hpp"

namespace drv {
namespace {

using etiket_yardim::kitap;
using etiket_yardim::Okunmus;
using lib::workbook::Range;

// The text to be written is the unit followed by the name, or the name alone when there is no
// unit.
EtiketKisi kisi(std::string ad, std::string birim, std::string rol = "alan") {
  std::string yazi = birim.empty() ? ad : birim + " " + ad;
  return {std::move(rol), std::move(ad), std::move(birim), "", std::move(yazi), 0};
}

// Renders each write as "row,column=text", counted from 0 and in plan order, so that one
// comparison covers place, content and order.
std::vector<std::string> hucreler(const EtiketPlani& p) {
  std::vector<std::string> out;
  for (const EtiketYazmasi& y : p.yazmalar) out.push_back(std::to_string(y.r) + "," + std::to_string(y.c) + "=" + y.v);
  return out;
}

TEST(EtiketSlot, AColonLabelTakesTheNameBesideItUnlessThatCellIsFilled) {
  // Ranges give first row, first column, last row, last column, from 0. The second row yields no
  // slot because its name cell is filled, and "X / Alan Şefi" yields none because the title is
  // only part of its text.
  const Okunmus o(kitap({{"Alan Şefi:", ""},
                         {"Atölye Şefi:", "Ayşe Kaya"},
                         {"Laboratuvar Şefi:", "", "", ""},
                         {"", "X / Alan Şefi", "Alan Şefi", ""}},
                        {Range{2, 0, 2, 1}, Range{2, 2, 2, 3}, Range{3, 2, 3, 3}}));
  const std::vector<EtiketSlotu> s = etiketSlotlariBul(o.izgara(), EtiketUnvanlari());
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].rol, "alan");
  // r and c locate the label, hr and hc the cell that receives the name. With a colon they differ:
  // label at 0,0, name at 0,1.
  EXPECT_EQ(std::pair(s[0].hr, s[0].hc), std::pair(0u, 1u));
  // merged label A3:B3: the name goes right of the range, to the top-left of C3:D3
  EXPECT_EQ(s[1].rol, "laboratuvar");
  EXPECT_EQ(std::pair(s[1].hr, s[1].hc), std::pair(2u, 2u));
  // a label without a colon receives the name itself
  EXPECT_EQ(std::pair(s[2].r, s[2].c), std::pair(3u, 2u));
  EXPECT_EQ(std::pair(s[2].hr, s[2].hc), std::pair(3u, 2u));
}

TEST(EtiketSlot, TheContextIsTheBlockHeadingAboveThenLeftSkippingLabelsAndNumbers) {
  const Okunmus o(kitap({{"Bilişim Teknolojileri Alanı", "", "2026"},
                         {"Alan Şefi", "Atölye Şefi", "Alan Şefi"},
                         {"", "", ""},
                         {"Kat 2 Atölyesi", "", "", "Alan Şefi"}},
                        {Range{0, 0, 0, 1}}));
  const EtiketUnvanlari u;
  std::vector<EtiketSlotu> s = etiketSlotlariBul(o.izgara(), u);
  ASSERT_EQ(s.size(), 4u);
  // Needs the slots already found; it fills in their heading fields in place.
  etiketBaglamlari(o.izgara(), s, u);
  EXPECT_EQ(s[0].baglam, "Bilişim Teknolojileri Alanı");
  EXPECT_EQ(s[1].baglam, "Bilişim Teknolojileri Alanı");  // under the merged heading
  EXPECT_EQ(s[2].baglam, "");  // a year is no heading, labels neither
  EXPECT_EQ(s[3].baglam, "Kat 2 Atölyesi");  // nothing above: along the row
  // gk is the heading folded to lower-case letters without Turkish marks.
  EXPECT_EQ(s[0].gk, "bilisim teknolojileri alani");
}

TEST(EtiketSlot, UnitsMatchHeadingsByTheirTokens) {
  // Tokens are cut to five letters and kept once: Elektrik and Elektronik both give "elekt", and
  // Alanı is dropped as a generic word.
  EXPECT_EQ(etiketJeton("Elektrik-Elektronik Teknolojisi Alanı"),
            (std::vector<std::string>{"elekt", "tekno"}));
  EXPECT_DOUBLE_EQ(etiketBirimUyum("Bilişim Teknolojileri", "Bilişim Teknolojileri Alanı"), 1.0);
  EXPECT_DOUBLE_EQ(etiketBirimUyum("Elektrik Elektronik Teknolojisi", "Elektrik-Elektronik Teknolojisi Alanı"), 1.0);
  // Of the unit's tokens "bilis" and "tekno" only the second occurs in the heading: 1 of 2 is 0.5.
  EXPECT_DOUBLE_EQ(etiketBirimUyum("Bilişim Teknolojileri", "Elektrik-Elektronik Teknolojisi Alanı"), 0.5);
  // "Alan" leaves no token to compare, so the score is 0; the empty heading below scores 0 as
  // well.
  EXPECT_DOUBLE_EQ(etiketBirimUyum("Alan", "Bilişim Teknolojileri Alanı"), 0.0);
  EXPECT_DOUBLE_EQ(etiketBirimUyum("Bilişim", ""), 0.0);
}

TEST(EtiketDoldur, EachChiefLandsInTheBoxOfTheOwnBlockWhateverTheListOrder) {
  const Okunmus o(kitap({{"Elektrik-Elektronik Teknolojisi Alanı", "", "Bilişim Teknolojileri Alanı"},
                         {"Alan Şefi", "", "Alan Şefi"},
                         {"Mobilya ve İç Mekân Tasarımı Alanı"},
                         {"Alan Şefi"}}));
  const std::vector<EtiketKisi> k = {kisi("Ali Veli", "Bilişim Teknolojileri"),
                                     kisi("Can Er", "Elektrik Elektronik Teknolojisi"),
                                     kisi("Ece Su", "Muhasebe ve Finansman")};
  const EtiketPlani p = etikettenDoldur(o.izgara(), k, EtiketUnvanlari());
  // Writes follow the boxes, not the list: Can Er comes second in the list but first here.
  EXPECT_EQ(hucreler(p), (std::vector<std::string>{"1,0=Elektrik Elektronik Teknolojisi Can Er",
                                                   "1,2=Bilişim Teknolojileri Ali Veli"}));
  ASSERT_EQ(p.yazilmayan.size(), 1u);
  EXPECT_EQ(p.yazilmayan[0].ad, "Ece Su");
  EXPECT_EQ(p.yazilmayan[0].neden, "birimi şablondaki hiçbir alan başlığıyla eşleşmedi");
  ASSERT_EQ(p.bosKutu.size(), 1u);  // never the box of another department's block
  EXPECT_EQ(p.bosKutu[0].baglam, "Mobilya ve İç Mekân Tasarımı Alanı");
  // Both sides add up to three: two people written and one left over, two boxes filled and one
  // empty.
  ASSERT_EQ(p.ozet.size(), 1u);
  EXPECT_EQ(p.ozet[0].yazilan, 2u);
  EXPECT_EQ(p.ozet[0].fazla, 1u);
  EXPECT_EQ(p.ozet[0].bosKalan, 1u);
  EXPECT_EQ(p.uyarilar,
            (std::vector<std::string>{
                "Alan Şefi (Mobilya ve İç Mekân Tasarımı Alanı): 1 slot boş kaldı (kişi 0, slot 1).",
                "Alan Şefi: \"Muhasebe ve Finansman – Ece Su\" için şablonda eşleşen alan/bölüm bloğu yok (yazılmadı)."}));
}

TEST(EtiketDoldur, WithoutHeadingsTheBoxesTakeThePeopleInOrder) {
  const Okunmus o(kitap({{"Alan Şefi", "Alan Şefi", "Alan Şefi"}, {"Sayman", ""}}));
  // Adds a title of the form's own; people reach it through the role "o_sayman", as Fikret does
  // below.
  const EtiketUnvanlari u({"Sayman"});
  std::vector<EtiketKisi> k;
  for (const char* ad : {"A", "B", "C", "D", "E"}) k.push_back(kisi(ad, ""));
  k.push_back(kisi("Fikret", "", "o_sayman"));
  k.push_back(kisi("Gül", "", "atolye"));
  const EtiketPlani p = etikettenDoldur(o.izgara(), k, u);
  EXPECT_EQ(hucreler(p), (std::vector<std::string>{"0,0=A", "0,1=B", "0,2=C", "1,0=Fikret"}));
  // D and E find the three boxes full, and Gül's role has no box at all; the two cases give
  // different reasons.
  ASSERT_EQ(p.yazilmayan.size(), 3u);
  EXPECT_EQ(p.yazilmayan[0].neden, "şablondaki kutular yetmedi (3 kutu, 5 kişi)");
  EXPECT_EQ(p.yazilmayan[2].neden, "şablonda bu etiket için kutu yok");
  EXPECT_EQ(p.uyarilar, (std::vector<std::string>{
                            "Alan Şefi: 2 kişi için yer yok (slot 3, kişi 5).",
                            "Atölye Şefi: kaynakta 1 kişi var; hedefte bu etiketli boş slot yok (atlandı)."}));
}

TEST(EtiketDoldur, AMultiLineLabelKeepsItsLinesAndWraps) {
  // The name goes directly above the title line. A leading blank line is kept, a blank line
  // between heading and title is used up by the name, and a trailing line break is dropped.
  EtiketSlotu s;
  s.ham = "\nAlan Şefi";
  EXPECT_EQ(etiketKutuMetni(s, "Ali Veli"), "\nAli Veli\nAlan Şefi");
  s.ham = "Bilişim\n\nAlan Şefi\n";
  EXPECT_EQ(etiketKutuMetni(s, "Ali Veli"), "Bilişim\nAli Veli\nAlan Şefi");
  s.ham = "Alan Şefi";
  EXPECT_EQ(etiketKutuMetni(s, "Ali Veli"), "Ali Veli");
  s.ham = "Alan\nŞefi:";
  // With a colon the name goes into a cell of its own, so none of the label's lines are carried
  // over.
  s.ikiNokta = true;
  EXPECT_EQ(etiketKutuMetni(s, "Ali Veli"), "Ali Veli");

  const Okunmus o(kitap({{"\nAlan Şefi"}}));
  const std::vector<EtiketKisi> k = {kisi("Ali Veli", "")};
  const EtiketPlani p = etikettenDoldur(o.izgara(), k, EtiketUnvanlari());
  ASSERT_EQ(p.yazmalar.size(), 1u);
  // Line breaks inside a cell show as separate lines only when wrapping is on.
  EXPECT_TRUE(p.yazmalar[0].wrap);
  EXPECT_EQ(p.yazmalar[0].v, "\nAli Veli\nAlan Şefi");
}

}  // namespace
}  // namespace drv
