/*
 * Checks the validators for identity, tax and bank numbers, e-mail, telephone and date, together
 * with the helpers around them. A table drives dogrula with one value per case and expects either
 * nothing or the exact message, so it also pins down which check speaks first. The other tests
 * cover the validator names, the guess of a validator from a column header, and the masking of
 * personal numbers along with the question of when a value needs it.
 */
#include "app/kural/dogrula.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/metin/norm.hpp"

namespace drv {
namespace {

struct Durum {
  Dogrulayici dogrulayici;
  Deger deger;
  std::optional<std::string> beklenen;  // nothing: the value passes
};

TEST(Dogrula, MessagesSayWhichCheckFailed) {
  // In 10000000146 the odd places among the first nine digits sum to 2 and the even ones to 0, so
  // digit 10 is 2 × 7 mod 10 = 4, and digit 11 is 1 + 1 + 4 = 6. Ending in 56 breaks the tenth
  // digit and ending in 47 just the eleventh, which is how each message gets its own case. The
  // IBAN cases run format, then country length, then mod 97, so a value failing early never
  // reaches the sum.
  const std::vector<Durum> durumlar{
      {Dogrulayici::tc, Deger(10000000146.0), std::nullopt},
      {Dogrulayici::tc, Deger("100 000 001 46"), std::nullopt},
      {Dogrulayici::tc, Deger("1000000014"), "T.C. kimlik no 11 haneli olmalı"},
      {Dogrulayici::tc, Deger("00000000146"), "T.C. kimlik no 0 ile başlayamaz"},
      {Dogrulayici::tc, Deger("10000000156"), "T.C. kimlik no sağlama (10. hane) hatalı"},
      {Dogrulayici::tc, Deger("10000000147"), "T.C. kimlik no sağlama (11. hane) hatalı"},

      {Dogrulayici::vkn, Deger("123 456 7890"), std::nullopt},
      {Dogrulayici::vkn, Deger(9876543217.0), std::nullopt},
      {Dogrulayici::vkn, Deger("123456789"), "Vergi kimlik no 10 haneli olmalı"},
      {Dogrulayici::vkn, Deger("1234567891"), "Vergi kimlik no sağlama hanesi hatalı"},

      {Dogrulayici::iban, Deger("TR33 0006 1005 1978 6457 8413 26"), std::nullopt},
      {Dogrulayici::iban, Deger("tr330006100519786457841326"), std::nullopt},
      {Dogrulayici::iban, Deger("GB82 WEST 1234 5698 7654 32"), std::nullopt},
      {Dogrulayici::iban, Deger("  "), "IBAN boş"},
      {Dogrulayici::iban, Deger("TR33-0006-1005"), "IBAN biçimi hatalı (ülke kodu + 2 kontrol hanesi + hesap)"},
      {Dogrulayici::iban, Deger("TR33 0006 1005 1978 6457 8413"), "IBAN uzunluğu TR için 26 olmalı (24 var)"},
      {Dogrulayici::iban, Deger("TR33 0006 1005 1978 6457 8413 27"), "IBAN sağlama toplamı (mod 97) hatalı"},
      {Dogrulayici::iban, Deger("DE89 3704 0044 0532 0130 01"), "IBAN sağlama toplamı (mod 97) hatalı"},

      {Dogrulayici::eposta, Deger(" mudur@okul.k12.tr "), std::nullopt},
      {Dogrulayici::eposta, Deger(""), "E-posta boş"},
      {Dogrulayici::eposta, Deger("mudur@okul"), "E-posta biçimi hatalı"},
      {Dogrulayici::eposta, Deger("mudur@okul.t"), "E-posta biçimi hatalı"},
      {Dogrulayici::eposta, Deger("ali veli@meb.gov.tr"), "E-posta biçimi hatalı"},
      {Dogrulayici::eposta, Deger("ali@meb.gov.tr;veli@meb.gov.tr"), "E-posta biçimi hatalı"},
      {Dogrulayici::eposta, Deger("ali@@meb.gov.tr"), "E-posta biçimi hatalı"},

      {Dogrulayici::telefon, Deger(5321234567.4), std::nullopt},
      {Dogrulayici::telefon, Deger("+90 (532) 123 45 67"), std::nullopt},
      {Dogrulayici::telefon, Deger("1234567"), std::nullopt},
      {Dogrulayici::telefon, Deger(" "), "Telefon boş"},
      {Dogrulayici::telefon, Deger("0532 ÇAĞRI"), "Telefon harf içeriyor"},
      {Dogrulayici::telefon, Deger("0312 12"), "Telefon hane sayısı hatalı (6; 7–15 beklenir)"},
      {Dogrulayici::telefon, Deger("0532 123 45"), "Telefon hane sayısı Türkiye numarası için uygun değil"},
      {Dogrulayici::telefon, Deger("90 532 123 45 67 8"), "Telefon hane sayısı Türkiye numarası için uygun değil"},

      {Dogrulayici::tarih, Deger(45536.0), std::nullopt},
      {Dogrulayici::tarih, Deger("15.07.2025 Salı"), std::nullopt},
      {Dogrulayici::tarih, Deger("2025-7-15"), std::nullopt},
      {Dogrulayici::tarih, Deger(""), "Tarih boş"},
      {Dogrulayici::tarih, Deger(0.5), "Tarih sayısı geçersiz"},
      {Dogrulayici::tarih, Deger(80001.0), "Tarih sayısı geçersiz"},
      {Dogrulayici::tarih, Deger(80000.0), "Tarih yılı beklenen aralıkta değil (2119)"},
      {Dogrulayici::tarih, Deger("dün"), "Tarih biçimi tanınmadı (gg.aa.yyyy beklenir)"},
      {Dogrulayici::tarih, Deger("15.07.25"), "Tarih biçimi tanınmadı (gg.aa.yyyy beklenir)"},
      {Dogrulayici::tarih, Deger("15.13.2025"), "Tarih geçersiz (ay/gün)"},
      {Dogrulayici::tarih, Deger("32/01/2025"), "Tarih geçersiz (ay/gün)"},
      {Dogrulayici::tarih, Deger("29.02.2025"), "Tarih takvimde yok (29.2.2025)"},
      {Dogrulayici::tarih, Deger("01.09.1899"), "Tarih yılı beklenen aralıkta değil (1899)"},
  };
  // Two cases depend on the order of checks. "0532 123 45" has 9 digits, inside the general 7–15,
  // and fails on the leading 0 of a Turkish number; "1234567" has no such prefix and passes.
  // Serial 80000 is still accepted as a number and then fails on its year, 2119, whereas 80001 is
  // refused before a year is worked out.
  for (const Durum& d : durumlar) {
    EXPECT_EQ(dogrula(d.dogrulayici, d.deger), d.beklenen) << dogrulayiciAdi(d.dogrulayici) << ": " << metne(d.deger);
  }
}

TEST(Dogrula, NamesLabelsAndHeaderGuess) {
  // Going through the table itself covers a validator added later without a change here, and it
  // proves that reading and writing names are inverse.
  for (const DogrulayiciSatiri& s : DOGRULAYICILAR) {
    EXPECT_EQ(dogrulayiciOku(s.ad), s.dogrulayici);
    EXPECT_EQ(dogrulayiciAdi(s.dogrulayici), s.ad);
  }
  // Stored names are matched by exact case, unlike the headers below.
  EXPECT_FALSE(dogrulayiciOku("TC").has_value());
  EXPECT_EQ(dogrulayiciEtiketi(Dogrulayici::tc), "T.C. kimlik no");
  EXPECT_EQ(dogrulayiciEtiketi(Dogrulayici::eposta), "E-posta");

  // "Vergi Kimlik No" also contains the word that points to an identity number, so the tax test
  // has to win. Short words such as tel, tc and mail must match as whole words: "Otel", "Etc" and
  // "Gmail" contain them and still give no guess.
  const std::vector<std::pair<const char*, std::optional<Dogrulayici>>> basliklar{
      {"Vergi Kimlik No", Dogrulayici::vkn},
      {"VKN", Dogrulayici::vkn},
      {"T.C. Kimlik No", Dogrulayici::tc},
      {"TCKN", Dogrulayici::tc},
      {"Öğrenci Kimlik Numarası", Dogrulayici::tc},
      {"Banka IBAN No", Dogrulayici::iban},
      {"E-Posta Adresi", Dogrulayici::eposta},
      {"Mail", Dogrulayici::eposta},
      {"Cep Telefonu", Dogrulayici::telefon},
      {"Tel", Dogrulayici::telefon},
      {"GSM", Dogrulayici::telefon},
      {"Doğum Yeri", Dogrulayici::tarih},
      {"Başvuru Tarihi", Dogrulayici::tarih},
      {"Otel Adı", std::nullopt},
      {"Etc Notlar", std::nullopt},
      {"Gmail Hesabı", std::nullopt},
      {"Vergi Dairesi", std::nullopt},
  };
  for (const auto& [baslik, beklenen] : basliklar) {
    // dogrulayiciTahmin is given a header already passed through norm; a caller has to do the
    // same.
    EXPECT_EQ(dogrulayiciTahmin(norm(baslik)), beklenen) << baslik;
  }
}

TEST(Dogrula, MaskingPersonalNumbers) {
  // Three leading and two trailing characters stay, and the rest turns into stars: 11 digits leave
  // 6 stars.
  EXPECT_EQ(maske("10000000146"), "100******46");
  EXPECT_EQ(maske("TR33 0006 1005 1978 6457 8413 26"), "TR3*********************26");
  // Seven characters is the shortest length that is masked. Six come back readable, though still
  // without their blanks, as the next case shows.
  EXPECT_EQ(maske("1234567"), "123**67");
  EXPECT_EQ(maske("12 34 56"), "123456");
  // The blank goes first, leaving 7 characters; cutting by bytes would split the Turkish letters.
  EXPECT_EQ(maske("Şükrü Öz"), "Şük**Öz");

  EXPECT_TRUE(maskeleGerekir("10000000146"));
  EXPECT_TRUE(maskeleGerekir("TR33 0006 1005 1978 6457 8413 26"));
  EXPECT_TRUE(maskeleGerekir("0532 123 45 67"));
  // A mistyped identity number still has a telephone's digit count.
  EXPECT_TRUE(maskeleGerekir("10000000147"));
  // A date such as 15.07.2025 has 8 digits, which falls inside the telephone range, so dates must
  // be told apart before digits are counted.
  EXPECT_FALSE(maskeleGerekir("15.07.2025"));
  EXPECT_FALSE(maskeleGerekir("2025-07-15"));
  EXPECT_FALSE(maskeleGerekir("125"));
  EXPECT_FALSE(maskeleGerekir("Ali Veli"));
}

}  // namespace
}  // namespace drv
