/*
 * Checks how a stored workspace is read, chosen between two stores, cleaned, backed up and
 * repaired. Records are written as JSON text and parsed through the same reader the code uses, so
 * wrong types and missing fields can be put in freely. Reading tells two failures apart: valid
 * JSON that is not a workspace gives an empty result, while broken JSON throws. The later tests
 * repair a parsed record in place and check that known gaps are filled while unknown fields stay.
 */
#include "app/workspace/kayit/kayit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/workspace/kayit/calisma_json.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

// Builds the smallest valid record with its save time as the last member, the place where a time
// can be found without reading the whole text.
std::string belge(int zaman, const char* yazilar = R"([{}])") {
  return std::string(R"({"okullar":[],"yazilar":)") + yazilar + R"(,"kayitZamani":)" +
         std::to_string(zaman) + "}";
}

// A record built from JSON text, as a test writes it.
Calisma oku(std::string_view metin) {
  auto c = calismaOku(metin);
  if (!c) throw lib::Error("not a workspace");
  // Moves the workspace out of the local optional, which is discarded right after.
  return std::move(*c);
}

TEST(Calisma, ValidityNeedsSendersAndAForm) {
  EXPECT_TRUE(calismaOku(belge(1)));
  EXPECT_FALSE(calismaOku(belge(1, "[]")));
  // An object is not accepted in place of the array of forms.
  EXPECT_FALSE(calismaOku(belge(1, "{}")));
  EXPECT_FALSE(calismaOku(R"({"yazilar":[{}]})"));
  EXPECT_FALSE(calismaOku(R"([1])"));
  // Text after the closing brace is a syntax error, so this throws although the record before it
  // is valid.
  EXPECT_THROW(calismaOku(R"({"okullar":[],"yazilar":[{}]} x)"), lib::Error);
}

TEST(Calisma, TheNewerValidCopyIsLoaded) {
  struct Durum {
    // The copies from the database and from local storage; nullopt means that store holds none.
    std::optional<std::string> vt, ls;
    std::optional<Depo> beklenen;
  };
  const Durum durumlar[] = {
      {belge(100), belge(200), Depo::yerel},
      {belge(200), belge(100), Depo::veritabani},
      {belge(100), belge(100), Depo::veritabani},  // a tie goes to the database
      {std::nullopt, belge(5), Depo::yerel},
      {R"({"okullar":[],"yazilar":[{}]})", belge(0), Depo::veritabani},  // no time counts as 0
      // A newer copy that is not a workspace never beats an older one that is.
      {belge(100), belge(900, "[]"), Depo::veritabani},
      {"{bozuk", belge(1), Depo::yerel},
      {"{bozuk", std::nullopt, std::nullopt},
      // A time not at the text's end (as a restored backup may hold it):
      // both copies are read and their times compared.
      {R"({"kayitZamani":300,"okullar":[],"yazilar":[{}]})", belge(200), Depo::veritabani},
      {R"({"kayitZamani":100,"okullar":[],"yazilar":[{}]})", belge(200), Depo::yerel},
      {belge(200), R"({"kayitZamani":200,"okullar":[],"yazilar":[{}]})", Depo::veritabani},
      // A broken copy whose end claims a later time still loses.
      {belge(5), R"({"okullar":[],"yazilar":[{}],"x":[1,}],"kayitZamani":900})", Depo::veritabani},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Durum& d : durumlar) {
    const auto secilen = kopyaSec(d.vt, d.ls);
    // Fatal, because the body below dereferences beklenen as soon as a copy was chosen.
    ASSERT_EQ(secilen.has_value(), d.beklenen.has_value());
    if (secilen) {
      EXPECT_EQ(secilen->depo, *d.beklenen) << d.vt.value_or("-") << " | " << d.ls.value_or("-");
    }
  }
}

// Pins names, order and defaults of a fresh form. Its id is the time in milliseconds followed by
// the last four digits of the third value: 1734220800000 and 3457.
TEST(Calisma, AFreshFormHasEveryField) {
  const Tree y = bosYazi(Ortam{1734220800000, 0, 123457}).alanlar;
  EXPECT_EQ(lib::json::stringify(y),
            R"({"id":"17342208000003457","birimTuru":"okul","birimTuruElle":false,"tipVer":2,)"
            R"("konu":"","gon":"","formsuz":false,"tpl":null,"tplAd":"","layout":null,)"
            R"("cevaplar":[],"hashes":[],"duzen":{},"log":[],"tplKaynak":null,"tplSecim":null})");
}

TEST(Calisma, PlaceholderInstitutionNamesGoOnce) {
  Calisma c;
  c.alanlar = lib::json::parse(R"({"kurum":{"ad":"  ÖRNEK Kurum "},"x":1})");
  // The placeholder is recognised despite its blanks and capitals.
  EXPECT_TRUE(kurumVarsayilanTemizle(c));
  // The marker left behind is what makes the clean-up run once; without it, a name typed again
  // later would be removed too.
  EXPECT_EQ(lib::json::stringify(c.alanlar), R"({"x":1,"kurumTemiz153":1})");
  // Typed again by the user after the clean-up ran: it stays.
  c.alanlar["kurum"] = {{"ad", "Örnek Kurum"}};
  EXPECT_FALSE(kurumVarsayilanTemizle(c));
  EXPECT_TRUE(c.alanlar.contains("kurum"));
  Calisma gercek;
  gercek.alanlar = lib::json::parse(R"({"kurum":{"ad":"Gazi Lisesi"}})");
  EXPECT_FALSE(kurumVarsayilanTemizle(gercek));
  EXPECT_TRUE(gercek.alanlar.contains("kurum"));
}

TEST(Calisma, BackupsAreNamedAndCheckedAsTheUserSeesThem) {
  EXPECT_EQ(yedekAdi(2026, 3, 7), "Lorvek_yedek_2026-03-07.json");
  // Returns the message the user would see, or an empty text if the backup was accepted.
  const auto hata = [](std::string_view metin) {
    try {
      yedekOku(metin);
    } catch (const lib::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(hata("{bozuk"), "Yedek dosyası okunamadı.");
  EXPECT_EQ(hata(R"({"ayarlar":{}})"), "Bu dosya bir Lorvek yedeği değil.");
  // A field the reader does not know is no reason to refuse a backup.
  const Calisma c = yedekOku(R"({"okullar":[{},{}],"yazilar":[{}],"bilinmeyen":[1]})");
  EXPECT_EQ(yedekYuklendiMesaji(c), "Yedek yüklendi: 1 form, 2 gönderen.");
}

TEST(Calisma, TheOpenFormIndexStaysInRange) {
  // The index is given as JSON text so that wrong types can be tried. With three forms, 7 is cut
  // to 2 and 1.7 loses its fraction; text and null fall back to 0.
  const std::pair<const char*, int> durumlar[] = {
      {"7", 2}, {"-1", 0}, {"1.7", 1}, {"\"1\"", 0}, {"null", 0}};
  for (const auto& [aktif, beklenen] : durumlar) {
    Calisma c = oku(std::string(R"({"okullar":[],"yazilar":[{},{},{}],"aktif":)") + aktif + "}");
    aktifSinirla(c);
    EXPECT_EQ(c.alanlar["aktif"], beklenen) << aktif;
    EXPECT_EQ(aktifIndeks(c), static_cast<std::size_t>(beklenen)) << aktif;  // the form that opens
  }
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

// One damaged record covers the whole repair: missing fields, replies linked to outdated senders,
// and an open index of 4 with a single form.
TEST(Onar, FillsWhatIsMissingAndRelinksSendersByCode) {
  Calisma c = oku(R"({
    "okullar":[{"ad":"Gazi Lisesi","kod":"123456","tur":"lise"}],
    "yazilar":[{"konu":"Eski","cevaplar":[
        {"dosya":"a.xlsx","okul":{"ad":"GAZİ","kod":"123456"}},
        {"dosya":"b.xlsx","okul":{"ad":"Silinmiş","kod":"999"}},
        {"dosya":"c.xlsx","okul":null}]}],
    "aktif":4,
    "eslesmeHafiza":{"cift":{"a→b":2}},
    "arsiv":{"ayar":{"saklaAy":6}},
    "ozel":{"korunur":true}})");
  onar(c, Ortam{5, 0, 1});
  const Tree& y = c.yazilar[0].alanlar;
  const auto& cevaplar = c.yazilar[0].cevaplar;
  EXPECT_EQ(y["konu"], "Eski");
  EXPECT_EQ(y["tipVer"], 2);  // from the fresh form
  // The code decides the link, and the reply takes over the name as the list has it now.
  EXPECT_EQ(cevaplar[0].alanlar["okul"]["ad"], "Gazi Lisesi");
  EXPECT_EQ(cevaplar[1].alanlar["okul"]["ad"], "Silinmiş");  // no such code now: kept
  EXPECT_TRUE(cevaplar[2].alanlar["okul"].is_null());
  const Tree& s = c.alanlar;
  EXPECT_EQ(s["aktif"], 0);
  // Existing pairs are kept and just the absent parts are added, each as an empty object.
  EXPECT_EQ(lib::json::stringify(s["eslesmeHafiza"]), R"({"cift":{"a→b":2},"rol":{},"form":{},"ogrKod":{}})");
  EXPECT_EQ(lib::json::stringify(s["arsiv"]), R"({"ayar":{"saklaAy":6},"islem":[],"kayit":[]})");
  EXPECT_EQ(s["ozel"]["korunur"], true);  // unknown fields survive
  EXPECT_TRUE(s["sablonHafiza"].is_object());
}

// Unlike the repair, which keeps a sender whose code is gone, replacing the list clears that link
// to null.
TEST(Onar, ANewListLinksRepliesByCodeOrToNoSender) {
  Calisma c = oku(R"({"okullar":[],"yazilar":[{"cevaplar":[
      {"okul":{"ad":"A","kod":"K1"}},{"okul":{"ad":"B","kod":"K2"}}]}]})");
  okullariDegistir(c, lib::json::parse(R"([{"ad":"A yeni","kod":"K1"}])"));
  EXPECT_EQ(c.yazilar[0].cevaplar[0].alanlar["okul"]["ad"], "A yeni");
  EXPECT_TRUE(c.yazilar[0].cevaplar[1].alanlar["okul"].is_null());
}

}  // namespace
}  // namespace drv
