/*
 * Exercises the operations on a workspace's list of forms: deleting, adding by name, removing a
 * template, resetting everything, saving the institution and remembering which sheet of a template
 * file was chosen. A small workspace is built with subjects as labels, and its form list is
 * flattened to text so that order and open index are checked together. The operations change the
 * workspace in place and return the message shown to the user, so both are asserted. The open
 * index has to keep pointing at an existing form through every deletion tested here.
 */
#include "app/workspace/kayit/formlar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

const Ortam ortam{1000, 0, 7};

// A workspace with forms named by their subjects, the open one at `aktif`.
Calisma calisma(const std::vector<std::string>& konular, std::size_t aktif) {
  // Starts with one sender and an institution, so the reset test can tell what was kept from what
  // was dropped.
  Calisma c;
  c.alanlar = lib::json::parse(R"({"okullar":[{"ad":"A","kod":"1"}],"kurum":{"ad":"Gazi"}})");
  for (const auto& k : konular) {
    Yazi y = bosYazi(ortam);
    y.alanlar["konu"] = k;
    c.yazilar.push_back(y);
  }
  // Stored as given, without a range check, so callers must pass the index of an existing form.
  c.alanlar["aktif"] = aktif;
  return c;
}

// Joins the subjects and appends the open index: forms b and c with the second one open read
// "b,c@1".
std::string konular(const Calisma& c) {
  std::string s;
  for (const auto& y : c.yazilar) s.append(metinAlani(y.alanlar, "konu")).append(",");
  // Drops the last comma; the guard is needed because pop_back on an empty string is undefined.
  if (!s.empty()) s.pop_back();
  return s.append("@").append(std::to_string(c.alanlar["aktif"].get<int>()));
}

TEST(Formlar, DeletingFromACardKeepsTheOpenForm) {
  struct Durum {
    // Both are zero-based positions before the deletion, while the index in sonuc is the one after
    // it.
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
  for (const Durum& d : durumlar) {
    Calisma c = calisma({"a", "b", "c"}, d.aktif);
    EXPECT_EQ(formSil(c, d.silinen, ortam), d.mesaj);
    EXPECT_EQ(konular(c), d.sonuc) << d.aktif << "/" << d.silinen;
  }
  // A form without a subject is named in the message by its position, counted from 1.
  Calisma tek = calisma({""}, 0);
  EXPECT_EQ(formSil(tek, 0, ortam), "Form 1 silindi.");
  EXPECT_EQ(tek.yazilar.size(), 1u);  // a fresh form takes its place
  // A position past the end is an error, not a silent no-op.
  EXPECT_THROW(formSil(tek, 5, ortam), lib::Error);
}

// yaziSil takes no position: it removes whichever form is open, and its message does not name it.
TEST(Formlar, DeletingTheOpenFormOpensThePreviousOne) {
  Calisma c = calisma({"a", "b", "c"}, 2);
  EXPECT_EQ(yaziSil(c, ortam), "Form silindi.");
  EXPECT_EQ(konular(c), "a,b@1");
}

TEST(Formlar, ANamedFormReusesTheUntouchedFirstOne) {
  Calisma c = calisma({""}, 0);
  // The only form has no subject, so it takes the trimmed name and the list does not grow.
  adliYeniYazi(c, "  Yıl sonu  ", ortam);
  EXPECT_EQ(konular(c), "Yıl sonu@0");
  // The first form now has a subject and must not be overwritten, so a second one is appended and
  // opened.
  adliYeniYazi(c, "Kayıt", ortam);
  EXPECT_EQ(konular(c), "Yıl sonu,Kayıt@1");
  EXPECT_THROW(adliYeniYazi(c, "  ", ortam), lib::Error);
}

TEST(Formlar, RemovingTheTemplateKeepsTheReplies) {
  Calisma c = calisma({"a"}, 0);
  // References into the workspace, so the checks after tplKaldir see the changed form.
  Yazi& yazi = c.yazilar[0];
  Tree& y = yazi.alanlar;
  yazi.tplKaynak = std::make_shared<const Kaynak>();
  yazi.tpl = std::make_shared<const Analiz>();
  y["tplAd"] = "form.xlsx";
  y["tplHam"] = "UEs=";
  y["tipler"] = {{"0", "sayi"}};
  yazi.cevaplar.emplace_back();
  EXPECT_EQ(tplKaldir(c), "Şablon kaldırıldı. Yeni boş formu yükleyebilirsiniz.");
  EXPECT_FALSE(yazi.tpl || yazi.tplKaynak);
  // The fields go in two ways: tpl and tplAd stay present but empty, while tplHam and tipler are
  // removed altogether.
  EXPECT_TRUE(y["tpl"].is_null());
  EXPECT_EQ(y["tplAd"], "");
  EXPECT_FALSE(y.contains("tplHam"));
  EXPECT_FALSE(y.contains("tipler"));
  EXPECT_EQ(yazi.cevaplar.size(), 1u);
}

TEST(Formlar, ResetKeepsOrDropsTheInstitutionAndAlwaysEmptiesTheArchive) {
  // Runs the same filled workspace through both variants, so whatever is asserted without kurumDa
  // has to hold in both.
  for (const bool kurumDa : {false, true}) {
    Calisma c = calisma({"a", "b"}, 1);
    c.alanlar["arsiv"] = lib::json::parse(R"({"v":1,"ayar":{"saklaAy":6},"islem":[{}],"kayit":[{}]})");
    c.alanlar["eslesmeHafiza"] = lib::json::parse(R"({"cift":{"x→y":1},"ogrKod":{"a":"1"}})");
    c.alanlar["tekrarlar"] = Tree::array({Tree::object()});
    const std::string mesaj = herSeyiSifirla(c, kurumDa, ortam);
    const Tree& s = c.alanlar;
    EXPECT_EQ(c.yazilar.size(), 1u);
    EXPECT_EQ(s["aktif"], 0);
    EXPECT_EQ(s["okullar"].size(), kurumDa ? 0u : 1u);
    EXPECT_EQ(s.contains("kurum"), !kurumDa);
    // The two record lists are emptied, but the version and the retention setting survive.
    EXPECT_EQ(lib::json::stringify(s["arsiv"]), R"({"v":1,"ayar":{"saklaAy":6},"islem":[],"kayit":[]})");
    // Learned pairs stay while the ogrKod entries are cleared, even when the institution is kept.
    EXPECT_EQ(lib::json::stringify(s["eslesmeHafiza"]), R"({"cift":{"x→y":1},"ogrKod":{}})");
    // Recurring entries are not touched by either variant.
    EXPECT_EQ(s["tekrarlar"].size(), 1u);
    EXPECT_EQ(mesaj, kurumDa ? "Her şey sıfırlandı (kurum bilgileri de silindi)."
                             : "Her şey sıfırlandı. Kurum bilgileri korundu.");
  }
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

TEST(Formlar, TheInstitutionNeedsItsName) {
  Calisma c = calisma({"a"}, 0);
  EXPECT_THROW(kurumKaydet(c, "  ", "1", "", ""), lib::Error);
  // Name and code are stored trimmed, and a place left empty is still written as an empty text.
  EXPECT_EQ(kurumKaydet(c, " Gazi Lisesi ", " 123 ", "Ankara", ""),
            "Kurum bilgileri kaydedildi. Bundan sonra yalnızca formu seçip dosyaları yüklemeniz yeterli.");
  EXPECT_EQ(lib::json::stringify(c.alanlar["kurum"]), R"({"ad":"Gazi Lisesi","kod":"123","il":"Ankara","ilce":""})");
}

TEST(Formlar, ATemplateFileRemembersItsSheetWhileTheSheetExists) {
  Calisma c = calisma({"a"}, 0);
  EXPECT_FALSE(sablonSecimi(c, "form.xlsx", 3));
  sablonSeciminiHatirla(c, "form.xlsx", {2, 4});
  sablonSeciminiHatirla(c, "oto.xlsx", {0, std::nullopt});
  // Sheets count from 0, so remembered sheet 2 is valid in a file of three sheets and no longer in
  // one of two.
  const auto s = sablonSecimi(c, "form.xlsx", 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sayfa, 2u);
  EXPECT_EQ(s->h, 4u);
  EXPECT_FALSE(sablonSecimi(c, "form.xlsx", 2));  // the file has fewer sheets now
  // An unset h comes back unset rather than as 0; in the stored JSON it is written as null.
  EXPECT_EQ(sablonSecimi(c, "oto.xlsx", 1)->h, std::nullopt);
  EXPECT_EQ(lib::json::stringify(c.alanlar["sablonHafiza"]["oto.xlsx"]), R"({"sayfa":0,"h":null})");
}

}  // namespace
}  // namespace drv
