// The label fill on forms and lists made by real programs (openpyxl, then
// LibreOffice), and its output opened by LibreOffice.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/okuma/kaynak.hpp"
#include "app/sablon/etiket/etiket_uret.hpp"
#include "lib/workbook/workbook.hpp"
#include "tests/sablon/libreoffice.hpp"

namespace drv {
namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector, so a wrong name shows up only in the code that uses the bytes.
std::vector<std::uint8_t> fikstur(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/sablon/etiket/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The people of a list file's first sheet.
std::vector<EtiketKisi> kisiler(const std::string& ad) {
  // Goes through the same steps as a real source file: read it, then take the people from its
  // first sheet. The rest of the extraction result is discarded.
  const std::vector<std::uint8_t> bayt = fikstur(ad);
  const Kaynak k = dosyaOku(lib::Bytes(bayt), ad);
  return etiketKaynakKisiler(k, k.sayfalar.at(0), {}).kisiler;
}

// The text at a sheet address ("C7") of a written workbook.
struct Cikti {
  lib::workbook::Workbook k;
  explicit Cikti(const std::vector<std::uint8_t>& b) : k(lib::workbook::read_xlsx(lib::Bytes(b))) {}
  // satir counts from 1 and sutun from 0, so (0, 7, 2) is C7 on the first sheet. The grid begins
  // at the sheet's origin, hence the subtraction; it is unsigned, so the address must not lie
  // above or left of that origin.
  std::string at(std::size_t sayfa, std::uint32_t satir, std::uint32_t sutun) const {
    const lib::workbook::Sheet& s = k.sheets.at(sayfa);
    return std::string(k.text(s.grid.at(satir - 1 - s.origin_row, sutun - s.origin_column)));
  }
};

// Splits exported CSV at line breaks; a final line break adds no empty entry.
std::vector<std::string> satirlar(const std::string& csv) {
  std::vector<std::string> out;
  std::istringstream in(csv);
  for (std::string s; std::getline(in, s);) out.push_back(s);
  return out;
}

TEST(EtiketFikstur, TheStaffListFillsTheBoxedFormBlockByBlock) {
  const std::vector<EtiketKisi> k = kisiler("personel_listesi.xlsx");
  ASSERT_EQ(k.size(), 8u);  // the teacher has no title
  EXPECT_EQ(k[0].ad, "Ahmet Yılmaz");  // "Adı Soyadı", not the bare "Öğretmen" column
  const EtiketUretimi u = etiketUret(fikstur("kadro_formu.xlsx"), k);
  EXPECT_EQ(u.sayfa, "Görevlendirme");
  const Cikti c(u.out);
  ASSERT_EQ(c.k.sheets.size(), 3u);
  // Row 4 holds the department chiefs and row 5 the workshop chiefs, with one block starting at
  // each of columns A, C and E.
  EXPECT_EQ(c.at(0, 4, 0), "Elektrik-Elektronik Teknolojisi Ahmet Yılmaz");
  EXPECT_EQ(c.at(0, 4, 2), "Bilişim Teknolojileri Zeynep Kaya");
  // This label has several lines, so the title stays below the name; the single-line labels were
  // replaced entirely.
  EXPECT_EQ(c.at(0, 4, 4), "\nMakine ve Tasarım Teknolojisi Fatma Şahin\nAlan Şefi");
  EXPECT_EQ(c.at(0, 5, 0), "Elektrik-Elektronik Teknolojisi Ayşe Çelik");
  // The list spells this unit without the hyphen. It still matches the block, and the text written
  // keeps the list's spelling.
  EXPECT_EQ(c.at(0, 5, 1), "Elektrik Elektronik Teknolojisi Hasan Öztürk");
  EXPECT_EQ(c.at(0, 5, 2), "Bilişim Teknolojileri Mehmet Demir");
  EXPECT_EQ(c.at(0, 5, 4), "Atölye Şefi");  // the Makine block has no workshop chief
  // The colon label stays untouched; the name goes into C7 beside it.
  EXPECT_EQ(c.at(0, 7, 0), "Laboratuvar Şefi:");
  EXPECT_EQ(c.at(0, 7, 2), "Kimya Teknolojisi Emre Aydın");
  EXPECT_EQ(c.k.sheets[1].name, "Notlar");
  EXPECT_EQ(c.k.sheets[2].name, "Eksikler");

  const auto csv = libreoffice::csvSayfalari(u.out);
  // Skips only the LibreOffice half; the checks above have already run.
  if (!csv) GTEST_SKIP() << "soffice is not installed";
  ASSERT_TRUE(csv->count("Görevlendirme") && csv->count("Eksikler") && csv->count("Notlar"));
  const std::string& form = csv->at("Görevlendirme");
  for (const char* ad : {"Elektrik-Elektronik Teknolojisi Ahmet Yılmaz", "Bilişim Teknolojileri Mehmet Demir",
                         "Makine ve Tasarım Teknolojisi Fatma Şahin", "Kimya Teknolojisi Emre Aydın"}) {
    EXPECT_NE(form.find(ad), std::string::npos) << ad;
  }
  // Selin Koç's unit has no block in the form, so the name may appear only on the Eksikler sheet.
  EXPECT_EQ(form.find("Selin"), std::string::npos);
  // Seven boxes filled and one empty make 8 boxes; seven people written and one left over make 8
  // people. The summary is quoted because it contains commas, and E5 is the cell that still showed
  // its label above.
  EXPECT_EQ(satirlar(csv->at("Eksikler")),
            (std::vector<std::string>{
                "Tür,Rol,Kutu / Kişi,Birim,Açıklama",
                "ÖZET,,\"Şablonda 8 kutu var: 7 dolu, 1 boş kaldı. Listede 8 kişi var; 1 kişi bazı sayfalarda "
                "yazılamadı (şablonda yeri yoksa yazılmaz).\",,",
                "Boş kalan kutu,Atölye Şefi,Görevlendirme!E5,,Listede bu kutu için kişi bulunamadı",
                "Yazılmayan kişi,Alan Şefi,Selin Koç,Muhasebe ve Finansman,birimi şablondaki hiçbir alan "
                "başlığıyla eşleşmedi"}));
}

TEST(EtiketFikstur, SeparateNameColumnsGiveWholeNames) {
  const std::vector<EtiketKisi> k = kisiler("personel_ad_soyad_ayri.xlsx");
  ASSERT_EQ(k.size(), 2u);
  // First name and surname come from two columns here, and must arrive joined in the same boxes,
  // A4 and C4, as with the full list.
  const Cikti c(etiketUret(fikstur("kadro_formu.xlsx"), k).out);
  EXPECT_EQ(c.at(0, 4, 0), "Elektrik-Elektronik Teknolojisi Ahmet Yılmaz");
  EXPECT_EQ(c.at(0, 4, 2), "Bilişim Teknolojileri Zeynep Kaya");
}

TEST(EtiketFikstur, TheOpenDocumentFormHasTheSameBoxes) {
  const std::vector<std::uint8_t> ods = fikstur("kadro_formu.ods"), xlsx = fikstur("kadro_formu.xlsx");
  EXPECT_TRUE(etiketVar(lib::Bytes(ods)));
  // Lists each box as role@row,column. Adding the sheet's origin turns grid positions into sheet
  // positions, so the two formats compare equal even if their grids start at different cells.
  const auto kutular = [](const std::vector<std::uint8_t>& b) {
    const lib::workbook::Workbook k = lib::workbook::read_workbook(lib::Bytes(b));
    const lib::workbook::Sheet& s = k.sheets.at(0);
    std::vector<std::string> out;
    for (const EtiketSlotu& sl : etiketSlotlariBul({s.grid, k.texts, s.merges}, EtiketUnvanlari())) {
      out.push_back(sl.rol + "@" + std::to_string(s.origin_row + sl.hr) + "," + std::to_string(s.origin_column + sl.hc));
    }
    return out;
  };
  EXPECT_EQ(kutular(ods), kutular(xlsx));
  // Without this count, two empty lists would pass the comparison above.
  EXPECT_EQ(kutular(xlsx).size(), 8u);
}

}  // namespace
}  // namespace drv
