/*
 * Covers ready-made forms from the built-in list through editing, writing as a workbook and
 * installing as the blank form, to saving one's own copies in the workspace. Workbooks are written
 * to bytes and read back with kaynakOku; the raw sheet XML is searched where the text of an empty
 * cell would tell nothing. Own forms live in the workspace's ozelSablonlar array next to library
 * templates, and hazirFormlar puts them ahead of the built-in ones. Editor steps change a
 * HazirForm directly, so tests work on copies of the built-in forms.
 */
#include "app/workspace/hazir/hazir_formlar.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/analiz/kaynak_oku.hpp"
#include "lib/error.hpp"
#include "lib/zip/reader.hpp"

namespace drv {
namespace {

using lib::json::Tree;

// A fixed clock, because the id of a saved form is derived from the time and is compared literally
// below.
const Ortam ortam{1'700'000'000'000, 180, 7};

// Throws on an unknown id, so a renamed form stops the test with its name. The result refers into
// the built-in list; copy it before editing.
const HazirForm& yerlesikForm(std::string_view id) {
  for (const HazirForm& f : yerlesikHazirFormlar()) {
    if (f.id == id) return f;
  }
  throw std::runtime_error("no built-in form " + std::string(id));
}

std::string metin(const Kaynak& k, const SayfaKaynak& s, std::size_t r, std::size_t c) {
  return metne(k.deger(s.aoa.at(r, c)));
}

// Returns the XML of the first sheet part. It shows which cells were written at all and whether
// they carry a style, even when they are empty.
std::string sayfaXml(const std::vector<std::uint8_t>& paket) {
  lib::zip::Archive a(paket);
  const lib::zip::Entry* e = a.find("xl/worksheets/sheet1.xml");
  if (!e) throw std::runtime_error("no sheet part");
  return a.read_text(*e);
}

// Moves on by one character after a hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t say(const std::string& metin, const std::string& parca) {
  std::size_t n = 0;
  for (auto p = metin.find(parca); p != std::string::npos; p = metin.find(parca, p + 1)) ++n;
  return n;
}

// Gives the message of a lib::Error. A step that wrongly succeeds yields "(no error)" and so fails
// the comparison; other exceptions pass through to the test runner.
std::string hata(const std::function<void()>& islem) {
  try {
    islem();
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(HazirFormlar, BuiltInListIsGroupedWithInstitutionFormsFirst) {
  const auto& liste = yerlesikHazirFormlar();
  // The totals of 16 and 17 in the later tests are this 15 plus the own forms, so a new built-in
  // form changes those as well.
  ASSERT_EQ(liste.size(), 15u);
  EXPECT_EQ(liste.front().id, "resmi");
  EXPECT_EQ(liste.back().id, "bagis");
  EXPECT_TRUE(yerlesikForm("ihtiyac").kurum);
  EXPECT_FALSE(yerlesikForm("siparis").kurum);
  EXPECT_EQ(yerlesikForm("sube").grup, "İş yeri / firma");
  EXPECT_EQ(yerlesikForm("anket").grup, "Topluluk");
  for (const HazirForm& f : liste) EXPECT_EQ(f.satir, 10u) << f.id;
}

TEST(HazirFormlar, RowNumberColumnNames) {
  // Capitals, dots and blanks make no difference, but the whole name has to match.
  for (const char* ad : {"S.NO", "S. No", "SNo", "S.N.", "SN", "Sıra", "SIRA NO", "No", "no."}) {
    EXPECT_TRUE(siraNoSutunu(ad)) << ad;
  }
  // "Daire No" ends in a number word yet names a flat, so filling it with 1, 2, 3 would put wrong
  // data into the form.
  for (const char* ad : {"Daire No", "Numara", "Sıra Numarası", "", "Adı"}) EXPECT_FALSE(siraNoSutunu(ad)) << ad;
}

TEST(HazirFormlar, MemberListWorkbookReadsBackWithTitleSenderHeaderAndNumberedRows) {
  const HazirForm& dernek = yerlesikForm("dernek");
  const auto bayt = hazirFormBaytlari(dernek);
  const Kaynak k = kaynakOku(bayt, "Dernek üye listesi.xlsx");
  ASSERT_EQ(k.sayfalar.size(), 1u);
  const SayfaKaynak& s = k.sayfalar[0];
  EXPECT_EQ(s.ad, "Form");
  EXPECT_EQ(s.kokSatir, 0u);
  EXPECT_EQ(s.kokSutun, 0u);
  // Title, sender line and heading make 3 rows, and the form's 10 blank rows bring them to 13.
  ASSERT_EQ(s.aoa.row_count(), 13u);
  ASSERT_EQ(s.aoa.column_count(), 6u);
  EXPECT_EQ(metin(k, s, 0, 0), "DERNEK ÜYE LİSTESİ");
  // The title is the single merge and spans all six columns, 0 to 5.
  ASSERT_EQ(s.merges.size(), 1u);
  EXPECT_EQ(s.merges[0].first_row, 0u);
  EXPECT_EQ(s.merges[0].last_row, 0u);
  EXPECT_EQ(s.merges[0].first_column, 0u);
  EXPECT_EQ(s.merges[0].last_column, 5u);
  // Not an institution form.
  EXPECT_EQ(metin(k, s, 1, 0), "Gönderen:");
  EXPECT_EQ(metin(k, s, 2, 0), "S.NO");
  EXPECT_EQ(metin(k, s, 2, 3), "E-posta");
  // The first heading is S.NO, so that column is numbered from 1 while the column beside it stays
  // empty for the sender.
  for (std::size_t r = 0; r < 10; ++r) {
    EXPECT_EQ(metin(k, s, 3 + r, 0), std::to_string(r + 1));
    EXPECT_EQ(metin(k, s, 3 + r, 1), "");
  }
  // Widths: max(10, name length + 4).
  ASSERT_GE(s.gen.size(), 6u);
  // S.NO gives 4 + 4 = 8, raised to 10. "Üyelik Tarihi" gives 13 + 4 = 17, which counts letters
  // rather than UTF-8 bytes.
  EXPECT_NEAR(*s.gen[0], 10, 0.75);
  EXPECT_NEAR(*s.gen[4], 17, 0.75);  // "Üyelik Tarihi"

  // Every cell of the table exists and carries a format, so its border shows.
  const std::string xml = sayfaXml(bayt);
  // 13 rows by 6 columns make 78 cells, with those under the merged title included. F13 is the
  // last corner, empty but styled.
  EXPECT_EQ(say(xml, "<c r="), 13u * 6u);
  EXPECT_EQ(say(xml, "<c r=\"F13\" s=\""), 1u);
  EXPECT_NE(xml.find("<pageSetup"), std::string::npos);
}

TEST(HazirFormlar, FeeListHasNoRowNumbersButKeepsItsEmptyRows) {
  const HazirForm& apartman = yerlesikForm("apartman");
  const auto bayt = hazirFormBaytlari(apartman);
  const Kaynak k = kaynakOku(bayt, "a.xlsx");
  const SayfaKaynak& s = k.sayfalar[0];
  EXPECT_EQ(metin(k, s, 2, 0), "Daire No");
  // "Daire No" is not a row number heading, so the column stays blank. The 78 written cells show
  // that the empty rows are still there.
  for (std::size_t r = 3; r < s.aoa.row_count(); ++r) EXPECT_EQ(metin(k, s, r, 0), "") << r;
  EXPECT_EQ(say(sayfaXml(bayt), "<c r="), 13u * 6u);
}

TEST(HazirFormlar, InstitutionFormAsksForTheSendingUnitAndOneColumnHasNoMerge) {
  // Works on a copy, reduced to one column and no blank rows. That leaves title, sender line and
  // heading, and no merge, since a title over one column has nothing to span.
  HazirForm f = yerlesikForm("resmi");
  f.cols = {"Adı"};
  f.satir = 0;
  const Kaynak k = kaynakOku(hazirFormBaytlari(f), "a.xlsx");
  const SayfaKaynak& s = k.sayfalar[0];
  EXPECT_EQ(metin(k, s, 1, 0), "Gönderen (okul / kurum / birim):");
  EXPECT_TRUE(s.merges.empty());
  EXPECT_EQ(s.aoa.row_count(), 3u);
}

TEST(HazirFormlar, DownloadNameBlanksForbiddenCharactersThenGoesAscii) {
  // Each forbidden character becomes one blank and blanks are not collapsed: the five characters
  // after 2025 leave five blanks before the extension.
  EXPECT_EQ(hazirFormDosyaAdi("Apartman / site: \"aidat\" <2025>|*?\\"), "Apartman   site   aidat   2025     .xlsx");
  const IndirilecekDosya d = hazirFormIndir(yerlesikForm("apartman"));
  EXPECT_EQ(d.ad, "Apartman_site_aidat_listesi.xlsx");
  EXPECT_FALSE(d.bytes.empty());
}

TEST(HazirFormlar, UsingAFormInstallsItAsTheBlankForm) {
  Calisma c = yeniCalisma(ortam);
  // A null form stands for nothing chosen in the list and is refused with a message.
  EXPECT_EQ(hata([&] { hazirFormKullan(c, nullptr, ortam); }), "Listeden bir form seçin.");
  HazirForm bos = yerlesikForm("anket");
  bos.cols.clear();
  EXPECT_EQ(hata([&] { hazirFormKullan(c, &bos, ortam); }), "En az bir sütun olmalı.");
  // Neither refusal may leave a half-installed form behind.
  EXPECT_FALSE(c.yazilar[0].tpl);

  const std::string mesaj = hazirFormKullan(c, &yerlesikForm("anket"), ortam);
  EXPECT_EQ(mesaj, "\"Anket / görüş formu\" boş form olarak seçildi. İsterseniz indirip gönderebilirsiniz.");
  const Yazi& y = c.yazilar[0];
  ASSERT_TRUE(y.tpl);
  EXPECT_EQ(y.tpl->cols.size(), 6u);
  EXPECT_EQ(y.tpl->start, 3u);  // the header is the third row
  EXPECT_FALSE(metinAlani(y.alanlar, "tplHam").empty());
  // The stored name keeps its Turkish letters and blanks, unlike the ASCII name used for a
  // download.
  EXPECT_EQ(metinAlani(y.alanlar, "tplHamAd"), "Anket   görüş formu.xlsx");
  EXPECT_EQ(metinAlani(y.alanlar, "tplHazir"), "anket");
  // The form's own data is stored beside the generated workbook, with its id in tplHazir.
  EXPECT_EQ(y.alanlar["tplHazirVeri"]["cols"].size(), 6u);
  EXPECT_EQ(y.alanlar["tplHazirVeri"]["baslik"], "ANKET / GÖRÜŞ FORMU");
}

TEST(HazirFormlar, EditorSteps) {
  HazirForm f = yerlesikForm("anket");
  sutunAdiKoy(f, 2, "  Memnuniyet ");
  sutunAdiKoy(f, 3, "   ");  // ignored
  EXPECT_EQ(f.cols[2], "Memnuniyet");
  EXPECT_EQ(f.cols[3], "Soru 2");
  sutunTasi(f, 0, true);  // already first
  // True moves a column one place to the left and false one to the right. Here the column at index
  // 2 trades places with the one at index 1.
  sutunTasi(f, 2, true);
  sutunTasi(f, 5, false);  // already last
  EXPECT_EQ(f.cols, (std::vector<std::string>{"S.NO", "Memnuniyet", "Adı Soyadı", "Soru 2", "Soru 3",
                                              "Görüş / Öneri"}));
  sutunEkle(f);
  // The number in the new name is the column count after adding: six columns become seven.
  EXPECT_EQ(f.cols.back(), "Yeni sütun 7");
  while (f.cols.size() > 1) sutunSil(f, 0);
  EXPECT_EQ(f.cols, std::vector<std::string>{"Yeni sütun 7"});
  EXPECT_EQ(hata([&] { sutunSil(f, 0); }), "En az bir sütun kalmalı.");
  EXPECT_EQ(hata([&] { sutunAdiKoy(f, 4, "x"); }), "Sütun bulunamadı.");

  // The row count is clamped to 0..500. The largest 64-bit value is tried as well, so the limit
  // has to be applied before any narrowing.
  for (const auto& [girdi, beklenen] : std::vector<std::pair<std::int64_t, std::size_t>>{
           {-1, 0}, {0, 0}, {11, 11}, {500, 500}, {501, 500}, {INT64_MAX, 500}}) {
    satirSayisiKoy(f, girdi);
    EXPECT_EQ(f.satir, beklenen) << girdi;
  }
}

TEST(HazirFormlar, OwnFormsAreSavedOverwrittenByNormalisedNameAndDeleted) {
  Calisma c = yeniCalisma(ortam);
  // A library template shares the list but is not a ready-made form.
  c.alanlar["ozelSablonlar"].push_back(Tree{{"id", "lib1"}, {"ad", "Aidat"}, {"tur", "xlsx"}, {"b64", "AA=="}});

  HazirForm f = yerlesikForm("apartman");
  f.baslik = "B BLOK AİDAT";
  f.satir = 24;
  EXPECT_EQ(kendiSablonumKaydet(c, f, " Aidat ", ortam), "\"Aidat\" kendi şablonlarınıza kaydedildi.");
  auto liste = hazirFormlar(c);
  ASSERT_EQ(liste.size(), 16u);
  // A copy, because liste is assigned again below while this id is needed until the deletion.
  const HazirForm kendi = liste.front();
  EXPECT_EQ(kendi.grup, "Kendi şablonlarım");
  EXPECT_EQ(kendi.id, "oz" + std::string("loyw3v28"));  // 1.7e12 in base 36
  EXPECT_EQ(kendi.ad, "Aidat");
  EXPECT_EQ(kendi.baslik, "B BLOK AİDAT");
  EXPECT_EQ(kendi.satir, 24u);
  EXPECT_TRUE(kendi.kurum);
  EXPECT_EQ(liste[1].id, "resmi");

  // Same name in other capitals replaces it, keeping its id.
  f.cols.pop_back();
  // The later clock would produce a different id, so an unchanged id shows that the entry was
  // replaced and not added anew.
  const Ortam sonra{ortam.simdiMs + 5000, 180, 1};
  kendiSablonumKaydet(c, f, "AİDAT", sonra);
  liste = hazirFormlar(c);
  ASSERT_EQ(liste.size(), 16u);
  EXPECT_EQ(liste[0].ad, "AİDAT");
  EXPECT_EQ(liste[0].cols.size(), 5u);
  EXPECT_EQ(liste[0].id, kendi.id);
  // The library template and one own form: the second save added nothing.
  EXPECT_EQ(c.alanlar["ozelSablonlar"].size(), 2u);

  kendiSablonumKaydet(c, f, "Aidat 2", sonra);
  EXPECT_EQ(hazirFormlar(c).size(), 17u);

  HazirForm bos = f;
  bos.cols.clear();
  EXPECT_EQ(hata([&] { kendiSablonumKaydet(c, bos, "x", ortam); }), "En az bir sütun olmalı.");

  EXPECT_EQ(kendiSablonumSil(c, kendi.id), "Şablon silindi.");
  EXPECT_EQ(hazirFormlar(c).size(), 16u);
  // The library entry is not an own form and stays.
  EXPECT_EQ(hata([&] { kendiSablonumSil(c, "lib1"); }), "Şablon bulunamadı.");
  EXPECT_EQ(c.alanlar["ozelSablonlar"][0]["id"], "lib1");
}

TEST(HazirFormlar, StoredOwnFormsAreReadDefensively) {
  Calisma c = yeniCalisma(ortam);
  Tree cols = Tree::array();
  for (int i = 0; i < 700; ++i) cols.push_back(i);
  // Four stored entries, of which two are usable. The one whose cols is not an array and the bare
  // string are skipped, giving 15 + 2 = 17 forms.
  c.alanlar["ozelSablonlar"] = Tree::array({Tree{{"id", "oz1"}, {"ad", "Geniş"}, {"cols", cols}, {"satir", 9999}},
                                            Tree{{"id", "oz2"}, {"ad", "Eksik"}, {"cols", Tree::array({"A", nullptr})}},
                                            Tree{{"id", "oz3"}, {"cols", "A"}}, Tree("metin")});
  const auto liste = hazirFormlar(c);
  ASSERT_EQ(liste.size(), 17u);
  // 700 stored columns are cut to the limit, numbers become text, and 9999 rows are held to 500.
  EXPECT_EQ(liste[0].cols.size(), HAZIR_EN_FAZLA_SUTUN);
  EXPECT_EQ(liste[0].cols[1], "1");
  EXPECT_EQ(liste[0].satir, 500u);
  // Missing fields get defaults: the name serves as title, 10 as row count, and a null column name
  // becomes empty text.
  EXPECT_EQ(liste[1].baslik, "Eksik");
  EXPECT_EQ(liste[1].satir, 10u);
  EXPECT_EQ(liste[1].cols, (std::vector<std::string>{"A", ""}));
}

}  // namespace
}  // namespace drv
