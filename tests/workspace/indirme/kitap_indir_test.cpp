/*
 * Drives the book download from both ends: excelIndir, which chooses the book when the raw answer
 * bytes are passed in, and kitapDoldurAc, which fills the book on request and writes the archive
 * entry. KitapFormu sets up the shared state, a workspace with the blank book and a byte store
 * beside it. The tests then vary the answers, the template or the store and compare the file name,
 * message and archive. The last test replaces the label hooks with small lambdas to check when a
 * book counts as mixed.
 */
#include "app/workspace/indirme/kitap_cevaplari.hpp"
#include "app/workspace/indirme/kitap_indir.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/indirme/excel_indir.hpp"
#include "lib/text/base64.hpp"
#include "tests/lib/fixtures.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;

std::vector<std::uint8_t> fixture(const std::string& ad) { return fixtures::bytes("../sablon/kitap/" + ad); }

// A form whose blank form is the five-sheet book, its answers added as the
// page adds them: the record through the intake, the bytes kept aside.
struct KitapFormu {
  Calisma calisma = yeniCalisma(ortam);
  HamDosyalar ham;

  KitapFormu() {
    sablonKoy(calisma, yazi(), fixture("kitap_sablon.xlsx"), "kitap_sablon.xlsx", ortam);
    yazi().alanlar["konu"] = "Okul bilgi formu";
  }
  Yazi& yazi() { return calisma.yazilar[0]; }
  // The intake keeps the record and ham keeps the bytes, so each file has to go to both. The store
  // key is read from the last answer right after alim.ekle, which ties the bytes to the hash the
  // intake itself recorded; reading it later in the loop would pair them with another file's hash.
  void ekle(const std::vector<std::string>& adlar) {
    DosyaAlimi alim(calisma, 0);
    for (const std::string& ad : adlar) {
      const std::vector<std::uint8_t> b = fixture(ad);
      alim.ekle({ad, b, "2026-12-01"}, ortam);
      ham.koy(metinAlani(yazi().alanlar, "id"), metinAlani(yazi().cevaplar.back().alanlar, "h"), b);
    }
    alim.bitir(ortam);
  }
};

TEST(KitapIndir, ABookTakesTheWorkbookDownloadAndTheButtonRecordsItInTheArchive) {
  KitapFormu f;
  f.ekle({"cevap_tam.xlsx"});
  EXPECT_TRUE(kitapUygun(f.yazi(), f.ham));
  EXPECT_FALSE(cokGonderen(f.yazi()));

  const ExcelIndirmesi e = excelIndir(f.calisma, f.yazi(), &f.ham);
  EXPECT_EQ(e.dosya.ad, "Kitap_Okul_bilgi_formu.xlsx");
  EXPECT_EQ(e.mesaj,
            "Kitap doldur: şablonun 5 sayfasından 5 tanesi dolduruldu (25 hücre). Şablonun dolu hücreleri ve biçimi "
            "korundu. Ayrıntı “Eksikler” sayfasında.");
  ASSERT_TRUE(e.arsiv);
  EXPECT_EQ(e.arsiv->tur, "Kitap doldur");
  EXPECT_EQ(e.arsiv->sablon, "kitap_sablon.xlsx");
  EXPECT_EQ(e.arsiv->ozet, "5/5 sayfa, 25 hücre");
  // Without the incoming bytes the chain goes on as before.
  EXPECT_NE(excelIndir(f.calisma, f.yazi()).dosya.ad, "Kitap_Okul_bilgi_formu.xlsx");

  const KitapDoldurma d = kitapDoldurAc(f.calisma, f.yazi(), f.ham, ortam);
  ASSERT_TRUE(d.dosya);
  EXPECT_FALSE(d.uyari);
  EXPECT_EQ(d.dosya->bytes, e.dosya.bytes);
  const lib::json::Tree& islem = arsivListesi(std::as_const(f.calisma), "islem");
  // excelIndir ran twice above and still there is one entry: it only hands its record back in
  // e.arsiv, while kitapDoldurAc adds its own to the workspace.
  ASSERT_EQ(islem.size(), 1u);
  EXPECT_EQ(metinAlani(islem[0], "ozet"), "5/5 sayfa, 25 hücre");
}

TEST(KitapIndir, TheButtonSaysWhatIsMissing) {
  KitapFormu f;
  f.ekle({"cevap_adi_degisik.xlsx"});
  // One answer sheet is no book; the trial book still fills the cover.
  EXPECT_FALSE(kitapUygun(f.yazi(), f.ham));
  // kitapDoldurAc does not depend on kitapUygun: with one matching sheet out of five it still
  // produces a file.
  KitapDoldurma d = kitapDoldurAc(f.calisma, f.yazi(), f.ham, ortam);
  ASSERT_TRUE(d.dosya);
  EXPECT_NE(d.mesaj.find("5 sayfasından 1 tanesi dolduruldu"), std::string::npos) << d.mesaj;

  KitapFormu yabanci;
  yabanci.ekle({"cevap_personel_1.xlsx"});
  // Swapping the template bytes leaves the template and the answer with no sheet name in common,
  // so the result is a warning and no file.
  yabanci.yazi().alanlar["tplHam"] = lib::text::base64_encode(fixture("cevap_notlar.xlsx"));
  d = kitapDoldurAc(yabanci.calisma, yabanci.yazi(), yabanci.ham, ortam);
  EXPECT_FALSE(d.dosya);
  EXPECT_TRUE(d.uyari);
  EXPECT_EQ(d.mesaj,
            "Şablon ile cevap dosyasında aynı adlı sayfa bulunamadı; doldurulacak bir şey yok. Sayfa adlarını (sekme "
            "adları) kontrol edin.");

  KitapFormu cevapsiz;
  d = kitapDoldurAc(cevapsiz.calisma, cevapsiz.yazi(), cevapsiz.ham, ortam);
  EXPECT_EQ(d.mesaj,
            "Kitap doldur için 2. adıma dolu (cevap) Excel dosyasını (.xlsx) ekleyin. Şablonun sayfalarıyla aynı adlı "
            "sayfalar aranır.");
  // After a reload: the answer is listed, its bytes are not held.
  KitapFormu yeniden;
  yeniden.ekle({"cevap_tam.xlsx"});
  // The answer record is still in the form, but the store passed in is empty, which gives a
  // different message from having no answer at all.
  d = kitapDoldurAc(yeniden.calisma, yeniden.yazi(), HamDosyalar{}, ortam);
  EXPECT_EQ(d.mesaj, HAM_YOK);
  // This form has no answers either, yet the message is about the template, so the template's type
  // is checked before the answers.
  cevapsiz.yazi().alanlar["tplHamAd"] = "kitap.ods";
  d = kitapDoldurAc(cevapsiz.calisma, cevapsiz.yazi(), cevapsiz.ham, ortam);
  EXPECT_EQ(d.mesaj, "Kitap doldur için önce boş Excel şablonunu (.xlsx) “Boş form” bölümüne yükleyin.");
  EXPECT_TRUE(arsivListesi(std::as_const(cevapsiz.calisma), "islem").empty());
}

TEST(KitapIndir, AMixedBookNeedsLabelsOnSomeSheetsPeopleAndAnAnswerForTheRest) {
  KitapFormu f;
  f.ekle({"cevap_personel_1.xlsx"});
  EtiketKancalari etiket;
  // Only the first sheet is filled by label here, leaving the other four to the answer file.
  etiket.etiketli = [](std::size_t i) { return i == 0; };
  // An empty optional means the people are available; a text is the reason they are not, and
  // further down it is enough to stop the book from being mixed.
  etiket.kisiYok = [] { return std::optional<std::string>(); };
  etiket.doldur = [](std::vector<std::uint8_t> p) -> std::variant<EtiketDolumu, std::string> {
    return EtiketDolumu{std::move(p), {1}};
  };
  EXPECT_FALSE(kitapUygun(f.yazi(), f.ham));
  EXPECT_TRUE(kitapKarma(f.yazi(), f.ham, &etiket));
  EXPECT_TRUE(kitapUygun(f.yazi(), f.ham, &etiket));
  etiket.kisiYok = [] { return std::optional<std::string>("liste yok"); };
  EXPECT_FALSE(kitapKarma(f.yazi(), f.ham, &etiket));
  etiket.kisiYok = [] { return std::optional<std::string>(); };
  // With every sheet labelled nothing is left for an answer to fill, so the book is no longer
  // mixed.
  etiket.etiketli = [](std::size_t) { return true; };
  EXPECT_FALSE(kitapKarma(f.yazi(), f.ham, &etiket));
}

}  // namespace
}  // namespace drv
