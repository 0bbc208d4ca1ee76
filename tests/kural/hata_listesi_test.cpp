/*
 * Checks the workbooks and files made from the results of an audit: one list of all errors for the
 * user, and a correction request for each recipient. Most checks read the workbook model in
 * memory, row by row as text; others write it to xlsx and let LibreOffice open it, which is
 * skipped where that program is missing. The two outputs treat values differently: the user's list
 * shows them in full, while the requests mask those picked out by a caller's predicate.
 */
#include "app/kural/hata_listesi.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/text/js_number.hpp"
#include "lib/zip/reader.hpp"
#include "tests/sablon/libreoffice.hpp"

namespace drv {
namespace {

using lib::workbook::OutputSheet;
using lib::workbook::OutputWorkbook;

// What LibreOffice makes of a written workbook: the content part of the
// spreadsheet it saves (sheets, cells, filter ranges); nothing without it.
std::optional<std::string> libreOfficeIcerigi(const std::vector<std::uint8_t>& xlsx) {
  namespace fs = std::filesystem;
  // A working folder for this conversion; both the input and the .ods made from it lie here until
  // the end.
  const fs::path klasor = libreoffice::detail::klasor();
  libreoffice::detail::yaz(klasor / "k.xlsx", xlsx);
  std::optional<std::string> icerik;
  // The exit status alone is not enough: the converted file must exist as well before it is
  // opened.
  if (libreoffice::detail::donustur(klasor, klasor / "k.xlsx", "ods") && fs::exists(klasor / "k.ods")) {
    const std::vector<std::uint8_t> ods = [&] {
      const std::string b = libreoffice::detail::oku(klasor / "k.ods");
      return std::vector<std::uint8_t>(b.begin(), b.end());
    }();
    lib::zip::Archive arsiv(ods);
    // In an OpenDocument package this part holds the sheets, cells and filter ranges.
    if (const lib::zip::Entry* e = arsiv.find("content.xml")) icerik = arsiv.read_text(*e);
  }
  // Reached whether or not the conversion worked; the text has been read into icerik by then.
  fs::remove_all(klasor);
  return icerik;
}

// Numbers are printed the JavaScript way, so 3 becomes "3" and not "3.000000". Comparing rows as
// text is short, but it does not tell a number cell from a text cell.
std::string hucreMetni(const lib::workbook::OutputCell& h) {
  return h.kind == lib::workbook::CellKind::number ? lib::text::js_number_to_string(h.number) : h.text;
}

// A row that does not exist throws, so a missing row fails the test instead of comparing as empty.
std::vector<std::string> satir(const OutputSheet& s, std::size_t r) {
  std::vector<std::string> out;
  for (const auto& h : s.rows.at(r)) out.push_back(hucreMetni(h));
  return out;
}

// A column without a set width shows as -1, which no real width can equal.
std::vector<double> genislikler(const OutputSheet& s) {
  std::vector<double> out;
  for (const auto& g : s.column_widths) out.push_back(g.value_or(-1));
  return out;
}

// File, column and problem text are fixed; a test varies just the parts that it checks.
HataKaydi hata(std::string birim, std::string kod, std::size_t satir, std::string deger, std::string tur = "Kural") {
  return {std::move(birim),  std::move(kod), "cevap.xlsx", satir, "TC Kimlik",
          std::move(deger), "sorun",         std::move(tur)};
}

// Two units: Merkez with a code and two errors, Kale without a code and with one error and one
// outlier. Together they cover filled and empty code cells.
struct Denetim {
  std::vector<HataKaydi> hatalar{hata("Merkez", "06", 3, "12345678901"), hata("Merkez", "06", 4, "x", "Tür"),
                                 hata("Kale", "", 5, "")};
  std::vector<BirimOzeti> ozetler{{"Merkez", "06", "cevap.xlsx", 2, {"satır 3 \"A\": a", "satır 4 \"B\": b"}},
                                  {"Kale", "", "cevap.xlsx", 1, {"satır 5 \"A\": c"}}};
  std::vector<Aykiri> aykirilar{
      {"Birimler arası", "Kale", "", "Öğrenci", 130, 11, "diğerlerinin ortancasının 12 katı"}};
};

TEST(HataListesi, SheetsColumnsWidthsAndFilter) {
  const Denetim d;
  const OutputWorkbook k = hataListesiKitabi(d.hatalar, d.ozetler, d.aykirilar, BirimTuru::ilce);
  ASSERT_EQ(k.sheets.size(), 3u);
  const OutputSheet& h = k.sheets[0];
  EXPECT_EQ(h.name, "Hatalar");
  // The first header follows the kind of unit: "İlçe" here, "Okul" for the empty workbook below.
  EXPECT_EQ(satir(h, 0), (std::vector<std::string>{"İlçe", "Kod", "Dosya", "Satır", "Sütun", "Değer", "Sorun",
                                                    "Denetim"}));
  // The code stays "06" with its leading zero, which a number cell would have lost.
  EXPECT_EQ(satir(h, 1), (std::vector<std::string>{"Merkez", "06", "cevap.xlsx", "3", "TC Kimlik", "12345678901",
                                                    "sorun", "Kural"}));
  EXPECT_EQ(genislikler(h), (std::vector<double>{34, 10, 26, 6, 22, 18, 60, 8}));
  ASSERT_TRUE(h.auto_filter);
  // Rows and columns count from 0: the header is row 0 and the three errors end at row 3, while
  // column 7 is the eighth and last.
  EXPECT_EQ(h.auto_filter->last_row, 3u);
  EXPECT_EQ(h.auto_filter->last_column, 7u);

  const OutputSheet& o = k.sheets[1];
  EXPECT_EQ(o.name, "Birim özeti");
  EXPECT_EQ(satir(o, 0), (std::vector<std::string>{"İlçe", "Kod", "Dosya", "Hata sayısı", "İlk sorunlar"}));
  // The problems of a unit share one cell, joined by " | ".
  EXPECT_EQ(satir(o, 1), (std::vector<std::string>{"Merkez", "06", "cevap.xlsx", "2",
                                                    "satır 3 \"A\": a | satır 4 \"B\": b"}));
  EXPECT_EQ(genislikler(o), (std::vector<double>{34, 10, 26, 11, 90}));

  const OutputSheet& a = k.sheets[2];
  EXPECT_EQ(a.name, "Aykırı değerler");
  EXPECT_EQ(satir(a, 0),
            (std::vector<std::string>{"İlçe", "Kod", "Sütun", "Değer", "Karşılaştırılan", "Açıklama", "Tür"}));
  // The kind of outlier is the first field of the record but the last column of the sheet.
  EXPECT_EQ(satir(a, 1), (std::vector<std::string>{"Kale", "", "Öğrenci", "130", "11",
                                                    "diğerlerinin ortancasının 12 katı", "Birimler arası"}));
  EXPECT_EQ(genislikler(a), (std::vector<double>{34, 10, 22, 10, 14, 60, 14}));

  // Without outliers there is no outlier sheet; the filter still covers the header.
  const OutputWorkbook yalin = hataListesiKitabi({}, {}, {}, BirimTuru::okul);
  ASSERT_EQ(yalin.sheets.size(), 2u);
  EXPECT_EQ(satir(yalin.sheets[0], 0).front(), "Okul");
  // No errors leave the header alone, so the range ends at row 0.
  EXPECT_EQ(yalin.sheets[0].auto_filter->last_row, 0u);
  EXPECT_EQ(hataListesiAdi("Eylul_sayilari"), "Hata_listesi_Eylul_sayilari.xlsx");
  // Turkish letters in the name are replaced by ASCII ones, here both ı by i.
  EXPECT_EQ(hataListesiAdi("Kurs_katılımı"), "Hata_listesi_Kurs_katilimi.xlsx");
}

TEST(HataListesi, LibreOfficeOpensItWithTheFilterAndSheetNames) {
  const Denetim d;
  const OutputWorkbook kitap = hataListesiKitabi(d.hatalar, d.ozetler, d.aykirilar, BirimTuru::okul);
  const std::optional<std::string> icerik = libreOfficeIcerigi(lib::workbook::write_xlsx(kitap));
  if (!icerik) GTEST_SKIP() << "soffice is not installed";
  for (const char* ad : {"Hatalar", "Birim özeti", "Aykırı değerler"}) {
    EXPECT_NE(icerik->find("table:name=\"" + std::string(ad) + "\""), std::string::npos) << ad;
  }
  // The same range as in the model, in sheet notation: last row 3 and column 7, counted from 0,
  // are H4.
  EXPECT_NE(icerik->find("table:target-range-address=\"Hatalar.A1:Hatalar.H4\""), std::string::npos);
  EXPECT_NE(icerik->find("table:display-filter-buttons=\"true\""), std::string::npos);
  EXPECT_NE(icerik->find("<text:p>12345678901</text:p>"), std::string::npos);  // the user's own list: unmasked
}

DuzeltmeAlicisi alici(std::string birim, std::string kod) {
  DuzeltmeAlicisi a;
  // The names are moved into the recipient first, and the lines below read them from there; the
  // parameters are empty or unspecified after the move.
  a.birim = std::move(birim);
  a.kod = std::move(kod);
  a.hatalar = {hata(a.birim, a.kod, 3, "12345678901")};
  a.aykirilar = {{"Önceki dönem", a.birim, a.kod, "Öğrenci", 0, 15, "önceki dönemde 15, şimdi 0"}};
  return a;
}

// The predicate that decides which values are masked: here those of exactly 11 bytes, which fits
// the sample number 12345678901 and neither "x" nor "0".
const GizlemeSorusu ONBIR_HANE = [](const std::string& d) { return d.size() == 11; };

TEST(DuzeltmeKitabi, TitleHeaderErrorsThenOutliersMasked) {
  const OutputWorkbook k = duzeltmeKitabi(alici("Atatürk İlkokulu", "0712345"), ONBIR_HANE);
  ASSERT_EQ(k.sheets.size(), 1u);
  const OutputSheet& s = k.sheets[0];
  EXPECT_EQ(s.name, "Düzeltilecekler");
  EXPECT_EQ(satir(s, 0), (std::vector<std::string>{"Atatürk İlkokulu (0712345) – düzeltilecekler"}));
  // An empty row separates the title from the header, so the header is row 2 and the data starts
  // at row 3.
  EXPECT_TRUE(s.rows.at(1).empty());
  EXPECT_EQ(satir(s, 2), (std::vector<std::string>{"Satır", "Sütun", "Değer", "Sorun", "Dosya"}));
  // The first three and the last two characters stay, and the six between become stars, so the
  // length is still 11.
  EXPECT_EQ(satir(s, 3), (std::vector<std::string>{"3", "TC Kimlik", "123******01", "sorun", "cevap.xlsx"}));
  // Outliers follow the errors in the same table. They have no source row or file, so those cells
  // are empty, and a request to check is added to the explanation.
  EXPECT_EQ(satir(s, 4),
            (std::vector<std::string>{"", "Öğrenci", "0", "önceki dönemde 15, şimdi 0 – lütfen kontrol edin", ""}));
  EXPECT_EQ(genislikler(s), (std::vector<double>{7, 24, 18, 70, 26}));
  // A code made up for a sender without one is not shown.
  EXPECT_EQ(satir(duzeltmeKitabi(alici("Gazi Lisesi", "k3")).sheets[0], 0),
            (std::vector<std::string>{"Gazi Lisesi – düzeltilecekler"}));
  // The name for a single workbook leaves the code out, though this recipient has one; in the set
  // of files below it is included.
  EXPECT_EQ(duzeltmeExcelAdi(alici("Atatürk İlkokulu", "0712345")), "Duzeltme_Ataturk_Ilkokulu.xlsx");
}

TEST(DuzeltmeDosyalari, NamesRepeatsAndTheTextsFile) {
  // Three recipients end up with the same file name, since the slash and the final dot are not
  // carried over and the codes k3 and k9 are not shown. The repeats get _2 and _3 in the order of
  // the recipients.
  const std::vector<DuzeltmeAlicisi> alicilar{alici("Atatürk İlkokulu", "0712345"), alici("Gazi Lisesi", "k3"),
                                              alici("Gazi / Lisesi", ""), alici("Gazi Lisesi.", "k9")};
  DuzeltmeIstegi istek;
  istek.sablon = "{okul}\n{hatalar}";
  istek.gizle = ONBIR_HANE;
  const std::vector<IndirilecekDosya> d = duzeltmeDosyalari(alicilar, istek);
  std::vector<std::string> adlar;
  for (const IndirilecekDosya& f : d) adlar.push_back(f.ad);
  EXPECT_EQ(adlar, (std::vector<std::string>{"Duzeltme_Ataturk_Ilkokulu_0712345.xlsx", "Duzeltme_Gazi_Lisesi.xlsx",
                                             "Duzeltme_Gazi_Lisesi_2.xlsx", "Duzeltme_Gazi_Lisesi_3.xlsx",
                                             "Duzeltme_metinleri.txt"}));
  // The texts come after all the workbooks, hence back().
  const std::string metin(d.back().bytes.begin(), d.back().bytes.end());
  // Each text starts with a line naming its recipient. The template's \n arrives as \r\n, {okul}
  // becomes the name and {hatalar} the bulleted errors.
  EXPECT_TRUE(metin.starts_with("===== Atatürk İlkokulu =====\r\nAtatürk İlkokulu\r\n• Satır 3, TC Kimlik: sorun"));
  EXPECT_NE(metin.find("(yazılan: 123******01)"), std::string::npos);
  // Masking has to cover the texts as well as the workbooks: the full number must not occur
  // anywhere in the file.
  EXPECT_EQ(metin.find("12345678901"), std::string::npos);
  EXPECT_EQ(duzeltmeZipAdi("Eylul"), "Duzeltme_istekleri_Eylul.zip");
  EXPECT_EQ(duzeltmeZipAdi("Eylül"), "Duzeltme_istekleri_Eylul.zip");

  // Comes last because GTEST_SKIP leaves the test: all the checks above still run without
  // LibreOffice.
  const auto csv = libreoffice::csvSayfalari(d.front().bytes);
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  ASSERT_EQ(csv->size(), 1u);
  EXPECT_EQ(csv->begin()->first, "Düzeltilecekler");
  // The error row as LibreOffice reads it back, with the value already masked in the file itself.
  EXPECT_NE(csv->begin()->second.find("3,TC Kimlik,123******01,sorun,cevap.xlsx"), std::string::npos);
}

}  // namespace
}  // namespace drv
