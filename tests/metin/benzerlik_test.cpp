/*
 * Checks the edit distance, the similarity score built on it, and the sender-name comparison built
 * on both. Distances count UTF-16 code units and are compared with a plain full-table calculation
 * over random texts, with and without a bound. Similarity is one minus the distance over the
 * longer length. Name comparison first normalises, may strip administrative words, and caps the
 * score when the numbers in the names differ.
 */
#include "app/metin/benzerlik.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "lib/text/utf16.hpp"

namespace {

// The whole table, for comparison with the one-row and bit-parallel paths.
std::size_t tamTablo(const std::u16string& a, const std::u16string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  // The first column is the cost of deleting i units and the first row that of inserting j. Cell
  // (i, j) is then the distance between the first i units of a and the first j of b.
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of a deletion, an insertion and a replacement, the last being free when the
      // units match. "flaw" to "lawn" costs 2: drop the f, append the n.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

TEST(Lev, CountsUtf16CodeUnits) {
  struct Cift {
    const char* a;
    const char* b;
    std::size_t uzaklik;
  };
  // An emoji is two code units, so removing one costs 2, while an accented letter such as "ç" is
  // one unit and costs 1, although both take several bytes in UTF-8.
  const Cift ciftler[] = {
      {"", "", 0},           {"abc", "", 3},        {"", "abc", 3},       {"kitten", "sitting", 3},
      {"flaw", "lawn", 2},   {"ad soyad", "adi soyadi", 2},               {"abc", "abc", 0},
      {"ç", "c", 1},         {"İ", "I", 1},          {"çç", "", 2},        {"😀", "", 2},
      {"a😀b", "a😁b", 1},  // the pairs differ in the low surrogate only
      {"öğrenci", "ogrenci", 2}, {"ş", "şş", 1},
      {"a\xC3\xA7\xC3", "a", 2},  // a cut sequence is one unit, as to_utf16 reads it
  };
  for (const auto& c : ciftler) {
    EXPECT_EQ(drv::lev(c.a, c.b), c.uzaklik) << c.a << " / " << c.b;
    EXPECT_EQ(drv::lev(c.b, c.a), c.uzaklik) << c.b << " / " << c.a;
  }
}

// Random texts over small alphabets, short and long (past the 64-unit
// bit-parallel limit and past the stack buffer), ASCII and not; with and
// without a bound.
TEST(Lev, AgreesWithTheFullTable) {
  // The fixed seed makes a failing round repeatable with the same standard library; the
  // distributions may give other values in another one.
  std::mt19937 rng(20240915);
  const std::vector<std::string> harfler[] = {{"a", "b", "c", " "}, {"a", "ı", "ş", "😀"}};
  // One object serves all 2000 rounds, so anything left over from an earlier, longer pair would
  // show up as a wrong distance.
  drv::LevHesap hesap;
  for (int tur = 0; tur < 2000; ++tur) {
    const auto& abc = harfler[tur % 2];
    // Every tenth round allows 300 letters, other multiples of three allow 90, and the rest 20.
    // Round 30 is divisible by both and takes 300.
    const std::size_t enUzun = tur % 10 == 0 ? 300 : tur % 3 == 0 ? 90 : 20;
    std::uniform_int_distribution<std::size_t> boy(0, enUzun);
    std::uniform_int_distribution<std::size_t> harf(0, abc.size() - 1);
    std::string a;
    std::string b;
    for (std::size_t n = boy(rng); n > 0; --n) a += abc[harf(rng)];
    // Mostly a variant of a, so the distance is small and bounds matter.
    if (tur % 4 == 0) {
      for (std::size_t n = boy(rng); n > 0; --n) b += abc[harf(rng)];
    } else {
      b = a;
      // Up to six letters are inserted. The empty check is needed because size() - 1 would wrap
      // around for an empty b.
      for (int d = tur % 7; d > 0 && !b.empty(); --d) {
        std::uniform_int_distribution<std::size_t> yer(0, b.size() - 1);
        // The position is a byte offset, so it may fall inside a multi-byte letter. The next step
        // moves it back to that letter's first byte.
        std::size_t p = yer(rng);
        while (p > 0 && (static_cast<unsigned char>(b[p]) & 0xC0) == 0x80) --p;  // whole letters only
        b.insert(p, abc[harf(rng)]);
      }
    }
    const std::size_t beklenen = tamTablo(lib::text::to_utf16(a), lib::text::to_utf16(b));
    ASSERT_EQ(drv::lev(a, b), beklenen) << a << " / " << b;
    ASSERT_EQ(hesap.lev(a, b), beklenen) << a << " / " << b;
    // The bounds include the distance itself and one more, the edges where a result must still be
    // exact.
    for (const std::size_t sinir : {std::size_t{0}, std::size_t{2}, beklenen, beklenen + 1}) {
      const std::size_t sinirli = drv::lev(a, b, sinir);
      if (beklenen <= sinir) {
        ASSERT_EQ(sinirli, beklenen) << a << " / " << b << " bound " << sinir;
      } else {
        // Past the bound the caller may rely only on the result being greater than the bound, not
        // on its value.
        ASSERT_GT(sinirli, sinir) << a << " / " << b << " bound " << sinir;
      }
    }
  }
}

TEST(Sim, MatchesJavaScriptDoubles) {
  // Two empty texts count as equal; the formula alone would divide zero by zero.
  EXPECT_EQ(drv::sim("", ""), 1.0);
  EXPECT_EQ(drv::sim("abc", "abc"), 1.0);
  EXPECT_EQ(drv::sim("ad soyad", "adi soyadi"), 0.8);
  // Written as the formula computes it, since 1 - 1.0 / 3 and 2.0 / 3 are different doubles.
  EXPECT_EQ(drv::sim("abc", "abd"), 1 - 1.0 / 3);
  EXPECT_EQ(drv::sim("abc", ""), 0.0);
  EXPECT_EQ(drv::sim("ç", "c"), 0.0);
  // The longer length is in code units: the emoji counts two.
  EXPECT_EQ(drv::sim("a😀", "a"), 1 - 2.0 / 3);
}

TEST(Sim, ThresholdVariantIsExactAtOrAboveTheThreshold) {
  const char* anahtarlar[] = {"ad soyad", "adi soyadi", "adsoyad", "okul adi", "kurum adi", "tc kimlik no",
                              "t c kimlik no", "telefon", "tel no", "", "s no", "sira no"};
  // 0.8 is exactly the similarity of "ad soyad" and "adi soyadi", so that pair tests a score lying
  // on the threshold.
  for (const double esik : {0.0, 0.5, 0.75, 0.8, 0.85, 0.9, 1.0}) {
    for (const char* a : anahtarlar) {
      for (const char* b : anahtarlar) {
        const double tam = drv::sim(a, b);
        const double esikli = drv::sim(a, b, esik);
        if (tam >= esik) {
          EXPECT_EQ(esikli, tam) << a << " / " << b << " at " << esik;
        } else {
          // Below the threshold just the side is promised, so callers must not use the value as a
          // score.
          EXPECT_LT(esikli, esik) << a << " / " << b << " at " << esik;
        }
      }
    }
  }
}

TEST(RakamFarkli, ComparesDigitRuns) {
  struct Cift {
    const char* a;
    const char* b;
    bool farkli;
  };
  // The digit runs are compared as text, so "01" differs from "1". Both names need digits; if one
  // has none, they do not count as different.
  const Cift ciftler[] = {
      {"Atatürk İlkokulu 1", "Atatürk İlkokulu 4", true},
      {"75. Yıl Ortaokulu", "76. Yıl Ortaokulu", true},
      {"75. Yıl", "75 Yil", false},
      {"Okul 1", "Okul", false},            // one side without digits
      {"Okul", "Okul", false},
      {"1 2", "12", true},                  // "1,2" against "12"
      {"Okul 1 Şube 2", "Okul 1", true},
      {"01", "1", true},
      {"Okul ١", "Okul 1", false},          // other digits are not digits of the key
  };
  for (const auto& c : ciftler) {
    EXPECT_EQ(drv::rakamFarkli(c.a, c.b), c.farkli) << c.a << " / " << c.b;
    EXPECT_EQ(drv::rakamFarkli(c.b, c.a), c.farkli) << c.b << " / " << c.a;
  }
}

TEST(AdKokunu, RemovesAdministrativeWords) {
  struct Ornek {
    const char* anahtar;
    const char* kok;
  };
  // Removal depends on the words before it: "milli egitim mudurlugu" without "il" or "ilce" loses
  // its last word alone.
  const Ornek ornekler[] = {
      {"ankara il milli egitim mudurlugu", "ankara"},
      {"cankaya ilce milli egitim mudurlugu", "cankaya"},
      {"ankara il saglik mudurlugu", "ankara"},
      {"ankara il kultur ve turizm mudurlugu", "ankara"},
      {"ankara il tarim ve orman mudurlugu", "ankara"},
      {"ankara valiligi", "ankara"},
      {"kecioren kaymakamligi ilce mudurlugu", "kecioren"},
      {"ankara buyuksehir belediye baskanligi", "ankara buyuksehir belediye"},
      {"cankaya mem", "cankaya"},
      {"ubm", ""},
      // Only whole words: inside longer words and after other words they stay.
      {"memur sendikasi", "memur sendikasi"},
      {"milli egitim mudurlugu", "milli egitim"},
      {"ilce adi", "ilce adi"},
      {"mil mudurlugu", "mil"},
      {"il milli egitim mudurluguna", "il milli egitim mudurluguna"},
      {"", ""},
  };
  for (const auto& o : ornekler) EXPECT_EQ(drv::adKokunu(o.anahtar), o.kok) << o.anahtar;
}

TEST(AdBenzer, SenderNames) {
  // One change in 18 characters would score about 0.94, so without the cap two different schools
  // would look nearly the same.
  EXPECT_EQ(drv::adBenzer("Atatürk İlkokulu 1", "Atatürk İlkokulu 4"), 0.6);
  EXPECT_EQ(drv::adBenzer("Çankaya İlçe Milli Eğitim Müdürlüğü", "Çankaya"), 1.0);
  EXPECT_EQ(drv::adBenzer("Ankara Valiliği", "ANKARA"), 1.0);
  EXPECT_EQ(drv::adBenzer("ATATÜRK İLKOKULU", "Ataturk Ilkokulu"), 1.0);
  EXPECT_EQ(drv::adBenzer("Gazi Ortaokulu", "Gazi Ortaokulu"), 1.0);
  EXPECT_EQ(drv::adBenzer("Gazi Ortaokulu", "Gazi Ortaokul"), drv::sim("gazi ortaokulu", "gazi ortaokul"));
  // Different numbers cap the score even when the stems agree.
  EXPECT_EQ(drv::adBenzer("Keçiören 75. Yıl İlkokulu", "Keçiören 76. Yıl İlkokulu"), 0.6);
  // Stripping "mem" brings the names closer, but 2 against 3 still holds the score at 0.6.
  EXPECT_EQ(drv::adBenzer("Mamak MEM 2", "Mamak 3"), 0.6);
  // A stem that empties is not used.
  EXPECT_EQ(drv::adBenzer("İl Milli Eğitim Müdürlüğü", "Valiliği"),
            drv::sim("il milli egitim mudurlugu", "valiligi"));
  EXPECT_EQ(drv::adBenzer("", "Ankara"), 0.0);
  EXPECT_EQ(drv::adBenzer("---", "Ankara"), 0.0);
  // This variant takes keys that are already normalised.
  EXPECT_EQ(drv::adBenzerAnahtar("ankara valiligi", "ankara"), 1.0);
}

}  // namespace
