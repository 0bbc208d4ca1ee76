/*
 * Tests how cell styles get from old .xls and .ods forms into a new .xlsx. The readers xlsStilOku,
 * biffStilOku and odsStilOku give a StilOkuma: a list of styles, and for each sheet the cells that
 * point into it by index plus row heights. stilYaz then turns that into the style tables of an
 * output workbook and sets the index on cells that already exist, so the workbook must be filled
 * first. Real fixtures check the common path, while hand-built record streams and XML strings
 * reach limits, defaults and broken input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/cikti/stil_ods.hpp"
#include "app/cikti/stil_ods_ozellik.hpp"
#include "app/cikti/stil_xls.hpp"
#include "app/cikti/stil_yaz.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "lib/zip/reader.hpp"
#include "lib/zip/writer.hpp"

namespace {

using namespace drv;
using lib::workbook::BorderStyle;
using lib::workbook::Color;
using lib::workbook::FillPattern;
using lib::workbook::HorizontalAlignment;
using lib::workbook::VerticalAlignment;
using Bayt = std::vector<std::uint8_t>;

// The files under tests/fixtures, the style ones made by LibreOffice (see
// engine/stil/make-fixtures.sh).
Bayt fikstur(const std::string& ad) {
  const std::string yol = std::string(LORVEK_FIXTURES_DIR) + "/" + ad;
  std::ifstream in(yol, std::ios::binary);
  // Throwing stops the test with the path in its message; an empty vector would look like an
  // unreadable form instead.
  if (!in) throw std::runtime_error("missing fixture " + yol);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The style a read sheet gives a cell (the last entry for it), or null.
const Stil* stili(const StilOkuma& o, std::size_t sayfa, std::uint32_t satir, std::uint32_t sutun) {
  // The result points into o, so o has to outlive it. Two cells that share a style give the same
  // address, which a test below relies on.
  const Stil* bulunan = nullptr;
  for (const StilliHucre& h : o.sayfalar.at(sayfa).c) {
    if (h.satir == satir && h.sutun == sutun) bulunan = &o.stiller.at(h.stil);
  }
  return bulunan;
}

StilKenarligi kutu(BorderStyle tur, StilRengi renk) {
  const StilCizgisi c{tur, renk};
  return {c, c, c, c};
}

// --- Both readers on the same blank form, as LibreOffice saves it --------

class StilFormu : public ::testing::TestWithParam<const char*> {};

TEST_P(StilFormu, BaslikDolgusuKenarlarBicimVeSatirYuksekligiOkunur) {
  const std::string ad = GetParam();
  const Bayt dosya = fikstur(ad);
  // Both files go through the same expectations, so a difference between the two readers shows up
  // as a failure for one file name only.
  const std::optional<StilOkuma> o =
      ad.ends_with(".xls") ? xlsStilOku(dosya) : odsStilOku(dosya);
  ASSERT_TRUE(o);
  ASSERT_EQ(o->sayfalar.size(), 2u);

  const Stil* baslik = stili(*o, 0, 0, 0);
  // ASSERT rather than EXPECT, because the lines after it dereference the pointer.
  ASSERT_NE(baslik, nullptr);
  EXPECT_TRUE(baslik->font.bold);
  EXPECT_EQ(baslik->font.size, 14);

  for (std::uint32_t c = 0; c < 3; ++c) {
    const Stil* ust = stili(*o, 0, 1, c);
    ASSERT_NE(ust, nullptr) << c;
    EXPECT_TRUE(ust->font.bold);
    EXPECT_EQ(ust->fill.pattern, FillPattern::solid);
    EXPECT_EQ(ust->fill.foreground, StilRengi(0xFFFF00));
    EXPECT_EQ(ust->border, kutu(BorderStyle::thick, 0x000000));
    EXPECT_EQ(ust->al.horizontal, HorizontalAlignment::center);
    EXPECT_EQ(ust->al.vertical, VerticalAlignment::center);
    EXPECT_TRUE(ust->al.wrap);
  }

  const Stil* sayi = stili(*o, 0, 2, 1);
  ASSERT_NE(sayi, nullptr);
  // Numbers from 164 up are for custom formats. The exact number may differ between the two files,
  // so only the range and the format code are compared.
  EXPECT_GE(sayi->nf, 164u);
  EXPECT_EQ(sayi->fmt, "#,##0.000");
  EXPECT_EQ(sayi->border, kutu(BorderStyle::thin, 0x000000));
  EXPECT_EQ(sayi->al.vertical, VerticalAlignment::top);
  // The empty bordered cell is read too: the rebuilt sheet needs its place.
  const Stil* bos = stili(*o, 0, 2, 2);
  ASSERT_NE(bos, nullptr);
  EXPECT_EQ(bos->border, kutu(BorderStyle::thin, 0x000000));

  // The trailing underscore is needed: "not" is a reserved word in C++.
  const Stil* not_ = stili(*o, 0, 3, 0);
  ASSERT_NE(not_, nullptr);
  EXPECT_TRUE(not_->font.italic);
  EXPECT_EQ(not_->font.color, StilRengi(0xFF0000));
  EXPECT_EQ(not_->border.b.style, BorderStyle::dashed);
  EXPECT_EQ(not_->border.l.style, BorderStyle::none);
  EXPECT_EQ(not_->fill.pattern, FillPattern::none);

  // Only a fixed height is listed. Row 0 has one, and row 1 is missing from the map instead of
  // holding a zero.
  ASSERT_EQ(o->sayfalar[0].h.count(0), 1u);
  // The file formats store lengths in different units, so the height need not be exactly 30.
  EXPECT_NEAR(o->sayfalar[0].h.at(0), 30, 0.05);
  EXPECT_EQ(o->sayfalar[0].h.count(1), 0u);

  const Stil* kirmizi = stili(*o, 1, 0, 0);
  ASSERT_NE(kirmizi, nullptr);
  EXPECT_EQ(kirmizi->fill.foreground, StilRengi(0xFF0000));
  EXPECT_EQ(kirmizi->font.color, StilRengi(0xFFFFFF));
  EXPECT_TRUE(kirmizi->font.bold);
}

INSTANTIATE_TEST_SUITE_P(Stil, StilFormu,
                         ::testing::Values("engine/stil/form.xls", "engine/stil/form.ods"));

// --- stilYaz ---------------------------------------------------------------

// The workbook a blank form is rebuilt as: its values at their places, and
// an empty cell wherever a style was read, so the style has a cell to sit on.
lib::workbook::OutputWorkbook yenidenKur(const lib::workbook::Workbook& kaynak,
                                         const StilOkuma& okuma) {
  lib::workbook::OutputWorkbook kitap;
  for (std::size_t i = 0; i < kaynak.sheets.size(); ++i) {
    const lib::workbook::Sheet& s = kaynak.sheets[i];
    lib::workbook::OutputSheet& o = kitap.sheets.emplace_back();
    o.name = s.name;
    // Grows the sheet as far as needed and gives the cell. The reference is good only until the
    // next call, which may resize the same vectors, so it is used at once.
    const auto yer = [&o](std::uint32_t r, std::uint32_t c) -> lib::workbook::OutputCell& {
      if (o.rows.size() <= r) o.rows.resize(r + 1);
      if (o.rows[r].size() <= c) o.rows[r].resize(c + 1);
      return o.rows[r][c];
    };
    for (std::uint32_t r = 0; r < s.grid.row_count(); ++r) {
      for (std::uint32_t c = 0; c < s.grid.row(r).size(); ++c) {
        const lib::workbook::Cell& h = s.grid.row(r)[c];
        // The grid starts at the sheet's first used cell, not at A1. The origin is added because
        // style positions count from the sheet's corner.
        auto& cikti = yer(r + s.origin_row, c + s.origin_column);
        if (h.kind == lib::workbook::CellKind::number) {
          cikti = lib::workbook::OutputCell::of_number(h.number);
        } else if (h.kind == lib::workbook::CellKind::text) {
          // The text is looked up through the workbook, not the cell alone. Cells of other kinds
          // are left empty here.
          cikti = lib::workbook::OutputCell::of_text(std::string(kaynak.text(h)));
        }
      }
    }
    // The style reading may cover fewer sheets than the workbook has.
    if (i < okuma.sayfalar.size()) {
      // Called only for its side effect of making the cell; a value already there is kept.
      for (const StilliHucre& h : okuma.sayfalar[i].c) yer(h.satir, h.sutun);
    }
  }
  return kitap;
}

std::string parca(const Bayt& paket, const std::string& ad) {
  lib::zip::Archive a(paket);
  const lib::zip::Entry* e = a.find(ad);
  // Fails loudly, so that a search for markup is not run on the text of a part that does not
  // exist.
  if (!e) throw std::runtime_error("missing part " + ad);
  return a.read_text(*e);
}

TEST(StilYaz, EskiXlsFormununSariBasliklariVeKalinKenarlariXlsxteKalir) {
  const Bayt xls = fikstur("engine/stil/form.xls");
  const std::optional<StilOkuma> okuma = xlsStilOku(xls);
  ASSERT_TRUE(okuma);
  lib::workbook::OutputWorkbook kitap = yenidenKur(lib::workbook::read_xls(xls), *okuma);
  // A sheet the reading does not cover, pointing at a format of the old
  // styles that the new ones will not have.
  kitap.styles.cell_formats.resize(40);
  kitap.sheets.push_back({});
  kitap.sheets.back().name = "Ek2";
  // Index 39 is the last of the 40 old formats. After stilYaz replaces the tables it would point
  // past their end.
  kitap.sheets.back().rows = {{lib::workbook::OutputCell::of_text("x", 39)}};

  stilYaz(kitap, *okuma);

  const lib::workbook::Styles& st = kitap.styles;
  // The first font and the first two fills are fixed defaults in an .xlsx: cells without a style
  // use entry 0, and spreadsheet programs expect gray125 as fill 1. Styles that were read come
  // after them.
  EXPECT_EQ(st.fonts[0].name, "Calibri");
  EXPECT_EQ(st.fonts[0].color, Color::theme(1));
  EXPECT_EQ(st.fills[1].pattern, FillPattern::gray125);
  // The cell holds an index into cell_formats, and that entry holds the indexes of its font, fill
  // and border. The checks follow this path instead of comparing index values.
  const auto& ust = st.cell_formats.at(kitap.sheets[0].rows[1][1].style);
  EXPECT_TRUE(ust.apply_all);
  EXPECT_TRUE(st.fonts.at(ust.font).bold);
  EXPECT_EQ(st.fills.at(ust.fill).foreground, Color::rgb(0xFFFF00));
  EXPECT_EQ(st.borders.at(ust.border).left.style, BorderStyle::thick);
  EXPECT_EQ(st.borders.at(ust.border).bottom.color, Color::rgb(0));
  // Same style, same format: the three header cells share one.
  EXPECT_EQ(kitap.sheets[0].rows[1][0].style, kitap.sheets[0].rows[1][1].style);
  EXPECT_EQ(kitap.sheets[0].rows[1][2].style, kitap.sheets[0].rows[1][1].style);
  EXPECT_NE(kitap.sheets[0].rows[2][2].style, 0u);  // the empty bordered cell
  // The uncovered sheet falls back to the default format, so its old 39 cannot dangle.
  EXPECT_EQ(kitap.sheets[2].rows[0][0].style, 0u);
  ASSERT_GE(kitap.sheets[0].row_heights.size(), 1u);
  EXPECT_EQ(kitap.sheets[0].row_heights[0], 30.0);

  const Bayt xlsx = lib::workbook::write_xlsx(kitap);
  const std::string stiller = parca(xlsx, "xl/styles.xml");
  EXPECT_NE(stiller.find("<numFmt numFmtId=\"164\" formatCode=\"#,##0.000\"/>"), std::string::npos);
  // The file stores colours with an alpha byte in front, so FFFF00 is written as FFFFFF00.
  EXPECT_NE(stiller.find("<fgColor rgb=\"FFFFFF00\"/>"), std::string::npos);
  EXPECT_NE(stiller.find("<left style=\"thick\"><color rgb=\"FF000000\"/></left>"),
            std::string::npos);
  EXPECT_NE(stiller.find("<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"),
            std::string::npos);
  EXPECT_NE(stiller.find("defaultTableStyle=\"TableStyleMedium9\" "
                         "defaultPivotStyle=\"PivotStyleMedium4\""),
            std::string::npos);
  // Rows are numbered from 1 in the file: row index 0 of the workbook is r="1".
  EXPECT_NE(parca(xlsx, "xl/worksheets/sheet1.xml").find("<row r=\"1\" ht=\"30\" customHeight=\"1\""),
            std::string::npos);
}

TEST(StilYaz, StillerTekrarsizYazilirVarsayilanlarUygulanir) {
  StilOkuma o;
  Stil kalin;
  kalin.font.bold = true;
  Stil dolgulu;  // a fill without colours, and a custom id without its code
  dolgulu.fill.pattern = FillPattern::solid;
  dolgulu.nf = 170;
  Stil yuzde;
  yuzde.nf = 164;
  yuzde.fmt = "0.0%";
  Stil yuzdeKalin = yuzde;
  yuzdeKalin.font = kalin.font;
  Stil genel;
  genel.nf = 165;
  genel.fmt = "General";
  Stil tarih;
  tarih.nf = 14;
  o.stiller = {kalin, kalin, dolgulu, yuzde, yuzdeKalin, genel, tarih};
  SayfaStili& s = o.sayfalar.emplace_back();
  // The fields are row, column and style index: column i of row 0 gets style i.
  for (std::uint32_t i = 0; i < 7; ++i) s.c.push_back({0, i, i});
  s.c.push_back({5, 0, 0});  // no cell there: nothing is made
  s.h = {{0, 25.5}, {3, 12}};

  lib::workbook::OutputWorkbook kitap;
  // Eight cells for seven styles. The last one has no entry in the reading and must keep format 0.
  kitap.sheets.emplace_back().rows = {
      std::vector<lib::workbook::OutputCell>(8, lib::workbook::OutputCell::of_number(1))};
  stilYaz(kitap, o);

  const auto& satir = kitap.sheets[0].rows[0];
  const lib::workbook::Styles& st = kitap.styles;
  // Styles 0 and 1 have equal contents, so they end in the same format although the reading lists
  // them twice.
  EXPECT_EQ(satir[0].style, satir[1].style);
  EXPECT_EQ(satir[7].style, 0u);
  // Neither the style entry for row 5 nor the height for row 3 may add rows.
  EXPECT_EQ(kitap.sheets[0].rows.size(), 1u);
  // Calibri, Arial 10 and Arial 10 bold; none, gray125 and the solid fill.
  ASSERT_EQ(st.fonts.size(), 3u);
  EXPECT_EQ(st.fonts[1].name, "Arial");
  EXPECT_EQ(st.fonts[1].size, 10);
  ASSERT_EQ(st.fills.size(), 3u);
  // The fill came without colours; a solid fill gets white, so it does not depend on what a
  // program shows for a missing colour.
  EXPECT_EQ(st.fills[2].foreground, Color::rgb(0xFFFFFF));
  EXPECT_EQ(st.fills[2].background, Color::indexed(64));
  // None of the styles has a line, so the default border is the only one.
  EXPECT_EQ(st.borders.size(), 1u);
  const auto bicim = [&](std::size_t c) { return st.cell_formats.at(satir[c].style); };
  // Number 170 came without a format code and could not be written as a custom format, so the cell
  // falls back to General.
  EXPECT_EQ(bicim(2).number_format, 0u);
  EXPECT_EQ(bicim(3).number_format, 164u);
  // Style 4 differs from style 3 only in its bold font. They share the number format, yet they
  // need two cell formats.
  EXPECT_EQ(bicim(4).number_format, 164u);
  EXPECT_NE(satir[3].style, satir[4].style);
  // A custom format whose code is just "General" is folded into the built-in 0.
  EXPECT_EQ(bicim(5).number_format, 0u);
  EXPECT_EQ(bicim(6).number_format, 14u);
  // 14 is a built-in number and needs no entry of its own, so "0.0%" is the only code stored.
  ASSERT_EQ(st.number_formats.size(), 1u);
  EXPECT_EQ(st.number_formats[0].code, "0.0%");
  EXPECT_EQ(st.cell_formats.size(), 7u);  // the default and six distinct styles
  // Heights are a list by row. The highest row given is 3, so there are four entries, and rows 1
  // and 2 stay unset.
  ASSERT_EQ(kitap.sheets[0].row_heights.size(), 4u);
  EXPECT_EQ(kitap.sheets[0].row_heights[0], 25.5);
  EXPECT_FALSE(kitap.sheets[0].row_heights[1]);
  EXPECT_EQ(kitap.sheets[0].row_heights[3], 12.0);
}

// --- The .xls reader over hand-made record streams -----------------------

class Akis {
 public:
  // Appends a record; gives its offset.
  std::size_t kayit(std::uint16_t tur, const Bayt& govde) {
    // A record is its type and the length of its body, two bytes each with the low byte first,
    // followed by the body. The offset returned is that of the type.
    const std::size_t konum = b_.size();
    u16(b_, tur);
    u16(b_, static_cast<std::uint16_t>(govde.size()));
    b_.insert(b_.end(), govde.begin(), govde.end());
    return konum;
  }
  // A record whose length runs past the stream's end.
  void kesik(std::uint16_t tur) {
    u16(b_, tur);
    // Claims 100 bytes of body while only one follows.
    u16(b_, 100);
    b_.push_back(0);
  }
  // Overwrites four bytes already in the stream, low byte first. Needed because a sheet's position
  // is known only after the record that names it has been written.
  void yama32(std::size_t yer, std::uint32_t d) {
    for (int i = 0; i < 4; ++i) b_[yer + i] = static_cast<std::uint8_t>(d >> (8 * i));
  }
  const Bayt& bayt() const { return b_; }

  static void u16(Bayt& b, std::uint16_t d) {
    b.push_back(static_cast<std::uint8_t>(d));
    b.push_back(static_cast<std::uint8_t>(d >> 8));
  }
  static void u32(Bayt& b, std::uint32_t d) {
    u16(b, static_cast<std::uint16_t>(d));
    u16(b, static_cast<std::uint16_t>(d >> 16));
  }

 private:
  Bayt b_;
};

Bayt bof(std::uint16_t tur, std::uint16_t surum = 0x0600) {
  Bayt b;
  Akis::u16(b, surum);
  Akis::u16(b, tur);
  b.resize(16, 0);
  return b;
}

// The size is in twentieths of a point, so 240 is 12 pt; weight 700 reads as bold. Zeros fill up
// to byte 14, where the name's length starts. That length is a single byte, so names here must
// stay under 256 characters.
Bayt fontKaydi(std::uint16_t boyut, std::uint16_t renk, std::uint16_t agirlik,
               const std::string& ad) {
  Bayt b;
  Akis::u16(b, boyut);
  Akis::u16(b, 0);
  Akis::u16(b, renk);
  Akis::u16(b, agirlik);
  b.resize(14, 0);
  b.push_back(static_cast<std::uint8_t>(ad.size()));
  b.push_back(0);  // 8-bit characters
  b.insert(b.end(), ad.begin(), ad.end());
  return b;
}

// Bytes 4 to 9 stay zero, which covers the alignment: a vertical alignment of zero is read as top,
// as the test below expects. The whole body is 20 bytes.
Bayt xfKaydi(std::uint16_t font, std::uint16_t bicim, std::uint32_t cizgiler,
             std::uint32_t renkler, std::uint16_t desen) {
  Bayt b;
  Akis::u16(b, font);
  Akis::u16(b, bicim);
  b.resize(10, 0);
  Akis::u32(b, cizgiler);
  Akis::u32(b, renkler);
  Akis::u16(b, desen);
  return b;
}

// One record for several neighbouring cells: row, first column, the cells, last column. Each cell
// takes adim bytes, its XF index first and zeros after it. Two XFs from column 1 give 2 as the
// last column. The list must not be empty.
Bayt hucreler(std::uint16_t satir, std::uint16_t sutun, std::vector<std::uint16_t> xfler,
              std::size_t adim) {
  Bayt b;
  Akis::u16(b, satir);
  Akis::u16(b, sutun);
  for (const std::uint16_t xf : xfler) {
    Akis::u16(b, xf);
    b.resize(b.size() + adim - 2, 0);
  }
  Akis::u16(b, static_cast<std::uint16_t>(sutun + xfler.size() - 1));
  return b;
}

// The height sits at byte 6 in twentieths of a point, the flags at byte 12. The two flag values
// differ in one bit, 0x40, which says that the height was set by hand.
Bayt satirKaydi(std::uint16_t satir, std::uint16_t yukseklik, bool elle) {
  Bayt b;
  Akis::u16(b, satir);
  b.resize(6, 0);
  Akis::u16(b, yukseklik);
  b.resize(12, 0);
  Akis::u16(b, elle ? 0x0140 : 0x0100);
  Akis::u16(b, 0x000F);
  return b;
}

TEST(XlsStilOku, PaletYaziTipiBosluguCokluHucrelerVeGrafikSayfasiSirasi) {
  Akis a;
  a.kayit(0x0809, bof(0x0005));
  // Fonts 0-3, then font "4" is the fifth record (index 5 in an XF).
  for (int i = 0; i < 4; ++i) a.kayit(0x0031, fontKaydi(200, 0x7FFF, 400, "Arial"));
  a.kayit(0x0031, fontKaydi(240, 10, 700, "Tahoma"));
  Bayt palet;
  // One entry only, and it takes colour number 8. The Tahoma font's colour 10 is not in it and
  // comes from the standard palette as red.
  Akis::u16(palet, 1);
  palet.insert(palet.end(), {0x12, 0x34, 0x56, 0x00});
  a.kayit(0x0092, palet);
  // XF 0: font index 5, a dotted left line in palette colour 8, solid fill
  // in colour 8 on the automatic background.
  a.kayit(0x00E0, xfKaydi(5, 0, 0x00080004, 0x04000000 | 0x0040 << 7, 0x2000 | 8));
  // XF 1: a font that does not exist, a custom id without its code.
  a.kayit(0x00E0, xfKaydi(30, 200, 0, 0, 0));
  // The first four bytes are the sheet's position in the stream, zero until it is patched in. The
  // 2 marks a chart, where the worksheet below has 0.
  Bayt grafik = {0, 0, 0, 0, 0, 2, 1, 0, 'G'};
  Bayt sayfa = {0, 0, 0, 0, 0, 0, 1, 0, 'S'};
  const std::size_t grafikYeri = a.kayit(0x0085, grafik);
  const std::size_t sayfaYeri = a.kayit(0x0085, sayfa);
  a.kayit(0x000A, {});
  // The chart sheet comes first in the stream and in the sheet order.
  a.yama32(grafikYeri + 4, static_cast<std::uint32_t>(a.kayit(0x0809, bof(0x0020))));
  a.kayit(0x000A, {});
  // kayit appends the sheet's opening record and returns its offset, and that is the value
  // written. The + 4 steps over the type and length of the record being patched.
  a.yama32(sayfaYeri + 4, static_cast<std::uint32_t>(a.kayit(0x0809, bof(0x0010))));
  a.kayit(0x0208, satirKaydi(2, 600, true));
  a.kayit(0x0208, satirKaydi(3, 400, false));
  a.kayit(0x00BD, hucreler(2, 1, {0, 1}, 6));
  // Three cells here and two in the record before make the five entries expected below. The step
  // is 2 because empty cells carry only an XF index, while number cells have four more bytes.
  a.kayit(0x00BE, hucreler(3, 0, {1, 1, 0}, 2));
  a.kayit(0x0201, {4, 0, 0, 0, 99, 0});  // an XF that does not exist
  a.kayit(0x000A, {});

  const std::optional<StilOkuma> o = biffStilOku(a.bayt());
  ASSERT_TRUE(o);
  // The chart sheet keeps an empty place in the list. Without it the worksheet would move to index
  // 0 and its styles would land on the wrong sheet.
  ASSERT_EQ(o->sayfalar.size(), 2u);
  EXPECT_TRUE(o->sayfalar[0].c.empty());
  EXPECT_EQ(o->sayfalar[1].c.size(), 5u);
  EXPECT_EQ(o->stiller.size(), 2u);  // one per XF used

  const Stil* s = stili(*o, 1, 2, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->font.name, "Tahoma");
  EXPECT_EQ(s->font.size, 12);
  EXPECT_TRUE(s->font.bold);
  EXPECT_EQ(s->font.color, StilRengi(0xFF0000));
  EXPECT_EQ(s->border.l, (StilCizgisi{BorderStyle::dotted, 0x123456}));
  EXPECT_EQ(s->border.r.style, BorderStyle::none);
  EXPECT_EQ(s->fill.pattern, FillPattern::solid);
  EXPECT_EQ(s->fill.foreground, StilRengi(0x123456));
  // An automatic colour is read as no colour, not as black or white.
  EXPECT_EQ(s->fill.background, std::nullopt);
  EXPECT_EQ(s->al.vertical, VerticalAlignment::top);

  const Stil* d = stili(*o, 1, 3, 2);
  ASSERT_NE(d, nullptr);
  // Compares addresses: both cells use XF 0 and must share one entry in the list.
  EXPECT_EQ(d, stili(*o, 1, 2, 1));
  const Stil* v = stili(*o, 1, 3, 0);
  ASSERT_NE(v, nullptr);
  // Font 30 does not exist, so the default font is used and the cell is still read.
  EXPECT_EQ(v->font, StilFontu{});  // 10 pt Arial
  EXPECT_EQ(v->nf, 200u);
  // The number stays although its code is unknown; stilYaz later treats such a format as General.
  EXPECT_EQ(v->fmt, "");
  // The cell whose XF does not exist is left out altogether.
  EXPECT_EQ(stili(*o, 1, 4, 0), nullptr);

  // 600 twentieths are 30 points. Row 3 has a height too, but not one set by hand, so it is not
  // listed.
  EXPECT_EQ(o->sayfalar[1].h, (std::map<std::uint32_t, double>{{2, 30.0}}));
}

TEST(XlsStilOku, KesikKayittaOncesiKalirOkunamayanDosyaHicbirSeyVermez) {
  const auto akis = [](std::uint16_t surum, bool parola) {
    Akis a;
    a.kayit(0x0809, bof(0x0005, surum));
    if (parola) a.kayit(0x002F, {0, 0});
    a.kayit(0x0031, fontKaydi(200, 0x7FFF, 400, "Arial"));
    a.kayit(0x00E0, xfKaydi(0, 0, 0, 0, 0));
    a.kayit(0x000A, {});
    // No record in the workbook part announces this sheet; it is counted from its own opening
    // record.
    a.kayit(0x0809, bof(0x0010));
    a.kayit(0x0201, {0, 0, 0, 0, 0, 0});
    a.kesik(0x0201);
    return a.bayt();
  };
  const std::optional<StilOkuma> o = biffStilOku(akis(0x0600, false));
  ASSERT_TRUE(o);
  ASSERT_EQ(o->sayfalar.size(), 1u);
  // The cell before the cut record is kept, and reading stops there without an error.
  EXPECT_EQ(o->sayfalar[0].c.size(), 1u);

  EXPECT_FALSE(biffStilOku(akis(0x0500, false)));  // BIFF5
  EXPECT_FALSE(biffStilOku(akis(0x0600, true)));   // encrypted
  EXPECT_FALSE(biffStilOku(Bayt{}));
  // xlsStilOku takes a whole file, biffStilOku only the record stream inside it. Bytes that are no
  // container, a Word document and a workbook of the older version all give no reading.
  EXPECT_FALSE(xlsStilOku(Bayt{1, 2, 3}));
  EXPECT_FALSE(xlsStilOku(fikstur("lib/cfb/libreoffice.doc")));
  EXPECT_FALSE(xlsStilOku(fikstur("workbook/xls/biff5_cp1252.xls")));
}

// --- The .ods reader -----------------------------------------------------

std::string belge(const std::string& stiller, const std::string& tablolar) {
  // One document holding styles and tables together. Below it is passed on its own as flat XML,
  // and also packed as content.xml or, with no tables, as styles.xml.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
         "<office:automatic-styles>" + stiller + "</office:automatic-styles>"
         "<office:body><office:spreadsheet>" + tablolar +
         "</office:spreadsheet></office:body></office:document>";
}

std::string hucreStili(const std::string& ad, const std::string& ust, const std::string& ic) {
  // The parent attribute is left out when ust is empty, so the style then starts a chain of its
  // own.
  return "<style:style style:name=\"" + ad + "\" style:family=\"table-cell\"" +
         (ust.empty() ? "" : " style:parent-style-name=\"" + ust + "\"") + ">" + ic +
         "</style:style>";
}

std::optional<StilOkuma> odsOku(const std::string& xml) {
  // Hands over bare XML without a zip around it; the same reader takes both.
  return odsStilOku(lib::as_bytes(xml));
}

TEST(OdsStilOku, UstStilZinciriAtalardanBaslarSekizKatlaSinirlidir) {
  std::string stiller =
      hucreStili("A", "Default",
                 "<style:table-cell-properties fo:background-color=\"#ffff00\" "
                 "fo:border=\"0.75pt solid #000000\"/>"
                 "<style:text-properties fo:font-size=\"12pt\" fo:font-weight=\"bold\"/>") +
      hucreStili("B", "A",
                 "<style:table-cell-properties fo:background-color=\"transparent\" "
                 "fo:border-left=\"3pt solid #ff0000\"/>"
                 "<style:text-properties fo:font-weight=\"400\" fo:font-style=\"italic\"/>");
  // z1 <- z2 <- ... <- z9: z9 reaches back only to z2.
  stiller += hucreStili("z1", "", "<style:text-properties fo:color=\"#00ff00\"/>");
  // At most eight styles of a chain are used, counting the cell's own. From z8 that reaches z1 and
  // its green colour; from z9 it ends at z2, which sets none.
  for (int i = 2; i <= 9; ++i) {
    stiller += hucreStili("z" + std::to_string(i), "z" + std::to_string(i - 1), "");
  }
  stiller += hucreStili("d1", "d2", "") + hucreStili("d2", "d1", "");  // a loop
  std::string satir;
  // The order gives the columns: "B" is column 0 and "yok", a name no style has, is column 5.
  for (const char* ad : {"B", "z8", "z9", "d1", "Default", "yok"}) {
    satir += std::string("<table:table-cell table:style-name=\"") + ad + "\"/>";
  }
  const auto o = odsOku(belge(stiller, "<table:table><table:table-row>" + satir +
                                           "</table:table-row></table:table>"));
  ASSERT_TRUE(o);
  const Stil* b = stili(*o, 0, 0, 0);
  ASSERT_NE(b, nullptr);
  // Ancestors are applied first and the style's own values last. B therefore keeps A's size 12 and
  // thin right line, while its own weight 400, transparent background and thick red left line
  // replace what A set.
  EXPECT_EQ(b->font.size, 12);
  EXPECT_FALSE(b->font.bold);
  EXPECT_TRUE(b->font.italic);
  EXPECT_EQ(b->font.name, "Arial");
  EXPECT_EQ(b->fill.pattern, FillPattern::none);
  EXPECT_EQ(b->border.l, (StilCizgisi{BorderStyle::thick, 0xFF0000}));
  EXPECT_EQ(b->border.r, (StilCizgisi{BorderStyle::thin, 0x000000}));
  ASSERT_NE(stili(*o, 0, 0, 1), nullptr);
  EXPECT_EQ(stili(*o, 0, 0, 1)->font.color, StilRengi(0x00FF00));
  ASSERT_NE(stili(*o, 0, 0, 2), nullptr);
  EXPECT_EQ(stili(*o, 0, 0, 2)->font.color, std::nullopt);
  // The loop of d1 and d2 ends at the same limit of eight, and the cell still gets a style.
  EXPECT_NE(stili(*o, 0, 0, 3), nullptr);
  EXPECT_EQ(stili(*o, 0, 0, 4), nullptr);
  EXPECT_EQ(stili(*o, 0, 0, 5), nullptr);
}

TEST(OdsStilOku, TekrarlarSutunVarsayilanlariVeSinirlar) {
  const std::string stiller =
      hucreStili("kol", "", "<style:text-properties fo:font-weight=\"bold\"/>") +
      hucreStili("oz", "", "<style:text-properties fo:font-style=\"italic\"/>") +
      "<style:style style:name=\"sabit\" style:family=\"table-row\">"
      "<style:table-row-properties style:row-height=\"1cm\" "
      "style:use-optimal-row-height=\"false\"/></style:style>"
      "<style:style style:name=\"uygun\" style:family=\"table-row\">"
      "<style:table-row-properties style:row-height=\"2cm\" "
      "style:use-optimal-row-height=\"true\"/></style:style>";
  const std::string tablo1 =
      "<table:table><table:table-column table:number-columns-repeated=\"3\" "
      "table:default-cell-style-name=\"kol\"/>"
      "<table:table-column table:number-columns-repeated=\"1021\"/>"
      // 0: padding without a style of its own keeps the declared columns' one
      "<table:table-row table:style-name=\"sabit\">"
      "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
      // 1: padding with a style of its own marks nothing
      "<table:table-row table:style-name=\"uygun\"><table:table-cell table:style-name=\"oz\" "
      "table:number-columns-repeated=\"16384\"/></table:table-row>"
      // 2-3: a repeated row; only the first 200 columns count
      "<table:table-header-rows><table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell table:style-name=\"oz\" table:number-columns-repeated=\"250\"/>"
      "</table:table-row></table:table-header-rows>"
      // 4-1004: sheet padding, skipped
      "<table:table-row table:number-rows-repeated=\"1001\"><table:table-cell "
      "table:style-name=\"oz\"/></table:table-row>"
      "</table:table>";
  // A table of 600 styled rows: only the first 500 are read.
  const std::string tablo2 =
      "<table:table><table:table-row table:number-rows-repeated=\"600\" "
      "table:style-name=\"sabit\"><table:table-cell table:style-name=\"oz\"/>"
      "</table:table-row></table:table>";
  const auto o = odsOku(belge(stiller, tablo1 + tablo2));
  ASSERT_TRUE(o);
  ASSERT_EQ(o->sayfalar.size(), 2u);
  const SayfaStili& s = o->sayfalar[0];
  std::vector<std::size_t> satirBasina(6, 0);
  for (const StilliHucre& h : s.c) {
    // Must stop the test on failure, since the next line uses the row as an index.
    ASSERT_LT(h.satir, satirBasina.size());
    ++satirBasina[h.satir];
  }
  // Row 0 gets the three columns with a default style out of 16384, row 1 nothing, and rows 2 and
  // 3 get 200 of their 250 cells each. The 1001 repeated rows after them leave no entry.
  EXPECT_EQ(satirBasina, (std::vector<std::size_t>{3, 0, 200, 200, 0, 0}));
  EXPECT_TRUE(stili(*o, 0, 0, 2)->font.bold);
  EXPECT_TRUE(stili(*o, 0, 3, 199)->font.italic);
  // Only row 0 has a fixed height. The 2 cm of row 1 are marked as optimal, so a program may work
  // them out itself.
  ASSERT_EQ(s.h.size(), 1u);
  // The narrow tolerance pins the factor of 28.35 points to the centimetre; 72 / 2.54 would give
  // about 28.346 and fail.
  EXPECT_NEAR(s.h.at(0), 28.35, 1e-9);

  // A repeat of 600 is not skipped as padding the way 1001 is, but cut at 500 rows. Heights follow
  // the same limit, and the last row read is 499.
  EXPECT_EQ(o->sayfalar[1].c.size(), 500u);
  EXPECT_EQ(o->sayfalar[1].h.size(), 500u);
  EXPECT_EQ(o->sayfalar[1].c.back().satir, 499u);
}

Bayt paket(const std::vector<std::pair<std::string, std::string>>& girdiler) {
  lib::zip::Writer yazar(lib::zip::dos_date_time(2024, 5, 17, 10, 0, 0));
  for (const auto& [ad, veri] : girdiler) yazar.add(ad, std::string_view(veri));
  return yazar.finish();
}

TEST(OdsStilOku, IcerikStilleriStylesXmlUzerineYazilirBozukPaketHicbirSeyVermez) {
  const std::string tablo =
      "<table:table><table:table-row><table:table-cell table:style-name=\"S\"/>"
      "<table:table-cell table:style-name=\"T\"/></table:table-row></table:table>";
  const std::string stilBolumu = belge(
      hucreStili("S", "", "<style:text-properties fo:font-weight=\"bold\"/>") +
          hucreStili("T", "", "<style:text-properties style:font-name=\"Yuz\"/>"),
      "");
  const std::string icerik =
      belge(hucreStili("S", "", "<style:text-properties fo:font-style=\"italic\"/>"), tablo);
  // Both parts define S, but only styles.xml defines T, so one package shows replacing as well as
  // falling back.
  const auto o = odsStilOku(paket({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                   {"styles.xml", stilBolumu},
                                   {"content.xml", icerik}}));
  ASSERT_TRUE(o);
  const Stil* s = stili(*o, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->font.italic);
  // The later S replaces the earlier one whole. If the two were merged, the bold from styles.xml
  // would still be here.
  EXPECT_FALSE(s->font.bold);
  ASSERT_NE(stili(*o, 0, 0, 1), nullptr);
  EXPECT_EQ(stili(*o, 0, 0, 1)->font.name, "Yuz");

  // Without a content part, or with markup that does not parse, the result is no reading at all,
  // not a reading without sheets.
  EXPECT_FALSE(odsStilOku(paket({{"styles.xml", stilBolumu}})));
  EXPECT_FALSE(odsStilOku(paket({{"content.xml", "<a><b></a>"}})));
  EXPECT_FALSE(odsOku("<a><b></a>"));
  EXPECT_FALSE(odsStilOku(Bayt{0xD0, 0xCF, 0x11, 0xE0}));
  EXPECT_FALSE(odsStilOku(Bayt{}));
}

TEST(OdsStilOku, UzunlukRenkVeKenarDegerleri) {
  struct Uzunluk {
    const char* metin;
    std::optional<double> punto;
  };
  // An inch is 72 points and a pixel three quarters of one, so 16px is 12. Spaces around the value
  // are ignored. A percentage, a negative length, a unit without a number and an unknown unit all
  // give nothing.
  for (const Uzunluk& u : std::vector<Uzunluk>{{"12pt", 12},
                                               {"0.5in", 36},
                                               {"1cm", 28.35},
                                               {"10mm", 28.35},
                                               {"16px", 12},
                                               {" 2pt ", 2},
                                               {"120%", std::nullopt},
                                               {"-1pt", std::nullopt},
                                               {"pt", std::nullopt},
                                               {"3em", std::nullopt}}) {
    const auto p = odsPunto(u.metin);
    // Once this has passed, both sides are set or both are empty, so the dereferences below need
    // to check only one of them.
    ASSERT_EQ(p.has_value(), u.punto.has_value()) << u.metin;
    if (p) {
      EXPECT_NEAR(*p, *u.punto, 1e-9) << u.metin;
    }
  }
  EXPECT_EQ(odsRenk("#1a2B3c"), StilRengi(0x1A2B3C));
  EXPECT_EQ(odsRenk("transparent"), std::nullopt);
  // Five digits are refused, not padded; letters may be in either case.
  EXPECT_EQ(odsRenk("#12345"), std::nullopt);

  struct Kenar {
    const char* metin;
    BorderStyle tur;
  };
  for (const Kenar& k : std::vector<Kenar>{{"0.74pt solid #000000", BorderStyle::thin},
                                           {"0.2pt solid #000000", BorderStyle::hair},
                                           {"1.5pt solid #000000", BorderStyle::medium},
                                           {"2.49pt solid #000000", BorderStyle::thick},
                                           {"solid", BorderStyle::thin},
                                           {"thick solid", BorderStyle::thick},
                                           {"0.74pt dashed #000000", BorderStyle::dashed},
                                           {"1.3pt dashed #000000", BorderStyle::medium_dashed},
                                           {"0.74pt dotted #000000", BorderStyle::dotted},
                                           {"1.1pt double #000000", BorderStyle::double_line},
                                           {"0.74pt dashed black", BorderStyle::dashed},
                                           {"none", BorderStyle::none},
                                           {"0.74pt hidden #000000", BorderStyle::none},
                                           {"0.74pt #000000", BorderStyle::none},
                                           {"", BorderStyle::none}}) {
    EXPECT_EQ(odsCizgi(k.metin).style, k.tur) << k.metin;
  }
  EXPECT_EQ(odsCizgi("0.74pt solid #ff0000").color, StilRengi(0xFF0000));
  // A line without a colour leaves it open; black is not filled in here.
  EXPECT_EQ(odsCizgi("0.74pt solid").color, std::nullopt);
  // Of a list of fonts the first is taken, without its quotes.
  EXPECT_EQ(odsYaziTipi("'Liberation Sans', Arial"), "Liberation Sans");
}

}  // namespace
