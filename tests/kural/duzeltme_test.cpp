/*
 * Checks the correction letter sent to a unit, from single error lines up to the joined text of
 * several letters. Errors and outliers are grouped per unit by duzeltmeListesi, turned into bullet
 * lines by hataSatirlari, and placed into the template by duzeltmeMetni through the same kind of
 * placeholders that doldurMetin is tested on. Masking takes part where the written value is
 * printed. The last tests cover file names made from unit names and the long date form.
 */
#include "app/kural/duzeltme.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace drv {
namespace {

// getline keeps blank lines inside the text but gives no extra entry for a closing newline, so
// such a newline would go unnoticed in these comparisons.
std::vector<std::string> satirlar(const std::string& metin) {
  std::vector<std::string> out;
  std::istringstream s(metin);
  for (std::string satir; std::getline(s, satir);) out.push_back(satir);
  return out;
}

// The defaults put records into one unit, so a test names a sender only where grouping matters.
HataKaydi hata(std::size_t satir, std::string sutun, std::string deger, std::string sorun,
               std::string birim = "Atatürk İlkokulu", std::string kod = "0712345", std::string dosya = "a.xlsx") {
  return {std::move(birim), std::move(kod), std::move(dosya), satir, std::move(sutun),
          std::move(deger), std::move(sorun), "Kural"};
}

TEST(DuzSablon, TheLetterLineByLine) {
  // The wording is fixed line by line, and its six placeholders are the ones DuzeltmeDegerleri has
  // fields for. Renaming one in the template alone would leave it standing in the letter.
  EXPECT_EQ(satirlar(std::string(DUZ_SABLON)),
            (std::vector<std::string>{
                "Sayın {okul} yetkilisi,", "",
                "“{form}” için gönderdiğiniz formda düzeltilmesi ya da kontrol edilmesi gereken {sayi} nokta "
                "bulunmuştur:",
                "", "{hatalar}", "", "Formu düzelterek {sonTarih} tarihine kadar yeniden göndermenizi rica ederiz.", "",
                "{kurum}"}));
}

TEST(DoldurMetin, OnePassOtherBracesStay) {
  DuzeltmeDegerleri d;
  d.okul = "Okul {hatalar}";  // a name holding a placeholder is not filled again
  d.hatalar = "• bir";
  d.sayi = "3";
  // Known placeholders with an empty value vanish, which leaves two blanks in a row here, while
  // the unknown {diger} and the unclosed {okul stay as written.
  EXPECT_EQ(doldurMetin("{okul}: {hatalar} ({sayi}) {kurum}{sonTarih} {diger} {okul", d),
            "Okul {hatalar}: • bir (3)  {diger} {okul");
  // The inner pair is filled and the outer braces remain, so an opening brace that starts no
  // placeholder must not swallow the next one.
  EXPECT_EQ(doldurMetin("{{form}}", {"", "Form", "", "", "", ""}), "{Form}");
  EXPECT_EQ(doldurMetin("", d), "");
}

TEST(HataSatirlari, ErrorsThenOutliersCutAtTheLimit) {
  std::vector<HataKaydi> hatalar{hata(3, "Sayı", "12,5", "tam sayı olmalı"),
                                 hata(4, "Toplam", "10", "toplam tutmuyor: A + B = 7, yazılan 10"),
                                 hata(5, "Ad", "", "boş bırakılmış (zorunlu)")};
  const std::vector<Aykiri> aykirilar{
      {"Önceki dönem", "Atatürk İlkokulu", "0712345", "Öğrenci", 1234.5, 10, "önceki döneme göre %200 artış"}};
  // The written value is added to the first line only. The second message already states it, and
  // the third cell is empty.
  EXPECT_EQ(satirlar(hataSatirlari(hatalar, aykirilar)),
            (std::vector<std::string>{"• Satır 3, Sayı: tam sayı olmalı (yazılan: 12,5)",
                                      "• Satır 4, Toplam: toplam tutmuyor: A + B = 7, yazılan 10",
                                      "• Satır 5, Ad: boş bırakılmış (zorunlu)",
                                      "• Öğrenci = 1234,5: önceki döneme göre %200 artış – lütfen kontrol edin"}));

  // A unit with 40 errors: 25 lines and the count of the rest.
  hatalar.clear();
  // Rows start at 2, so the 25th line is row 26, and 40 - 25 leaves 15 to report. With a limit of
  // 40, the one outlier is what remains.
  for (std::size_t i = 0; i < 40; ++i) hatalar.push_back(hata(i + 2, "Sayı", "x", "sayı olmalı"));
  const std::vector<std::string> kirpik = satirlar(hataSatirlari(hatalar, {}));
  ASSERT_EQ(kirpik.size(), 26u);
  EXPECT_EQ(kirpik[24], "• Satır 26, Sayı: sayı olmalı (yazılan: x)");
  EXPECT_EQ(kirpik[25], "… ve 15 nokta daha (ayrıntı ekteki listede)");
  // Outliers count among the points cut.
  EXPECT_EQ(satirlar(hataSatirlari(hatalar, aykirilar, 40)).back(), "… ve 1 nokta daha (ayrıntı ekteki listede)");
}

TEST(Maske, IdentityIbanAndPhoneValuesAreMaskedWhenAsked) {
  const std::vector<std::pair<std::string, std::string>> durumlar{
      {"10000000146", "100******46"},
      {"TR33 0006 1005 1978 6457 8413 26", "TR3*********************26"},
      {"1234567", "123**67"},
      {"123456", "123456"},
      {"12 34", "1234"},
      {"Çağrışım", "Çağ***ım"},  // characters, not bytes
  };
  // Blanks are removed even from values too short to mask, as in "12 34".
  for (const auto& [deger, maske] : durumlar) EXPECT_EQ(maskeMetni(deger), maske) << deger;

  // The question decides by byte length alone: the 11-digit number is masked and the 10-byte "Ali
  // Veli 1" is printed in full.
  const GizlemeSorusu kimlik = [](const std::string& d) { return d.size() == 11; };
  const std::vector<HataKaydi> hatalar{hata(2, "TC", "10000000147", "T.C. kimlik no sağlama (11. hane) hatalı"),
                                       hata(3, "Ad", "Ali Veli 1", "uzunluk en çok 5 karakter olmalı (10)")};
  EXPECT_EQ(satirlar(hataSatirlari(hatalar, {}, 25, kimlik)),
            (std::vector<std::string>{"• Satır 2, TC: T.C. kimlik no sağlama (11. hane) hatalı (yazılan: 100******47)",
                                      "• Satır 3, Ad: uzunluk en çok 5 karakter olmalı (10) (yazılan: Ali Veli 1)"}));
  // An empty function means nobody is asked, and the value leaves unmasked.
  EXPECT_EQ(gonderilecekDeger("10000000147", {}), "10000000147");  // no validator wired: as it is
}

TEST(DuzeltmeListesi, GroupedByUnitMostPointsFirst) {
  // The codes k3 and k7 differ, yet the three Gazi records have to meet under one name despite the
  // capitals. A real code is used as the key where there is one.
  const std::vector<HataKaydi> hatalar{
      hata(2, "A", "1", "x", "Gazi Lisesi", "k3", "gazi.xlsx"),
      hata(2, "A", "1", "x", "Atatürk İlkokulu", "0712345", "a.xlsx"),
      hata(3, "A", "1", "x", "GAZİ LİSESİ", "k7", "gazi2.xlsx"),  // made-up codes: the same unit by name
      hata(4, "A", "1", "x", "Gazi Lisesi", "k3", "gazi.xlsx"),
  };
  const std::vector<Aykiri> aykirilar{{"Birimler arası", "Atatürk İlkokulu", "0712345", "A", 90, 10, "y"},
                                      {"Birimler arası", "Çağ Okulu", "0799999", "A", 0, 10, "z"}};
  const std::vector<DuzeltmeAlicisi> l = duzeltmeListesi(hatalar, aykirilar);
  ASSERT_EQ(l.size(), 3u);
  // The prefix tells the kinds of key apart: "a:" carries the normalised name and "k:" the code.
  // Order follows errors plus outliers: 3, then 1 + 1 = 2, then 1. The shown name is the first
  // spelling met, and a repeated file is listed once.
  EXPECT_EQ(l[0].anahtar, "a:gazi lisesi");
  EXPECT_EQ(l[0].birim, "Gazi Lisesi");
  EXPECT_EQ(l[0].hatalar.size(), 3u);
  EXPECT_EQ(l[0].dosyalar, (std::vector<std::string>{"gazi.xlsx", "gazi2.xlsx"}));
  EXPECT_EQ(l[1].anahtar, "k:0712345");
  EXPECT_EQ(l[1].sayi(), 2u);
  EXPECT_EQ(l[2].birim, "Çağ Okulu");
  EXPECT_TRUE(l[2].hatalar.empty());
  EXPECT_EQ(l[2].aykirilar.size(), 1u);
}

TEST(DuzeltmeMetni, FilledLetterAndAllLettersWithCrLf) {
  DuzeltmeAlicisi a;
  a.birim = "Atatürk İlkokulu";
  a.hatalar = {hata(3, "Sayı", "12,5", "tam sayı olmalı")};
  // The template is left at its default, so the result below is the standard letter.
  DuzeltmeIstegi istek;
  istek.form = "Eylül öğrenci sayıları";
  istek.sonTarih = uzunTarih(2026, 12, 21);
  istek.kurum = "Merkez İlçe Milli Eğitim Müdürlüğü";
  EXPECT_EQ(duzeltmeMetni(a, istek),
            "Sayın Atatürk İlkokulu yetkilisi,\n\n“Eylül öğrenci sayıları” için gönderdiğiniz formda düzeltilmesi "
            "ya da kontrol edilmesi gereken 1 nokta bulunmuştur:\n\n• Satır 3, Sayı: tam sayı olmalı (yazılan: "
            "12,5)\n\nFormu düzelterek 21 Aralık 2026 tarihine kadar yeniden göndermenizi rica ederiz.\n\nMerkez "
            "İlçe Milli Eğitim Müdürlüğü");
  DuzeltmeAlicisi adsiz;
  adsiz.aykirilar = {{"Birimler arası", "", "", "A", 90, 10, "y"}};
  // Empty unit and form names are replaced by general words in the letter, while the heading of
  // the joined text uses "(adsız)" instead.
  const DuzeltmeIstegi bos{"{okul}|{form}|{sayi}", "", "", "", 25, {}};
  EXPECT_EQ(duzeltmeMetni(adsiz, bos), "ilgili birim|istenen form|1");

  const std::vector<DuzeltmeAlicisi> iki{a, adsiz};
  // A blank line parts the letters, and nothing follows the last one.
  EXPECT_EQ(tumDuzeltmeMetinleri(iki, bos), "===== Atatürk İlkokulu =====\nAtatürk İlkokulu|istenen form|1\n\n"
                                            "===== (adsız) =====\nilgili birim|istenen form|1");
  const std::string crlf = tumDuzeltmeMetinleri(iki, istek, "\r\n");
  // This also proves that there is a line break at all; without one, the count of lone breaks
  // below would be zero for the wrong reason.
  EXPECT_EQ(crlf.find("\n"), crlf.find("\r\n") + 1);
  std::size_t yalniz = 0;
  // Counts line feeds without a carriage return before them. The separator has to reach the breaks
  // inside the template and between error lines, not just those between letters.
  for (std::size_t i = 0; i < crlf.size(); ++i) yalniz += crlf[i] == '\n' && (i == 0 || crlf[i - 1] != '\r');
  EXPECT_EQ(yalniz, 0u);
}

TEST(GuvenliAd, AsciiRunsAndLimits) {
  const std::vector<std::pair<std::string, std::string>> durumlar{
      {"Atatürk İlkokulu", "Ataturk_Ilkokulu"},
      {"Şehit Ömer / Halis-Demir (Ç.P.A.L.)", "Sehit_Omer_Halis-Demir_C_P_A_L"},
      {"a_ b", "a__b"},  // a run of others is one "_" beside the name's own
      {" ** ", "birim"},
      {"", "birim"},
      {std::string(100, 'x'), std::string(60, 'x')},
  };
  // Turkish letters become plain ones, a hyphen stays, and a trailing separator is dropped. A text
  // with nothing usable becomes "birim", and 60 characters is the limit.
  for (const auto& [metin, ad] : durumlar) EXPECT_EQ(guvenliAd(metin), ad) << metin;
}

TEST(UzunTarih, DayMonthNameYear) {
  // Months count from 1, and the day has no leading zero.
  EXPECT_EQ(uzunTarih(2027, 1, 5), "5 Ocak 2027");
  EXPECT_EQ(uzunTarih(2026, 8, 31), "31 Ağustos 2026");
  EXPECT_EQ(uzunTarih(2026, 12, 21), "21 Aralık 2026");
}

}  // namespace
}  // namespace drv
