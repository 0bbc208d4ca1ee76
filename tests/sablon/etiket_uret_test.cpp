/*
 * Boxed forms are filled from a list of people, and the resulting workbook is read back.
 * etiketUret returns the new bytes together with a record of each box written, so the cases
 * compare the records, the cells and the added report sheet with one another. Failures are
 * expected as lib::Error with a message for the user, while etiketVar only answers whether a
 * workbook has boxes.
 */
#include "app/sablon/etiket/etiket_uret.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/error.hpp"
#include "tests/sablon/etiket_yardim.hpp"

namespace drv {
namespace {

using etiket_yardim::kitap;
using etiket_yardim::Okunmus;

// The name goes in twice, so ad is copied both times and only rol is moved.
EtiketKisi kisi(std::string ad, std::string rol = "alan") { return {std::move(rol), ad, "", "", ad, 0}; }

// r and c are sheet positions counted from zero. The grid starts at the sheet's origin, so the
// origin is subtracted; a position before it would wrap around, since the arithmetic is unsigned.
std::string metin(const Okunmus& o, std::size_t sayfa, std::size_t r, std::size_t c) {
  const lib::workbook::Sheet& s = o.k.sheets.at(sayfa);
  return std::string(o.k.text(s.grid.at(r - s.origin_row, c - s.origin_column)));
}

// A report row's five cells.
std::vector<std::string> raporSatiri(const Okunmus& o, const lib::workbook::Sheet& rapor, std::size_t r) {
  std::vector<std::string> out;
  for (std::size_t c = 0; c < 5; ++c) {
    const lib::workbook::Cell& h = rapor.grid.at(r, c);
    // Cells that hold no text become "", so that an empty column can be compared like the others.
    out.emplace_back(h.kind == lib::workbook::CellKind::text ? o.k.text(h) : std::string_view());
  }
  return out;
}

TEST(EtiketUret, EverySheetWithBoxesIsFilledFromTheWholeListAndTheReportSpeaksOfBoth) {
  // Bölüm A has two kinds of box. The label with a colon in B2 keeps its text and the name goes
  // beside it into C2, while the plain label in B3 is replaced by the name. Kapak has no box and
  // must come through unchanged.
  const std::vector<std::uint8_t> sablon =
      etiket_yardim::kitapSayfalari({{"Kapak", {{"Görevlendirme"}}, {}},
             {"Bölüm A", {{"", "Kurul"}, {"", "Alan Şefi:", ""}, {"", "Alan Şefi", ""}}, {}},
             {"Bölüm B", {{"Alan Şefi"}}, {}}});
  const std::vector<EtiketKisi> k = {kisi("Ali Veli"), kisi("Can Er"), kisi("Gül Ak", "atolye")};
  const EtiketUretimi u = etiketUret(sablon, k);
  EXPECT_EQ(u.sayfa, "Bölüm A, Bölüm B");
  // hedef counts the sheets that have boxes, not the boxes, of which there are three.
  EXPECT_EQ(u.hedef, 2u);
  ASSERT_EQ(u.kayit.size(), 3u);
  EXPECT_EQ(u.kayit[0].yer, "Bölüm A!C2");
  EXPECT_EQ(u.kayit[1].yer, "Bölüm A!B3");
  // Each sheet starts again at the head of the list, so Ali Veli is written on both and Can Er
  // finds no box on Bölüm B.
  EXPECT_EQ(u.kayit[2].yer, "Bölüm B!A1");
  EXPECT_EQ(u.kayit[2].rol, "Alan Şefi");

  const Okunmus o(u.out);
  ASSERT_EQ(o.k.sheets.size(), 4u);
  EXPECT_EQ(metin(o, 1, 1, 1), "Alan Şefi:");  // the label stays
  EXPECT_EQ(metin(o, 1, 1, 2), "Ali Veli");
  EXPECT_EQ(metin(o, 1, 2, 1), "Can Er");
  EXPECT_EQ(metin(o, 2, 0, 0), "Ali Veli");
  EXPECT_EQ(metin(o, 0, 0, 0), "Görevlendirme");
  const lib::workbook::Sheet& rapor = o.k.sheets[3];
  EXPECT_EQ(rapor.name, "Eksikler");
  // The 3 unwritten are pairs of person and sheet: Gül Ak on Bölüm A, then Can Er and Gül Ak on
  // Bölüm B. With the two rows above the entries this makes the 5 rows expected below.
  EXPECT_EQ(o.k.text(rapor.grid.at(1, 2)),
            "Şablonda 2 sayfada 3 kutu var: 3 dolu, 0 boş kaldı. Listede 3 kişi var; 3 kişi bazı sayfalarda "
            "yazılamadı (şablonda yeri yoksa yazılmaz).");
  ASSERT_EQ(rapor.grid.row_count(), 5u);
  EXPECT_EQ(raporSatiri(o, rapor, 2), (std::vector<std::string>{"Yazılmayan kişi", "Atölye Şefi", "Gül Ak [Bölüm A]",
                                                                 "", "şablonda bu etiket için kutu yok"}));
  EXPECT_EQ(raporSatiri(o, rapor, 3), (std::vector<std::string>{"Yazılmayan kişi", "Alan Şefi", "Can Er [Bölüm B]",
                                                                 "", "şablondaki kutular yetmedi (1 kutu, 2 kişi)"}));
}

TEST(EtiketUret, EmptyBoxesAreListedByTheirCellAndTheReportSheetTakesItsName) {
  const std::vector<std::uint8_t> sablon = kitap({{"Alan Şefi", "Atölye Şefi"}});
  const std::vector<EtiketKisi> k = {kisi("Ali Veli")};
  EtiketUretSecenegi sec;
  sec.eksikAd = "Rapor";
  const EtiketUretimi u = etiketUret(sablon, k, sec);
  const Okunmus o(u.out);
  const lib::workbook::Sheet& rapor = o.k.sheets.at(1);
  EXPECT_EQ(rapor.name, "Rapor");
  ASSERT_EQ(rapor.grid.row_count(), 3u);
  // With no person for the box, the third column names the empty cell instead of a person.
  EXPECT_EQ(raporSatiri(o, rapor, 2), (std::vector<std::string>{"Boş kalan kutu", "Atölye Şefi", "Sayfa1!B1", "",
                                                                 "Listede bu kutu için kişi bulunamadı"}));
}

TEST(EtiketUret, NoBoxOrNothingToWriteFailsWithTheMessage) {
  // Gives the message of the lib::Error, or "" when nothing was thrown. Other exceptions pass
  // through and fail the test.
  const auto hata = [](const std::vector<std::uint8_t>& sablon, const std::vector<EtiketKisi>& k) {
    try {
      etiketUret(sablon, k);
    } catch (const lib::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(hata(kitap({{"Okul Adı", "Sayı"}}), {kisi("Ali")}), ETIKET_KUTU_YOK);
  // After the fixed opening comes one sentence per role: a box without a person for "Alan Şefi", a
  // person without a box for "Atölye Şefi".
  EXPECT_EQ(hata(kitap({{"Alan Şefi"}}), {kisi("Gül", "atolye")}),
            std::string(ETIKET_YAZILACAK_YOK) + "Alan Şefi: 1 slot boş kaldı (kişi 0, slot 1). " +
                "Atölye Şefi: kaynakta 1 kişi var; hedefte bu etiketli boş slot yok (atlandı).");
  // The bytes start like a zip file but end there. Only some message is required, not a particular
  // one.
  EXPECT_FALSE(hata(std::vector<std::uint8_t>{'P', 'K', 3, 4}, {kisi("Ali")}).empty());
}

TEST(EtiketUret, BoxesAreFoundInAnyWorkbook) {
  EXPECT_TRUE(etiketVar(lib::Bytes(kitap({{"", "Alan Şefi"}}))));
  // "Sayman" is no built-in label, so the same sheet has a box only once the title is passed in.
  EXPECT_FALSE(etiketVar(lib::Bytes(kitap({{"Sayman"}}))));
  EXPECT_TRUE(etiketVar(lib::Bytes(kitap({{"Sayman"}})), EtiketUnvanlari({"Sayman"})));
  const std::string bozuk = "not a workbook";
  // Unreadable bytes answer false here, whereas etiketUret reports them as an error.
  EXPECT_FALSE(etiketVar(lib::as_bytes(bozuk)));
}

}  // namespace
}  // namespace drv
