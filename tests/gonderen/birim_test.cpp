/*
 * Checks what the sender's unit type decides, namely its key, its labels and the name of the total
 * group, and how that type is guessed from a sender list's codes and names. The school-type guess
 * from a single name is tested here too. Both guesses return no value when the evidence is too
 * thin, whereas reading an unknown key falls back to okul. The limits of birimTuruTahmin are
 * tested in pairs, one list just inside and one just outside.
 */
#include "app/gonderen/birim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drv {
namespace {

TEST(Birim, TypeKeyFallsBackToOkul) {
  // Keys are plain lower-case ASCII and survive the round trip. The display spellings below, "İl"
  // and "ilçe", are not keys and so give okul.
  for (const char* k : {"okul", "ilce", "il", "birim"}) EXPECT_EQ(birimTuruAnahtari(birimTuruOku(k)), k);
  EXPECT_EQ(birimTuruOku("İl"), BirimTuru::okul);
  EXPECT_EQ(birimTuruOku(""), BirimTuru::okul);
  EXPECT_EQ(birimTuruOku("ilçe"), BirimTuru::okul);
}

TEST(Birim, LabelsFollowType) {
  EXPECT_EQ(etiket(Etiket::sutun, BirimTuru::birim), "Birim");
  // The total carries the name of the level above the senders: schools add up to a district,
  // districts to a province, provinces to the general total.
  EXPECT_EQ(etiket(Etiket::toplam, BirimTuru::okul), "İlçe Toplam");
  EXPECT_EQ(etiket(Etiket::toplam, BirimTuru::ilce), "İl Toplam");
  EXPECT_EQ(etiket(Etiket::toplam, BirimTuru::il), "Genel Toplam");
  EXPECT_EQ(etiket(Etiket::kod, BirimTuru::il), "İl kodu (plaka) / adı");
  EXPECT_EQ(etiket(Etiket::cevapVeren, BirimTuru::ilce), "Cevap veren ilçe");
  EXPECT_EQ(etiket(Etiket::gonderen, BirimTuru::okul), "Gönderen (Okul / Kurum / Birim)");
  EXPECT_EQ(etiket(Etiket::hitap, BirimTuru::birim), "yetkilisine");
  EXPECT_EQ(etiket(Etiket::sayim, BirimTuru::ilce), "ilçe");

  EXPECT_EQ(etiketOku("cevapVeren"), Etiket::cevapVeren);
  EXPECT_EQ(etiketOku("hitap"), Etiket::hitap);
  // Label keys are matched with their exact case, and an unknown one gives no value instead of a
  // default.
  EXPECT_FALSE(etiketOku("cevapveren"));
}

TEST(Birim, GroupNameShowsTotalOfType) {
  // "İlçe Toplam" acts as the stored name of the total group and is shown as the total label of
  // the unit type. Other names pass through unchanged, even "Genel Toplam" under okul.
  EXPECT_EQ(grupAd("İlçe Toplam", BirimTuru::birim), "Genel Toplam");
  EXPECT_EQ(grupAd("İlçe Toplam", BirimTuru::okul), "İlçe Toplam");
  EXPECT_EQ(grupAd("İlçe Toplam", BirimTuru::ilce), "İl Toplam");
  EXPECT_EQ(grupAd("lise", BirimTuru::il), "lise");
  EXPECT_EQ(grupAd("Genel Toplam", BirimTuru::okul), "Genel Toplam");
}

TEST(Birim, SchoolTypeGuess) {
  struct Durum {
    const char* metin;
    const char* tur;  // nullptr: nothing
  };
  // "Özel" wins over the kind of school named after it. Stems count only with fitting endings, so
  // "Liseleri" is a lise but "Liseli" is not. Place names that start with Orta must not make an
  // ortaokul: "Ortaköy İlkokulu" is an ilkokul, and "Ortaköy" alone is nothing. A capital inside a
  // word starts a new one, which separates "ÖzelKolej" from "Özelkent".
  const Durum durumlar[] = {
      {"Özel Çınar Koleji", "özel"},
      {"ÖZEL", "özel"},
      {"Özel Eğitim Uygulama Okulu", "özel"},
      {"ÖzelKolej", "özel"},
      {"Özelkent Sitesi", nullptr},
      {"Atatürk Anadolu Lisesi", "lise"},
      {"Fen Lisesi", "lise"},
      {"lise", "lise"},
      {"Kız Liseleri", "lise"},
      {"Liseli Gençler Derneği", nullptr},
      {"İmam Hatip Ortaokulu", "ortaokul"},
      {"Cumhuriyet Orta Okulu", "ortaokul"},
      {"orta", "ortaokul"},
      {"Ortaköy İlkokulu", "ilkokul"},
      {"Ortaca Atatürk Lisesi", "lise"},
      {"Ortaköy", nullptr},
      {"Ortaca", nullptr},
      {"75. Yıl İlk Okulu", "ilkokul"},
      {"İLKOKUL", "ilkokul"},
      {"ilk", "ilkokul"},
      {"Ankara İl Milli Eğitim Müdürlüğü", nullptr},
      {"", nullptr},
  };
  for (const Durum& d : durumlar) {
    const auto tur = turTahmin(d.metin);
    if (d.tur == nullptr) {
      // The streamed text is evaluated only when the check fails, and then tur holds a value, so
      // reading it is valid.
      EXPECT_FALSE(tur) << d.metin << " -> " << *tur;
    } else {
      ASSERT_TRUE(tur) << d.metin;
      EXPECT_EQ(*tur, d.tur) << d.metin;
    }
  }
}

TEST(Birim, ProvinceNamesAndPlates) {
  // Provinces have 81 plates, so this list is not one entry per plate.
  EXPECT_EQ(IL_ADLARI.size(), 86u);
  // A plate has one or two digits and lies between 1 and 81; outer spaces are ignored, but a third
  // digit is not, even a leading zero.
  for (const char* k : {"1", "01", "06", "81", " 34 "}) EXPECT_TRUE(plakaMi(k)) << k;
  for (const char* k : {"0", "00", "82", "99", "006", "", "6a", "-6"}) EXPECT_FALSE(plakaMi(k)) << k;
}

// Codes from ilk to son, both included, padded to two digits: plakalar(9, 10) gives "09" and "10".
std::vector<std::string> plakalar(int ilk, int son) {
  std::vector<std::string> v;
  for (int i = ilk; i <= son; ++i) v.push_back(std::string(i < 10 ? "0" : "").append(std::to_string(i)));
  return v;
}

TEST(Birim, UnitTypeGuessFromCodes) {
  // Five different plates are the minimum, even when the list holds nothing else.
  EXPECT_EQ(birimTuruTahmin(plakalar(1, 5), {}), BirimTuru::il);
  EXPECT_FALSE(birimTuruTahmin(plakalar(1, 4), {}));

  // 90 % plates is enough, 80 % is not.
  auto dokuz = plakalar(1, 9);
  dokuz.push_back("123456");
  EXPECT_EQ(birimTuruTahmin(dokuz, {}), BirimTuru::il);
  auto sekiz = plakalar(1, 8);
  sekiz.insert(sekiz.end(), {"123456", "654321"});
  EXPECT_FALSE(birimTuruTahmin(sekiz, {}));

  // At most 84 codes.
  auto hepsi = plakalar(1, 81);
  hepsi.insert(hepsi.end(), {"A1", "A2", "A3"});
  EXPECT_EQ(birimTuruTahmin(hepsi, {}), BirimTuru::il);
  // 81 plates out of 85 codes are still about 95 %, so the limit on the number of codes alone
  // rejects this list.
  hepsi.push_back("A4");
  EXPECT_FALSE(birimTuruTahmin(hepsi, {}));
}

TEST(Birim, UnitTypeGuessCountsEachCodeOnce) {
  // The list's codes come back from the replies' code columns: 81 plates
  // seen twice (once as numbers without the zero) are still 81 codes.
  auto kodlar = plakalar(1, 81);
  // "1" and "01" must count as one code. If the texts were compared as they stand, the nine
  // unpadded ones would raise the count to 90, above the limit of 84.
  for (int i = 1; i <= 81; ++i) kodlar.push_back(std::to_string(i));
  EXPECT_EQ(birimTuruTahmin(kodlar, {}), BirimTuru::il);

  // Three plates repeated are three codes, not enough.
  EXPECT_FALSE(birimTuruTahmin({"06", "6", "06", "34", "34", "35", "35"}, {}));

  // Blank cells of a code column are no codes.
  auto bosluklu = plakalar(1, 5);
  // If they counted, the six blanks would leave 5 plates out of 11, about 45 %.
  bosluklu.insert(bosluklu.end(), {"", " ", "", "", "", ""});
  EXPECT_EQ(birimTuruTahmin(bosluklu, {}), BirimTuru::il);
}

TEST(Birim, UnitTypeGuessFromNames) {
  // With no codes the names decide. A bare province name, a governor's office and a provincial
  // directorate all count, in any case and with the short "Afyon". Five are needed, as with codes,
  // so the first four alone give nothing.
  const std::vector<std::string> iller{"Ankara İl Milli Eğitim Müdürlüğü", "KONYA", "İzmir Valiliği",
                                       "Afyon İl MEM", "Şanlıurfa İl Milli Eğitim Müdürlüğü"};
  EXPECT_EQ(birimTuruTahmin({}, iller), BirimTuru::il);
  EXPECT_FALSE(birimTuruTahmin({}, {iller.begin(), iller.begin() + 4}));

  // A school among five names breaks the 90 %.
  auto okullu = iller;
  // Four of five is 80 %.
  okullu[1] = "Konya Anadolu Lisesi";
  EXPECT_FALSE(birimTuruTahmin({}, okullu));
  // Names that merely contain a province inside a word do not count.
  EXPECT_FALSE(birimTuruTahmin({}, {"Vanköy", "Ordular", "Karsiyaka", "Hataylı", "Bolulu"}));

  // School-like codes (5-8 digits) for at least half of the codes veto it.
  EXPECT_FALSE(birimTuruTahmin({"123456", "234567", "06"}, iller));
  EXPECT_EQ(birimTuruTahmin({"123456", "06", "34"}, iller), BirimTuru::il);
}

TEST(Birim, Messages) {
  EXPECT_EQ(birimTuruOtomatikMesaji(BirimTuru::il),
            "Birim türü otomatik “İl” seçildi (kodlar/adlar il plakası ya da il adı). Yanlışsa Birim türü "
            "kutusundan değiştirin.");
  // The flag says whether pages were edited by hand; only then does the text add the hint about
  // old headings.
  EXPECT_EQ(birimTuruElleMesaji(BirimTuru::ilce, false),
            "Birim türü: İlçe. Kod doğrulaması ve etiketler buna göre güncellendi.");
  EXPECT_EQ(birimTuruElleMesaji(BirimTuru::birim, true),
            "Birim türü: Birim. Kod doğrulaması ve etiketler buna göre güncellendi. (Elle düzenlenmiş "
            "sayfalarda eski başlıklar kalır; \"Hesaplanmış tabloya dön\" ile yenileyin.)");
}

}  // namespace
}  // namespace drv
