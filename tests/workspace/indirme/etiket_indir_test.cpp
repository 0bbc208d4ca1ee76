/*
 * Fills the titled boxes of a blank Excel form from a staff list and checks the resulting
 * workbook, message and archive record. The fixture keeps the template on the form as base64 text
 * beside its file name, the tests add lists as source files, and etikettenDoldurIndir answers with
 * a file, an error message or a question about the columns. User titles and saved column choices
 * live in the workspace, so they have to be set before the call that relies on them.
 */
#include "app/workspace/indirme/etiket_indir.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/arsiv/eslesme_hafizasi.hpp"
#include "app/workspace/indirme/excel_indir.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "tests/sablon/etiket_yardim.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using etiket_yardim::kitap;
using etiket_yardim::Okunmus;
using etiket_yardim::Satirlar;
using form_test::Form;

// A staff form: two department blocks, a principal's deputy and a
// treasurer box.
const Satirlar KADRO = {{"Elektrik-Elektronik Teknolojisi Alanı", "", "Bilişim Teknolojileri Alanı"},
                        {"Alan Şefi", "", "Alan Şefi"},
                        {"Atölye Şefi", "", "Atölye Şefi"},
                        {"Müdür Yardımcısı:", "", "Sayman"}};

// The form fixture takes file contents as a string; building it from the iterator range keeps the
// zero bytes that workbook data can hold.
std::string dosya(const Satirlar& satirlar) {
  const std::vector<std::uint8_t> b = kitap(satirlar);
  return std::string(b.begin(), b.end());
}

// Template bytes and template name are stored separately, so a test can vary the extension alone
// while the bytes stay the same.
struct EtiketFormu : Form {
  explicit EtiketFormu(const Satirlar& sablon = KADRO, std::string ad = "kadro.xlsx") {
    yazi().alanlar["konu"] = "Şef görevlendirme";
    yazi().alanlar["tplHam"] = lib::text::base64_encode(kitap(sablon));
    yazi().alanlar["tplHamAd"] = ad;
  }
};

// Six rows but five people: Nur Ay stands here twice with the same duty and counts once. The
// electrical branch is written without the hyphen and the word Alanı that the form prints, so the
// match has to bridge both.
const Satirlar LISTE = {{"Adı Soyadı", "Alan", "Görev"},
                        {"Ali Veli", "Bilişim Teknolojileri", "Alan Şefi"},
                        {"Can Er", "Elektrik Elektronik Teknolojisi", "Alan Şefi"},
                        {"Ece Su", "Bilişim Teknolojileri", "Atölye Şefi"},
                        {"Nur Ay", "", "Md. Yrd."},
                        {"Nur Ay", "", "Md. Yrd."},
                        {"Oya Er", "", "Sayman"}};

// Rows and columns count from zero, so (1, 0) is cell A2.
std::string hucre(const Okunmus& o, std::size_t r, std::size_t c) {
  return std::string(o.k.text(o.k.sheets[0].grid.at(r, c)));
}

TEST(EtiketIndir, TheListFillsTheBoxesAndTheArchiveRecordsEveryName) {
  EtiketFormu f;
  // Unlike Alan Şefi, this title is not known beforehand and has to be added before the boxes are
  // filled.
  etiketRolEkle(f.calisma, "Sayman");
  f.ekle({{"personel.xlsx", dosya(LISTE)}});
  const EtiketIndirmesi e = etikettenDoldurIndir(f.calisma, f.yazi());
  ASSERT_TRUE(e.dosya) << e.mesaj;
  EXPECT_FALSE(e.hata);
  EXPECT_EQ(e.dosya->ad, "Etiketten_Sef_gorevlendirme.xlsx");
  // Each pair is filled slots over slots present, and 2 + 1 + 1 + 1 gives the 5 people. One Atölye
  // Şefi slot stays open because the list names nobody with that duty for the electrical branch.
  EXPECT_EQ(e.mesaj,
            "Etiketten dolduruldu (Alan Şefi: 2/2, Atölye Şefi: 1/2, Md. Yrd.: 1/1, Sayman: 1/1; 5 kişi, 1 kaynak "
            "sayfa tarandı). Şablon düzeni korundu. Uyarı: Atölye Şefi (Elektrik-Elektronik Teknolojisi Alanı): 1 "
            "slot boş kaldı (kişi 0, slot 1).");
  const Okunmus o(e.dosya->bytes);
  EXPECT_EQ(hucre(o, 1, 0), "Elektrik Elektronik Teknolojisi Can Er");
  EXPECT_EQ(hucre(o, 1, 2), "Bilişim Teknolojileri Ali Veli");
  EXPECT_EQ(hucre(o, 2, 2), "Bilişim Teknolojileri Ece Su");
  EXPECT_EQ(hucre(o, 3, 1), "Nur Ay");  // an automatic title: the name alone, beside the colon
  // Without a colon the label gives up its own cell: the name replaces the word Sayman.
  EXPECT_EQ(hucre(o, 3, 2), "Oya Er");
  ASSERT_TRUE(e.arsiv);
  EXPECT_EQ(e.arsiv->tur, "Etiketten doldur");
  EXPECT_EQ(e.arsiv->sablon, "kadro.xlsx");
  EXPECT_EQ(e.arsiv->ozet, "5 kişi yazıldı");
  ASSERT_EQ(e.arsiv->kisiler.size(), 5u);
  EXPECT_EQ(e.arsiv->kisiler[0].rol, "Alan Şefi");
  EXPECT_EQ(e.arsiv->kisiler[0].yer, "Sayfa1!A2");

  // The record comes back with the result and is handed on here; afterwards the archive holds one
  // kayit entry for each of the five people.
  const std::string id = arsivIslemiYaz(f.calisma, *e.arsiv, form_test::ortam);
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(arsivListesi(std::as_const(f.calisma), "kayit").size(), 5u);
}

TEST(EtiketIndir, WhatIsMissingIsSaidInErrorStyle) {
  const auto mesaj = [](EtiketFormu& f) {
    const EtiketIndirmesi e = etikettenDoldurIndir(f.calisma, f.yazi());
    EXPECT_TRUE(e.hata);
    EXPECT_FALSE(e.dosya);
    return e.mesaj;
  };
  EtiketFormu ods(KADRO, "kadro.ods");
  EXPECT_EQ(mesaj(ods), "Etiketten doldur için önce boş Excel şablonunu (.xlsx) yükleyin.");
  EtiketFormu formsuz;
  formsuz.yazi().alanlar["formsuz"] = true;
  EXPECT_EQ(mesaj(formsuz), "Formsuz modda etiketten doldur yok.");
  EtiketFormu bos;
  EXPECT_EQ(mesaj(bos), "Kaynak liste dosyası yok. 2. adımda personel / şef listesini ekleyin.");
  // This form has its list, so the lack of titled boxes is what remains to fail on; the message
  // and the log line carry the same reason.
  EtiketFormu kutusuz(Satirlar{{"Okul Adı", "Sayı"}});
  kutusuz.ekle({{"personel.xlsx", dosya(LISTE)}});
  const EtiketIndirmesi e = etikettenDoldurIndir(kutusuz.calisma, kutusuz.yazi());
  EXPECT_EQ(e.mesaj, "Etiketten doldur hata: " + std::string(ETIKET_KUTU_YOK));
  EXPECT_EQ(e.gunluk, std::vector<std::string>{"etiketten: " + std::string(ETIKET_KUTU_YOK)});
}

TEST(EtiketIndir, UnknownColumnsAreAskedForOnceThenTheReasonIsGiven) {
  EtiketFormu f;
  f.ekle({{"personel.xlsx", dosya({{"Personel", "Şube", "Yaptığı İş"}, {"Ali Veli", "Bilişim", "Şube Şefi"}})}});
  // Headings that do not settle which column is which lead to a question, not an error, so hata
  // stays false.
  const EtiketIndirmesi sor = etikettenDoldurIndir(f.calisma, f.yazi());
  EXPECT_FALSE(sor.hata);
  EXPECT_EQ(sor.mesaj, "Liste sütunları otomatik bulunamadı; lütfen seçin.");
  ASSERT_TRUE(sor.sor);
  EXPECT_EQ(sor.sor->cevap, 0u);
  EXPECT_EQ(etiketSutunSecenekleri(f.yazi(), *sor.sor),
            (std::vector<std::string>{"Personel", "Şube", "Yaptığı İş"}));
  // One file was added, so index 7 points at no answer.
  EXPECT_THROW(etiketSutunSecenekleri(f.yazi(), {7, 0}), lib::Error);

  // The arguments go person, duty, branch, which is not the column order of the file. With a
  // choice saved, the next call explains the empty result instead of asking again.
  etiketSutunlariKaydet(f.calisma, "Personel", "Yaptığı İş", "Şube");
  const EtiketIndirmesi neden = etikettenDoldurIndir(f.calisma, f.yazi());
  EXPECT_TRUE(neden.hata);
  EXPECT_FALSE(neden.sor);
  EXPECT_EQ(neden.mesaj,
            "Liste sütunları seçildi ama kişi bulunamadı: Görev sütunundaki unvanlar (ör. “Şube Şefi”) şablondaki "
            "kutuların unvanlarından biri değil. Kutudaki unvanı listedekiyle aynı yazın ya da “⚙ Unvanları "
            "düzenle” ile ekleyin.");
}

TEST(EtiketIndir, UserTitlesAreCheckedWhenAdded) {
  Form f;
  EXPECT_EQ(etiketRolEkle(f.calisma, "  Okul   Aile Birliği Saymanı "), "“Okul Aile Birliği Saymanı” eklendi.");
  const auto hata = [&](const std::string& u) {
    try {
      etiketRolEkle(f.calisma, u);
    } catch (const lib::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(hata(" "), "Bir unvan yazın.");
  // Case is ignored, and the next check shows that Turkish letters match their plain forms too.
  EXPECT_EQ(hata("ALAN ŞEFİ"), "Bu unvan zaten var.");
  EXPECT_EQ(hata("okul aile birligi saymani"), "Bu unvan zaten var.");
  // These 59 and the title added first make 60, so the next one is refused.
  for (int i = 1; i < 60; ++i) etiketRolEkle(f.calisma, "Unvan " + std::to_string(i));
  EXPECT_EQ(hata("Sayman"), "En çok 60 unvan eklenebilir.");
  etiketRolSil(f.calisma, 0);
  // An index past the end is ignored: 60 less the one removed above leaves 59.
  etiketRolSil(f.calisma, 500);
  EXPECT_EQ(etiketRolleri(f.calisma).size(), 59u);
  EXPECT_EQ(etiketRolleri(f.calisma).front(), "Unvan 1");
}

TEST(EtiketIndir, TheWorkbookDownloadOfABoxedFormSwitchesToLabelFilling) {
  EtiketFormu f(Satirlar{{"Elektrik Alanı", "Bilişim Alanı", "Kimya Alanı"},
                 {"Alan Şefi", "Alan Şefi", "Alan Şefi"},
                 {"Atölye Şefi", "Atölye Şefi", "Laboratuvar Şefi"}});
  EXPECT_TRUE(etiketFormuMu(f.calisma, f.yazi()));
  f.ekle({{"personel.xlsx", dosya(LISTE)}});
  // The list has no chief for Kimya, hence 2/3. Ece Su as workshop chief makes the third person;
  // this form has no box for the deputy or the treasurer.
  const ExcelIndirmesi e = excelIndir(f.calisma, f.yazi());
  EXPECT_EQ(e.dosya.ad, "Etiketten_Sef_gorevlendirme.xlsx");
  EXPECT_TRUE(e.mesaj.starts_with(std::string(ETIKET_FORMU_OTO) + " Etiketten dolduruldu (Alan Şefi: 2/3")) << e.mesaj;
  EXPECT_TRUE(e.gonderenSayfasiz);
  ASSERT_TRUE(e.arsiv);
  EXPECT_EQ(e.arsiv->kisiler.size(), 3u);

  // A list template with a chief column is no boxed form.
  EtiketFormu liste(Satirlar{{"Okul", "Alan Şefi", "Atölye Şefi"}, {"A", "", ""}, {"B", "", ""}, {"C", "", ""}});
  EXPECT_FALSE(etiketFormuMu(liste.calisma, liste.yazi()));
}

}  // namespace
}  // namespace drv
