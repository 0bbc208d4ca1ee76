/*
 * Checks the memory of column matches: what an approved matching teaches, and how the memory is
 * counted, cleared and filled by hand. eslesmeOgren goes through the pairs of template and reply
 * headings and stores those the engine would not find; compare is then given that memory for the
 * next file. It all lives under "eslesmeHafiza" in the workspace, and the tests compare its JSON
 * text.
 */
#include "app/workspace/arsiv/eslesme_ogren.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/analiz/karsilastir.hpp"
#include "app/metin/norm.hpp"
#include "app/workspace/arsiv/eslesme_hafizasi.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

const Ortam ortam{1000, 0, 7};

// An analysis with these headings at grid columns 0, 1, …
std::shared_ptr<const Analiz> analiz(const std::vector<std::string>& basliklar) {
  auto a = std::make_shared<Analiz>();
  for (std::size_t i = 0; i < basliklar.size(); ++i) {
    a->cols.push_back({static_cast<std::uint32_t>(i), basliklar[i], norm(basliklar[i])});
  }
  return a;
}

// The map leads from template column to reply column, so {1, 0} pairs the template's second
// heading with the reply's first.
Cevap cevap(const std::vector<std::string>& basliklar, const SutunHaritasi& harita) {
  Cevap c;
  c.an = analiz(basliklar);
  haritaKoy(c, harita);
  return c;
}

std::string cift(const Calisma& c) { return c.alanlar["eslesmeHafiza"]["cift"].dump(); }

TEST(EslesmeOgren, OnlyPairsTheEngineWouldNotMatchAreLearnt) {
  Calisma c = yeniCalisma(ortam);
  Yazi& yazi = c.yazilar[0];
  yazi.tpl = analiz({"Adı Soyadı", "T.C. Kimlik No", "Not", ""});
  struct Durum {
    std::vector<std::string> basliklar;
    SutunHaritasi harita;
    std::size_t ogrenilen;
    const char* cift;
  };
  // The rows run in order on one workspace, so `cift` is the whole memory so far, not what the row
  // added. Reordering them would break the expected counts.
  const Durum durumlar[] = {
      // Similar enough (0.8): the engine pairs them by itself.
      {{"Ad Soyad"}, {{0, 0}}, 0, "{}"},
      {{"Ad Soyad", "Kimlik"}, {{0, 0}, {1, 1}}, 1, R"({"t c kimlik no→kimlik":1})"},
      // The same approval again counts the pair up.
      {{"Kimlik"}, {{1, 0}}, 1, R"({"t c kimlik no→kimlik":2})"},
      // An empty heading on either side, or a column the analysis lacks.
      {{"", "Puan"}, {{2, 0}, {3, 1}, {1, 7}, {9, 1}}, 0, R"({"t c kimlik no→kimlik":2})"},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(eslesmeOgren(c, yazi, cevap(d.basliklar, d.harita)), d.ogrenilen) << d.cift;
    EXPECT_EQ(cift(c), d.cift);
  }
  EXPECT_EQ(eslesmeOgren(c, Yazi{}, cevap({"Kimlik"}, {{1, 0}})), 0u);  // no blank form

  // The next file with "Kimlik" is matched at once.
  const Karsilastirma k = compare(*yazi.tpl, *analiz({"Adı Soyadı", "Not", "Kimlik"}), eslesmeHafizasi(c));
  EXPECT_EQ(k.map.at(1), 2u);
  EXPECT_EQ(eslesmeOgrenildiMesaji(2),
            "2 sütun eşlemesi hatırlandı; aynı başlıklarla gelen dosyalar bir dahaki sefere otomatik eşlenir.");
}

TEST(EslesmeHafizasi, PanelCountsPairsAndListColumnsAndClears) {
  Calisma c = yeniCalisma(ortam);
  EXPECT_EQ(hafizaOzeti(hafizaSayilari(c)), "Eşleştirme hafızası: 0 sütun eşlemesi, 0 liste sütunu (henüz boş)");
  // The list total is 4: one entry under "rol", two in form "f1" and one under "ogrKod". "f2" is
  // not an object and adds nothing.
  c.alanlar["eslesmeHafiza"] = lib::json::parse(R"({"cift":{"a→b":1,"c→d":3},"rol":{"ad soyad":"ad"},
      "form":{"f1":{"x":"ad","y":"sinif"},"f2":"bozuk"},"ogrKod":{"ab":"Ali"}})");
  const HafizaSayilari s = hafizaSayilari(c);
  EXPECT_EQ(s.cift, 2u);
  EXPECT_EQ(s.liste, 4u);
  EXPECT_EQ(hafizaOzeti(s), "Eşleştirme hafızası: 2 sütun eşlemesi, 4 liste sütunu");
  // The "henüz boş" note needs both counts at zero.
  EXPECT_EQ(hafizaOzeti({0, 1}), "Eşleştirme hafızası: 0 sütun eşlemesi, 1 liste sütunu");

  EXPECT_EQ(hafizaTemizle(c), "Eşleştirme hafızası temizlendi.");
  EXPECT_EQ(c.alanlar["eslesmeHafiza"].dump(), R"({"cift":{},"rol":{},"form":{},"ogrKod":{}})");

  c.alanlar.erase("eslesmeHafiza");  // a record of an older version
  EXPECT_EQ(hafizaSayilari(c).cift, 0u);
  // hafizaHaritasi creates the missing memory and returns a reference into it, so the assignment
  // shows in the next count.
  hafizaHaritasi(c, "cift")["a→b"] = 1;
  EXPECT_EQ(hafizaSayilari(c).cift, 1u);
}

TEST(EslesmeHafizasi, ListColumnsAreStoredByNormalisedHeading) {
  Calisma c = yeniCalisma(ortam);
  // Refused are a missing duty column, one heading chosen twice (letter case does not tell them
  // apart), and a unit equal to the duty. The unit itself may be empty, as the first save below
  // shows.
  EXPECT_THROW(etiketSutunlariKaydet(c, "Adı Soyadı", "", "Alan"), lib::Error);
  EXPECT_THROW(etiketSutunlariKaydet(c, "Adı Soyadı", "ADI SOYADI", ""), lib::Error);
  EXPECT_THROW(etiketSutunlariKaydet(c, "Adı Soyadı", "Görevi", "Görevi"), lib::Error);
  EXPECT_EQ(c.alanlar["eslesmeHafiza"]["rol"].dump(), "{}");  // a refusal stores nothing

  etiketSutunlariKaydet(c, "Adı Soyadı", "Görevi", "");
  EXPECT_EQ(c.alanlar["eslesmeHafiza"]["rol"].dump(), R"({"adi soyadi":"ad","gorevi":"gorev"})");
  // A second save adds to the first instead of replacing it: 2 + 3 = 5 entries.
  etiketSutunlariKaydet(c, "Personel", "Şeflik", "Alan / Dal");
  EXPECT_EQ(c.alanlar["eslesmeHafiza"]["rol"]["alan / dal"], "birim");
  EXPECT_EQ(hafizaSayilari(c).liste, 5u);
  try {
    etiketSutunlariKaydet(c, "", "Görevi", "");
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Ad Soyad ve Görev sütunlarını seçin.");
  }
}

}  // namespace
}  // namespace drv
