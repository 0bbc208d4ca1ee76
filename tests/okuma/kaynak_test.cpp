/*
 * Checks how raw file bytes become a Kaynak and how a Kaynak becomes JSON. Bytes go through
 * kaynakOku together with a file name; the result is compared as the compact text of izgara or as
 * the full output of kaynakJson, and refusals are compared by the message hataMetni catches. The
 * middle tests call csvDeger, sayfaSec and sayfaListesi on values built by hand, with no file
 * involved. Fixtures are looked up under LORVEK_FIXTURES_DIR, which the build has to define.
 */
#include "app/analiz/kaynak_oku.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/okuma/kaynak_json.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

// Binary mode keeps the bytes exactly as stored. A missing fixture throws instead of giving empty
// bytes, because kaynakOku has a message of its own for empty input and the test would then fail
// for a misleading reason.
std::vector<std::uint8_t> fikstur(const std::string& yol) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/" + yol, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + yol);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

lib::Bytes bayt(std::string_view metin) { return lib::as_bytes(metin); }

// Gives the message of a lib::Error, or "" when reading succeeds, so a case that expects a message
// also fails if nothing is thrown. Other exception types pass through and fail the test.
std::string hataMetni(lib::Bytes bytes, std::string_view ad) {
  try {
    kaynakOku(bytes, ad);
  } catch (const lib::Error& hata) {
    return hata.what();
  }
  return "";
}

// The first sheet's grid as text: rows by "|", cells by ";", numbers in
// JavaScript's form, texts quoted, nulls empty.
std::string izgara(const Kaynak& k, std::size_t sayfa = 0) {
  std::string s;
  const auto& aoa = k.sayfalar.at(sayfa).aoa;
  for (std::size_t r = 0; r < aoa.row_count(); ++r) {
    if (r) s += '|';
    // A flag is needed because an empty first cell adds nothing to the text but still has to be
    // followed by a semicolon.
    bool ilk = true;
    for (const auto& hucre : aoa.row(r)) {
      if (!ilk) s += ';';
      ilk = false;
      const Deger d = k.deger(hucre);
      // The quotes tell the text '01' from the number 1. A null cell adds nothing, so it shows as
      // two semicolons in a row.
      s += d.metin_mi() ? std::string("'").append(d.metin()).append("'") : metne(d);
    }
  }
  return s;
}

TEST(KaynakOku, RefusesWhatCannotBeATable) {
  // The table below keeps only views, so the message needs a named string that lives as long as
  // the table does.
  const std::string eskiWord(DOC_MSG);
  struct Durum {
    std::string_view bytes, ad, mesaj;
  };
  // Emptiness is judged before the extension. After that the same readable text gets a different
  // refusal for each extension, since a name that promises a package or an old Word file is held
  // to it. Four bytes of line breaks are not an empty file, so bos.txt gets as far as the search
  // for a table.
  const Durum durumlar[] = {
      // Nothing to read, whatever the name says.
      {"", "bos.xlsx", "Dosya boş (0 bayt)."},
      {"", "bos.docx", "Dosya boş (0 bayt)."},
      {"", "bos.csv", "Dosya boş (0 bayt)."},
      {"", "bos.doc", "Dosya boş (0 bayt)."},
      {"Okul;Sayı\nA;1\n", "liste.xlsx",
       "Dosya bozuk ya da gerçek bir Excel dosyası değil; gönderenden yeniden isteyin"},
      {"Okul;Sayı\nA;1\n", "mektup.docx",
       "Dosya bozuk ya da gerçek bir Word dosyası değil; gönderenden yeniden isteyin"},
      {"Okul;Sayı\nA;1\n", "tablo.ods",
       "Dosya geçerli bir Excel/ODS dosyası değil (bozuk ya da başka biçimde kaydedilmiş)."},
      {"Okul;Sayı\nA;1\n", "eski.doc", eskiWord},
      {"\r\n\r\n", "bos.txt", "Dosyada okunacak tablo bulunamadı"},
      {"<html><body><p>Tablo yok</p></body></html>", "sayfa.doc", eskiWord},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(hataMetni(bayt(d.bytes), d.ad), d.mesaj) << d.ad;
}

TEST(KaynakOku, TextFilesReadAlikeInEveryEncoding) {
  const Kaynak cp1254 = kaynakOku(fikstur("workbook/text/libreoffice-windows1254.csv"), "a.csv");
  const std::string beklenen = kaynakJson(cp1254);
  // Pins one decoded phrase, because the comparisons below would also hold if all the encodings
  // were garbled alike.
  EXPECT_NE(beklenen.find("Şehit Öğretmen İlkokulu"), std::string::npos);
  for (const char* ikiz : {"libreoffice-utf8.csv", "libreoffice-utf8-bom.csv",
                           "libreoffice-utf16le-bom.csv"}) {
    EXPECT_EQ(kaynakJson(kaynakOku(fikstur(std::string("workbook/text/") + ikiz), "a.csv")),
              beklenen)
        << ikiz;
  }
  // Decimal commas read as numbers; a quoted line break stays in its cell.
  EXPECT_EQ(izgara(cp1254),
            "'Okul Adı';'İlçe';'Öğrenci Sayısı';'Not'|"
            "'Şehit Öğretmen İlkokulu';'Çankaya';1234.5;'Tırnaklı \"ad\", virgüllü'|"
            "'Gazi Ortaokulu';'Keçiören';980;'İki\nsatır'|"
            "'Işık Lisesi';'Ağrı; Doğubayazıt';15.25");
}

TEST(KaynakOku, CodesAndPhoneNumbersStayText) {
  // With semicolons between the fields, the comma is free to be the decimal sign: 1.234,56 becomes
  // 1234.56, while the leading zeros keep 05321234567, 01 and 06 as text.
  const Kaynak k = kaynakOku(
      bayt("Ad;Tel;Kod;Plaka;Sayı;Tutar\nA;05321234567;01;06;1.234,56;-12,5\n"), "liste.csv");
  EXPECT_EQ(izgara(k), "'Ad';'Tel';'Kod';'Plaka';'Sayı';'Tutar'|'A';'05321234567';'01';'06';1234.56;-12.5");
}

TEST(KaynakOku, ARenamedWorkbookIsReadByItsBytes) {
  // A .csv that is really a workbook package reads as the workbook.
  const auto xlsx = fikstur("workbook/xlsx/libreoffice_formula_cached_value.xlsx");
  const Kaynak k = kaynakOku(xlsx, "yanlis-ad.csv");
  EXPECT_EQ(kaynakJson(k), kaynakJson(kaynakOku(xlsx, "dogru.xlsx")));
}

TEST(KaynakOku, AWebPageSavedAsDocIsReadAsMarkup) {
  // The byte order mark and the two spaces come before the first tag, so markup has to be
  // recognised past both of them.
  const Kaynak k = kaynakOku(
      bayt("\xEF\xBB\xBF  <html><body><table><tr><td>Okul</td><td>Sayı</td></tr>"
           "<tr><td>A</td><td>12</td></tr></table></body></html>"),
      "rapor.doc");
  EXPECT_EQ(izgara(k), "'Okul';'Sayı'|'A';12");
}

TEST(KaynakOku, WordTablesBecomeNumberedSheetsWithTheirParagraphs) {
  const Kaynak docx = kaynakOku(fikstur("word/python_docx_forms.docx"), "form.docx");
  EXPECT_EQ(docx.tur, KaynakTuru::docx);
  ASSERT_EQ(docx.sayfalar.size(), 2u);
  EXPECT_EQ(docx.sayfalar[1].ad, "Tablo 2");
  // Merged cells repeat; numbers read, texts with units stay text.
  EXPECT_EQ(izgara(docx),
            "'Okul Bilgileri';'Okul Bilgileri';'Okul Bilgileri'|'Okul';'Kız';'Erkek'|"
            "'Atatürk İlkokulu';12;15|'Atatürk İlkokulu';7;9|"
            "'Toplam\n(tüm şubeler)';'19\nkişi';'24 kişi'");
  EXPECT_EQ(docx.sayfalar[0].altP.at(0).text, "Açıklamalar & notlar <ek>");

  // A legacy file reads the comma as the decimal point and keeps "007";
  // its paragraphs come back as Word paragraphs, the ones above bold.
  const Kaynak doc = kaynakOku(fikstur("word/doc_two_tables.doc"), "form.doc");
  ASSERT_EQ(doc.sayfalar.size(), 2u);
  // Compares only from the row that starts with '9-A' to the end. If that text is absent, substr
  // throws and the test fails.
  EXPECT_EQ(izgara(doc).substr(izgara(doc).find("'9-A'")), "'9-A';12;-3.5;'Çağrı İğdır'|'ğüşıöçİ';;'007';'son'");
  EXPECT_EQ(doc.sayfalar[0].ustP.at(0).xml,
            "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
            "<w:t xml:space=\"preserve\">Okul Bilgi Formu</w:t></w:r></w:p>");
  EXPECT_EQ(doc.sayfalar[0].altP.at(0).xml,
            "<w:p><w:r><w:t xml:space=\"preserve\">Ara paragraf</w:t></w:r></w:p>");

  // Whatever stops a legacy file, the user gets the one message.
  EXPECT_EQ(hataMetni(fikstur("word/doc_password.doc"), "gizli.doc"), DOC_MSG);
}

TEST(CsvDeger, TurnsPlainNumbersIntoNumbersOnly) {
  struct Durum {
    Deger girdi;
    std::string beklenen;  // a number in JavaScript's form, or the text quoted
  };
  // In " 1.234,5 " the outer blanks go, the dot groups thousands and the comma marks decimals,
  // giving 1234.5. A zero in front makes a code only when another digit follows it, so 0 and 0,5
  // are numbers but 01 and -05 are not. The sign may also be the Unicode minus U+2212.
  const Durum durumlar[] = {
      {Deger("12"), "12"},           {Deger(" 1.234,5 "), "1234.5"}, {Deger("+5"), "5"},
      {Deger("-12,5"), "-12.5"},     {Deger("\u22127"), "-7"},       {Deger("1 234"), "1234"},
      {Deger("0,5"), "0.5"},         {Deger("0"), "0"},
      // Codes, long digit runs, dates and anything with letters stay text.
      {Deger("01"), "'01'"},         {Deger("-05"), "'-05'"},        {Deger("1234567890123456"), "'1234567890123456'"},
      {Deger("15.09.2024"), "'15.09.2024'"}, {Deger("1.2.3"), "'1.2.3'"},
      {Deger("12 kg"), "'12 kg'"},   {Deger("1e3"), "'1e3'"},        {Deger(""), "''"},
  };
  for (const Durum& d : durumlar) {
    const Deger sonuc = csvDeger(d.girdi);
    EXPECT_EQ(sonuc.metin_mi() ? std::string("'").append(sonuc.metin()).append("'") : metne(sonuc),
              d.beklenen)
        << d.girdi.metin();
  }
  // A value that is not text keeps its kind: a boolean stays a boolean and null stays null.
  EXPECT_TRUE(csvDeger(Deger::mantiksal(true)).mantiksal_mi());
  EXPECT_TRUE(csvDeger(Deger()).bos());
}

// Builds a sheet whose first row holds doluSayisi cells, each with the number 1, so that argument
// is exactly how full the sheet is.
SayfaKaynak sayfa(std::string ad, std::size_t doluSayisi, bool gizli = false) {
  lib::workbook::GridBuilder b(1000);
  for (std::size_t i = 0; i < doluSayisi; ++i) b.set(0, static_cast<std::uint32_t>(i), lib::workbook::Cell::of_number(1));
  SayfaKaynak s;
  s.ad = std::move(ad);
  s.aoa = b.build().grid;
  if (gizli) s.gorunurluk = lib::workbook::Visibility::hidden;
  return s;
}

TEST(SayfaSec, PicksTheFullestVisibleSheetAndLeavesTheCombinedOneOut) {
  Kaynak k;
  k.sayfalar.push_back(sayfa("Kapak", 2));
  k.sayfalar.push_back(sayfa("Gizli", 9, true));
  k.sayfalar.push_back(sayfa("Veri", 5));
  k.sayfalar.push_back(sayfa("Veri 2", 5));
  k.sayfalar.push_back(sayfa("Tümü", 12));
  k.sayfalar.back().birlesik = true;
  // The hidden sheet with 9 cells and the combined one with 12 are passed over. "Veri" and "Veri
  // 2" tie at 5 and the earlier one wins, hence index 2.
  EXPECT_EQ(sayfaSec(k), 2u);
  // The list drops only the combined sheet; the hidden one stays in, which makes four of five.
  const auto liste = sayfaListesi(k);
  ASSERT_EQ(liste.size(), 4u);
  EXPECT_EQ(liste.back()->ad, "Veri 2");
  // With no sheets the answer is still 0, so a caller must check that a sheet exists before using
  // it as an index.
  EXPECT_EQ(sayfaSec(Kaynak{}), 0u);
}

TEST(KaynakJson, HasTheRecordsShape) {
  const Kaynak k = kaynakOku(bayt("Ad,Sayı\r\n\"Ali \"\"K\"\"\",3\r\n"), "a.csv");
  // A CSV file reports the type "xlsx" and one sheet named "Sheet1". The doubled quotes shrink to
  // one, which JSON then escapes, and the final line break adds no row.
  EXPECT_EQ(kaynakJson(k),
            R"({"tur":"xlsx","sayfalar":[{"ad":"Sheet1","aoa":[["Ad","Sayı"],["Ali \"K\"",3]],)"
            R"("merges":[],"gen":[null,null],"kok":{"r":0,"c":0}}]})");
}

TEST(KaynakJson, ReadsBackWhatItWrote) {
  for (const char* yol :
       {"workbook/text/libreoffice-windows1254.csv", "word/python_docx_forms.docx",
        "word/doc_two_tables.doc", "engine/ods/birlesik.ods", "engine/sayfa_bol/ayni_liste.xlsx",
        "engine/sayfa_bol/yan_yana.xlsx", "workbook/xlsx/openpyxl_merges_hidden_dates_1900.xlsx"}) {
    const std::string ad = yol;
    const std::string json = kaynakJson(kaynakOku(fikstur(yol), ad.substr(ad.rfind('/') + 1)));
    // Writing, reading and writing again must give the same text, so whatever kaynakJson puts out
    // has to be understood by kaynakJsonOku.
    EXPECT_EQ(kaynakJson(kaynakJsonOku(json)), json) << yol;
  }
}

TEST(KaynakJson, AMalformedRecordIsAnError) {
  // In order: an object where a cell belongs, a number where a row belongs, a negative row index,
  // and text left over after the closing brace.
  for (const char* bozuk : {R"({"sayfalar":[{"aoa":[[{}]]}]})", R"({"sayfalar":[{"aoa":[1]}]})",
                            R"({"sayfalar":[{"merges":[{"s":{"r":-1}}]}]})", R"({"tur":"xlsx"} x)"}) {
    EXPECT_THROW(kaynakJsonOku(bozuk), lib::Error) << bozuk;
  }
  // Fields it does not know are passed over.
  EXPECT_EQ(kaynakJsonOku(R"({"yeni":{"a":[1]},"tur":"docx","sayfalar":[]})").tur, KaynakTuru::docx);
}

}  // namespace
}  // namespace drv
