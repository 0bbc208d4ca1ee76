/*
 * Fills a five-sheet template fixture with different sets of answer files and checks the written
 * cells, the report and the message to the user. The constructor of Kitap does the whole run: it
 * loads the answers, calls kitapUret and reads the result back into cikti, so the tests only
 * compare. Sheets are addressed by index: Kapak 0, Personel 1, Faaliyetler 2, Açıklamalar 3 and
 * Özet 4, with the added Eksikler at 5. Where LibreOffice is installed, its CSV output also proves
 * that the template's formulas still work.
 */
#include "app/sablon/kitap/kitap_uret.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/sablon/kitap/kitap_imza.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "tests/lib/fixtures.hpp"
#include "tests/sablon/kitap_yardim.hpp"
#include "tests/sablon/libreoffice.hpp"

namespace drv {
namespace {

// The fixtures of tests/fixtures/sablon/kitap, made by its script.
struct Kitap {
  // A deque does not move its earlier elements when it grows at the end, so what cevaplar was
  // given from baytlar stays in place while more files are loaded.
  std::deque<std::vector<std::uint8_t>> baytlar;
  std::vector<KitapGirdisi> cevaplar;
  KitapSonucu sonuc;
  std::vector<SayfaGorunumu> cikti;

  // The order of the names is the order of the answers, and so decides whose rows come first when
  // blocks are stacked.
  explicit Kitap(std::vector<std::string> adlar) {
    for (const std::string& ad : adlar) {
      baytlar.push_back(dosya(ad));
      cevaplar.push_back({ad, baytlar.back()});
    }
    sonuc = kitapUret(dosya("kitap_sablon.xlsx"), cevaplar);
    cikti = kitapGorunumu(sonuc.out);
  }
  static std::vector<std::uint8_t> dosya(const std::string& ad) { return fixtures::bytes("../sablon/kitap/" + ad); }

  std::vector<std::string> rapor(const std::string& sayfa) const { return kitap_yardim::raporSatiri(sonuc, sayfa); }
  // A written cell of a template sheet, "" when empty.
  std::string hucre(std::size_t sayfa, std::uint32_t r, std::uint32_t c) const {
    // Rows and columns count from zero, so (2, 2, 1) is B3 of Faaliyetler. A sheet index that does
    // not exist throws instead of reading as empty.
    const GorunumHucresi* h = cikti.at(sayfa).hucre(r, c);
    return h ? metne(h->deger()) : "";
  }
  bool formul(std::size_t sayfa, std::uint32_t r, std::uint32_t c) const {
    const GorunumHucresi* h = cikti.at(sayfa).hucre(r, c);
    return h && h->formul;
  }
};

using Satir = std::vector<std::string>;

TEST(KitapUret, AnAnswerWithTheSameFiveSheetsFillsEveryEmptyCellAndKeepsTheTemplatesOwn) {
  const Kitap k({"cevap_tam.xlsx"});
  EXPECT_EQ(k.sonuc.toplamSayfa, 5u);
  EXPECT_EQ(k.sonuc.dolan, 5u);
  // Kapak, Faaliyetler and Özet give 5 + 8 + 3 = 16 of these; the other 9 are in Personel and
  // Açıklamalar.
  EXPECT_EQ(k.sonuc.topYaz, 25u);
  EXPECT_EQ(kitapMesaji(k.sonuc),
            "Kitap doldur: şablonun 5 sayfasından 5 tanesi dolduruldu (25 hücre). Şablonun dolu hücreleri ve biçimi "
            "korundu. Ayrıntı “Eksikler” sayfasında.");
  // After the name and status come three counts: cells written, cells where the template's own
  // content differed and was kept, and cells with no place. The note is last.
  EXPECT_EQ(k.rapor("Kapak"), (Satir{"Kapak", "dolduruldu", "5", "0", "0", "Kaynak: cevap_tam.xlsx"}));
  // The row totals are formulas showing nothing until filled: they keep
  // their formulas and count as different, never as written.
  EXPECT_EQ(k.rapor("Faaliyetler"), (Satir{"Faaliyetler", "dolduruldu", "8", "7", "0", "Kaynak: cevap_tam.xlsx"}));
  EXPECT_EQ(k.rapor("Özet"), (Satir{"Özet", "dolduruldu", "3", "1", "0", "Kaynak: cevap_tam.xlsx"}));
  EXPECT_EQ(k.rapor("Açıklamalar")[1], "dolduruldu");
  EXPECT_EQ(k.hucre(0, 2, 1), "Atatürk İlkokulu");
  EXPECT_EQ(k.hucre(0, 3, 1), "712345");
  EXPECT_EQ(k.hucre(1, 4, 1), "Zeynep Demir");
  EXPECT_EQ(k.hucre(2, 2, 1), "12");
  EXPECT_TRUE(k.formul(2, 2, 3));
  EXPECT_TRUE(k.formul(4, 5, 1));
  EXPECT_EQ(k.hucre(3, 7, 1), "15.12.2026");
  EXPECT_EQ(k.hucre(4, 7, 1), "Kütüphane yenilendi");
  // The template's five sheets and the report sheet added after them.
  ASSERT_EQ(k.cikti.size(), 6u);
  EXPECT_EQ(k.cikti[5].ad, "Eksikler");
  EXPECT_EQ(k.hucre(5, 0, 3), "Şablonda dolu, cevapta farklı (şablon korundu)");

  const auto csv = libreoffice::csvSayfalari(k.sonuc.out);
  if (!csv) GTEST_SKIP() << "LibreOffice is not installed";
  // The template's formulas work over the written counts.
  EXPECT_NE(csv->at("Faaliyetler").find("1. Sınıf,12,14,26"), std::string::npos) << csv->at("Faaliyetler");
  // The total row adds up the columns and then itself, 46 + 48 = 94, so it proves that all the
  // counts were written as numbers and not as text.
  EXPECT_NE(csv->at("Faaliyetler").find("TOPLAM,46,48,94"), std::string::npos) << csv->at("Faaliyetler");
  EXPECT_NE(csv->at("Özet").find("TOPLAM,1235"), std::string::npos) << csv->at("Özet");
  EXPECT_NE(csv->at("Kapak").find("Okul Adı:,Atatürk İlkokulu"), std::string::npos);
  EXPECT_NE(csv->at("Eksikler").find("Kapak,dolduruldu,5,0,0,Kaynak: cevap_tam.xlsx"), std::string::npos)
      << csv->at("Eksikler");
}

TEST(KitapUret, RenamedShiftedAndForeignSheetsArePairedOrReported) {
  const Kitap k({"cevap_adi_degisik.xlsx", "cevap_satir_ekli.xlsx", "cevap_notlar.xlsx"});
  EXPECT_EQ(k.rapor("Kapak"),
            (Satir{"Kapak", "dolduruldu", "5", "0", "0", "Kaynak: cevap_adi_degisik.xlsx [içerikten eşleşti: “Okul Bilgileri”]"}));
  EXPECT_EQ(k.hucre(0, 2, 1), "Gazi Ortaokulu");
  // One line typed above the title: every value lands back on its cell.
  EXPECT_EQ(k.rapor("Faaliyetler"),
            (Satir{"Faaliyetler", "dolduruldu", "8", "7", "0", "Kaynak: cevap_satir_ekli.xlsx [kayık 1/0]"}));
  // The shift 1/0 means one row and no columns, so the 20 typed in B4 of the answer is written to
  // B3.
  EXPECT_EQ(k.hucre(2, 2, 1), "20");
  EXPECT_EQ(k.hucre(2, 5, 2), "16");
  EXPECT_EQ(k.hucre(2, 0, 0), "SINIFLARA GÖRE ÖĞRENCİ");
  // The note typed where the template's merged box hides a cell has no place.
  EXPECT_EQ(k.rapor("Özet"), (Satir{"Özet", "dolduruldu", "3", "1", "1", "Kaynak: cevap_notlar.xlsx"}));
  EXPECT_EQ(k.rapor("Personel")[1], "cevapta karşılığı yok");
  EXPECT_EQ(k.rapor("Personel")[5],
            "Cevap dosyalarında bu sayfayla eşleşen sayfa yok (ne adı ne içeriği); şablon olduğu gibi kaldı");
  EXPECT_EQ(k.rapor("Notlar"),
            (Satir{"Notlar", "şablonda bu adlı sayfa yok (yazılmadı)", "0", "0", "0", "Kaynak: cevap_notlar.xlsx"}));
  // Okul Bilgileri was paired with Kapak by its content, so it must not turn up again as a sheet
  // without a match.
  EXPECT_TRUE(k.rapor("Okul Bilgileri").empty());
  // The 16 cells are 5 on Kapak, 8 on Faaliyetler and 3 on Özet. Notlar has no part in the five,
  // which are the template's sheets only.
  EXPECT_EQ(kitapMesaji(k.sonuc),
            "Kitap doldur: şablonun 5 sayfasından 3 tanesi dolduruldu (16 hücre). Şablonun dolu hücreleri ve biçimi "
            "korundu. 3 sayfa için eksik/uyumsuzluk var; ayrıntı “Eksikler” sayfasında.");
  EXPECT_EQ(kitapOzeti(k.sonuc), "3/5 sayfa, 16 hücre");
}

TEST(KitapUret, TwoAnswersToATableSheetStackTheirRowsNumberedAcrossBoth) {
  const Kitap k({"cevap_personel_1.xlsx", "cevap_personel_2.xlsx"});
  EXPECT_EQ(k.rapor("Personel"),
            (Satir{"Personel", "tablo: 2 dosyadan 5 satır eklendi (sütunlar başlığa göre eşlendi)", "19", "0", "0",
                   "Kaynak: cevap_personel_1.xlsx, cevap_personel_2.xlsx"}));
  // The table's first free row is index 3, and the numbering runs from 1 to 5 without starting
  // again at the second file.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(k.hucre(1, 3 + i, 0), std::to_string(i + 1));
  EXPECT_EQ(k.hucre(1, 5, 1), "Hasan Çelik");
  EXPECT_EQ(k.hucre(1, 6, 1), "Elif Şahin");
  EXPECT_EQ(k.hucre(1, 7, 2), "Memur");
  // The row after the fifth person stays blank, so no number is written ahead of the data.
  EXPECT_EQ(k.hucre(1, 8, 0), "");
  EXPECT_EQ(k.rapor("Kapak")[1], "cevapta karşılığı yok");
}

TEST(KitapUret, AnswersFillingTheSameBlockStackAndStopAtTheTemplatesTotalRow) {
  // The template has four class rows at indexes 2 to 5 and its total at 6. The first school fills
  // the four, 8 cells. The second school's four rows fall on 6 to 9: the two counts meeting the
  // total row are the 2 without a place, and the other three rows add 6, which makes 14 written.
  const Kitap k({"cevap_tam.xlsx", "cevap_satir_ekli.xlsx"});
  // The second school's block goes below the first; its first row meets
  // the TOTAL row's formulas, which have no room for it.
  EXPECT_EQ(k.rapor("Faaliyetler"),
            (Satir{"Faaliyetler", "satır eklendi (2 dosya, 8 satır)", "14", "14", "2",
                   "Kaynak: cevap_tam.xlsx, cevap_satir_ekli.xlsx [kayık 1/0] | Uyarı: 2 hücre alttaki şablon "
                   "içeriğine denk geldi; yeri olmadığı için yazılmadı"}));
  EXPECT_EQ(k.hucre(2, 2, 1), "12");
  // The total keeps its formula here; the 20 of the second school's first class would have gone
  // into this cell.
  EXPECT_TRUE(k.formul(2, 6, 1));
  EXPECT_EQ(k.hucre(2, 7, 1), "22");
  // This is the second school's last class, which stands at index 5 when that school answers
  // alone.
  EXPECT_EQ(k.hucre(2, 9, 2), "16");
}

TEST(KitapUret, TheTemplateIsABookItsAnswersFillSheetBySheet) {
  const std::vector<SayfaGorunumu> sablon = kitapGorunumu(Kitap::dosya("kitap_sablon.xlsx"));
  // One inner list of sheet names for each answer; the answers' cells are not looked at for this
  // decision.
  const std::vector<std::vector<std::string>> tam{kitapSayfaAdlari(Kitap::dosya("cevap_tam.xlsx"))};
  const std::vector<std::vector<std::string>> tek{kitapSayfaAdlari(Kitap::dosya("cevap_notlar.xlsx"))};
  EXPECT_TRUE(kitapSablonuMu(sablon, tam));
  // This answer could fill Özet in an earlier test, but one shared sheet is not enough to make the
  // template a book.
  EXPECT_FALSE(kitapSablonuMu(sablon, tek));
  // The signature is made of the sheet's fixed texts in lower case and without Turkish marks, so
  // spelling them in capitals does not change it.
  EXPECT_EQ(yerlesimImzasi(sablon[4]), "genel ozet|konu|sayi|kitap sayisi#4");
  // Cut down to its first sheet, the same template is no book, even with the answer that matched
  // all five.
  EXPECT_FALSE(kitapSablonuMu(std::span(sablon).first(1), tam));
}

}  // namespace
}  // namespace drv
