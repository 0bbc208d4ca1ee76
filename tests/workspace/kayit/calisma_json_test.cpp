#include "app/analiz/kaynak_oku.hpp"
#include "app/workspace/kayit/calisma_json.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/analiz/analiz_json.hpp"
#include "app/okuma/kaynak_json.hpp"
#include "app/workspace/kayit/kayit.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

std::shared_ptr<const Kaynak> fikstur(const std::string& yol) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/" + yol, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return std::make_shared<const Kaynak>(kaynakOku(bytes, yol.substr(yol.rfind('/') + 1)));
}

std::shared_ptr<const Kaynak> csv(std::string_view metin) {
  return std::make_shared<const Kaynak>(kaynakOku(lib::as_bytes(metin), "form.csv"));
}

// A reply as intake makes it: the file read, the analysis of its sheet.
Cevap cevap(std::shared_ptr<const Kaynak> kaynak, std::size_t sayfa, std::string_view dosya) {
  Cevap c;
  c.alanlar = Tree{{"h", "abc"}, {"dosya", dosya}, {"durum", "OK"}, {"okul", nullptr},
                   {"kaynak", nullptr}, {"sayfa", sayfa}, {"hs", nullptr}, {"an", nullptr}};
  c.an = std::make_shared<const Analiz>(analyze(kaynak->sayfalar[sayfa].aoa, kaynak->metinler,
                                                kaynak->sayfalar[sayfa].merges));
  c.kaynak = std::move(kaynak);
  return c;
}

Calisma oku(std::string_view metin) {
  auto c = calismaOku(metin);
  if (!c) throw lib::Error("not a workspace");
  return std::move(*c);
}

TEST(CalismaJson, ATypedRecordReadsBackAsItWasWritten) {
  const Ortam ortam{1000, 0, 42};
  Calisma c = yeniCalisma(ortam);
  c.alanlar["gelecekAlan"] = Tree{{"x", 0.1}};  // a later version's field
  Yazi& y = c.yazilar[0];
  y.tplKaynak = fikstur("engine/analiz/baslik_blogu.xlsx");
  const std::size_t sayfa = sayfaSec(*y.tplKaynak);
  y.alanlar["tplSecim"] = Tree{{"sayfa", sayfa}, {"h", nullptr}};
  y.tpl = analyzeSrc(*y.tplKaynak, y.tplKaynak->sayfalar[sayfa]);
  y.cevaplar.push_back(cevap(fikstur("engine/analiz/resmi_baslik.xlsx"), 0, "a.xlsx"));
  y.cevaplar.push_back(cevap(csv("Ad;Sayı\nA;1\nB;2\n"), 0, "b.csv"));
  y.cevaplar.back().alanlar["bilinmeyen"] = Tree::array({1, "iki"});

  const std::string json = calismaJson(c);
  const Calisma geri = oku(json);
  EXPECT_EQ(calismaJson(geri), json);
  ASSERT_EQ(geri.yazilar.size(), 1u);
  const Yazi& gy = geri.yazilar[0];
  ASSERT_TRUE(gy.tplKaynak && gy.tpl);
  EXPECT_EQ(analizJson(*gy.tpl), analizJson(*y.tpl));
  ASSERT_EQ(gy.cevaplar.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(gy.cevaplar[i].kaynak && gy.cevaplar[i].an) << i;
    EXPECT_EQ(kaynakJson(*gy.cevaplar[i].kaynak), kaynakJson(*y.cevaplar[i].kaynak));
    EXPECT_TRUE(gy.cevaplar[i].an->aoa.uzerinde(gy.cevaplar[i].kaynak->sayfalar[0].aoa,
                                                gy.cevaplar[i].kaynak->metinler));
  }
  // Light fields keep their order; the heavy ones sit in their places.
  EXPECT_EQ(json.find(R"({"h":"abc","dosya":"a.xlsx","durum":"OK","okul":null,"kaynak":{)"),
            json.find(R"({"h":"abc")"));
  EXPECT_NE(json.find(R"("gelecekAlan":{"x":0.1})"), std::string::npos);
  EXPECT_NE(json.find(R"("bilinmeyen":[1,"iki"])"), std::string::npos);
}

TEST(CalismaJson, AnAnalysisBeforeItsSheetIndexStillReadsTyped) {
  const auto k = csv("Ad;Sayı\nA;1\n");
  const std::string an = analizJson(*analyzeSrc(*k, k->sayfalar[0]));
  const Calisma c = oku(std::string(R"({"okullar":[],"yazilar":[{"cevaplar":[{"an":)") + an +
                        R"(,"kaynak":)" + kaynakJson(*k) + R"(,"sayfa":0}]}]})");
  const Cevap& cv = c.yazilar[0].cevaplar[0];
  ASSERT_TRUE(cv.kaynak && cv.an);
  EXPECT_EQ(analizJson(*cv.an), an);
  EXPECT_EQ(calismaJson(c).find(R"({"an":{"h")"), calismaJson(c).find(R"({"an")"));
}

TEST(CalismaJson, AnOddHeavyPartIsKeptAsItCame) {
  // One reply's source is not a source record; the other replies and the
  // rest of the record still load, and the odd part is written back as is.
  const auto k = csv("Ad;Sayı\nA;1\n");
  const std::string metin = std::string(R"({"okullar":[],"yazilar":[{"cevaplar":[)") +
                            R"({"dosya":"tuhaf","kaynak":{"sayfalar":[{"aoa":"x"}]},"sayfa":0,"an":{"cols":5}},)" +
                            R"({"dosya":"iyi","kaynak":)" + kaynakJson(*k) + R"(,"sayfa":0}]}]})";
  const Calisma c = oku(metin);
  const auto& cevaplar = c.yazilar[0].cevaplar;
  ASSERT_EQ(cevaplar.size(), 2u);
  EXPECT_FALSE(cevaplar[0].kaynak);
  EXPECT_EQ(lib::json::stringify(cevaplar[0].alanlar["kaynak"]), R"({"sayfalar":[{"aoa":"x"}]})");
  EXPECT_EQ(lib::json::stringify(cevaplar[0].alanlar["an"]), R"({"cols":5})");
  EXPECT_TRUE(cevaplar[1].kaynak);
  EXPECT_EQ(calismaJson(c), metin);
}

TEST(CalismaJson, FormsStoredWithoutTypesGetTheirGuessesOnRepair) {
  const auto k = csv("Okul Adı;Öğrenci Sayısı;Doğum Tarihi;Açıklama\nA;12;01.01.2010;x\n");
  Calisma eski = yeniCalisma(Ortam{});
  Yazi& y = eski.yazilar[0];
  y.alanlar.erase("tipVer");
  y.alanlar["tipler"] = Tree{{"3", "tarih"}};  // chosen by the user: kept
  y.tplKaynak = k;
  y.tpl = analyzeSrc(*k, k->sayfalar[0]);
  Calisma c = oku(calismaJson(eski));
  onar(c, Ortam{});
  EXPECT_EQ(lib::json::stringify(c.yazilar[0].alanlar["tipler"]), R"({"3":"tarih","1":"sayi","2":"tarih"})");
  EXPECT_EQ(c.yazilar[0].alanlar["tipVer"], 2);
  // Once repaired, the guess never runs again.
  c.yazilar[0].alanlar["tipler"] = Tree::object();
  onar(c, Ortam{});
  EXPECT_TRUE(c.yazilar[0].alanlar["tipler"].empty());
}

TEST(CalismaJson, RememberedPartTextsGiveTheSameSaveAndNeverAStaleOne) {
  const auto k = csv("Ad;Sayı\nA;1\n");
  const std::string kaynak = kaynakJson(*k);
  // A stored copy with white space inside one source: read through the
  // remembered texts, that source is written back as it came.
  const std::string bosluklu = R"({"sayfalar" : [ )" + kaynak.substr(kaynak.find("[{") + 1);
  const std::string metin = std::string(R"({"okullar":[],"yazilar":[{"cevaplar":[)") +
                            R"({"dosya":"a","kaynak": )" + kaynak + R"(,"sayfa":0},)" +
                            R"({"dosya":"b","kaynak":)" + bosluklu + R"(,"sayfa":0}]}]})";
  ParcaMetinleri metinler;
  auto c = calismaOku(metin, &metinler);
  ASSERT_TRUE(c && c->yazilar[0].cevaplar[1].kaynak);
  const std::string kayit = calismaJson(*c, &metinler);
  EXPECT_EQ(kayit, std::string(R"({"okullar":[],"yazilar":[{"cevaplar":[{"dosya":"a","kaynak":)") + kaynak +
                       R"(,"sayfa":0},{"dosya":"b","kaynak":)" + bosluklu + R"(,"sayfa":0}]}]})");

  // A part replaced by a new one (which may sit at the old one's address)
  // is written afresh; the others still come from their texts.
  const auto yeni = csv("Ad;Sayı\nB;2\n");
  c->yazilar[0].cevaplar[0].kaynak = yeni;
  const std::string sonraki = calismaJson(*c, &metinler);
  EXPECT_NE(sonraki.find(kaynakJson(*yeni)), std::string::npos);
  EXPECT_EQ(sonraki.find(kaynak), std::string::npos);
  EXPECT_EQ(calismaJson(*c, &metinler), sonraki);
  // Without remembered texts every part is written by the writer.
  EXPECT_EQ(calismaJson(*c).find(bosluklu), std::string::npos);
}

TEST(CalismaJson, ReadingInStepsGivesTheWholeReading) {
  Calisma c = yeniCalisma(Ortam{1000, 0, 42});
  Yazi& y = c.yazilar[0];
  y.tplKaynak = csv("Ad;Sayı\n");
  y.tpl = analyzeSrc(*y.tplKaynak, y.tplKaynak->sayfalar[0]);
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    y.cevaplar.push_back(cevap(csv(std::string("Ad;Sayı\nA;").append(n).append("\n")), 0, std::string("c").append(n).append(".csv")));
  }
  c.yazilar.push_back(bosYazi(Ortam{2000, 0, 1}));
  c.yazilar[1].cevaplar.push_back(cevap(fikstur("engine/analiz/resmi_baslik.xlsx"), 0, "r.xlsx"));
  std::string metin = calismaJson(c);
  // As older copies may hold them: an odd source, and an analysis ahead of
  // its source and sheet index.
  const auto k = csv("Ad;Sayı\nB;2\n");
  const std::string tuhaf = R"({"dosya":"tuhaf","kaynak":{"sayfalar":[{"aoa":"x"}]},"an":{"cols":5}})";
  const std::string once = R"({"dosya":"once","an":)" + analizJson(*analyzeSrc(*k, k->sayfalar[0])) +
                           R"(,"kaynak":)" + kaynakJson(*k) + R"(,"sayfa":0})";
  metin.insert(metin.find(R"("cevaplar":[)") + 12, tuhaf + "," + once + ",");

  ParcaMetinleri butunMetinler, adimMetinler;
  const Calisma butun = *calismaOku(metin, &butunMetinler);
  // The text is handed over: the reading keeps it.
  auto secilen = kopyaSec(std::nullopt, std::string(metin), &adimMetinler);
  ASSERT_TRUE(secilen);
  Calisma& adim = secilen->calisma;
  // At once: every light field and the templates, no reply's heavy part.
  ASSERT_EQ(adim.yazilar.size(), 2u);
  ASSERT_EQ(adim.yazilar[0].cevaplar.size(), 7u);
  EXPECT_TRUE(adim.yazilar[0].tplKaynak && adim.yazilar[0].tpl);
  EXPECT_EQ(metinAlani(adim.yazilar[0].cevaplar[6].alanlar, "dosya"), "c4.csv");
  EXPECT_FALSE(adim.yazilar[0].cevaplar[1].kaynak || adim.yazilar[1].cevaplar[0].an);
  // Then three replies a step: eight replies take three steps.
  int adimlar = 1;
  while (!secilen->parcalar.ilerle(adim, 3)) ++adimlar;
  EXPECT_EQ(adimlar, 3);
  EXPECT_TRUE(secilen->parcalar.bitti());
  EXPECT_TRUE(adim.yazilar[0].cevaplar[1].an);
  EXPECT_FALSE(adim.yazilar[0].cevaplar[0].kaynak);
  EXPECT_EQ(calismaJson(adim), metin);
  EXPECT_EQ(calismaJson(butun), metin);
  EXPECT_EQ(calismaJson(adim, &adimMetinler), calismaJson(butun, &butunMetinler));

  // The first step itself in slices of a few bytes: a reply at the least
  // each, the same record in the end.
  IlkAdimOkuyucu okuyucu(metin);
  int dilimler = 1;
  while (!okuyucu.ilerle(1)) ++dilimler;
  EXPECT_GT(dilimler, 8);
  auto dilimli = okuyucu.sonuc();
  ASSERT_TRUE(dilimli);
  dilimli->parcalar.ilerle(dilimli->calisma, SIZE_MAX);
  EXPECT_EQ(calismaJson(dilimli->calisma), metin);
}

TEST(CalismaJson, ReadingInSlicesFailsAndRefusesAsTheWholeReading) {
  const auto dilimle = [](std::string_view m) {
    IlkAdimOkuyucu o(m);
    while (!o.ilerle(1)) {
    }
    return o.sonuc().has_value();
  };
  EXPECT_TRUE(dilimle(R"({"okullar":[],"yazilar":[{"cevaplar":[{"kaynak":{}},{"an":1}]}]})"));
  EXPECT_FALSE(dilimle(R"({"okullar":[],"yazilar":[]})"));
  EXPECT_FALSE(dilimle(R"([{"okullar":[],"yazilar":[{}]}])"));
  EXPECT_THROW(dilimle(R"({"okullar":[],"yazilar":[{"cevaplar":[{},{]}]})"), lib::Error);
  EXPECT_THROW(dilimle(R"({"okullar":[],"yazilar":[{}]} x)"), lib::Error);
}

TEST(CalismaJson, TheFreshWorkspaceHasEveryDefault) {
  EXPECT_EQ(calismaJson(yeniCalisma(Ortam{5, 0, 3})),
            R"({"v":4,"okullar":[],"yazilar":[{"id":"53","birimTuru":"okul","birimTuruElle":false,"tipVer":2,)"
            R"("konu":"","gon":"","formsuz":false,"tpl":null,"tplAd":"","layout":null,"cevaplar":[],)"
            R"("hashes":[],"duzen":{},"log":[],"tplKaynak":null,"tplSecim":null}],"aktif":0,"sablonHafiza":{},)"
            R"("eslesmeHafiza":{"cift":{},"rol":{},"form":{},"ogrKod":{}},)"
            R"("arsiv":{"v":1,"ayar":{"saklaAy":24},"islem":[],"kayit":[]},"mod":"kurum","ozelSablonlar":[],)"
            R"("tekrarlar":[],"ayar":{"hatirlat":2},"bildirildi":{},"guncelleme":{},"etiketRolleri":[],)"
            R"("belgeSablonlari":{},"bozmadan":false})");
}

}  // namespace
}  // namespace drv
