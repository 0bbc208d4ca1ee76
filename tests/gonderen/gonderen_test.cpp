/*
 * Checks how a reply's sender is found in a list: by code or name in the file name, by the
 * institution name cut from a title line, and by comparing that name with the list.
 * GonderenListesi prepares the comparison keys when it is built, and the matchers work on those.
 * They answer with a position in the list, so the order of the test lists matters. Where two
 * senders fit equally well, exact recognition gives no answer, while list matching takes the
 * first.
 */
#include "app/gonderen/gonderen.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace drv {
namespace {

// Builds a list from code and name pairs in the given order, with the third field left empty; the
// expected indexes in the tests are positions in these pairs.
GonderenListesi liste(std::vector<std::pair<std::string, std::string>> kodAd) {
  std::vector<Gonderen> v;
  for (auto& [kod, ad] : kodAd) v.push_back({kod, ad, ""});
  return GonderenListesi(std::move(v));
}

// Provinces coded 01-81 under their long directorate names.
GonderenListesi iller() {
  // Only the first six need real names, since the tests look for Ankara, plate 06, at index 5. The
  // rest are called "İl7", "İl8" and so on, which keeps them apart.
  static const char* const adlar[] = {"Adana", "Adıyaman", "Afyonkarahisar", "Ağrı", "Amasya", "Ankara"};
  std::vector<std::pair<std::string, std::string>> v;
  for (int i = 1; i <= 81; ++i) {
    const std::string il = i <= 6 ? adlar[i - 1] : "İl" + std::to_string(i);
    v.emplace_back(std::string(i < 10 ? "0" : "").append(std::to_string(i)), il + " İl Milli Eğitim Müdürlüğü");
  }
  return liste(std::move(v));
}

TEST(Gonderen, AutomaticCodes) {
  // An automatic code is k or K followed by digits only, at least one.
  for (const char* k : {"k0", "K12", "k123456"}) EXPECT_TRUE(otomatikKod(k)) << k;
  for (const char* k : {"k", "K1a", "12", "", "kk1", "x12"}) EXPECT_FALSE(otomatikKod(k)) << k;
}

TEST(Gonderen, ListPreparesKeysOnce) {
  // Outer spaces are trimmed from a code before it is judged short. The stem is the name without
  // its directorate ending, which later lets "Ankara" alone find the sender.
  const GonderenListesi l = liste({{" 06 ", "Ankara İl Milli Eğitim Müdürlüğü"},
                                   {"k3", "Atatürk İlk Okulu Müdürlüğü"},
                                   {"123456", "Orta Okulu"}});
  EXPECT_EQ(l.hazir(0).anahtar, "ankara il milli egitim mudurlugu");
  EXPECT_EQ(l.hazir(0).kok, "ankara");
  EXPECT_EQ(l.hazir(0).kod, "06");
  EXPECT_TRUE(l.hazir(0).kisaKod);
  EXPECT_FALSE(l.hazir(0).otomatik);
  // The list key joins "İlk Okulu" into one word and drops "Müdürlüğü", so spelling habits do not
  // separate equal schools.
  EXPECT_EQ(l.hazir(1).listeAnahtari, "ataturk ilkokulu");
  EXPECT_TRUE(l.hazir(1).otomatik);
  EXPECT_EQ(l.hazir(2).listeAnahtari, "ortaokulu");
  EXPECT_FALSE(l.hazir(2).kisaKod);
  EXPECT_EQ(l.hazir(2).kodUzunlugu, 6u);
}

TEST(Gonderen, ListKey) {
  EXPECT_EQ(listeAnahtari("Cumhuriyet İlk Okulu"), "cumhuriyet ilkokulu");
  // The word is dropped at the start as well as at the end.
  EXPECT_EQ(listeAnahtari("Müdürlüğü Atatürk Orta Okulu Müdürlüğü"), "ataturk ortaokulu");
  // Only the whole word goes.
  EXPECT_EQ(listeAnahtari("Müdürlüğümüz"), "mudurlugumuz");
  EXPECT_EQ(listeAnahtari(""), "");
}

TEST(Gonderen, FileNameGuessTellsNumberedSchoolsApart) {
  const GonderenListesi l = liste({{"k0", "Atatürk İlkokulu 1"}, {"k1", "Atatürk İlkokulu 4"}});
  // The names differ only in their number, so the number decides. For 7 there is no answer,
  // although the rest of the name fits both.
  EXPECT_EQ(tahmin(l, "ataturk ilkokulu 4.xlsx"), 1u);
  EXPECT_EQ(tahmin(l, "ATATÜRK İLKOKULU 1.xls"), 0u);
  EXPECT_FALSE(tahmin(l, "ataturk ilkokulu 7.xlsx"));
}

TEST(Gonderen, FileNameGuessByCode) {
  const GonderenListesi l = liste({{"123456", "Cumhuriyet İlkokulu"}, {"k1234", "Fatih Ortaokulu"}});
  EXPECT_EQ(tahmin(l, "123456_rapor.xlsx"), 0u);
  // The code must be a whole run of digits: 1234567 begins with 123456 but is another number.
  EXPECT_FALSE(tahmin(l, "1234567_rapor.xlsx"));
  // The code lifts its sender above the cap of differing numbers.
  EXPECT_EQ(tahmin(liste({{"k0", "Atatürk İlkokulu 2"}, {"123456", "Atatürk İlkokulu 1"}}),
                   "123456 ataturk ilkokulu 2.xlsx"),
            1u);
  // Automatic codes are not the user's.
  EXPECT_FALSE(tahmin(l, "k1234.xlsx"));
}

TEST(Gonderen, FileNameGuessTieGoesToLongerName) {
  const char* const dosya = "cumhuriyet ilkokulu merkez rapor.xlsx";
  // The file name contains both listed names in full. The list is tried in both orders to show
  // that the length decides and not the position.
  EXPECT_EQ(tahmin(liste({{"k0", "Cumhuriyet İlkokulu"}, {"k1", "Cumhuriyet İlkokulu Merkez"}}), dosya), 1u);
  EXPECT_EQ(tahmin(liste({{"k0", "Cumhuriyet İlkokulu Merkez"}, {"k1", "Cumhuriyet İlkokulu"}}), dosya), 0u);
}

TEST(Gonderen, FileNameGuessFallsBackToExactRecognition) {
  const GonderenListesi l = iller();
  // The two-digit code at the start is enough, although the file name holds no part of the
  // sender's name.
  EXPECT_EQ(tahmin(l, "06_rapor.xlsx"), 5u);
  const GonderenListesi ak = liste({{"k0", "Ankara İl Milli Eğitim Müdürlüğü"},
                                    {"k1", "Konya İl Milli Eğitim Müdürlüğü"}});
  EXPECT_EQ(tahmin(ak, "Ankara_rapor.xlsx"), 0u);
  // Two provinces fit equally well, and guessing one would assign the reply to the wrong sender.
  EXPECT_FALSE(tahmin(ak, "ankara konya rapor.xlsx"));
  // Nothing is left once the extension is gone.
  EXPECT_FALSE(tahmin(ak, ".xlsx"));
}

TEST(Gonderen, ExactRecognitionByCode) {
  const GonderenListesi l = iller();
  const auto t = dosyaAdiTani(l, "06_Ankara_cevap.xlsx");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->gonderen, 5u);
  EXPECT_EQ(t->yer, YER_DOSYA_ADI);
  // The leading zero does not matter: 6 finds the sender coded 06.
  EXPECT_EQ(dosyaAdiTani(l, "6 rapor.xlsx")->gonderen, 5u);
  // A short code only counts as the first word.
  EXPECT_FALSE(dosyaAdiTani(l, "rapor 06.xlsx"));
  // The digits 06 inside 2006 are not a word of their own.
  EXPECT_FALSE(dosyaAdiTani(l, "2006 rapor.xlsx"));

  const GonderenListesi uzun = liste({{"123456", "Ankara Fen Lisesi"}, {"654321", "Konya Fen Lisesi"},
                                      {"A-17", "Spor Salonu"}});
  // A long code is distinctive enough to count anywhere in the name, unlike the two-digit ones
  // above. Case and punctuation are levelled out, so "A-17" is found in "a 17".
  EXPECT_EQ(dosyaAdiTani(uzun, "rapor 123456 son.xlsx")->gonderen, 0u);
  EXPECT_EQ(dosyaAdiTani(uzun, "a 17 rapor.xlsx")->gonderen, 2u);
  EXPECT_FALSE(dosyaAdiTani(uzun, "rapor 1234567.xlsx"));
  // Two codes: no answer, and the names are not tried.
  EXPECT_FALSE(dosyaAdiTani(uzun, "123456 654321 Ankara Fen Lisesi.xlsx"));
  // Two senders sharing a code: no answer.
  EXPECT_FALSE(dosyaAdiTani(liste({{"123456", "A Okulu"}, {"123456", "B Okulu"}}), "123456.xlsx"));
}

TEST(Gonderen, ExactRecognitionByName) {
  const GonderenListesi l = liste({{"k0", "Ankara İl Milli Eğitim Müdürlüğü"},
                                   {"k1", "Konya İl Milli Eğitim Müdürlüğü"},
                                   {"k2", "Ankara Fen Lisesi"},
                                   {"k3", "Atatürk İlkokulu"},
                                   {"k4", "Atatürk İlkokulu"}});
  struct Durum {
    const char* dosya;
    std::optional<std::size_t> gonderen;
  };
  const Durum durumlar[] = {
      {"Ankara_rapor.xlsx", 0u},               // through the stem
      {"ankara fen lisesi.xlsx", 2u},          // the longer text contains "ankara"
      {"ankara konya rapor.xlsx", std::nullopt},  // two texts, neither in the other
      {"ataturk ilkokulu.xlsx", std::nullopt},    // two senders with the same text
      {"ankaralı.xlsx", std::nullopt},           // whole words only
      {"Ankara.Fen.Lisesi", 2u},               // six letters are no extension
  };
  for (const Durum& d : durumlar) {
    const auto t = dosyaAdiTani(l, d.dosya);
    // Index 0 is a real answer, so the presence of a value is tested and not the value itself.
    if (!d.gonderen) {
      EXPECT_FALSE(t) << d.dosya;
    } else {
      ASSERT_TRUE(t) << d.dosya;
      EXPECT_EQ(t->gonderen, *d.gonderen) << d.dosya;
    }
  }
}

TEST(Gonderen, InstitutionNameCut) {
  struct Durum {
    const char* satir;
    const char* ad;  // nullptr: nothing
  };
  // The name runs from a preamble to an end word such as Ortaokulu, Merkezi or Müdürlüğü, with
  // runs of spaces and tabs reduced to one space. Müdürlüğü is left off after a school but kept
  // where it belongs to the institution itself. In the second row only one word separates
  // KAYMAKAMLIĞI from the end word, so the cut goes back to "T.C."; in the third, VALİLİĞİ is far
  // enough away to cut there. An end word that opens the line has no name before it and gives
  // nothing.
  const Durum durumlar[] = {
      {"Atatürk Ortaokulu Müdürlüğü Yıl Sonu Bilgi Formu", "Atatürk Ortaokulu"},
      {"T.C. ÇANKAYA KAYMAKAMLIĞI Atatürk Ortaokulu Müdürlüğü", "ÇANKAYA KAYMAKAMLIĞI Atatürk Ortaokulu"},
      // The nearest preamble word far enough from the end word.
      {"T.C. ANKARA VALİLİĞİ Ankara Bilim ve Sanat Merkezi", "Ankara Bilim ve Sanat Merkezi"},
      {"T.C.   Atatürk\tOrtaokulu", "Atatürk Ortaokulu"},
      {"Ankara İl Milli Eğitim Müdürlüğü", "Ankara İl Milli Eğitim Müdürlüğü"},
      {"Okulu ziyaret eden öğrenciler", nullptr},
      {"Kurumu ve Sağlık Kurumu listesi", "Kurumu ve Sağlık Kurumu"},
      {"Yıl Sonu Bilgi Formu", nullptr},
      {"", nullptr},
  };
  for (const Durum& d : durumlar) {
    const auto ad = kurumAdiKes(d.satir);
    if (d.ad == nullptr) {
      EXPECT_FALSE(ad) << d.satir << " -> " << *ad;
    } else {
      ASSERT_TRUE(ad) << d.satir;
      EXPECT_EQ(*ad, d.ad) << d.satir;
    }
  }
}

TEST(Gonderen, FileNameCleaning) {
  struct Durum {
    const char* ad;
    const char* temiz;
  };
  // Form words, copy marks, revision marks and full dates are removed, then words are capitalised
  // by Turkish rules: ışık becomes Işık and İZMİR becomes İzmir. If nothing remains, the result is
  // empty. The last rows limit this: a bare year stays, "rev" without a number stays, 12.10 is no
  // full date, and "Tcdd" does not begin with TC as a word.
  const Durum durumlar[] = {
      {"Yeni_Form_Cevap (2) 12.10.2025", ""},
      {"Spor_Salonu_cevabı", "Spor Salonu"},
      {"SPOR SALONU CEVABI", "Spor Salonu"},
      {"T.C._ATATÜRK_İLKOKULU_rev2", "Atatürk İlkokulu"},
      {"TC ışık ortaokulu-DOLDURULMUŞ", "Işık Ortaokulu"},
      {"Fatih Lisesi 1.9.25 kopya", "Fatih Lisesi"},
      {"İZMİR il müdürlüğü(3)", "İzmir İl Müdürlüğü"},
      {"Cumhuriyet 2025 tablosu", "Cumhuriyet 2025"},
      {"rev Okul 12.10", "Rev Okul 12 10"},
      {"Tcdd Okulu", "Tcdd Okulu"},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(dosyaAdiTemizle(d.ad), d.temiz) << d.ad;
}

TEST(Gonderen, ColonCut) {
  // The text after a colon is returned only if the colon is the 4th to 60th character and at least
  // two characters follow, not counting outer spaces. Otherwise the input comes back unchanged,
  // trailing spaces included.
  EXPECT_EQ(ikiNoktaSonrasi("Okul Adı: Cumhuriyet İlkokulu"), "Cumhuriyet İlkokulu");
  EXPECT_EQ(ikiNoktaSonrasi("Adı: Cumhuriyet"), "Cumhuriyet");  // colon as 4th character
  EXPECT_EQ(ikiNoktaSonrasi("Adı:X"), "Adı:X");                 // one character after
  EXPECT_EQ(ikiNoktaSonrasi("Ad: Cumhuriyet"), "Ad: Cumhuriyet");  // colon as 3rd character
  EXPECT_EQ(ikiNoktaSonrasi("Okul Adı:   "), "Okul Adı:   ");
  // With 59 letters before it the colon is the 60th character and still cuts; with one more letter
  // it is the 61st and does not.
  const std::string uzun59(59, 'a');
  EXPECT_EQ(ikiNoktaSonrasi(uzun59 + ": Son"), "Son");
  EXPECT_EQ(ikiNoktaSonrasi(uzun59 + "a: Son"), uzun59 + "a: Son");
  EXPECT_EQ(ikiNoktaSonrasi("Cumhuriyet İlkokulu"), "Cumhuriyet İlkokulu");
}

TEST(Gonderen, ListMatch) {
  const GonderenListesi l = liste({{"k0", "Atatürk İlkokulu Müdürlüğü"},
                                   {"k1", "Atatürk İlkokulu 1"},
                                   {"k2", "Atatürk İlkokulu 4"},
                                   {"k3", "Cumhuriyet Anadolu Lisesi"},
                                   {"k4", "Fen"},
                                   {"k5", "Gazi Ortaokulu"},
                                   {"k6", "Gazi Ortaokulu"}});
  struct Durum {
    const char* ad;
    std::optional<std::size_t> gonderen;
  };
  // Names are compared through their list keys, so "İlk Okulu" and "İlkokulu" are equal. A
  // differing number counts heavily against a sender, a missing one does not: for "Atatürk
  // İlkokulu 7" the unnumbered school wins over numbers 1 and 4.
  const Durum durumlar[] = {
      {"ATATÜRK İLK OKULU", 0u},
      {"Atatürk İlkokulu 4", 2u},
      {"Atatürk İlkokulu 7", 0u},            // 1 and 4 differ in number; 0 has none
      {"Cumhuriyet", 3u},                    // contained in a long key
      {"Gazi Orta Okulu Müdürlüğü", 5u},     // first on ties
      {"Fen Bilimleri Merkezi", std::nullopt},  // short keys get no containment bonus
      {"Kızılay Lisesi", std::nullopt},
      {"", std::nullopt},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(listeEslestir(l, d.ad), d.gonderen) << d.ad;
  }
  // An empty name must not match a sender whose own name is empty, though their keys are equal.
  EXPECT_FALSE(listeEslestir(liste({{"k0", ""}}), ""));
}

}  // namespace
}  // namespace drv
