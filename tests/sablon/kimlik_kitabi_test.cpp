// The identity book over files LibreOffice saved: a directorate's three-sheet
// book and the copies seven schools sent back, each filled its own way. What
// came out is opened by LibreOffice itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/sablon/kitap/kimlik_uret.hpp"
#include "tests/sablon/libreoffice.hpp"

namespace drv {
namespace {

// A file that cannot be opened gives an empty vector, not an error, which is why SetUp asserts
// that each answer has bytes.
std::vector<std::uint8_t> oku(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/sablon/kimlik/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sheet missing from the CSV map gives no lines at all, so the tests assert the line count
// before they index into the result. Line n of the sheet is element n - 1.
std::vector<std::string> satirlar(const std::map<std::string, std::string>& csv, const std::string& sayfa) {
  std::vector<std::string> out;
  std::istringstream metin(csv.count(sayfa) ? csv.at(sayfa) : std::string());
  for (std::string s; std::getline(metin, s);) out.push_back(s);
  return out;
}

class KimlikKitabiDosyalari : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters twice. Names and bytes are paired by index further down, so this list and
    // adlar must stay in step. The first file's value also wins a cell: with cevap_ataturk ahead
    // of cevap_gazi, school 1003 keeps 320 and not 333.
    for (const char* ad : {"cevap_ataturk.xlsx", "cevap_gazi.xlsx", "cevap_yeni_okul.xlsx", "cevap_formul.xlsx",
                           "cevap_cift_satir.xlsx", "cevap_sifirli.xlsx", "cevap_kayik_sutun.xlsx"}) {
      bayt_.push_back(oku(ad));
      ASSERT_FALSE(bayt_.back().empty()) << ad;
    }
    const char* adlar[] = {"cevap_ataturk.xlsx",    "cevap_gazi.xlsx",    "cevap_yeni_okul.xlsx",  "cevap_formul.xlsx",
                           "cevap_cift_satir.xlsx", "cevap_sifirli.xlsx", "cevap_kayik_sutun.xlsx"};
    for (std::size_t i = 0; i < bayt_.size(); ++i) cevaplar_.push_back({adlar[i], bayt_[i]});
    sablon_ = oku("kimlik_sablon.xlsx");
  }

  std::vector<std::uint8_t> sablon_;
  std::vector<std::vector<std::uint8_t>> bayt_;
  std::vector<KimlikCevabi> cevaplar_;
};

TEST_F(KimlikKitabiDosyalari, ValuesLandOnTheRowsOfTheirSchoolNumbers) {
  ASSERT_TRUE(sabitKimlikUygun(sablon_, cevaplar_));
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon_, cevaplar_);
  EXPECT_EQ(k.toplamSayfa, 3u);
  EXPECT_EQ(k.dolan, 3u);
  const auto csv = libreoffice::csvSayfalari(k.out);
  // The counts above are checked on any machine; only the rows below need the CSV that LibreOffice
  // writes.
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  const auto ilk = satirlar(*csv, "İlkokul");
  ASSERT_EQ(ilk.size(), 35u);
  // The index is written as sheet row minus one, so 5 - 1 reads as row 5 and can be compared with
  // the cell addresses in the conflict list, such as D7.
  EXPECT_EQ(ilk[5 - 1], "1,1001,Atatürk İlkokulu,300,20,");
  // Both schools filled 1003's pupils: the first file's value stays.
  EXPECT_EQ(ilk[7 - 1], "3,1003,Cumhuriyet İlkokulu,320,22,");
  EXPECT_EQ(ilk[13 - 1], "9,1009,Yunus Emre İlkokulu,330,26,");
  // The typed derslik count replaced the template's estimate formula.
  EXPECT_EQ(ilk[14 - 1], "10,1010,Mehmet Akif İlkokulu,390,24,12");
  // 1011 twice in one answer: its first row's value stays, 1012 stays empty.
  EXPECT_EQ(ilk[15 - 1], "11,1011,Namık Kemal İlkokulu,270,19,");
  EXPECT_EQ(ilk[16 - 1], "12,1012,Ziya Gökalp İlkokulu,,,");
  // The last column adds up to 12, which is the one derslik count typed for school 1010.
  EXPECT_EQ(ilk[35 - 1], "TOPLAM,,,3520,251,12");
  const auto orta = satirlar(*csv, "Ortaokul");
  ASSERT_EQ(orta.size(), 35u);
  EXPECT_EQ(orta[14 - 1], "10,2010,Mehmet Akif Ortaokulu,512,33,16");
  // The school whose columns shifted wrote nothing into the wrong ones.
  EXPECT_EQ(orta[24 - 1], "20,2020,Alparslan Ortaokulu,,,");
  EXPECT_EQ(orta[35 - 1], "TOPLAM,,,1307,87,16");
  const auto lise = satirlar(*csv, "Lise");
  ASSERT_EQ(lise.size(), 35u);
  // The identity comes out as 0712, so the leading zero survives both the matching and the
  // writing.
  EXPECT_EQ(lise[16 - 1], "12,0712,Ziya Gökalp Lisesi,640,52,24");
}

TEST_F(KimlikKitabiDosyalari, ConflictsAndWhatHasNoPlaceAreListedOnTheirSheets) {
  const KimlikKitabiSonucu k = sabitKimlikUret(sablon_, cevaplar_);
  // A school number with no row in the template is not appended to the sheet; it is listed here
  // with the file it came from.
  EXPECT_EQ(k.yer, (std::vector<std::string>{"2099 (cevap_yeni_okul.xlsx)", "0799 (cevap_sifirli.xlsx)"}));
  const auto csv = libreoffice::csvSayfalari(k.out);
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  // The cell is the template's, while the row numbers in brackets are the answer's. School 1011
  // sits on template row 15 and came twice in one file, on rows 15 and 16, so only that entry
  // needs rows to tell its two sources apart.
  EXPECT_EQ(satirlar(*csv, "Çakışmalar"),
            (std::vector<std::string>{
                "Sayfa,Hücre,Kimlik,İlk dosya,İlk değer,Diğer dosya,Diğer değer",
                "İlkokul,D7,1003,cevap_ataturk.xlsx,320,cevap_gazi.xlsx,333",
                "İlkokul,D15,1011,cevap_cift_satir.xlsx (satır 15),270,cevap_cift_satir.xlsx (satır 16),275"}));
  const auto eksik = satirlar(*csv, "Eksikler");
  // One heading line and one line for each of the template's three sheets.
  ASSERT_EQ(eksik.size(), 4u);
  EXPECT_EQ(eksik[0], "Sayfa,Durum,Yazılan hücre,Çakışma (ilk değer korundu),Şablonda yeri olmayan kimlik,Not");
  // The 2 after the 23 written cells agrees with the two lines of the conflict sheet. The quote
  // before the note is CSV quoting, needed because the note holds commas.
  EXPECT_TRUE(eksik[1].starts_with("İlkokul,dolduruldu (kimlik / sabit satır),23,2,,\"Kaynak: cevap_ataturk.xlsx, "))
      << eksik[1];
  EXPECT_NE(eksik[1].find("| Çakışma: 2 hücre, ilk değer korundu. | Aynı kimlik birden çok satırda: 1011 "
                          "(cevap_cift_satir.xlsx: satır 15, 16)"),
            std::string::npos)
      << eksik[1];
  EXPECT_TRUE(
      eksik[2].starts_with("Ortaokul,dolduruldu (kimlik / sabit satır); başlığı farklı sütun yazılmadı,7,0,"
                           "2099 (cevap_yeni_okul.xlsx),"))
      << eksik[2];
  // The skipped column is named by its letter, the file, the header found there and the header the
  // template has.
  EXPECT_NE(eksik[2].find("D – cevap_kayik_sutun.xlsx (“Şube Sayısı”, şablonda “Öğrenci Sayısı”)"), std::string::npos)
      << eksik[2];
  EXPECT_TRUE(eksik[3].starts_with("Lise,dolduruldu (kimlik / sabit satır),3,0,0799 (cevap_sifirli.xlsx),"))
      << eksik[3];
}

}  // namespace
}  // namespace drv
