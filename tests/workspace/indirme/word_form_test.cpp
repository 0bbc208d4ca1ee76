/*
 * Produces Word output from a blank form and its replies, then reads it back in two ways: as
 * tables through read_docx_tables, and as printed pages through a LibreOffice PDF. Table checks
 * prove the numbers, page checks prove orientation and order. For a printed form the first table
 * holds the sums and later tables the single senders. A list template takes another route and
 * keeps one row per school. The tests share form_test::Form, whose template is replaced before any
 * reply is added.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "lib/word/docx_tables.hpp"
#include "tests/lib/fixtures.hpp"
#include "tests/sablon/libreoffice.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;
using Row = std::vector<std::optional<std::string>>;

std::vector<std::uint8_t> fixture(const std::string& ad) { return fixtures::bytes("../sablon/word/" + ad); }
// Form::ekle takes file contents as a string, so the document's bytes are copied unchanged into
// one.
std::string metin(const std::string& ad) {
  const std::vector<std::uint8_t> b = fixture(ad);
  return std::string(b.begin(), b.end());
}

// The blank Word form in place of the fixture's workbook.
void formKoy(form_test::Form& f, const std::string& ad) {
  sablonKoy(f.calisma, f.yazi(), fixture(ad), "form.docx", ortam);
}

std::size_t say(const std::string& s, const std::string& parca) {
  std::size_t n = 0;
  for (std::size_t i = s.find(parca); i != std::string::npos; i = s.find(parca, i + parca.size())) ++n;
  return n;
}

TEST(WordForm, RepliesAreSummedIntoTheLandscapeFormWithADetailPagePerSender) {
  form_test::Form f;
  formKoy(f, "sinif_formu_yatay.docx");
  f.ekle({{"Atatürk İlkokulu.docx", metin("sinif_cevap_ataturk.docx")},
          {"Gazi Ortaokulu.docx", metin("sinif_cevap_gazi.docx")}});
  std::vector<std::string> gunluk;
  const std::vector<IndirilecekDosya> dosyalar = wordIndir(f.calisma, f.yazi(), &gunluk);
  ASSERT_EQ(dosyalar.size(), 1u);
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty log.
  EXPECT_TRUE(gunluk.empty()) << gunluk.front();
  EXPECT_TRUE(dosyalar[0].ad.starts_with("Birlesik_") && dosyalar[0].ad.ends_with(".docx")) << dosyalar[0].ad;

  const auto tablolar = lib::word::read_docx_tables(dosyalar[0].bytes);
  ASSERT_EQ(tablolar.size(), 3u);
  // The k-th "Erkek" takes the k-th of each reply; "3 öğrenci", "yok" and
  // "-" read as numbers.
  EXPECT_EQ(tablolar[0].rows, (std::vector<Row>{{"Sınıf / Cinsiyet", "Öğrenci Sayısı", "Devamsız Öğrenci", "Açıklama"},
                                                 {"5. Sınıf", "5. Sınıf", "5. Sınıf", "5. Sınıf"},
                                                 {"Erkek", "15", "2", std::nullopt},
                                                 {"Kız", "14", "0", std::nullopt},
                                                 {"6. Sınıf", "6. Sınıf", "6. Sınıf", "6. Sınıf"},
                                                 {"Erkek", "25", "2", std::nullopt},
                                                 {"Kız", "27", "0", std::nullopt},
                                                 {"7. Sınıf", "7. Sınıf", "7. Sınıf", "7. Sınıf"},
                                                 {"Erkek", "37", "3", std::nullopt},
                                                 {"Kız", "39", "2", std::nullopt},
                                                 {"TOPLAM", "157", "9", std::nullopt}}));
  EXPECT_EQ(tablolar[1].rows.at(0), (Row{"Sınıf / Cinsiyet", "Öğrenci Sayısı", "Devamsız Öğrenci", "Açıklama"}));
  // The detail table keeps what the sender reported: 12 here and "3 öğrenci" in the next one,
  // which together make the 15 in the summed table.
  EXPECT_EQ(tablolar[1].rows.at(2), (Row{"Erkek", "12", "1", std::nullopt}));
  EXPECT_EQ(tablolar[2].rows.at(2), (Row{"Erkek", "3 öğrenci", "1", std::nullopt}));

  // As LibreOffice prints it: every page landscape, the form first, then
  // one page per school under its name.
  const auto sayfalar = libreoffice::pdfSayfalari(dosyalar[0].bytes);
  // The pages come as an optional, so the test has to stop here before reading through it when
  // there is no result.
  ASSERT_TRUE(sayfalar);
  ASSERT_EQ(sayfalar->size(), 3u);
  for (const auto& s : *sayfalar) EXPECT_TRUE(s.yatay());
  EXPECT_NE(sayfalar->at(0).metin.find("157"), std::string::npos);
  EXPECT_NE(sayfalar->at(0).metin.find("Okul Müdürü"), std::string::npos);
  EXPECT_NE(sayfalar->at(1).metin.find("Atatürk İlkokulu"), std::string::npos) << sayfalar->at(1).metin;
  EXPECT_NE(sayfalar->at(2).metin.find("Gazi Ortaokulu"), std::string::npos);
}

// A reply in CSV to the staff form, the school named above the table.
std::string kadroCevabi(const std::string& okul, int matematik) {
  return "Okul Adı: " + okul + "\nBranş;Norm;Mevcut;İhtiyaç\nMatematik;" + std::to_string(matematik) +
         ";1;1\nTürkçe;2;2;0\nFen Bilimleri;1;1;0\n";
}

TEST(WordForm, APortraitCoverStaysAndFortyFiveSendersGetFortyPagesAndANote) {
  form_test::Form f;
  formKoy(f, "kadro_formu_iki_bolum.docx");
  // Two Word replies and 43 CSV replies make 45 senders, five more than the 40 that get a detail
  // page.
  std::vector<form_test::Form::Dosya> dosyalar{{"ataturk.docx", metin("kadro_cevap_ataturk.docx")},
                                              {"gazi.docx", metin("kadro_cevap_gazi.docx")}};
  for (int i = 1; i <= 43; ++i) {
    dosyalar.push_back({"okul" + std::to_string(i) + ".csv", kadroCevabi("Okul " + std::to_string(i) + " Ortaokulu", i)});
  }
  f.ekle(dosyalar);
  const std::vector<IndirilecekDosya> cikti = wordIndir(f.calisma, f.yazi());
  ASSERT_EQ(cikti.size(), 1u);
  const auto tablolar = lib::word::read_docx_tables(cikti[0].bytes);
  // One summed table, 40 detail tables and one table for the note, which is therefore at index 41.
  ASSERT_EQ(tablolar.size(), 1u + 40u + 1u);
  // Gazi lists Fen Bilimleri first: its values still go to their branch.
  EXPECT_EQ(tablolar[0].rows.at(1), (Row{"Matematik", std::to_string(4 + 6 + 43 * 44 / 2), "52", "44"}));
  // The CSV replies give 43, 43 and 0 for this branch, so the Word replies add 5, 4 and 1.
  // Matching rows by position instead of by branch name would move Gazi's values to the wrong
  // line.
  EXPECT_EQ(tablolar[0].rows.at(3), (Row{"Fen Bilimleri", "48", "47", "1"}));
  EXPECT_EQ(tablolar[41].rows, (std::vector<Row>{{"Not"},
                                                  {"Tüm gönderenler toplama ve «Gönderenler» listesinde; okul detay "
                                                   "sayfası en fazla 40 — 5 okul daha listede."}}));

  const auto sayfalar = libreoffice::pdfSayfalari(cikti[0].bytes);
  ASSERT_TRUE(sayfalar);
  // The page count is one higher than the table count because the cover has a page but no table:
  // cover, form, 40 details and the closing page.
  ASSERT_EQ(sayfalar->size(), 2u + 40u + 1u);
  EXPECT_FALSE(sayfalar->at(0).yatay());
  EXPECT_NE(sayfalar->at(0).metin.find("KAPAK"), std::string::npos);
  // The loop starts at 1 because the cover is the one portrait page; the orientation of each
  // section must survive the merge.
  for (std::size_t i = 1; i < sayfalar->size(); ++i) EXPECT_TRUE(sayfalar->at(i).yatay()) << i;
  EXPECT_NE(sayfalar->back().metin.find("Diğer okullar"), std::string::npos);
}

TEST(WordForm, AListTemplateGetsTheOrdinaryWordOutput) {
  // A list to fill with one row per school is no printed form: summing
  // schools row by row would be wrong.
  form_test::Form f;
  sablonKoy(f.calisma, f.yazi(), fixtures::bytes("../word/python_docx_forms.docx"), "liste.docx", ortam);
  f.ekle({{"a.csv", "Okul;Kız;Erkek\nAtatürk İlkokulu;1;2\n"}, {"b.csv", "Okul;Kız;Erkek\nGazi Ortaokulu;3;4\n"}});
  std::vector<std::string> gunluk;
  const std::vector<IndirilecekDosya> cikti = wordIndir(f.calisma, f.yazi(), &gunluk);
  ASSERT_FALSE(cikti.empty());
  const auto tablolar = lib::word::read_docx_tables(cikti[0].bytes);
  std::string hepsi;
  for (const auto& t : tablolar) {
    for (const auto& r : t.rows) {
      // Cells are joined in reading order with a semicolon after each, and an absent cell becomes
      // an empty one. A match below therefore shows that the name and its two numbers stand next
      // to each other, without fixing which table or row they are in.
      for (const auto& h : r) hepsi += h.value_or("") + ";";
    }
  }
  // Each school keeps its own row.
  EXPECT_NE(hepsi.find("Atatürk İlkokulu;1;2;"), std::string::npos) << hepsi;
  EXPECT_NE(hepsi.find("Gazi Ortaokulu;3;4;"), std::string::npos) << hepsi;
}

}  // namespace
}  // namespace drv
