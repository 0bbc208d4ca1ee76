/*
 * Checks the rules for a form's column types: their keys and labels, the validators behind them,
 * and the guesses that choose a type from a header or from sample data. Most tests run a table of
 * inputs through one function and stream the input into the failure message, so a failing row
 * names itself. Validators are called directly where they return a yes or no, and through denetle
 * where the error text matters; denetle gives an empty string for an accepted value. The unit type
 * is passed in where labels, codes or guesses depend on it.
 */
#include "app/denetim/tipler.hpp"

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

// Makes a column from a header text alone, so header guesses can be tested without a sheet. The
// normalised name is derived from the same text, so the two cannot disagree.
SutunTanimi baslik(const char* ad) { return {0, ad, norm(ad)}; }

TEST(Tip, KeysNamesAndOrder) {
  // The position in this list must equal the position in TIPLER, because the loop compares both by
  // index and in both directions. The size is asserted first so that the loop cannot run past the
  // shorter list.
  const std::vector<std::string_view> anahtarlar{"sayi", "tarih", "tc", "telefon", "kurum", "ay", "yil", "saat"};
  ASSERT_EQ(TIPLER.size(), anahtarlar.size());
  for (std::size_t i = 0; i < TIPLER.size(); ++i) {
    EXPECT_EQ(tipAnahtari(TIPLER[i]), anahtarlar[i]);
    EXPECT_EQ(tipOku(anahtarlar[i]), TIPLER[i]);
  }
  // The free type has the empty key and is not one of the eight in TIPLER. Keys are
  // case-sensitive: "Sayi" gives no value rather than the free type.
  EXPECT_EQ(tipOku(""), Tip::serbest);
  EXPECT_FALSE(tipOku("Sayi"));
  EXPECT_EQ(tipAdi(Tip::sayi, BirimTuru::okul), "Sayı");
  EXPECT_EQ(tipAdi(Tip::tc, BirimTuru::okul), "TC kimlik no");
  EXPECT_EQ(tipAdi(Tip::yil, BirimTuru::okul), "Yıl");
  // The code type is named after the unit type in force.
  EXPECT_EQ(tipAdi(Tip::kurum, BirimTuru::okul), "Kurum kodu");
  EXPECT_EQ(tipAdi(Tip::kurum, BirimTuru::il), "İl kodu (plaka) / adı");

  // The free choice comes first, so a type at position i of TIPLER is option i + 1: kurum is at 4
  // there and at 5 here.
  const auto secenekler = tipSecenekleri(BirimTuru::ilce);
  ASSERT_EQ(secenekler.size(), 9u);
  EXPECT_EQ(secenekler[0].first, "");
  EXPECT_EQ(secenekler[0].second, "(serbest)");
  EXPECT_EQ(secenekler[5].second, "İlçe kodu / adı");

  // The map holds typed columns only; a column without an entry reads as free.
  const FormTipleri tipler{{2, Tip::tarih}};
  EXPECT_EQ(tipi(tipler, 2), Tip::tarih);
  EXPECT_EQ(tipi(tipler, 3), Tip::serbest);
}

TEST(Tip, IdentityNumber) {
  // Digits 1, 3, 5, 7 and 9 add up to 2 and digits 2, 4, 6 and 8 to 0, so the tenth must be (7·2 −
  // 0) mod 10 = 4. The first ten add up to 6, which is the eleventh.
  EXPECT_TRUE(vTc("10000000146"));
  EXPECT_TRUE(vTc(10000000146.0));
  EXPECT_TRUE(vTc("100 000 001 46"));
  // The first ten digits still add up to 6, so a final 7 fails.
  EXPECT_FALSE(vTc("10000000147"));
  EXPECT_FALSE(vTc("01000000146"));
  EXPECT_FALSE(vTc("1000000014"));
  // 7·1 − 9 is negative: the tenth digit is its non-negative remainder, 8.
  EXPECT_TRUE(vTc("19000000088"));
  EXPECT_FALSE(vTc("19000000020"));
}

TEST(Tip, Dates) {
  struct Durum {
    Deger deger;
    bool gecerli;
  };
  // Day-first dates take dots, slashes or hyphens and one- or two-digit days and months;
  // year-first dates take hyphens only, and the year needs four digits. The day must exist: 2000
  // is a leap year, 1900 is not. A weekday may follow a day-first date after a space, in any case.
  // Numbers are spreadsheet day serials from 1 to 2958465, which is 31.12.9999; 0.5 is a time
  // without a day.
  const Durum durumlar[] = {
      {"29.02.2024", true},           {"2024-02-29", true},         {"29.02.2023", false},
      {"31.02.2025", false},          {"29/2/2000", true},          {"29-02-1900", false},
      {"1.1.2025", true},             {" 15.10.2025 ", true},       {"15.10.2025 Çarşamba", true},
      {"15.10.2025   ÇARŞAMBA", true}, {"13.10.2025 PAZARTESİ", true}, {"14.10.2025 salı", true},
      {"15.10.2025Çarşamba", false},  {"15.10.2025 Bayram", false}, {"15.10.25", false},
      {"2025-10-15 Çarşamba", false}, {"2025/10/15", false},        {"15.10.2025x", false},
      {"13.13.2025", false},          {45000.0, true},              {1.0, true},
      {0.5, false},                   {2958465.0, true},            {2958466.0, false},
      {Deger::mantiksal(true), false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(vTarih(d.deger), d.gecerli) << metne(d.deger);
}

TEST(Tip, Telephone) {
  struct Durum {
    const char* metin;
    bool gecerli;
  };
  // Once spaces, brackets, the trunk 0 and the prefix are gone, ten digits must remain, and the
  // first one matters: 2, 3 and 5 pass here, 1 and 6 do not. 00532123456 has a second 0 where the
  // area code should start. 905321234567 fails because 90 is a country code only after + or 00.
  const Durum durumlar[] = {
      {"5321234567", true},         {"0532 123 45 67", true},   {"(0312) 123 45 67", true},
      {"2121234567", true},         {"1321234567", false},      {"6321234567", false},
      {"00532123456", false},       {"532123456", false},       {"05321234567 8", false},
      // International prefix: +90 or 0090, with or without the trunk 0.
      {"+90 532 123 45 67", true},  {"+905321234567", true},    {"(+90) 312 123 45 67", true},
      {"+90 (0532) 123 45 67", true}, {"0090 532 123 45 67", true}, {"+90 132 123 45 67", false},
      {"+1 532 123 45 67", false},  {"905321234567", false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(vTelefon(d.metin), d.gecerli) << d.metin;
  // A numeric cell cannot keep a leading zero, so the bare ten digits have to pass as a number
  // too.
  EXPECT_TRUE(vTelefon(5321234567.0));
}

TEST(Kod, PerUnitType) {
  const std::string uzun96(96, 'a'), uzun97(97, 'a');
  struct Durum {
    BirimTuru tur;
    Deger deger;
    bool gecerli;
  };
  // The same text can be right for one unit type and wrong for another. Schools need plain digits:
  // six and eight pass, four and eleven do not. A province is a plate from 1 to 81, optionally
  // with TR before it or a short letter group after it, a known province name, or a name with an
  // office word such as Müdürlüğü or MEM. That word must stand alone, so "Memleket" does not count
  // as MEM. Districts and units take free names, but not bare punctuation or a list joined by a
  // semicolon; a unit name may have 96 characters.
  const Durum durumlar[] = {
      {BirimTuru::okul, "123456", true},
      {BirimTuru::okul, 12345678.0, true},
      {BirimTuru::okul, "1234", false},
      {BirimTuru::okul, "12345678901", false},
      {BirimTuru::okul, "12a456", false},
      {BirimTuru::il, "06", true},
      {BirimTuru::il, 6.0, true},
      {BirimTuru::il, "82", false},
      {BirimTuru::il, "TR-06", true},
      {BirimTuru::il, "tr 6", true},
      {BirimTuru::il, "TR1234", false},
      {BirimTuru::il, "06 - ANK", true},
      {BirimTuru::il, "06/ÇNK", true},
      {BirimTuru::il, "06 ANK", true},
      {BirimTuru::il, "06-ANKARA1", false},
      {BirimTuru::il, "Ankara", true},
      {BirimTuru::il, "Ankara Valiliği", true},
      {BirimTuru::il, "Kızılay", false},
      {BirimTuru::il, "Kızılay Bölge Müdürlüğü", true},
      {BirimTuru::il, "Kızılay MEM", true},
      {BirimTuru::il, "Kızılay Memleket", false},
      {BirimTuru::il, "Kızılay Şubesi 2", false},
      {BirimTuru::il, "-", false},
      {BirimTuru::il, "yok", false},
      {BirimTuru::il, "()", false},
      {BirimTuru::il, nullptr, true},
      {BirimTuru::il, "  ", true},
      {BirimTuru::ilce, "12345678", true},
      {BirimTuru::ilce, "Çankaya", true},
      {BirimTuru::ilce, "1. Bölge (Merkez)/Kuzey", true},
      {BirimTuru::ilce, "Çankaya; Keçiören", false},
      {BirimTuru::ilce, "(Çankaya)", false},
      {BirimTuru::birim, uzun96, true},
      {BirimTuru::birim, uzun97, false},
      {BirimTuru::birim, "Strateji Geliştirme", true},
      {BirimTuru::birim, "?", false},
  };
  for (const Durum& d : durumlar)
    EXPECT_EQ(kodGecerli(d.deger, d.tur), d.gecerli) << birimTuruAnahtari(d.tur) << " " << metne(d.deger);
}

TEST(Tip, MonthYearTime) {
  struct Durum {
    Tip tip;
    Deger deger;
    bool gecerli;
  };
  // Months are 1 to 12 or the full name, so "Şub" fails. A time is a clock value with a colon or a
  // dot, or a range whose two ends are both present. A bare number is accepted as well, from 0 to
  // 300, which is why "40" passes although it is no hour.
  const Durum durumlar[] = {
      {Tip::ay, "1", true},          {Tip::ay, "09", true},         {Tip::ay, 12.0, true},
      {Tip::ay, "13", false},        {Tip::ay, "0", false},         {Tip::ay, "Şubat", true},
      {Tip::ay, " AĞUSTOS ", true},  {Tip::ay, "Şub", false},       {Tip::ay, 3.5, false},
      {Tip::yil, "2024", true},      {Tip::yil, 1999.0, true},      {Tip::yil, "2124", false},
      {Tip::yil, "24", false},       {Tip::yil, "2024-25", false},  {Tip::saat, "09:30", true},
      {Tip::saat, "9.30 - 10.10", true}, {Tip::saat, "9:30–10:10", true}, {Tip::saat, 0.5, true},
      {Tip::saat, "25:00", false},   {Tip::saat, "9:60", false},    {Tip::saat, "40", true},
      {Tip::saat, 300.0, true},      {Tip::saat, "301", false},     {Tip::saat, -1.0, false},
      {Tip::saat, "9:30 -", false},  {Tip::saat, "sabah", false},
  };
  // An empty text is the verdict "valid", so emptiness is compared with the expectation.
  for (const Durum& d : durumlar)
    EXPECT_EQ(denetle(d.tip, d.deger, BirimTuru::okul).empty(), d.gecerli) << tipAnahtari(d.tip) << " " << metne(d.deger);
}

TEST(Tip, CheckTexts) {
  // The text is the type's label for the unit type followed by "geçersiz", so the kurum message
  // changes with the unit while the others stay the same.
  EXPECT_EQ(denetle(Tip::sayi, "on iki", BirimTuru::okul), "Sayı geçersiz");
  // Grouping dots, a decimal comma and a trailing unit do not spoil a number.
  EXPECT_EQ(denetle(Tip::sayi, "1.234,5 TL", BirimTuru::okul), "");
  EXPECT_EQ(denetle(Tip::sayi, Deger::mantiksal(true), BirimTuru::okul), "Sayı geçersiz");
  EXPECT_EQ(denetle(Tip::tc, "123", BirimTuru::okul), "TC kimlik no geçersiz");
  EXPECT_EQ(denetle(Tip::kurum, "1234", BirimTuru::okul), "Kurum kodu geçersiz");
  EXPECT_EQ(denetle(Tip::kurum, "Kızılay", BirimTuru::il), "İl kodu (plaka) / adı geçersiz");
  // "Kızılay" is no province, but a district may be any plain name.
  EXPECT_EQ(denetle(Tip::kurum, "Kızılay", BirimTuru::ilce), "");
  // Empty values and free columns are never wrong; a placeholder is.
  EXPECT_EQ(denetle(Tip::tarih, nullptr, BirimTuru::okul), "");
  EXPECT_EQ(denetle(Tip::tarih, " ", BirimTuru::okul), "");
  EXPECT_EQ(denetle(Tip::tarih, "-", BirimTuru::okul), "Tarih geçersiz");
  EXPECT_EQ(denetle(Tip::serbest, "ne olursa", BirimTuru::okul), "");
}

TEST(Tip, QuantityHeaders) {
  // A quantity word counts with its endings (Bütçesi, Tutarları), and so does a unit of measure in
  // brackets, after a slash or on its own.
  for (const char* ad : {"Üretim Miktarı (ton)", "Alanı (m²)", "Hacim m³", "Bütçesi", "Öğrenci Sayısı", "Oran %",
                         "Yüzde", "Ücretleri", "Maaşı 2024", "Kişi", "Tutar/TL", "Toplam Katılım", "Ders Adedi",
                         "Harcama Tutarları", "Alanlar"})
    EXPECT_TRUE(sayiAdi(ad)) << ad;
  // These come close to the words above: "Tonton" holds ton inside a word, "Kişisel" only starts
  // like Kişi, and in "Alan Adı" and "Bütçe Kalemi" the quantity word merely qualifies another
  // noun.
  for (const char* ad : {"Adı Soyadı", "Açıklama", "Toplantı Yeri", "Tonton", "Alan Adı", "Kişisel Bilgi",
                         "Bütçe Kalemi"})
    EXPECT_FALSE(sayiAdi(ad)) << ad;
}

TEST(Tip, GuessFromHeader) {
  struct Durum {
    const char* ad;
    Tip tip;
  };
  // Where two types fit, precedence decides: "Ders Saati" is a time, but "Ders Saati Sayısı" is a
  // count, and "Ay / Yıl" is a month. "TC" alone is too vague, while "Kimlik" alone is enough.
  // "Yıl" must stand without an ending, so "Eğitim Yılı" stays free.
  const Durum durumlar[] = {
      {"T.C. Kimlik No", Tip::tc},       {"TC No", Tip::tc},
      {"Kimlik", Tip::tc},               {"TC", Tip::serbest},
      {"Cep Telefonu", Tip::telefon},    {"GSM", Tip::telefon},
      {"Kurum Kodu", Tip::kurum},        {"İlçe Kodu", Tip::kurum},
      {"Doğum Tarihi", Tip::tarih},      {"Ay", Tip::ay},
      {"Ödeme Ayı", Tip::serbest},       {"Ay / Yıl", Tip::ay},
      {"Ay Sayısı", Tip::sayi},          {"Eğitim Yılı", Tip::serbest},
      {"Yıl", Tip::yil},                 {"Yapım Yıl", Tip::yil},
      {"Saat", Tip::saat},               {"Ders Saati", Tip::saat},
      {"Ders Saati Sayısı", Tip::sayi},  {"Üretim Miktarı (ton)", Tip::sayi},
      {"Alanı (m²)", Tip::sayi},         {"Bütçesi", Tip::sayi},
      {"Öğrenci Sayısı", Tip::sayi},     {"Adı Soyadı", Tip::serbest},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(tipTahmin(baslik(d.ad), BirimTuru::okul), d.tip) << d.ad;
  // A plate column is a sender code only where senders are provinces or districts.
  EXPECT_EQ(tipTahmin(baslik("Plaka"), BirimTuru::okul), Tip::serbest);
  EXPECT_EQ(tipTahmin(baslik("Plaka"), BirimTuru::il), Tip::kurum);
  EXPECT_EQ(tipTahmin(baslik("Plaka Kodu"), BirimTuru::ilce), Tip::kurum);
  // Unlike a bare plate column, a province code column is a sender code even where the senders are
  // schools.
  EXPECT_EQ(tipTahmin(baslik("İl Kodu"), BirimTuru::okul), Tip::kurum);
}

TEST(Tip, GuessFromSampleData) {
  // The first row holds the headers and the rest are samples; sutun counts columns from 0.
  const Sayfa s({
      {"Okul", "Katılım", "Okul No", "Dosya", "Açıklama Notu", "Tek", "Kısmen"},
      {"A", 12.0, 5.0, "007", "5", 3.0, 4.0},
      {"B", "1.250", 6.0, "12", "6", nullptr, "yok"},
      {"C", "-", 7.0, "13", "7", nullptr, 6.0},
      {"D", 4.0, 8.0, "14", "8", nullptr, 7.0},
      {"E", 5.0, 9.0, "15", "9", nullptr, 8.0},
  });
  ASSERT_EQ(s.analiz.cols.size(), 7u);
  // Four numbers out of five (one placeholder) is 80 %.
  EXPECT_TRUE(sayiVeriTahmin(s.sutun(1), s.analiz));
  // The header says nothing on its own, so the type comes from the samples; without the analysis,
  // the next call leaves the column free.
  EXPECT_EQ(tipTahmin(s.sutun(1), BirimTuru::okul, &s.analiz), Tip::sayi);
  EXPECT_EQ(tipTahmin(s.sutun(1), BirimTuru::okul), Tip::serbest);
  EXPECT_FALSE(sayiVeriTahmin(s.sutun(0), s.analiz));
  // Numbers under a "no" header are identifiers, not quantities.
  EXPECT_FALSE(sayiVeriTahmin(s.sutun(2), s.analiz));
  // A leading zero marks a code kept as text.
  EXPECT_FALSE(sayiVeriTahmin(s.sutun(3), s.analiz));
  EXPECT_FALSE(sayiVeriTahmin(s.sutun(4), s.analiz));
  // One sample value is too few.
  EXPECT_FALSE(sayiVeriTahmin(s.sutun(5), s.analiz));
  // "yok" is a placeholder like "-", so this column also has four numbers out of five.
  EXPECT_TRUE(sayiVeriTahmin(s.sutun(6), s.analiz));
}

}  // namespace
}  // namespace drv
