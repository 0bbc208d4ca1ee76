/*
 * Exercises the option that writes merged data into a copy of the blank form instead of building a
 * new workbook. Tests switch it with bozmadanSec, call excelIndir and look at the writer used, the
 * message and the sheets in the resulting bytes. With the option on, a call ends in a filled copy,
 * in an error that names the reason, or, for a Word blank form, in the ordinary output with an
 * explanation. The last tests cover replies whose extra sheets are unchanged and identity books,
 * which also need the raw reply files.
 */
#include "app/workspace/indirme/bozmadan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/sablon/paket.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/kimlik_kitabi.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"
#include "app/workspace/kayit/yazi_ayarlari.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/sha256.hpp"
#include "tests/lib/fixtures.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::cevap;
using form_test::Form;

// An empty result means the download succeeded, which fails the tests that expect a refusal.
std::string hata(Form& f) {
  try {
    excelIndir(f.calisma, f.yazi());
  } catch (const lib::Error& e) {
    return e.what();
  }
  return {};
}

std::vector<std::string> sayfaAdlari(const std::vector<std::uint8_t>& bayt) { return kitapSayfaAdlari(bayt); }

TEST(Bozmadan, TheOptionIsStoredAndSaid) {
  Form f;
  EXPECT_FALSE(bozmadanAcik(f.calisma));
  EXPECT_EQ(bozmadanSec(f.calisma, true),
            "Şablonu bozmadan yaz: AÇIK – birleşik Excel, şablonun (ya da ilk örnek dosyanın) kopyasına yazılacak.");
  EXPECT_TRUE(bozmadanAcik(f.calisma));
  EXPECT_EQ(bozmadanSec(f.calisma, false), "Şablonu bozmadan yaz: kapalı.");
}

TEST(Bozmadan, WritesIntoTheBlankFormWhateverTheOutputChoiceAndAddsTheTrackingSheets) {
  lib::json::Tree okullar = lib::json::Tree::array();
  okullar.push_back(form_test::gonderenKaydi("Gazi İlkokulu", "700001"));
  okullar.push_back(form_test::gonderenKaydi("Fatih Ortaokulu", "700002"));
  okullar.push_back(form_test::gonderenKaydi("Cumhuriyet Lisesi", "700003"));
  Form f(std::move(okullar));
  f.ekle({{"gazi.csv", cevap("Gazi İlkokulu")}, {"fatih.csv", cevap("Fatih Ortaokulu", 2)}});
  ciktiSec(f.calisma, "excel", "tablo");
  // The baseline: with the same data and output choice but the option off, another writer is used.
  // The change below is therefore due to the option alone.
  const ExcelIndirmesi kapali = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(kapali.yazan, ExcelYazan::birlesik);

  bozmadanSec(f.calisma, true);
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(sonuc.yazan, ExcelYazan::sablon);
  EXPECT_TRUE(sonuc.gonderenSayfasiz);
  // False because the copy could take the tracking sheets, so no separate file is needed.
  EXPECT_FALSE(sonuc.takipAyri);
  EXPECT_EQ(sonuc.mesaj,
            "Şablonu bozmadan yazıldı: şablonun kopyasına yalnız veri hücreleri yazıldı. Gönderenler / Gelmeyenler / "
            "Takip aynı dosyada ek sayfalarda (ilk sayfa: doldurulmuş tablo).");
  EXPECT_EQ(sayfaAdlari(sonuc.dosya.bytes), (std::vector<std::string>{"Form", "Gönderenler", "Gelmeyenler", "Takip"}));
  const std::vector<SayfaGorunumu> k = kitapGorunumu(sonuc.dosya.bytes);
  // Indexes start at 0. Row 2 of the form holds the second sender, and the first row under the
  // heading of Gelmeyenler is the one listed school without a file.
  EXPECT_EQ(k[0].hucre(2, 0)->metin, "Fatih Ortaokulu");
  EXPECT_EQ(k[2].hucre(1, 1)->metin, "Cumhuriyet Lisesi");

  // When the copy cannot take them, the same sheets go as a file of their own.
  f.yazi().alanlar["konu"] = "Kasım sayımı";
  const IndirilecekDosya takip = takipDosyasi(f.calisma, f.yazi());
  EXPECT_EQ(takip.ad, "Takip_Kasim_sayimi.xlsx");
  EXPECT_EQ(sayfaAdlari(takip.bytes), (std::vector<std::string>{"Gönderenler", "Gelmeyenler", "Takip"}));
}

TEST(Bozmadan, RefusesRatherThanRebuildAndNamesTheReason) {
  Form f;
  f.ekle({{"gazi.csv", cevap("Gazi İlkokulu")}});
  bozmadanSec(f.calisma, true);
  // A sheet part that is no XML: the template write fails, and the rebuilt
  // workbook the chain would fall back to is refused.
  KitapPaketi p(form_test::bosForm());
  p.yaz("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row></worksheet>");
  // Only the stored workbook is replaced. The form already read from it stays, so the replies
  // still merge and the failure comes at the writing step.
  f.yazi().alanlar["tplHam"] = lib::text::base64_encode(p.paketle());
  const std::string m = hata(f);
  EXPECT_TRUE(m.starts_with("Şablonu bozmadan yazılamadı: ")) << m;
  EXPECT_TRUE(m.ends_with(". Hiçbir dosya indirilmedi; seçeneği kapatırsanız normal çıktı alınır.")) << m;
  // The general wording must not appear, since the actual cause is known here.
  EXPECT_EQ(m.find("bu şablon yapısı"), std::string::npos) << m;

  Form bos;
  bozmadanSec(bos.calisma, true);
  // With no replies at all, the usual message about having no rows comes first, not the refusal of
  // the option.
  EXPECT_EQ(hata(bos), BIRLESECEK_SATIR_YOK);
}

TEST(Bozmadan, AWordBlankFormGetsTheOrdinaryOutputWithTheReason) {
  Form f;
  f.ekle({{"gazi.csv", cevap("Gazi İlkokulu")}});
  // Only the stored name changes and the bytes remain the Excel form, so it is the extension that
  // leads to the ordinary output.
  f.yazi().alanlar["tplHamAd"] = "form.docx";
  bozmadanSec(f.calisma, true);
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi());
  EXPECT_TRUE(sonuc.mesaj.starts_with("Şablonu bozmadan yaz açık ama Excel şablonu / örnek dosya yok (ya da .docx); "
                                      "normal çıktı verildi."))
      << sonuc.mesaj;
  EXPECT_FALSE(sonuc.gonderenSayfasiz);
}

// A data sheet and an instructions sheet; `not_` is what the instructions
// sheet holds below its text (a sender writing there).
std::vector<std::uint8_t> notluKitap(bool veri, const std::string& not_) {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook k;
  auto& a = k.sheets.emplace_back();
  a.name = "Veri";
  a.rows = {{OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Öğretmen Sayısı")}};
  // Without data this is the blank form itself; with data it is a reply to it from one school.
  if (veri) a.rows.push_back({OutputCell::of_text("Gazi İlkokulu"), OutputCell::of_number(120), OutputCell::of_number(9)});
  auto& b = k.sheets.emplace_back();
  b.name = "Açıklama";
  b.rows = {{OutputCell::of_text("Sayıları rakamla yazınız. ")}};
  if (!not_.empty()) b.rows.push_back({OutputCell::of_text(not_)});
  return lib::workbook::write_xlsx(k);
}

TEST(Bozmadan, OtherSheetsUnchangedInTheRepliesMakeNoBook) {
  // The fixture takes file contents as a string. Building it from the iterator range keeps zero
  // bytes, which a zip package contains.
  const auto metin = [](const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); };
  Form f;
  sablonKoy(f.calisma, f.yazi(), notluKitap(false, ""), "form.xlsx", form_test::ortam);
  f.ekle({{"gazi.xlsx", metin(notluKitap(true, ""))}});
  EXPECT_TRUE(digerSayfalarSabit(f.yazi()));
  // One sender writing on the instructions sheet is enough to change the answer, even though the
  // first reply left that sheet as it was.
  f.ekle({{"fatih.xlsx", metin(notluKitap(true, "Servis yok"))}});
  EXPECT_FALSE(digerSayfalarSabit(f.yazi()));

  Form tek;  // one sheet: no book to tell apart
  EXPECT_FALSE(digerSayfalarSabit(tek.yazi()));
}

std::vector<std::uint8_t> kimlikFiksturu(const std::string& ad) {
  return fixtures::bytes("../sablon/kimlik/" + ad);
}

TEST(Bozmadan, AnIdentityBookIsTheTemplateWrittenAndItsReplacedFormulasAreCounted) {
  Form f;
  sablonKoy(f.calisma, f.yazi(), kimlikFiksturu("kimlik_sablon.xlsx"), "kimlik_sablon.xlsx", form_test::ortam);
  HamDosyalar ham;
  {
    DosyaAlimi alim(f.calisma, 0);
    for (const std::string ad : {"cevap_ataturk.xlsx", "cevap_formul.xlsx"}) {
      const std::vector<std::uint8_t> b = kimlikFiksturu(ad);
      alim.ekle({ad, b, "2026-12-01"}, form_test::ortam);
      // Raw files are stored under the merge's id and the SHA-256 of their content, so the bytes
      // put here must be exactly those given to the intake.
      ham.koy(metinAlani(f.yazi().alanlar, "id"), lib::text::sha256_hex(b), b);
    }
    alim.bitir(form_test::ortam);
  }
  // Two senders of a row-labelled form: merged as such without the option.
  ASSERT_TRUE(sabitKimlikUygun(f.yazi(), ham));
  ASSERT_TRUE(cokGonderen(f.yazi()));
  // The Kitap_ prefix tells the two outputs apart: absent here with the option off, required below
  // with it on.
  EXPECT_FALSE(excelIndir(f.calisma, f.yazi(), &ham).dosya.ad.starts_with("Kitap_"));
  bozmadanSec(f.calisma, true);
  const ExcelIndirmesi sonuc = excelIndir(f.calisma, f.yazi(), &ham);
  // One formula had to give way to a value sent in a reply. The message reports the count, so the
  // user learns that the copy differs from the form in more than its empty cells.
  EXPECT_EQ(sonuc.mesaj,
            "Şablonu bozmadan yazıldı: şablonun kopyasına yalnız veri hücreleri yazıldı; 1 formül gelen sabit değerle "
            "değiştirildi.");
  EXPECT_TRUE(sonuc.dosya.ad.starts_with("Kitap_")) << sonuc.dosya.ad;
  EXPECT_TRUE(sonuc.gonderenSayfasiz);
}

}  // namespace
}  // namespace drv
