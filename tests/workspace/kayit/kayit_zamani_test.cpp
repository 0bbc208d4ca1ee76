#include "app/workspace/kayit/kayit_zamani.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/workspace/kayit/calisma_json.hpp"

namespace drv {
namespace {

TEST(KayitZamani, ReadsTheTopLevelFieldOfAStoredText) {
  struct Durum {
    const char* metin;
    double zaman;
  };
  const Durum durumlar[] = {
      {R"({"v":4,"kayitZamani":200,"yazilar":[]})", 200},
      {R"({"yazilar":[{"kayitZamani":5}],"okullar":[]})", 0},  // only the record's own counts
      {R"({"kayitZamani":"200"})", 0},
      {R"({"kayitZamani":1,"kayitZamani":2})", 2},  // the last of a repeated key, as JSON.parse
      {"{}", 0},
      {"", -1},
      {"Lorvek", -1},
      {"[1,2]", -1},
      {R"({"kayitZamani":200)", -1},
      {R"({"kayitZamani":200} x)", -1},
      {R"({"a":[1,}], "kayitZamani":3})", -1},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(metinKayitZamani(d.metin), d.zaman) << d.metin;
}

TEST(KayitZamani, TheTimeAtTheTextsEndAgreesWithTheWholeReading) {
  const char* bulunan[] = {
      R"({"okullar":[],"yazilar":[{}],"kayitZamani":1765780985123})",
      "{\"kayitZamani\" :\n 5 } \n",
      R"({"kayitZamani":1,"kayitZamani":-2.5e3})",
      R"({"a":"x,\"","kayitZamani":7})",
  };
  for (const char* m : bulunan) EXPECT_EQ(sondakiKayitZamani(m), metinKayitZamani(m)) << m;
  // Not the top-level object's last member with a number: the whole text must be read.
  const char* bulunmayan[] = {
      R"({"kayitZamani":200,"yazilar":[]})",
      R"({"a":{"kayitZamani":5}})",
      R"({"a":"x\"kayitZamani":5})",
      R"({"akayitZamani":5})",
      R"({"kayitZamani":true})",
      R"({"kayitZamani":"5"})",
      R"({"kayitZamani":-})",
      R"(["kayitZamani",5])",
      R"({"kayitZamani":5)",
      "}",
      "",
  };
  for (const char* m : bulunmayan) EXPECT_FALSE(sondakiKayitZamani(m)) << m;
}

TEST(KayitZamani, StoredTimeTravelsWithTheRecord) {
  Calisma c = yeniCalisma(Ortam{});
  EXPECT_EQ(kayitZamani(c), 0);
  kayitZamaniKoy(c, 1765780985000);
  EXPECT_EQ(kayitZamani(c), 1765780985000);
  EXPECT_EQ(metinKayitZamani(calismaJson(c)), 1765780985000);
  // A save puts a new field last, where the cheap look finds it.
  EXPECT_EQ(sondakiKayitZamani(calismaJson(c)), 1765780985000);
  kayitZamaniKoy(c, std::nan(""));
  EXPECT_EQ(kayitZamani(c), 0);
}

}  // namespace
}  // namespace drv
