/*
 * Checks how replies become totals per unit and how those totals are searched for outliers.
 * birimAnahtar gives the key that joins a unit's files, kuralSayisalSutunlar picks the columns
 * worth adding, and birimToplamlari sums them. aykiriBul then compares the totals with the other
 * units or with an earlier snapshot. Snapshots are stored as JSON in an archive, from which
 * oncekiDonemSec picks one, or are built from last period's file by oncekiDosyadan. Totals are
 * looked up by unit key and column name, so both must agree between the two sides of a comparison.
 */
#include "app/kural/aykiri.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/kural/anlik_goruntu.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/onceki_donem.hpp"
#include "app/metin/norm.hpp"
#include "tests/denetim/test_sayfa.hpp"

namespace drv {
namespace {

using test::Sayfa;

SutunTanimi sutun(std::uint32_t c, const char* ad) { return {c, ad, norm(ad)}; }

TEST(BirimAnahtar, OfficialCodeElseName) {
  // The prefix keeps codes and names apart: "k:" for an official code, "a:" for a normalised name.
  // A code made of k and digits or hex digits, in either case, counts as made up and gives way to
  // the name. "kadikoy" also starts with k but is not of that shape, so it stays a code.
  EXPECT_EQ(birimAnahtar("0712345", "Atatürk İlkokulu"), "k:0712345");
  EXPECT_EQ(birimAnahtar("k12", "Gazi Lisesi"), "a:gazi lisesi");    // made up for a sender without one
  EXPECT_EQ(birimAnahtar("K1a2b3c4d", "Gazi Lisesi"), "a:gazi lisesi");  // made up from a listed name
  EXPECT_EQ(birimAnahtar("", "ÇAĞ  Okulu"), "a:cag okulu");
  EXPECT_EQ(birimAnahtar("kadikoy", "X"), "k:kadikoy");
}

TEST(KuralSayisalSutunlar, LeavesOutCodesTotalsAndTextsKeepsQuantities) {
  // Each column tests one reason. Öğrenci stays because 10, "1.234" and 7 all read as numbers.
  // Açıklama has one number among three values, and Sınıf is left out although 5, 6 and 7 are
  // numbers. Tarih is excluded through the form types below, not through its values.
  const Sayfa s({
      {"Okul Kodu", "Öğrenci", "Toplam", "Tarih", "Açıklama", "Kontenjan", "Sınıf", "Tek", "Oran"},
      {712345.0, 10.0, 10.0, 45000.0, "iyi", "yok", 5.0, 3.0, "%12"},
      {712346.0, "1.234", 9.0, 45001.0, "orta", "yok", 6.0, nullptr, "7"},
      {712347.0, 7.0, 8.0, 45002.0, 3.0, nullptr, 7.0, nullptr, "yedi"},
      {"GENEL TOPLAM", "x", "y", "z", nullptr, nullptr, nullptr, nullptr, "q"},
  });
  SutunHaritasi harita;
  std::vector<SutunTanimi> sutunlar;
  for (const SutunTanimi& t : s.analiz.cols) {
    harita[t.c] = t.c;
    sutunlar.push_back(t);
  }
  // The replies hold pointers to the analysis and the column map, so both must outlive this
  // vector.
  const std::vector<DenetimCevabi> cevaplar{{&s.analiz, &harita, "a.xlsx", "1", "A"}};
  KuralHaritasi kurallar;
  kurallar[2].esit = {1, 5};        // a row total: left out
  kurallar[5].tam = true;           // ruled as a number: kept although its values are words
  const FormTipleri tipler{{3, Tip::tarih}};
  std::vector<std::string> adlar;
  for (const SutunTanimi& t : kuralSayisalSutunlar(sutunlar, tipler, kurallar, cevaplar)) adlar.push_back(t.name);
  // "Tek" has one value; "Oran" has 2 of 3 numbers (the TOTAL row's "q" does not count).
  EXPECT_EQ(adlar, (std::vector<std::string>{"Öğrenci", "Kontenjan"}));
}

TEST(BirimToplamlari, SumsPerUnitOutsideTotalRows) {
  // The school's total is 10 + 1234 from the first file plus 5 from the second, 1249. Counting the
  // Toplam row would add another 1244, and "yok" adds nothing. The second sheet has its columns
  // swapped, so the sum is right only if its map is used.
  const Sayfa a({{"Ad", "Sayı"}, {"x", 10.0}, {"y", "1.234"}, {"Toplam", 1244.0}});
  const Sayfa b({{"Sayı", "Ad"}, {5.0, "z"}, {"yok", "w"}});
  const SutunHaritasi aHarita{{0, 0}, {1, 1}};
  const SutunHaritasi bHarita{{0, 1}, {1, 0}};
  const std::vector<DenetimCevabi> cevaplar{
      {&a.analiz, &aHarita, "a.xlsx", "0712345", "Atatürk İlkokulu"},
      {&b.analiz, &bHarita, "ek.xlsx", "0712345", "Atatürk İlkokulu"},  // a second file of the same school
      {&b.analiz, &bHarita, "Gazi Lisesi.xlsx", "", ""},                 // no sender: the file name
  };
  const BirimToplamlari t = birimToplamlari(cevaplar, {sutun(1, "Sayı")});
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at("k:0712345").ad, "Atatürk İlkokulu");
  EXPECT_DOUBLE_EQ(t.at("k:0712345").deg.at("Sayı"), 1249);
  EXPECT_EQ(t.at("a:gazi lisesi").ad, "Gazi Lisesi");
  EXPECT_DOUBLE_EQ(t.at("a:gazi lisesi").deg.at("Sayı"), 5);
}

TEST(Medyan, OddEvenAndNone) {
  EXPECT_EQ(medyan({5, 1, 3}), 3);
  // With an even count the two middle values are averaged: 1, 3, 4, 10 gives (3 + 4) / 2.
  EXPECT_EQ(medyan({4, 1, 3, 10}), 3.5);
  EXPECT_EQ(medyan({}), 0);
}

// Builds one unit per value with codes from 0710 upward and names from "Okul 1". The same position
// gives the same key in every call, which lets two calls stand for two periods of the same units.
BirimToplamlari toplamlar(const std::vector<double>& degerler, const char* sutunAdi = "Sayı") {
  BirimToplamlari t;
  for (std::size_t i = 0; i < degerler.size(); ++i) {
    const std::string kod = std::string("07").append(std::to_string(10 + i));
    t["k:" + kod] = {kod, std::string("Okul ").append(std::to_string(i + 1)), {{sutunAdi, degerler[i]}}};
  }
  return t;
}

TEST(AykiriBul, BetweenUnitsHighAndLow) {
  // Sorted, the values are 0, 10, 10, 11, 11, 12, 130, so the median is 11. 130 / 11 is about 11.8
  // and is printed as 12, while the 0 is reported as too low, without a ratio.
  const std::vector<Aykiri> a = aykiriBul(toplamlar({10, 11, 12, 10, 11, 130, 0}), {sutun(0, "Sayı")}, nullptr);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].birim, "Okul 6");
  EXPECT_EQ(a[0].tur, "Birimler arası");
  EXPECT_EQ(a[0].sorun, "diğerlerinin ortancasının 12 katı (ortanca 11)");
  EXPECT_EQ(a[0].deger, 130);
  EXPECT_EQ(a[0].karsi, 11);
  EXPECT_EQ(a[1].birim, "Okul 7");
  EXPECT_EQ(a[1].sorun, "diğerlerinin ortancasından çok düşük (ortanca 11)");
  // Below ten the ratio keeps one decimal: 60 / 11.
  EXPECT_EQ(aykiriBul(toplamlar({10, 11, 12, 10, 11, 60}), {sutun(0, "Sayı")}, nullptr).at(0).sorun,
            "diğerlerinin ortancasının 5,5 katı (ortanca 11)");
}

TEST(AykiriBul, NoWarningWithoutEnoughUnitsOrDifference) {
  const std::vector<SutunTanimi> s{sutun(0, "Sayı")};
  EXPECT_TRUE(aykiriBul(toplamlar({10, 10, 10, 100}), s, nullptr).empty());         // 4 units
  EXPECT_TRUE(aykiriBul(toplamlar({1, 1, 1, 1, 1, 5}), s, nullptr).empty());        // 4 apart, under 5
  EXPECT_TRUE(aykiriBul(toplamlar({0, 0, 0, 0, 0, 50}), s, nullptr).empty());       // median 0
  EXPECT_TRUE(aykiriBul(toplamlar({10, 11, 12, 10, 11, 25}), s, nullptr).empty());  // 2.3 times: under 3
  // The threshold never drops below 1.5: twice the median is then reported.
  EXPECT_EQ(aykiriBul(toplamlar({10, 11, 12, 10, 11, 22}), s, nullptr, {1, 5, 5}).size(), 1u);
  // 16 is 5 away from the median 11, which is not under the minimum difference, so only the ratio
  // of about 1.45 keeps it quiet.
  EXPECT_TRUE(aykiriBul(toplamlar({10, 11, 12, 10, 11, 16}), s, nullptr, {1, 5, 5}).empty());
}

TEST(AykiriBul, AgainstThePreviousPeriod) {
  const std::vector<SutunTanimi> s{sutun(0, "Sayı")};
  AnlikGoruntu onceki;
  onceki.birim = toplamlar({10, 20, 15, 11, 3});
  onceki.birim.erase("k:0714");
  // 10 to 30 is a 200% rise, 20 to 5 a 75% fall, and a drop to 0 has its own wording. 11 to 12 is
  // too small a change, and the fifth unit was erased from the earlier snapshot, so it has nothing
  // to be compared with. Its 50 is over four times today's median of 12, yet no warning between
  // units is expected here.
  const std::vector<Aykiri> a = aykiriBul(toplamlar({30, 5, 0, 12, 50}), s, &onceki);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].tur, "Önceki dönem");
  EXPECT_EQ(a[0].sorun, "önceki döneme göre %200 artış (önceki 10)");
  EXPECT_EQ(a[0].karsi, 10);
  EXPECT_EQ(a[1].sorun, "önceki döneme göre %75 azalış (önceki 20)");
  EXPECT_EQ(a[2].sorun, "önceki dönemde 15, şimdi 0");
  EXPECT_EQ(a[2].birim, "Okul 3");
  // Under 10 before, a drop to 0 is no warning.
  onceki.birim = toplamlar({9});
  EXPECT_TRUE(aykiriBul(toplamlar({0}), s, &onceki).empty());
}

TEST(AnlikGoruntu, IdAndJsonRoundTrip) {
  const Ortam ortam{1700000000000, 180, 46655};
  AnlikGoruntu a = anlikGoruntu(toplamlar({1.5, 2}), "Form – 18.12.2026", "y1", "aciklama|ogrenci sayisi",
                                "2023-11-14T22:13:20.000Z", ortam);
  // The id is "s", the time in base 36 and three base 36 digits from the last number: 46655 is
  // "zzz". In the next case 46656 + 35 wraps at 36³ to 35 and is padded to "00z", which keeps that
  // part at three digits.
  EXPECT_EQ(a.id, "sloyw3v28zzz");
  EXPECT_EQ(anlikGoruntu({}, "", "", "", "", {35, 0, 46656 + 35}).id, "sz00z");
  const std::optional<AnlikGoruntu> b = anlikGoruntuOku(lib::json::parse(lib::json::stringify(anlikGoruntuJson(a))));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->id, a.id);
  EXPECT_EQ(b->t, a.t);
  EXPECT_EQ(b->etiket, a.etiket);
  EXPECT_EQ(b->imza, a.imza);
  EXPECT_EQ(b->birim.at("k:0710").deg.at("Sayı"), 1.5);
  EXPECT_EQ(b->birim.at("k:0711").ad, "Okul 2");
  // A record without an id is rejected as a whole, whereas a single bad total, as below, costs
  // only that total.
  EXPECT_FALSE(anlikGoruntuOku(lib::json::parse(R"({"t":"x"})")));
  const auto c = anlikGoruntuOku(lib::json::parse(R"({"id":"s1","birim":{"a:x":{"ad":"X","deg":{"S":"9","T":4}}}})"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->birim.at("a:x").deg.size(), 1u);  // a total that is no number is left out
  // Listing the archive reads the records without their totals.
  const lib::json::Tree arsiv = icmalArsiviJson(std::vector<AnlikGoruntu>{a});
  const std::vector<AnlikGoruntu> basliklar = icmalArsiviBasliklari(arsiv);
  ASSERT_EQ(basliklar.size(), 1u);
  EXPECT_EQ(basliklar[0].id, a.id);
  EXPECT_EQ(basliklar[0].imza, a.imza);
  EXPECT_TRUE(basliklar[0].birim.empty());
}

TEST(IcmalArsivi, ReplacesTheFormsSnapshotKeepsSixtyAndPicksThePrevious) {
  std::vector<AnlikGoruntu> arsiv;
  const auto anlik = [](std::string id, std::string yid, std::string t, std::string imza, std::string kaynak = "") {
    AnlikGoruntu a;
    a.id = std::move(id);
    a.yid = std::move(yid);
    a.t = std::move(t);
    a.imza = std::move(imza);
    a.kaynak = std::move(kaynak);
    return a;
  };
  icmalArsivineEkle(arsiv, anlik("s1", "y1", "2026-09-01", "a|b"));
  icmalArsivineEkle(arsiv, anlik("s2", "dosya", "2026-10-01", "a|b", "dosya"));
  icmalArsivineEkle(arsiv, anlik("s3", "y2", "2026-11-01", "a|b"));
  icmalArsivineEkle(arsiv, anlik("s4", "y1", "2026-12-01", "a|b"));  // the same form again
  // The second y1 snapshot takes the place of the first and keeps its id and position, so a stored
  // choice of "s1" still finds it. Only the content, such as the date, is new.
  ASSERT_EQ(arsiv.size(), 3u);
  EXPECT_EQ(arsiv[0].id, "s1");
  EXPECT_EQ(arsiv[0].t, "2026-12-01");

  EXPECT_EQ(oncekiDonemSec(arsiv, "", "y1", "a|b")->id, "s3");  // the newest not of this form
  EXPECT_EQ(oncekiDonemSec(arsiv, "s2", "y1", "a|b")->id, "s2");
  // s1 stands first in the archive but now has the latest date, so the newest is found by date and
  // not by position.
  EXPECT_EQ(oncekiDonemSec(arsiv, "gitti", "y2", "a|b")->id, "s1");  // the chosen one is gone: the newest
  // "yok" means that no comparison is wanted, so it does not fall back to the newest as an unknown
  // id does.
  EXPECT_EQ(oncekiDonemSec(arsiv, "yok", "y1", "a|b"), nullptr);
  EXPECT_EQ(oncekiDonemSec(arsiv, "", "y1", "c"), nullptr);

  // Snapshots read from files share the yid "dosya" but do not replace each other. 3 + 70 makes
  // 73, so the 13 at the front go: s1, s2, s3 and d0 to d9.
  for (int i = 0; i < 70; ++i) {
    icmalArsivineEkle(arsiv, anlik(std::string("d").append(std::to_string(i)), "dosya", "t", "x", "dosya"));
  }
  ASSERT_EQ(arsiv.size(), 60u);
  EXPECT_EQ(arsiv.front().id, "d10");
  EXPECT_EQ(icmalArsiviOku(icmalArsiviJson(arsiv)).size(), 60u);
}

// A file that cannot be opened gives an empty vector instead of an error, so the caller has to
// check for that first.
std::vector<std::uint8_t> fixture(const std::string& ad) {
  std::ifstream f(std::string(LORVEK_FIXTURES_DIR) + "/kural/onceki/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(OncekiDosyadan, MatchesRowsByCodeWithoutLeadingZerosOrByName) {
  const std::vector<std::uint8_t> bayt = fixture("gecen_donem.xlsx");
  ASSERT_FALSE(bayt.empty());
  const std::string imza = "ogrenci sayisi|ogretmen sayisi|okul adi|okul kodu";
  const std::vector<SutunTanimi> sayisal{sutun(2, "Öğrenci Sayısı"), sutun(3, "Öğretmen Sayısı")};
  // The list decides the keys: a school found in the file is stored under its listed code, or
  // under its name when that code is made up, as with k3. Fatih İlkokulu is listed but is not
  // among the three units expected.
  const std::vector<Gonderen> liste{{"0712345", "Atatürk İlkokulu", ""},
                                    {"0712346", "Cumhuriyet Ortaokulu", ""},
                                    {"k3", "Gazi Lisesi", ""},
                                    {"0788888", "Fatih İlkokulu", ""}};
  const std::optional<AnlikGoruntu> a =
      oncekiDosyadan(bayt, "gecen_donem.xlsx", imza, sayisal, liste, "2026-12-18T08:00:00.000Z", {1, 0, 0});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->etiket, "gecen_donem.xlsx (İlçe Toplam)");
  EXPECT_EQ(a->yid, "dosya");
  EXPECT_EQ(a->kaynak, "dosya");
  EXPECT_EQ(a->imza, imza);
  ASSERT_EQ(a->birim.size(), 3u);  // the unlisted school and the TOTAL row are left out
  const BirimToplami& ataturk = a->birim.at("k:0712345");
  EXPECT_EQ(ataturk.deg.at("Öğrenci Sayısı"), 450);  // two rows of the same school
  EXPECT_EQ(ataturk.deg.at("Öğretmen Sayısı"), 23);
  EXPECT_EQ(a->birim.at("k:0712346").deg.at("Öğrenci Sayısı"), 1250);
  EXPECT_EQ(a->birim.at("a:gazi lisesi").deg.at("Öğretmen Sayısı"), 30);

  // Nothing of the template's numbers in the file, or no school of the list.
  const std::vector<SutunTanimi> veli{sutun(5, "Veli Sayısı")};
  EXPECT_FALSE(oncekiDosyadan(bayt, "g.xlsx", imza, veli, liste, "", {}));
  const std::vector<Gonderen> baska{{"0700001", "Başka Okul", ""}};
  EXPECT_FALSE(oncekiDosyadan(bayt, "g.xlsx", imza, sayisal, baska, "", {}));
}

}  // namespace
}  // namespace drv
