/*
 * Runs the checks on merged replies over small sheets built in memory. A column's type comes from
 * the form or, if the form leaves it free, from the values of all replies together; the types then
 * decide which cells fail, which columns are summed and which preview cells are marked. Replies
 * hold pointers to an analysis and a column map, so sheets and maps have to outlive the reply
 * lists made from them.
 */
#include "app/denetim/denetim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/metin/norm.hpp"
#include "tests/denetim/test_sayfa.hpp"

namespace drv {
namespace {

using lib::workbook::Cell;

using test::H;
using test::Sayfa;

SutunTanimi sutun(std::uint32_t c, const char* ad) { return {c, ad, norm(ad)}; }

// The blank form: name, birth date (typed), attendance (free), school code (typed).
const std::vector<SutunTanimi> SUTUNLAR{sutun(0, "Ad Soyad"), sutun(1, "Doğum Tarihi"), sutun(2, "Katılım"),
                                        sutun(3, "Kurum Kodu")};
const FormTipleri TIPLER_{{1, Tip::tarih}, {3, Tip::kurum}};

// Two replies; the second has its columns in another order.
struct IkiCevap {
  Sayfa a{{
      {"Ad Soyad", "Doğum Tarihi", "Katılım", "Kurum Kodu", "Not"},
      {"Ali", "29.02.2023", 12.0, "1234", "x"},
      {nullptr, nullptr, nullptr, nullptr, "yalnız not"},
      {"Ayşe", "01.01.2010", "yok", "123456"},
  }};
  // "2024-02-29" and the number 45000 both pass as dates: 2024 is a leap year, and a spreadsheet
  // may hold a date as a serial number. 31.02.2025 does not pass.
  Sayfa b{{
      {"Kurum Kodu", "Ad Soyad", "Katılım", "Doğum Tarihi"},
      {"222222", "Can", 7.0, "2024-02-29"},
      {"222222", "Efe", 3.0, "31.02.2025"},
      {"22", "Naz", "-", 45000.0},
  }};
  SutunHaritasi aHarita{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  // Each pair is form column, then sheet column: {0, 1} finds "Ad Soyad" in the second column of
  // b.
  SutunHaritasi bHarita{{0, 1}, {1, 3}, {2, 2}, {3, 0}};
  // The second reply has no file name, so its report lines show the sender's name instead.
  std::vector<DenetimCevabi> cevaplar() const {
    return {{&a.analiz, &aHarita, "a.xlsx", "111111", "A Okulu"}, {&b.analiz, &bHarita, "", "222222", "B Okulu"}};
  }
};

TEST(Denetim, FreeColumnsWidenedToNumbers) {
  // "Katılım" has the numbers 12, 7 and 3 plus the placeholder "yok", which is enough to make it a
  // number column. Each other column breaks one of the conditions.
  const Sayfa s({
      {"Katılım", "Okul No", "Kişi", "Az", "Yazı", "Tarih"},
      {12.0, 12.0, 12.0, 12.0, 12.0, "yok"},
      {7.0, 7.0, 7.0, "yok", 7.0, 5.0},
      {"yok", "yok", "yok", 3.0, "yok", 6.0},
      {3.0, 3.0, "on iki", nullptr, 3.0, 7.0},
      {nullptr, nullptr, nullptr, nullptr, "  ", nullptr},
  });
  const SutunHaritasi harita{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}};
  const std::vector<DenetimCevabi> cevaplar{{&s.analiz, &harita, "a.xlsx", "1", "A"}};
  const std::vector<SutunTanimi> sutunlar{sutun(0, "Katılım"), sutun(1, "Okul No"), sutun(2, "Kişi"),
                                          sutun(3, "Az"),      sutun(4, "Yazı"),    sutun(5, "Tarih")};
  const FormTipleri etkin = etkinTipler(sutunlar, {{5, Tip::tarih}}, cevaplar);
  EXPECT_EQ(tipi(etkin, 0), Tip::sayi);
  EXPECT_EQ(tipi(etkin, 1), Tip::serbest);  // a "no" column stays free
  EXPECT_EQ(tipi(etkin, 2), Tip::serbest);  // "on iki" is another value
  EXPECT_EQ(tipi(etkin, 3), Tip::serbest);  // two numbers are too few
  EXPECT_EQ(tipi(etkin, 4), Tip::serbest);  // not mapped in the reply
  EXPECT_EQ(tipi(etkin, 5), Tip::tarih);    // a typed column keeps its type
  // Counted over all replies together.
  const SutunHaritasi harita3{{3, 3}};
  const std::vector<DenetimCevabi> iki{{&s.analiz, &harita3, "a", "1", "A"}, {&s.analiz, &harita3, "b", "2", "B"}};
  // "Az" has only 12 and 3 in one reply, but the sheet given twice makes four numbers.
  EXPECT_EQ(tipi(etkinTipler(sutunlar, {}, iki), 3), Tip::sayi);
}

TEST(Denetim, CheckAllListsErrors) {
  const IkiCevap iki;
  // The 4 caps the listed errors, not the count: six are found, four are written out and the last
  // line stands for the other two.
  const DenetimRaporu r = denetleHepsi(iki.cevaplar(), SUTUNLAR, TIPLER_, BirimTuru::okul, 4);
  EXPECT_EQ(r.satir, 5u);  // the row holding only an unmapped value does not count
  EXPECT_EQ(r.hata, 6u);
  // Row numbers are the sheet's own, with the header as row 1, so the uncounted row 3 of a.xlsx
  // still leaves "Ayşe" in row 4.
  const std::vector<std::string> beklenen{
      "Denetlenen dosya: 2, veri satırı: 5, hatalı hücre: 6",
      "  a.xlsx satır 2, \"Doğum Tarihi\": Tarih geçersiz (29.02.2023)",
      "  a.xlsx satır 2, \"Kurum Kodu\": Kurum kodu geçersiz (1234)",
      // Numbers with placeholders are tested as numbers: the placeholder fails.
      "  a.xlsx satır 4, \"Katılım\": Sayı geçersiz (yok)",
      "  B Okulu satır 3, \"Doğum Tarihi\": Tarih geçersiz (31.02.2025)",
      "  … ve 2 hata daha",
  };
  EXPECT_EQ(r.satirlar, beklenen);

  const DenetimRaporu tam = denetleHepsi(iki.cevaplar(), SUTUNLAR, TIPLER_, BirimTuru::okul);
  ASSERT_EQ(tam.satirlar.size(), 7u);
  EXPECT_EQ(tam.satirlar[5], "  B Okulu satır 4, \"Katılım\": Sayı geçersiz (-)");
  EXPECT_EQ(tam.satirlar[6], "  B Okulu satır 4, \"Kurum Kodu\": Kurum kodu geçersiz (22)");

  // The code rule follows the unit type: "22" is a plate, "1234" is not.
  const DenetimRaporu il = denetleHepsi(iki.cevaplar(), SUTUNLAR, TIPLER_, BirimTuru::il);
  EXPECT_EQ(il.satirlar[2], "  a.xlsx satır 2, \"Kurum Kodu\": İl kodu (plaka) / adı geçersiz (1234)");
  // The codes 123456 and twice 222222 join the errors and 22 leaves them: 6 - 1 + 3 = 8.
  EXPECT_EQ(il.hata, 8u);  // three six-digit codes fail instead of 22
}

TEST(Denetim, CheckAllGroupSumsAndDuplicateSenders) {
  const IkiCevap iki;
  std::vector<DenetimCevabi> cevaplar = iki.cevaplar();
  // The same school again in a second file, and once more from a sheet of the same file.
  cevaplar.push_back({&iki.a.analiz, &iki.aHarita, "a2.xlsx", "111111", "A Okulu"});
  cevaplar.push_back({&iki.a.analiz, &iki.aHarita, "a2.xlsx", "111111", "A Okulu"});
  // The sheet of b comes again under another sender and raises no warning: the sender decides, not
  // the content.
  cevaplar.push_back({&iki.b.analiz, &iki.bHarita, "b.xlsx", "333333", "C Okulu"});

  std::vector<std::string> verilen;
  // Takes the place of the merge: it notes which columns it is asked to sum and returns made-up
  // sums, one per numeric column, which the report prints without adding up the replies itself.
  const GrupToplayici toplayici = [&](const std::vector<SutunTanimi>& sayisal) {
    for (const SutunTanimi& s : sayisal) verilen.push_back(s.name);
    return std::vector<GrupToplami>{{"ilkokul", 0, {0}},
                                    {"ortaokul", 2, {7}},
                                    {"lise", 0, {0}},
                                    {"özel", 0, {0}},
                                    {std::string(TUM_GONDERENLER), 5, {22.123456}}};
  };
  const DenetimRaporu okul = denetleHepsi(cevaplar, SUTUNLAR, TIPLER_, BirimTuru::okul, 0, toplayici);
  // "Kurum Kodu" holds digits but is typed as a code, so it is not offered for summing. This is
  // checked before the next run appends to verilen again.
  EXPECT_EQ(verilen, std::vector<std::string>{"Katılım"});
  // Five group lines and one warning close the report. 22.123456 is cut to four decimals by
  // rounding, and a2.xlsx is named once although two replies come from it.
  const std::vector<std::string> sonSatirlar(okul.satirlar.end() - 6, okul.satirlar.end());
  const std::vector<std::string> beklenen{
      "ilkokul (0 okul): Katılım=0",
      "ortaokul (2 okul): Katılım=7",
      "lise (0 okul): Katılım=0",
      "özel (0 okul): Katılım=0",
      "İlçe Toplam (5 okul): Katılım=22.1235",
      "  Uyarı: aynı okul birden çok dosyada (hepsi toplanıyor): A Okulu (111111) – a.xlsx, a2.xlsx",
  };
  EXPECT_EQ(sonSatirlar, beklenen);

  // Other unit types leave out school groups without replies.
  const DenetimRaporu il = denetleHepsi(cevaplar, SUTUNLAR, TIPLER_, BirimTuru::il, 0, toplayici);
  const std::vector<std::string> ilSon(il.satirlar.end() - 3, il.satirlar.end());
  EXPECT_EQ(ilSon[0], "ortaokul (2 il): Katılım=7");
  EXPECT_EQ(ilSon[1], "Genel Toplam (5 il): Katılım=22.1235");
  EXPECT_EQ(ilSon[2], "  Uyarı: aynı il birden çok dosyada (hepsi toplanıyor): A Okulu (111111) – a.xlsx, a2.xlsx");

  // Without the merge's sums the report stops after the errors.
  const DenetimRaporu yalin = denetleHepsi(iki.cevaplar(), SUTUNLAR, TIPLER_, BirimTuru::okul, 0);
  // With a limit of 0 no error is written out, but all six are still counted, which leaves the
  // summary and one closing line.
  EXPECT_EQ(yalin.satirlar.size(), 2u);
  EXPECT_EQ(yalin.satirlar[1], "  … ve 6 hata daha");
}

TEST(Denetim, NumericColumnsForSums) {
  // "Tutar" is numeric because "1.234,5" is read as a number and "yok" is a placeholder. "Adet
  // Notu" has three numbers too, but "az" and "çok" are ordinary words. "S.No", "Kurum Kodu" and
  // "Sıra" hold nothing but numbers and are still left out of the sums.
  const Sayfa s({
      {"S.No", "Kurum Kodu", "Tutar", "Adet Notu", "Puan", "Boş", "Sıra"},
      {1.0, 111111.0, 10.0, 1.0, "iyi", nullptr, 1.0},
      {2.0, 222222.0, "1.234,5", 2.0, "orta", nullptr, 2.0},
      {3.0, 333333.0, "yok", 3.0, nullptr, nullptr, 3.0},
      {4.0, 444444.0, 4.0, "az", nullptr, nullptr, 4.0},
      {5.0, 555555.0, 5.0, "çok", nullptr, nullptr, 5.0},
  });
  const SutunHaritasi harita{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  const std::vector<DenetimCevabi> cevaplar{{&s.analiz, &harita, "a", "1", "A"}};
  std::vector<SutunTanimi> sutunlar;
  for (const SutunTanimi& t : s.analiz.cols) sutunlar.push_back(t);
  ASSERT_EQ(sutunlar.size(), 7u);
  // "Puan" is typed sayi by the form: summed whatever its values.
  const auto sayisal = sayisalSutunlar(sutunlar, {{4, Tip::sayi}}, cevaplar);
  std::vector<std::string> adlar;
  for (const SutunTanimi& t : sayisal) adlar.push_back(t.name);
  EXPECT_EQ(adlar, (std::vector<std::string>{"Tutar", "Puan"}));
}

TEST(Denetim, PreviewMarks) {
  const std::vector<std::vector<Deger>> tablo{
      {"Okul", "Ad Soyad", "Tel", "Katılım", "Not"},
      {"A Okulu", "Ali", "05321234567", 12, "x"},
      {"A Okulu", "Veli", "123", "yok", "y"},
      {"B Okulu", "Can", "+90 532 123 45 67", 7},
      {"B Okulu", "Naz", nullptr, 3, nullptr},
      {"TOPLAM", nullptr, "abc", 22, "?"},
  };
  // Layout columns are found by their shown name, not by position.
  const std::vector<SutunTanimi> sutunlar{sutun(4, "Ad Soyad"), sutun(7, "Tel"), sutun(2, "Katılım"), sutun(9, "Not")};
  // "Tel" gets its type through form index 7 although it is column 2 of the table. "Katılım" has
  // 12, 7 and 3 beside "yok", so it becomes a number column and "yok" is marked.
  const OnizlemeDenetimi o = onizlemeDenetle(tablo, sutunlar, {{7, Tip::telefon}}, BirimTuru::okul);
  EXPECT_EQ(o.sutunTipleri,
            (std::vector<Tip>{Tip::serbest, Tip::serbest, Tip::telefon, Tip::sayi, Tip::serbest}));
  // r and c are indexes into the table, with the header as row 0. The empty phone and the spaced
  // +90 number pass, and "abc" in the TOPLAM row is not checked.
  ASSERT_EQ(o.hatalar.size(), 2u);
  EXPECT_EQ(o.hatalar[0].r, 2u);
  EXPECT_EQ(o.hatalar[0].c, 2u);
  EXPECT_EQ(o.hatalar[0].metin, "Telefon geçersiz");
  EXPECT_EQ(o.hatalar[1].r, 2u);
  EXPECT_EQ(o.hatalar[1].c, 3u);
  EXPECT_EQ(o.hatalar[1].metin, "Sayı geçersiz");
  EXPECT_EQ(gecersizHucreMetni(o.hatalar.size()), "2 geçersiz hücre (kırmızı)");

  // The first column is never taken for numbers; the TOTAL row does not count.
  const std::vector<std::vector<Deger>> sayilar{
      {"No", "Değer"}, {1, 1}, {2, 2}, {"-", "-"}, {3, 3}, {4, "abc"}, {"Toplam", "y"},
  };
  const OnizlemeDenetimi n = onizlemeDenetle(sayilar, {}, {}, BirimTuru::okul);
  EXPECT_EQ(n.sutunTipleri, (std::vector<Tip>{Tip::serbest, Tip::serbest}));
  const std::vector<std::vector<Deger>> jetonlu{
      {"No", "Değer"}, {1, 1}, {2, 2}, {"-", "-"}, {3, 3}, {"Genel Toplam", "y"},
  };
  // Without "abc" the second column is numeric. The "y" of the total row neither prevents this nor
  // gets marked, so the dash in row 3 is the one error.
  const OnizlemeDenetimi j = onizlemeDenetle(jetonlu, {}, {}, BirimTuru::okul);
  EXPECT_EQ(j.sutunTipleri, (std::vector<Tip>{Tip::serbest, Tip::sayi}));
  ASSERT_EQ(j.hatalar.size(), 1u);
  EXPECT_EQ(j.hatalar[0].r, 3u);
}

TEST(Denetim, SumsAndTexts) {
  const std::vector<Deger> degerler{"1.234", 10, "yok", "12 %", nullptr, "0,5"};
  // 1234 + 10 + 0.5: the dot groups thousands, the comma marks decimals, and "yok", "12 %" and the
  // empty cell add nothing.
  EXPECT_EQ(numToplami(degerler), 1244.5);
  const GrupToplami g{"lise", 3, {1.0 / 3, 0.03125, -0.03125}};
  const std::vector<SutunTanimi> s{sutun(1, "A"), sutun(2, "B"), sutun(3, "C")};
  // Halves are rounded towards plus infinity at the fourth decimal: 312.5 ten-thousandths become
  // 313, but -312.5 become -312.
  EXPECT_EQ(grupToplamSatiri(g, s, BirimTuru::okul), "lise (3 okul): A=0.3333, B=0.0313, C=-0.0312");
  EXPECT_EQ(grupToplamSatiri({std::string(TUM_GONDERENLER), 0, {}}, {}, BirimTuru::birim),
            "Genel Toplam (0 birim): sayısal sütun yok");
  EXPECT_EQ(denetimGunlukBasligi(10, 7, 1, 1, 1),
            "— Hepsini denetle — toplam alınan dosya: 10 (birleşen 7, onay bekleyen 1, mükerrer 1, okunamayan 1)");
  EXPECT_EQ(denetimBittiMesaji(3), "Denetim bitti: 3 hatalı hücre. Ayrıntı \"Denetim ve kayıt\" bölümünde.");
}

}  // namespace
}  // namespace drv
