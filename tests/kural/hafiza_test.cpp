/*
 * Checks the memory that carries column rules from one form to a later one by column name instead
 * of column index. Rules go from an index-keyed map to a name-keyed one, are filed under a
 * signature of the form's headers, pass through JSON text, and are resolved back to indices
 * against another form. The remaining tests feed in JSON from outside and check what is repaired,
 * dropped or cut to a limit before it is merged into an existing memory.
 */
#include "app/kural/hafiza.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kural/anlik_goruntu.hpp"
#include "app/metin/norm.hpp"
#include "lib/text/utf16.hpp"

namespace drv {
namespace {

// Builds an analysis with nothing but columns: the index is the position in the list, and the
// normalised name is computed as for a real header.
Analiz sablon(std::vector<std::string> adlar) {
  Analiz a;
  for (std::uint32_t c = 0; c < adlar.size(); ++c) a.cols.push_back({c, adlar[c], norm(adlar[c])});
  return a;
}

lib::json::Tree json(std::string_view metin) { return lib::json::parse(metin); }

TEST(KuralHafiza, SignatureIsSortedNormalisedNames) {
  EXPECT_EQ(imza(sablon({"Okul Adı", "Kız", "Erkek"}).cols), "erkek|kiz|okul adi");
  // Column order, letter case and doubled spaces do not change the signature, and the dotless ı is
  // folded to i, so both forms share one key.
  EXPECT_EQ(imza(sablon({"ERKEK", "okul  adı", "KIZ"}).cols), "erkek|kiz|okul adi");
}

TEST(KuralHafiza, NextYearsFormGetsItsRulesBackByName) {
  const Analiz buYil = sablon({"Okul Adı", "Kız", "Erkek", "Toplam", "Durum"});
  KuralHaritasi kurallar;
  kurallar[1].zorunlu = true;
  // The total refers to columns 1 and 2 by index; it has to be stored by their names to survive a
  // reordering.
  kurallar[3].esit = {1, 2};
  kurallar[4].yok = true;  // a removal is remembered too
  kurallar[0].liste = {"x"};
  kurallar[0].ex = true;  // automatic: not remembered
  kurallar[9].zorunlu = true;  // no such column

  KuralHafizasi hafiza;
  hafiza[imza(buYil.cols)] = adlaKaydet(kurallar, buYil);
  // Stored and read back as the workspace does.
  hafiza = kuralHafizaOku(json(lib::json::stringify(kuralHafizaJson(hafiza))));

  // Next year: the same names in another order and spelling, one more column.
  const Analiz gelecek = sablon({"DURUM", "Toplam", "Erkek", "Kız", "Okul adı"});
  // Must hold before the lookup below, which throws when the signature is not in the memory.
  ASSERT_EQ(imza(gelecek.cols), imza(buYil.cols));
  const KuralHaritasi geri = adlaCoz(hafiza.at(imza(gelecek.cols)), gelecek);
  // Kız, Toplam and Durum. The automatic rule and the one for column 9 were already left out when
  // saving.
  ASSERT_EQ(geri.size(), 3u);
  EXPECT_TRUE(geri.at(3).zorunlu);
  // The saved members were Kız and Erkek, now columns 3 and 2. Their stored order is kept, not
  // sorted by the new index.
  EXPECT_EQ(geri.at(1).esit, (std::vector<std::uint32_t>{3, 2}));
  EXPECT_TRUE(geri.at(0).yok);

  // A form without "Erkek": the total keeps one member, so it goes.
  const KuralHaritasi eksik = adlaCoz(hafiza.at(imza(buYil.cols)), sablon({"Kız", "Toplam"}));
  // Only the rule for Kız is left: the total lost Erkek, and Durum has no column here.
  EXPECT_EQ(eksik.size(), 1u);
  EXPECT_TRUE(eksik.at(0).zorunlu);
}

TEST(KuralHafiza, CleaningARuleFromOutside) {
  // Pairs raw JSON with its cleaned form. A set yok drops the other fields, truthy values become
  // true, and false flags vanish. Numeric text such as "5" becomes a number, and an empty string
  // becomes an open bound, not 0. An unreadable bound or unknown operator costs the whole
  // condition but not the rest of the rule. In lists, numbers turn into text while objects and
  // null are dropped.
  const struct {
    const char* girdi;
    const char* cikti;  // kuralHafizaJson of the cleaned rule, "" for nothing
  } durumlar[] = {
      {"[1]", ""},
      {"{}", ""},
      {"{\"mesaj\":\"yalnız mesaj\"}", ""},
      {"{\"yok\":1,\"zorunlu\":true}", "{\"yok\":true}"},
      {"{\"zorunlu\":\"evet\",\"tam\":0}", "{\"zorunlu\":true}"},
      {"{\"sayi\":{\"op\":\"between\",\"a\":\"5\",\"b\":null}}",
       "{\"sayi\":{\"op\":\"between\",\"a\":5,\"b\":null}}"},
      {"{\"sayi\":{\"op\":\"between\",\"a\":\"beş\"},\"zorunlu\":true}", "{\"zorunlu\":true}"},
      {"{\"tarih\":{\"op\":\"arasi\",\"a\":1},\"zorunlu\":true}", "{\"zorunlu\":true}"},
      {"{\"uzunluk\":{\"op\":\"lessThanOrEqual\",\"a\":\"\",\"b\":8}}",
       "{\"uzunluk\":{\"op\":\"lessThanOrEqual\",\"a\":null,\"b\":8}}"},
      {"{\"liste\":[\"Evet\",2,{\"x\":1},null],\"esit\":[\"Kız\",3]}",
       "{\"liste\":[\"Evet\",\"2\"],\"esit\":[\"Kız\",\"3\"]}"},
  };
  for (const auto& d : durumlar) {
    const std::optional<AdliKural> k = kuralTemizle(json(d.girdi));
    // An empty expectation means that the cleaning has to return no rule at all, so there is
    // nothing to serialise.
    if (!*d.cikti) {
      EXPECT_FALSE(k) << d.girdi;
      continue;
    }
    ASSERT_TRUE(k) << d.girdi;
    KuralHafizasi h;
    h["i"]["s"] = *k;
    EXPECT_EQ(lib::json::stringify(kuralHafizaJson(h)["i"]["s"]), d.cikti) << d.girdi;
  }

  lib::json::Tree buyuk = lib::json::Tree::object();
  // Each limit is exceeded on its own field: 600 entries become 500, 300 characters become 200,
  // and 100 total members become 60.
  buyuk["liste"] = std::vector<std::string>(600, std::string(300, 'a'));
  buyuk["esit"] = std::vector<int>(100, 1);
  std::string mesaj;
  for (int i = 0; i < 100; ++i) mesaj += "ğ";
  // 50 + 100 characters make 150 UTF-16 units but 250 UTF-8 bytes, as ğ takes two bytes. Cutting
  // to 120 units leaves 50 x and 70 ğ, so a cut that counted bytes would fail here.
  buyuk["mesaj"] = std::string(50, 'x') + mesaj;
  const std::optional<AdliKural> k = kuralTemizle(buyuk);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->kural.liste.size(), 500u);
  EXPECT_EQ(k->kural.liste[0].size(), 200u);
  EXPECT_EQ(k->esit.size(), 60u);
  EXPECT_EQ(lib::text::utf16_length(k->kural.mesaj), 120u);
}

TEST(KuralHafiza, ReadingAMemoryFromOutsideKeepsItsLimits) {
  // Keys with a special meaning on JavaScript objects are refused both as signatures and as column
  // names. Under "kiz|erkek" just Kız is usable: an empty list makes no rule, and a text is no
  // rule object.
  lib::json::Tree j = json(R"({"__proto__":{"Kız":{"zorunlu":true}},
    "constructor":{"Kız":{"zorunlu":true}},
    "kiz|erkek":{"__proto__":{"zorunlu":true},"prototype":{"zorunlu":true},"Kız":{"zorunlu":true},
                 "Erkek":{"liste":[]},"Toplam":"metin"}})");
  j[std::string(8001, 's')] = json(R"({"Kız":{"zorunlu":true}})");
  for (int i = 0; i < 250; ++i) j["imza" + std::to_string(i)]["Kız"]["zorunlu"] = true;
  lib::json::Tree genis = lib::json::Tree::object();
  genis[std::string(201, 'a')]["zorunlu"] = true;
  for (int i = 0; i < 350; ++i) genis["s" + std::to_string(i)]["zorunlu"] = true;
  j["genis"] = genis;

  const KuralHafizasi h = kuralHafizaOku(j);
  // "kiz|erkek" and the first 199 numbered signatures fill the limit; refused keys use up no
  // place.
  EXPECT_EQ(h.size(), HAFIZA_IMZA_SINIRI);
  EXPECT_FALSE(h.contains("__proto__"));
  EXPECT_FALSE(h.contains("constructor"));
  EXPECT_FALSE(h.contains(std::string(8001, 's')));
  ASSERT_TRUE(h.contains("kiz|erkek"));
  EXPECT_EQ(h.at("kiz|erkek").size(), 1u);
  EXPECT_TRUE(h.at("kiz|erkek").at("Kız").kural.zorunlu);
  EXPECT_FALSE(h.contains("genis"));  // beyond the 200 signatures

  // Alone in the memory, the wide form is no longer shut out by the signature limit, so the column
  // limit can be seen.
  lib::json::Tree yalniz = lib::json::Tree::object();
  yalniz["genis"] = genis;
  const KuralHafizasi g = kuralHafizaOku(yalniz);
  EXPECT_EQ(g.at("genis").size(), HAFIZA_SUTUN_SINIRI);
  EXPECT_FALSE(g.at("genis").contains(std::string(201, 'a')));

  KuralHafizasi hafiza;
  hafiza["kiz|erkek"]["Kız"].kural.tam = true;
  hafiza["kiz|erkek"]["Erkek"].kural.tam = true;
  // Counts the merged signatures, including the one that was already there. For a column known to
  // both sides the incoming rule replaces the old one whole, so tam is lost on Kız; Erkek, absent
  // from the incoming memory, keeps its rule.
  EXPECT_EQ(hafizayaKat(hafiza, h), 200u);
  EXPECT_TRUE(hafiza.at("kiz|erkek").at("Kız").kural.zorunlu);
  EXPECT_FALSE(hafiza.at("kiz|erkek").at("Kız").kural.tam);
  EXPECT_TRUE(hafiza.at("kiz|erkek").at("Erkek").kural.tam);
}

}  // namespace
}  // namespace drv
