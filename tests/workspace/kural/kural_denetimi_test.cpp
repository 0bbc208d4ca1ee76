/*
 * Takes column rules through their whole life: written in the dialog form, checked against
 * replies, listed in a workbook, sent back to the senders, and carried over to other templates.
 * Unlike tests with hand-made records, these place real workbooks with sablonKoy, because rules
 * are keyed by column index and need an analysed template. The first test is one long sequence in
 * which the check's result feeds the error list, the status box and the correction letters, so its
 * steps cannot be reordered. The other two follow the rules when a template is reused, replaced or
 * read again.
 */
#include "app/workspace/kural/kural_denetimi.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/kural/duzeltme_istegi.hpp"
#include "app/workspace/kural/hata_listesi_indir.hpp"
#include "app/workspace/kural/kontrol_kutusu.hpp"
#include "app/workspace/kural/kural_guncelle.hpp"
#include "app/workspace/kural/kural_kaydet.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "tests/workspace/alim/form_fixture.hpp"

namespace drv {
namespace {

using form_test::ortam;

// Reads a fixture as raw bytes; binary mode keeps the platform from translating line ends inside
// the workbook. A file that cannot be opened yields an empty vector, so a wrong name shows up
// later, when the content is used.
std::vector<std::uint8_t> oku(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/kural/denetle/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds a column's index by its heading, taking the first match. The form must already have a
// template, since tpl is dereferenced unchecked.
std::optional<std::uint32_t> sutun(const Yazi& y, const std::string& ad) {
  for (const SutunTanimi& s : y.tpl->cols) {
    if (s.name == ad) return s.c;
  }
  return std::nullopt;
}

// A course form sent to two schools of the list, both replies in.
struct KursFormu {
  Calisma calisma = yeniCalisma(ortam);
  // Keeps the replies' bytes as long as the fixture lives. When this vector grows, the inner ones
  // are moved, so their buffers stay where they are.
  std::vector<std::vector<std::uint8_t>> baytlar;

  // Order matters: sender list and template are in place before the replies come in, and bitir
  // closes the intake once both files are added.
  KursFormu() {
    calisma.alanlar["okullar"] = lib::json::Tree::array(
        {form_test::gonderenKaydi("Atatürk İlkokulu", "712345"), form_test::gonderenKaydi("Cumhuriyet Ortaokulu", "712346")});
    yazi().alanlar["konu"] = "Kurs katılımı";
    sablonKoy(calisma, yazi(), oku("form.xlsx"), "form.xlsx", ortam);
    DosyaAlimi alim(calisma, 0);
    for (const char* ad : {"ataturk_io.xlsx", "cumhuriyet_oo.xlsx"}) {
      baytlar.push_back(oku(ad));
      alim.ekle({ad, baytlar.back(), "2026-12-01"}, ortam);
    }
    alim.bitir(ortam);
  }
  // Looked up at each call, so it stays right even after yazilar has grown and moved its forms.
  Yazi& yazi() { return calisma.yazilar[0]; }
  // value() throws for a heading that does not exist, which stops the test instead of setting a
  // rule on a wrong column.
  std::uint32_t c(const std::string& ad) { return sutun(yazi(), ad).value(); }
};

// Copies the log as plain strings; at() throws if the form has no log.
std::vector<std::string> gunluk(const Yazi& y) {
  std::vector<std::string> out;
  for (const auto& satir : y.alanlar.at("log")) out.push_back(satir.get<std::string>());
  return out;
}

// Matches part of a line, so the time stamp in front and counts further on need not be known.
bool iceriyor(const std::vector<std::string>& satirlar, const std::string& parca) {
  for (const std::string& s : satirlar) {
    if (s.find(parca) != std::string::npos) return true;
  }
  return false;
}

TEST(KuralDenetimi, RulesWrittenInTheDialogAreCheckedListedAndSentBackPerSchool) {
  KursFormu f;
  ASSERT_EQ(f.yazi().cevaplar.size(), 2u);
  KuralFormu devam;
  devam.sayiEnAz = "100";  // typed the wrong way round
  devam.sayiEnCok = "0";
  // The limits are put in order on saving: 100 and 0 become 0 to 100.
  EXPECT_EQ(kuralKaydet(f.calisma, f.yazi(), f.c("Devam (%)"), devam).mesaj,
            "\"Devam (%)\" kuralı kaydedildi: 0 – 100 arası.");
  KuralFormu toplam;
  // A sum of one column is refused. The reason comes back in hatalar, and the same form is then
  // completed and saved.
  toplam.esit = {f.c("Ekim")};
  EXPECT_EQ(kuralKaydet(f.calisma, f.yazi(), f.c("Toplam Saat"), toplam).hatalar,
            (std::vector<std::string>{"Toplam eşitliği için en az iki sütun seçin."}));
  toplam.esit = {f.c("Ekim"), f.c("Kasım"), f.c("Aralık")};
  EXPECT_EQ(kuralKaydet(f.calisma, f.yazi(), f.c("Toplam Saat"), toplam).mesaj,
            "\"Toplam Saat\" kuralı kaydedildi: = Ekim + Kasım + Aralık.");
  KuralFormu belge;
  // Allowed values are typed one to a line.
  belge.liste = "Evet\nHayır";
  kuralKaydet(f.calisma, f.yazi(), f.c("Belge Aldı"), belge);

  const HepsiniDenetleSonucu h = hepsiniDenetle(f.calisma, f.yazi(), ortam);
  // Fatal, because the rule result is dereferenced from here on.
  ASSERT_TRUE(h.kural);
  const KuralDenetimi& d = h.kural->denetim;
  // The range, the sum and the list of values, each on its own column.
  EXPECT_EQ(d.kuralSutun, 3u);
  // The number itself is not pinned; the texts below are built from d, so they must agree with the
  // check rather than with a constant.
  EXPECT_GT(d.kuralHata, 0u);
  EXPECT_EQ(h.mesaj, "Denetim bitti: " + std::to_string(d.turHata) + " hatalı hücre (tür), " +
                         std::to_string(d.kuralHata) + " kural hatası, 0 aykırı değer uyarısı. Hatalı birimlere metin "
                         "için \"Düzeltme isteği\"; tam liste için \"Hata listesini indir\".");
  const std::vector<std::string> log = gunluk(f.yazi());
  EXPECT_TRUE(iceriyor(log, "— Hepsini denetle — toplam alınan dosya: 2 (birleşen 2"));
  EXPECT_TRUE(iceriyor(log, "Kontrol kuralları: 3 sütunda kural; denetlenen veri satırı"));
  // A reply holds 150, above the limit of 100, and the log line quotes both the rule and the
  // value.
  EXPECT_TRUE(iceriyor(log, "\"Devam (%)\": 0 – 100 arası olmalı (150)"));
  EXPECT_TRUE(iceriyor(log, "Aykırı değer uyarısı: 0 (eşik 3 kat; önceki dönem kaydı yok)"));
  // The period's totals are kept for the next period, and the box says so.
  EXPECT_EQ(icmalArsivi(f.calisma).size(), 1u);
  const KontrolKutusu kutu = kontrolKutusu(f.calisma, f.yazi());
  EXPECT_TRUE(kutu.gorunur);
  EXPECT_NE(kutu.metin.find("Kontrol kuralı olan sütun: 3."), std::string::npos);
  EXPECT_NE(kutu.sonDenetim.find(std::to_string(d.kuralHata) + " kural hatası"), std::string::npos);

  const HataListesiIndirmesi liste = hataListesiIndir(f.calisma, f.yazi(), ortam);
  ASSERT_TRUE(liste.dosya);
  // The file name is made from the subject with Turkish letters turned into plain ones and the
  // blank into an underscore.
  EXPECT_EQ(liste.dosya->ad, "Hata_listesi_Kurs_katilimi.xlsx");
  EXPECT_EQ(kitapSayfaAdlari(liste.dosya->bytes), (std::vector<std::string>{"Hatalar", "Birim özeti"}));
  EXPECT_EQ(liste.mesaj, "Hata listesi indirildi: " + std::to_string(d.hatalar.size()) + " hata, 0 aykırı değer uyarısı.");

  // The school with most points comes first; its letter counts its own.
  DuzeltmeAyari ayar = duzeltmeVarsayilani(f.calisma, f.yazi(), ortam);
  EXPECT_EQ(ayar.form, "Kurs katılımı");
  const DuzeltmeGorunumu g = duzeltmeGorunumu(*h.kural, ayar, BirimTuru::okul);
  ASSERT_FALSE(g.alicilar.empty());
  EXPECT_EQ(g.alicilar[0].ad, "Atatürk İlkokulu");
  EXPECT_EQ(g.alicilar[0].kod, "712345");
  // rfind with position 0 can match just at the start, so a result of 0 means the letter begins
  // with this text.
  EXPECT_EQ(g.alicilar[0].metin.rfind("Sayın Atatürk İlkokulu yetkilisi,\n\n“Kurs katılımı” için", 0), 0u);
  // The text for all recipients puts each letter under its own heading, with a blank line before
  // the next one.
  EXPECT_EQ(g.tumu.rfind("===== Atatürk İlkokulu =====\n" + g.alicilar[0].metin + "\n\n=====", 0), 0u);
  EXPECT_EQ(duzeltmeExceli(*h.kural, ayar, 0).ad, "Duzeltme_Ataturk_Ilkokulu.xlsx");
  EXPECT_EQ(duzeltmeZipi(*h.kural, ayar, ortam).ad, "Duzeltme_istekleri_Kurs_katilimi.zip");
  EXPECT_EQ(duzeltmeKaydet(f.calisma, f.yazi(), *h.kural, ayar, DuzeltmeEylemi::eposta, 0, ortam),
            "“Atatürk İlkokulu” – e-posta taslağı açıldı");
  const lib::json::Tree& islem = arsivListesi(f.calisma, "islem");
  // A single entry, although a workbook and a zip were also made: those two calls are not given
  // the workspace, so they leave no record.
  ASSERT_EQ(islem.size(), 1u);
  EXPECT_EQ(metinAlani(islem[0], "tur"), "Düzeltme isteği");
}

TEST(KuralDenetimi, RulesComeBackForTheSameFormAndFollowTheirColumnsToANewTemplate) {
  form_test::Form f;
  KuralFormu ogretmen;
  ogretmen.zorunlu = true;
  // Column 2, counted from 0, is the teacher count in this form.
  kuralKaydet(f.calisma, f.yazi(), 2, ogretmen);

  // Next period's form with the same columns gets the rule by itself.
  f.calisma.yazilar.push_back(bosYazi(Ortam{ortam.simdiMs + 1, 180, 99}));
  // Taken after the push_back, which may move the forms and would leave an earlier reference
  // dangling.
  Yazi& yeni = f.calisma.yazilar[1];
  sablonKoy(f.calisma, yeni, form_test::bosForm(), "form.xlsx", ortam);
  // The first call after placing a template does the work and returns true; the repeat below
  // returns false.
  ASSERT_TRUE(kuralExcelGuncelle(f.calisma, yeni, false));
  EXPECT_TRUE(formKurallari(yeni).at(2).zorunlu);
  EXPECT_EQ(metinAlani(yeni.alanlar, "kuralNot"),
            "Bu form için daha önce yazdığınız (ya da paylaşım paketiyle gelen) 1 kural uygulandı.");
  // Unchanged template: not read again.
  EXPECT_FALSE(kuralExcelGuncelle(f.calisma, yeni, false));

  // A new version with a column in front: the rule moves with its column.
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("İlçe"), OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"),
                 OutputCell::of_text("Öğretmen Sayısı")}};
  // Fetched again because adding the second form may have moved this one.
  Yazi& y = f.yazi();
  sablonKoy(f.calisma, y, lib::workbook::write_xlsx(kitap), "form_v2.xlsx", ortam);
  const KuralHaritasi tasinan = formKurallari(y);
  // One rule in all, so it moved from column 2 to 3 and left no copy behind at the old index.
  ASSERT_EQ(tasinan.size(), 1u);
  EXPECT_TRUE(tasinan.at(3).zorunlu);
  EXPECT_EQ(metinAlani(y.alanlar, "kuralAnah"), "");
}

TEST(KuralDenetimi, AHandWrittenRuleOnAValidatedColumnOutlivesReadingTheWorkbookAgain) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/kural/excel/lo_dogrulama.xlsx", std::ios::binary);
  const std::vector<std::uint8_t> sablon{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Calisma c = yeniCalisma(ortam);
  Yazi& y = c.yazilar[0];
  sablonKoy(c, y, sablon, "lo_dogrulama.xlsx", ortam);
  ASSERT_TRUE(kuralExcelGuncelle(c, y, false));
  const std::uint32_t servis = sutun(y, "Servis").value();
  // ex marks a rule that was taken from the workbook.
  EXPECT_TRUE(formKurallari(y).at(servis).ex);
  KuralFormu kendi;
  // Three values, so the user's own list can be told apart from the workbook's rule after reading
  // again.
  kendi.liste = "Evet\nHayır\nBelki";
  kuralKaydet(c, y, servis, kendi);
  // Removing a rule that came from the workbook is a decision too and has to survive the next
  // reading.
  kuralKaldir(c, y, sutun(y, "Kulüp").value());

  EXPECT_EQ(kuralExcelYenile(c, y), "Şablondaki Excel veri doğrulamalarından ve toplam formüllerinden 3 sütun için "
                                    "kural alındı.");
  const KuralHaritasi k = formKurallari(y);
  // The user's rule wins: it is still not marked as the workbook's, and all three typed values are
  // there.
  EXPECT_FALSE(k.at(servis).ex);
  EXPECT_EQ(k.at(servis).liste.size(), 3u);
  // The removal is kept as an entry with yok set; with no entry at all, this column would look
  // like one never decided on.
  EXPECT_TRUE(k.at(sutun(y, "Kulüp").value()).yok);
  // A column the user did not touch still has the workbook's rule.
  EXPECT_TRUE(k.at(sutun(y, "Şube Sayısı").value()).ex);
}

}  // namespace
}  // namespace drv
