/*
 * Titles as people type them are checked against the role codes they should give. rolKodu is the
 * strict lookup for box labels and rolKoduGorev the loose one for task cells, where other words
 * may surround the title. An extra title gets a code made of "o_" and its canonical form, so
 * different spellings of one title share a code.
 */
#include "app/sablon/etiket/etiket_rol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drv {
namespace {

TEST(EtiketRol, LabelsNameARoleOnlyWhenTheCellIsTheLabelAlone) {
  const EtiketUnvanlari u({"Sayman", "Müdür Yardımcısı"});
  // An empty code means no role. "X / Alan Şefi" carries more than the label, and "Müdür" is only
  // the beginning of an extra title, not one itself.
  const std::vector<std::pair<std::string, std::string>> durumlar = {
      {"Alan Şefi", "alan"},        {"ALAN ŞEFİ:", "alan"},        {"AlanŞefi", "alan"},
      {"Alan Şefliği", "alan"},     {"  Atölye\n Şefi ", "atolye"}, {"Laboratuar Şefi", "laboratuvar"},
      {"Lab. Şefi", "laboratuvar"}, {"X / Alan Şefi", ""},           {"Alan", ""},
      {"Sayman:", "o_sayman"},      {"Md. Yrd.", "o_mudur_yardimcisi"}, {"Müdür", ""},
  };
  for (const auto& [metin, rol] : durumlar) EXPECT_EQ(u.rolKodu(metin), rol) << metin;
  EXPECT_EQ(EtiketUnvanlari().rolKodu("Sayman"), "");
}

TEST(EtiketRol, TasksNameTheirRoleAndTheLongestExtraTitleWins) {
  // "Md. Yrd." stands for "mudur yardimcisi", which also contains the shorter "Müdür". The shorter
  // title is listed first, so list order alone would give the wrong role.
  const EtiketUnvanlari u({"Müdür", "Müdür Yardımcısı", "Sayman"});
  const std::vector<std::pair<std::string, std::string>> durumlar = {
      {"Elektrik Alan Şefi", "alan"},
      {"Kimya Lab. Şefi", "laboratuvar"},
      {"Atölye Şefi (Mobilya)", "atolye"},
      {"Md. Yrd.", "o_mudur_yardimcisi"},
      {"Okul Müdürü", "o_mudur"},
      {"sayman", "o_sayman"},
      {"Öğretmen", ""},
      {"", ""},
  };
  for (const auto& [metin, rol] : durumlar) EXPECT_EQ(u.rolKoduGorev(metin), rol) << metin;
}

TEST(EtiketRol, CanonicalTitlesSpellOutTheAbbreviations) {
  EXPECT_EQ(unvanKanon("Md. Yrd."), "mudur yardimcisi");
  EXPECT_EQ(unvanKanon("Müdür Yardımcısı"), "mudur yardimcisi");
  EXPECT_EQ(unvanKanon("Rehber Öğrt."), "rehber ogretmen");
  EXPECT_EQ(unvanKanon("Kurul Bşk."), "kurul baskani");
  EXPECT_EQ(unvanKanon("Komisyon Üye"), "komisyon uyesi");
}

TEST(EtiketRol, UserTitlesComeFirstAndAutomaticOnesNeverReplaceThem) {
  // The first list holds the user's titles, the second the automatic ones. "Md. Yrd." has the same
  // canonical form as "Müdür Yardımcısı", so the user's spelling is kept and the title does not
  // count as automatic.
  const EtiketUnvanlari u({"Müdür Yardımcısı", "Alan Şefi"}, {"Md. Yrd.", "Sayman"});
  ASSERT_EQ(u.ek().size(), 2u);  // the built-in title and the repeat are dropped
  EXPECT_EQ(u.ad("o_mudur_yardimcisi"), "Müdür Yardımcısı");
  EXPECT_FALSE(u.otomatik("o_mudur_yardimcisi"));
  EXPECT_TRUE(u.otomatik("o_sayman"));
  EXPECT_EQ(u.ad("alan"), "Alan Şefi");
  EXPECT_EQ(u.ad("laboratuvar"), "Laboratuvar Şefi");
}

}  // namespace
}  // namespace drv
