/*
 * Checks the operations on a workspace's forms: deleting, adding, dropping a template, resetting,
 * and remembering the institution and a template file's sheet. They work on the JSON tree
 * directly, where "yazilar" holds the forms and "aktif" the index of the open one. Through
 * deletions and resets at least one form must remain and "aktif" must point at an existing one.
 * calisma builds the starting tree, and konular sums it up for comparison.
 */
#include "app/workspace/formlar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/kayit.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

const Ortam ortam{1000, 0, 7};

// A workspace with forms named by their subjects, the open one at `aktif`.
Tree calisma(const std::vector<std::string>& konular, std::size_t aktif) {
  Tree c = lib::json::parse(R"({"okullar":[{"ad":"A","kod":"1"}],"kurum":{"ad":"Gazi"}})");
  c["yazilar"] = Tree::array();
  for (const auto& k : konular) {
    Tree y = bosYazi(ortam);
    y["konu"] = k;
    c["yazilar"].push_back(y);
  }
  c["aktif"] = aktif;
  return c;
}

// Gives the subjects and the open index as one text, such as "b,c@1" for two forms with the second
// one open.
std::string konular(const Tree& c) {
  std::string s;
  for (const auto& y : c["yazilar"]) s.append(y["konu"].get<std::string>()).append(",");
  if (!s.empty()) s.pop_back();
  return s.append("@").append(std::to_string(c["aktif"].get<int>()));
}

TEST(Formlar, DeletingFromACardKeepsTheOpenForm) {
  struct Durum {
    std::size_t aktif, silinen;
    const char* sonuc;
    const char* mesaj;
  };
  const Durum durumlar[] = {
      {2, 0, "b,c@1", "a silindi."},   // before the open one: its index moves down
      {0, 2, "a,b@0", "c silindi."},   // after it: nothing moves
      {1, 1, "a,c@1", "b silindi."},   // the open one: the next opens
      {2, 2, "a,b@1", "c silindi."},   // the open last one: the new last opens
  };
  // While the open form survives, its index has to follow it: with c open at 2, deleting a must
  // leave c open at 1.
  for (const Durum& d : durumlar) {
    Tree c = calisma({"a", "b", "c"}, d.aktif);
    EXPECT_EQ(formSil(c, d.silinen, ortam), d.mesaj);
    EXPECT_EQ(konular(c), d.sonuc) << d.aktif << "/" << d.silinen;
  }
  Tree tek = calisma({""}, 0);
  EXPECT_EQ(formSil(tek, 0, ortam), "Form 1 silindi.");
  EXPECT_EQ(tek["yazilar"].size(), 1u);  // a fresh form takes its place
  EXPECT_THROW(formSil(tek, 5, ortam), lib::Error);
}

TEST(Formlar, DeletingTheOpenFormOpensThePreviousOne) {
  Tree c = calisma({"a", "b", "c"}, 2);
  EXPECT_EQ(yaziSil(c, ortam), "Form silindi.");
  EXPECT_EQ(konular(c), "a,b@1");
}

TEST(Formlar, ANamedFormReusesTheUntouchedFirstOne) {
  Tree c = calisma({""}, 0);
  // The sole unnamed form takes the name, trimmed, instead of getting a second form beside it. It
  // counts as used from then on, so the next call adds a form and opens that.
  adliYeniYazi(c, "  Yıl sonu  ", ortam);
  EXPECT_EQ(konular(c), "Yıl sonu@0");
  adliYeniYazi(c, "Kayıt", ortam);
  EXPECT_EQ(konular(c), "Yıl sonu,Kayıt@1");
  EXPECT_THROW(adliYeniYazi(c, "  ", ortam), lib::Error);
}

TEST(Formlar, RemovingTheTemplateKeepsTheReplies) {
  Tree c = calisma({"a"}, 0);
  Tree& y = c["yazilar"][0];
  // `y` refers into `c`, so the checks below see what tplKaldir did to this form. The template
  // turns null and its name empty, while "tplHam" and "tipler" are erased altogether.
  y["tpl"] = {{"cols", Tree::array()}};
  y["tplAd"] = "form.xlsx";
  y["tplHam"] = "UEs=";
  y["tipler"] = {{"0", "sayi"}};
  y["cevaplar"] = Tree::array({Tree::object()});
  EXPECT_EQ(tplKaldir(c), "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.");
  EXPECT_TRUE(y["tpl"].is_null());
  EXPECT_EQ(y["tplAd"], "");
  EXPECT_FALSE(y.contains("tplHam"));
  EXPECT_FALSE(y.contains("tipler"));
  EXPECT_EQ(y["cevaplar"].size(), 1u);
}

TEST(Formlar, ResetKeepsOrDropsTheInstitutionAndAlwaysEmptiesTheArchive) {
  // The second of two forms is open at the start, so the index has to return to 0 along with the
  // single new form. The retention setting and the learnt column pairs survive both variants, as
  // does "tekrarlar", while "ogrKod" is emptied.
  for (const bool kurumDa : {false, true}) {
    Tree c = calisma({"a", "b"}, 1);
    c["arsiv"] = lib::json::parse(R"({"v":1,"ayar":{"saklaAy":6},"islem":[{}],"kayit":[{}]})");
    c["eslesmeHafiza"] = lib::json::parse(R"({"cift":{"x→y":1},"ogrKod":{"a":"1"}})");
    c["tekrarlar"] = Tree::array({Tree::object()});
    const std::string mesaj = herSeyiSifirla(c, kurumDa, ortam);
    EXPECT_EQ(c["yazilar"].size(), 1u);
    EXPECT_EQ(c["aktif"], 0);
    EXPECT_EQ(c["okullar"].size(), kurumDa ? 0u : 1u);
    EXPECT_EQ(c.contains("kurum"), !kurumDa);
    EXPECT_EQ(lib::json::stringify(c["arsiv"]), R"({"v":1,"ayar":{"saklaAy":6},"islem":[],"kayit":[]})");
    EXPECT_EQ(lib::json::stringify(c["eslesmeHafiza"]), R"({"cift":{"x→y":1},"ogrKod":{}})");
    EXPECT_EQ(c["tekrarlar"].size(), 1u);
    EXPECT_EQ(mesaj, kurumDa ? "Her şey sıfırlandı (kurum bilgileri de silindi)."
                             : "Her şey sıfırlandı. Kurum bilgileri korundu.");
  }
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

TEST(Formlar, TheInstitutionNeedsItsName) {
  Tree c = calisma({"a"}, 0);
  EXPECT_THROW(kurumKaydet(c, "  ", "1", "", ""), lib::Error);
  EXPECT_EQ(kurumKaydet(c, " Gazi Lisesi ", " 123 ", "Ankara", ""),
            "Kurum bilgileri kaydedildi. Bundan sonra yalnızca formu seçip dosyaları yüklemeniz yeterli.");
  EXPECT_EQ(lib::json::stringify(c["kurum"]), R"({"ad":"Gazi Lisesi","kod":"123","il":"Ankara","ilce":""})");
}

TEST(Formlar, ATemplateFileRemembersItsSheetWhileTheSheetExists) {
  Tree c = calisma({"a"}, 0);
  // The last argument is the number of sheets the file has now. The remembered sheet counts from
  // zero, so 2 is valid among 3 sheets but not among 2.
  EXPECT_FALSE(sablonSecimi(c, "form.xlsx", 3));
  sablonSeciminiHatirla(c, "form.xlsx", {2, 4});
  sablonSeciminiHatirla(c, "oto.xlsx", {0, std::nullopt});
  const auto s = sablonSecimi(c, "form.xlsx", 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sayfa, 2u);
  EXPECT_EQ(s->h, 4u);
  EXPECT_FALSE(sablonSecimi(c, "form.xlsx", 2));  // the file has fewer sheets now
  EXPECT_EQ(sablonSecimi(c, "oto.xlsx", 1)->h, std::nullopt);
  EXPECT_EQ(lib::json::stringify(c["sablonHafiza"]["oto.xlsx"]), R"({"sayfa":0,"h":null})");
}

}  // namespace
}  // namespace drv
