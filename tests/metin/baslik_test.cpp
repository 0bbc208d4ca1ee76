/*
 * Checks how column headers are recognised: folding to a canonical key, scoring two headers
 * against each other, and testing for row numbers, codes, dates and sender columns. Raw header
 * text is normalised first, then compared through synonym groups, word stems and finally text
 * similarity. The tests are tables of inputs with exact results, and they also pin the near misses
 * that must be refused.
 */
#include "app/metin/baslik.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"

namespace {

// Every entry must be a key norm can produce, or no header would ever meet
// it. The one dotted entry is in the table as written.
TEST(BaslikTablolari, EntriesAreNormalisedKeys) {
  const auto denetle = [](const auto& tablo, const char* ad) {
    for (std::size_t g = 0; g < tablo.size(); ++g) {
      for (const auto uye : tablo[g]) {
        if (uye != "s.no") {
          // A key must come out of norm unchanged. An entry such as "ilçe adı" would fail here,
          // because norm turns it into "ilce adi". The group number in the message locates the
          // entry.
          EXPECT_EQ(drv::norm(uye), uye) << ad << " group " << g;
        }
      }
    }
  };
  denetle(drv::BASLIK_ES, "BASLIK_ES");
  denetle(drv::SYN, "SYN");
}

TEST(BaslikKanon, FoldsSynonymsToTheFirstGroupThatListsThem) {
  struct Ornek {
    const char* baslik;
    const char* kanon;
  };
  // "Numara" could also mean the student number, but the earlier group wins and gives "s no". A
  // header in no group keeps its own key, and one made of punctuation alone gives the empty key.
  const Ornek ornekler[] = {
      {"S.No", "s no"},       {"Sıra No", "s no"},         {"SIRA NO", "s no"},      {"Numara", "s no"},
      {"Adı Soyadı", "ad soyad"}, {"Adı ve Soyadı", "ad soyad"}, {"Öğrenci No", "okul no"},
      {"Okul", "okul adi"},   {"İlçe Adı", "okul adi"},    {"Kod", "kurum kodu"},    {"GSM", "telefon"},
      {"Tarihleri", "tarih"}, {"Mekân", "yer"},            {"Katılımcı Sayısı", "katilimci"},
      {"Yeni Başlık", "yeni baslik"}, {"", ""},            {" (*) ", ""},
  };
  for (const auto& o : ornekler) EXPECT_EQ(drv::baslikKanon(o.baslik), o.kanon) << o.baslik;
}

TEST(BaslikPuani, ScoresHeaderPairs) {
  struct Cift {
    const char* a;
    const char* b;
    double puan;
  };
  // Scores are compared exactly. norm keeps a slash, so "Okul/Kurum" reaches 1 only because
  // scoring treats the slash as a word break. "---" normalises to nothing and scores 0 like an
  // empty header.
  const Cift ciftler[] = {
      {"Adı Soyadı", "ADI SOYADI", 1},
      {"Okul/Kurum", "Okul Kurum", 1},
      {"Ki\u0307mli\u0307k", "Kimlik", 1},  // decomposed dotted i
      {"T.C. Kimlik No", "TCKN", 0.95},
      {"Telefon", "Cep", 0.95},
      {"Numara", "Öğrenci No", 0.95},       // numara sits in two groups
      {"Numara", "Sıra No", 0.95},
      {"Okulların Adı", "Okul Adı", 0.92},  // stems: okul adi
      {"Etkinlik Türü", "Etkinlik Türü Açıklaması", 0.86},
      {"Proje", "Projeler", 0.85},
      {"", "Ad", 0},
      {"---", "Ad", 0},
  };
  for (const auto& c : ciftler) {
    EXPECT_EQ(drv::baslikPuani(c.a, c.b), c.puan) << c.a << " / " << c.b;
    // The score must not depend on which header comes first.
    EXPECT_EQ(drv::baslikPuani(c.b, c.a), c.puan) << c.b << " / " << c.a;
  }
}

TEST(BaslikPuani, FallsBackToSimilarityAndSharedWords) {
  // A stem keeps three letters: "adi" stays, so only sim is left.
  EXPECT_EQ(drv::baslikPuani("Adı", "Ad"), 0.95 * drv::sim("adi", "ad"));
  // One edit over five letters gives a similarity of 0.8, and the factor makes it 0.76.
  EXPECT_EQ(drv::baslikPuani("Adres", "Adrs"), 0.95 * drv::sim("adres", "adrs"));
  // Same stems in another order, first words differ: the shared long words
  // (ogrenci, sayisi) are half of the four distinct words.
  EXPECT_EQ(drv::baslikPuani("Toplam Öğrenci Sayısı", "Öğrenci Sayısı Toplamı"), 0.8);
  // Shared words of two letters do not count.
  const double kisa = drv::baslikPuani("ad x", "ad y");
  // One of four characters differs, so the score is 0.95 * 0.75 = 0.7125. Had the shared "ad"
  // counted as a word, the score could have come out higher.
  EXPECT_EQ(kisa, 0.95 * drv::sim("ad x", "ad y"));
  EXPECT_LT(kisa, 0.8);
}

TEST(BaslikHazirla, KeepsWordsStemsAndGroups) {
  const auto h = drv::baslikHazirla("/Öğrencilerinin/ Adresi");
  EXPECT_EQ(h.ad, "ogrencilerinin adresi");
  EXPECT_EQ(h.kelimeler, (std::vector<std::string>{"ogrencilerinin", "adresi"}));
  // More than one ending can come off a word: "ogrencilerinin" goes down to "ogrenci".
  EXPECT_EQ(h.kokler, (std::vector<std::string>{"ogrenci", "adre"}));
  // One bit stands for each synonym group. "numara" is in two, so the mask is 2048 + 16384 =
  // 18432.
  EXPECT_EQ(drv::baslikHazirla("numara").esGruplari, (1u << 11) | (1u << 14));
}

TEST(KodBicimi, FindsTheItemCode) {
  struct Ornek {
    const char* metin;
    const char* kod;
  };
  // A code is two or more digit groups joined by dots, with at most one closing dot that is not
  // returned. After it must come white space or the end, which is why "6.1.1x" and "6.1-2" give
  // nothing. Leading white space, including the no-break space, is skipped.
  const Ornek ornekler[] = {
      {"6.1.1", "6.1.1"},     {"6.1.1.", "6.1.1"},       {"6.1.1 Öğrenci sayısı", "6.1.1"},
      {"6.1.1. Öğrenci sayısı", "6.1.1"}, {"  6.1\tx", "6.1"}, {"\u00A06.1\u00A0x", "6.1"},
      {"13.5", "13.5"},       {"15.09.2024", "15.09.2024"},
      {"6", ""},              {"6.a", ""},               {"6.", ""},              {"6. 1", ""},
      {"6.1.1x", ""},         {"6.1.1..", ""},           {"6..1", ""},            {"a6.1", ""},
      {"", ""},               {"6.1-2", ""},
  };
  for (const auto& o : ornekler) EXPECT_EQ(drv::kodBicimi(o.metin), o.kod) << o.metin;
}

TEST(TarihBicimi, TestsTheBeginning) {
  // Nothing after the fourth year digit is looked at, so "15.9.20245" passes, and the two
  // separators need not be the same.
  for (const char* evet : {"15.09.2024", "1/9/2024", " 01.09.2024 Pazartesi", "15.9.20245", "1.1/2024"}) {
    EXPECT_TRUE(drv::tarihBicimi(evet)) << evet;
  }
  for (const char* hayir : {"15.09.24", "115.09.2024", "15-09-2024", "6.1.1", "", "x15.09.2024"}) {
    EXPECT_FALSE(drv::tarihBicimi(hayir)) << hayir;
  }
  // A date has the item-code shape too.
  EXPECT_EQ(drv::kodBicimi("15.09.2024"), "15.09.2024");
}

TEST(BaslikKaliplari, RowNumberSenderNameAndSenderCode) {
  for (const char* k : {"s no", "sno", "s n", "sn", "sira no", "sira"}) EXPECT_TRUE(drv::siraBasligi(k)) << k;
  // The whole key has to match; a further word after "sira no" is enough to refuse it.
  for (const char* k : {"no", "sira no su", "s no lu", ""}) EXPECT_FALSE(drv::siraBasligi(k)) << k;

  for (const char* k : {"okul adi", "okulun kurum adi", "okul/kurum", "birim adi", "il adi", "ilce adi",
                        "bagli ilce adi", "mudurluk adi", "il", "ilce", "mudurluk", "il mudurlugu",
                        "ilce mudurlugu"}) {
    EXPECT_TRUE(drv::kimlikBasligi(k)) << k;
  }
  // Word boundaries decide here: "mil adi" ends in "il adi" but is refused, and "okulun adi" fails
  // although "okulun kurum adi" passes through its "kurum adi".
  for (const char* k : {"okulun adi", "mil adi", "ilceler", "il milli egitim mudurlugu", "adi", ""}) {
    EXPECT_FALSE(drv::kimlikBasligi(k)) << k;
  }

  for (const char* k : {"kurum kodu", "okul kodu", "birim kodu", "il kodu", "il plaka no", "ilce kodu",
                        "ilce plaka", "eski ilce kodu", "plaka", "plaka kodu", "plaka no"}) {
    EXPECT_TRUE(drv::kodBasligi(k)) << k;
  }
  // "kodu" needs a known word in front of it, while "plaka" stands alone but not after "arac".
  for (const char* k : {"kodu", "ogrenci kodu", "mil kodu", "plakasi", "arac plaka", ""}) {
    EXPECT_FALSE(drv::kodBasligi(k)) << k;
  }
}

}  // namespace
