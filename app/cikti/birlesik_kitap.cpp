/*
 * Builds the workbook of a merge: one sheet per table, then the tracking sheet when there is one.
 * birlesikKitapModeli has sayfaYaz turn each laid-out table into cells that carry at most a number
 * format, and records each sheet's position with its row kinds. Once all sheets are in, xlsxStil
 * adds the shared cell formats and restyles the recorded rows, keeping those number formats. All
 * steps share the workbook's one Styles object, since the style numbers in the cells are indexes
 * into it.
 */
#include "app/cikti/birlesik_kitap.hpp"

#include "app/cikti/gorunum.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace wb = lib::workbook;

namespace {

// Nothing to write: a formless request keeps only its tracking sheet, and
// that needs a sender list.
constexpr std::string_view k_sayfa_yok =
    "İndirilecek sayfa yok: formsuz yazıda yalnızca Takip sayfası indirilir; önce gönderen listesini "
    "yükleyin.";

// The values are offsets from the first format xlsxStil appends, so their order must match the
// order of its push_back calls.
enum SatirTuru : std::uint32_t { veri, baslikToplam, baslik, alt, turSayisi };

wb::CellFormat bicim(std::uint32_t font, std::uint32_t border, wb::HorizontalAlignment yatay,
                     wb::VerticalAlignment dikey) {
  wb::CellFormat f;
  f.font = font;
  f.border = border;
  f.alignment.horizontal = yatay;
  f.alignment.vertical = dikey;
  f.alignment.wrap = true;
  return f;
}

// Gives a row the look of its kind. A cell without a number format takes the shared format x +
// tur; with x = 1, a title cell gets style 3. A row index past the end is ignored.
void satirBicimle(wb::OutputSheet& sayfa, wb::Styles& stiller, std::size_t r, std::uint32_t x, SatirTuru tur) {
  if (r >= sayfa.rows.size()) return;
  for (wb::OutputCell& h : sayfa.rows[r]) {
    const std::uint32_t sayiBicimi =
        h.style < stiller.cell_formats.size() ? stiller.cell_formats[h.style].number_format : 0;
    if (sayiBicimi == 0) {
      h.style = x + tur;
    } else {
      // A date keeps showing as a date in its row's look.
      wb::CellFormat f = stiller.cell_formats[x + tur];
      // f is a copy, so the number format reaches this cell and not the whole row kind.
      f.number_format = sayiBicimi;
      h.style = stiller.add_cell_format(f);
    }
  }
}

bool satirDolu(const std::vector<Deger>& satir) {
  for (const Deger& d : satir) {
    if (!bosMu(d)) return true;
  }
  return false;
}

}  // namespace

std::string kurumsuzDosyaMesaji(std::size_t sayi) {
  return std::to_string(sayi).append(" dosyanın kurumu seçilmedi, birleştirmeye alınmadı.");
}

std::vector<AdliTablo> yazilacakTablolar(std::vector<GrupTablosu> tablolar, bool cokTablo,
                                         bool turluGonderenVar, BirimTuru tur, bool word) {
  std::vector<AdliTablo> out;
  // This case yields at most one table, and none if the all-senders group is absent.
  if (!cokTablo && !turluGonderenVar) {
    for (GrupTablosu& g : tablolar) {
      if (g.grup != TUM_GONDERENLER) continue;
      out.push_back({word ? grupAd(g.grup, tur) : std::string(BIRLESIK_TABLO), std::move(g.tablo)});
      break;
    }
    return out;
  }
  for (GrupTablosu& g : tablolar) {
    out.push_back({cokTablo ? g.grup : grupAd(g.grup, tur), std::move(g.tablo)});
  }
  return out;
}

// The option "tablo" decides at once; otherwise a single side-by-side sheet is enough to switch
// the whole workbook. Without a blank form, any other option gives sablon.
ExcelModu excelModu(std::string_view secenek, const Kaynak* sablon) {
  if (secenek == "tablo") return ExcelModu::tablo;
  if (sablon) {
    for (const SayfaKaynak& s : sablon->sayfalar) {
      if (s.yanYana) return ExcelModu::tablo;
    }
  }
  return ExcelModu::sablon;
}

void xlsxStil(wb::OutputWorkbook& kitap, const std::vector<StilliSayfa>& sayfalar) {
  wb::Styles& st = kitap.styles;
  wb::Font kalin;
  kalin.bold = true;
  kalin.size = 12;
  kalin.color = wb::Color::theme(1);
  kalin.family = 2;
  kalin.scheme = "minor";
  st.fonts.push_back(kalin);
  const auto kalinFont = static_cast<std::uint32_t>(st.fonts.size() - 1);
  st.borders.push_back(wb::Border::thin_box());
  const auto kutu = static_cast<std::uint32_t>(st.borders.size() - 1);

  using H = wb::HorizontalAlignment;
  using V = wb::VerticalAlignment;
  // Must be taken before the four formats are added, so that x + veri names the first of them and
  // x + alt the last.
  const auto x = static_cast<std::uint32_t>(st.cell_formats.size());
  st.cell_formats.push_back(bicim(0, kutu, H::general, V::top));
  st.cell_formats.push_back(bicim(kalinFont, kutu, H::center, V::center));
  st.cell_formats.push_back(bicim(kalinFont, 0, H::center, V::center));
  st.cell_formats.push_back(bicim(0, 0, H::general, V::top));

  for (const StilliSayfa& s : sayfalar) {
    if (s.sayfa >= kitap.sheets.size()) continue;
    wb::OutputSheet& sayfa = kitap.sheets[s.sayfa];
    const SayfaMeta& m = s.meta;
    // A row listed under several kinds ends with the last one applied; its number format survives
    // each pass because satirBicimle reads it back from the cell's current style.
    for (const std::size_t r : m.veri) satirBicimle(sayfa, st, r, x, veri);
    if (m.ust) satirBicimle(sayfa, st, *m.ust, x, baslikToplam);
    for (const std::size_t r : m.toplam) satirBicimle(sayfa, st, r, x, baslikToplam);
    for (const std::size_t r : m.baslik) satirBicimle(sayfa, st, r, x, baslik);
    for (const std::size_t r : m.altSatir) satirBicimle(sayfa, st, r, x, alt);

    wb::PageSetup& p = sayfa.page_setup;
    p.paper_size = wb::k_paper_a4;
    // Six columns still print upright; seven turn the page.
    p.orientation = m.W > 6 ? wb::Orientation::landscape : wb::Orientation::portrait;
    p.fit_to_width = 1;
    // Zero leaves the number of pages down open, so only the width is fitted.
    p.fit_to_height = 0;
    if (!p.margins) p.margins = wb::PageMargins{0.4, 0.4, 0.5, 0.5, 0.3, 0.3};
  }
}

wb::OutputSheet sayfaYaz(const SayfaDuzeni& duzen, std::string ad, wb::Styles& stiller) {
  wb::OutputSheet sayfa;
  sayfa.name = std::move(ad);
  sayfa.rows.reserve(duzen.aoa.satirlar.size());
  for (const auto& satir : duzen.aoa.satirlar) {
    auto& hedef = sayfa.rows.emplace_back();
    hedef.reserve(satir.size());
    for (const Deger& d : satir) {
      switch (d.tur()) {
        case Deger::Tur::sayi: {
          // Where the code is empty the cell keeps style 0; otherwise it gets a format that sets
          // only the number format, which satirBicimle later combines with the row's look.
          const std::string_view kod = sayiBicimi(d);
          std::uint32_t stil = 0;
          if (!kod.empty()) {
            wb::CellFormat f;
            f.number_format = stiller.number_format(kod);
            stil = stiller.add_cell_format(f);
          }
          hedef.push_back(wb::OutputCell::of_number(d.sayi(), stil));
          break;
        }
        // An empty text is a blank cell, not a text that counts as a value.
        case Deger::Tur::metin:
          if (d.metin().empty()) {
            hedef.emplace_back();
          } else {
            hedef.push_back(wb::OutputCell::of_text(std::string(d.metin())));
          }
          break;
        case Deger::Tur::mantiksal: hedef.push_back(wb::OutputCell::of_boolean(d.mantik())); break;
        case Deger::Tur::bos: hedef.emplace_back(); break;
      }
    }
  }
  for (const auto& m : duzen.merges) sayfa.merges.push_back(m);
  sayfa.column_widths.assign(duzen.cols.begin(), duzen.cols.end());
  for (const auto& [r, yukseklik] : duzen.rows) {
    // The list grows just far enough to reach the row: a height for row 4 alone makes five
    // entries.
    if (sayfa.row_heights.size() <= r) sayfa.row_heights.resize(r + 1);
    sayfa.row_heights[r] = yukseklik;
  }
  return sayfa;
}

wb::OutputWorkbook birlesikKitapModeli(const BirlesikKitapGirdisi& girdi) {
  wb::OutputWorkbook kitap;
  kitap.stamp = girdi.zaman;
  std::vector<StilliSayfa> metalar;
  for (const AdliTablo& t : girdi.tablolar) {
    const SayfaDuzeni d = excelSayfa(t.tablo, girdi.parca, girdi.mod, girdi.genislik, girdi.sayiSutunu);
    // The sheet count before the push is the position the new sheet will take, so the meta must be
    // recorded first.
    metalar.push_back({kitap.sheets.size(), d.meta});
    kitap.sheets.push_back(sayfaYaz(d, t.ad, kitap.styles));
  }
  if (girdi.takip) {
    // Plain rows: not padded, the blank line before the rates left bare.
    SayfaDuzeni d;
    d.aoa = *girdi.takip;
    const std::size_t W = d.aoa.genislik();
    for (std::size_t c = 0; c < W; ++c) d.cols.push_back(metinGen(d.aoa, c));
    d.meta.W = W;
    // The first row takes the header look and the rest count as data, except blank rows, which get
    // no kind and so no border.
    if (!d.aoa.satirlar.empty()) d.meta.ust = 0;
    for (std::size_t r = 1; r < d.aoa.satirlar.size(); ++r) {
      if (satirDolu(d.aoa.satirlar[r])) d.meta.veri.push_back(r);
    }
    metalar.push_back({kitap.sheets.size(), d.meta});
    kitap.sheets.push_back(sayfaYaz(d, std::string(TAKIP_SAYFASI), kitap.styles));
  }
  if (kitap.sheets.empty()) throw lib::Error(std::string(k_sayfa_yok));
  xlsxStil(kitap, metalar);
  return kitap;
}

std::vector<std::uint8_t> birlesikKitap(const BirlesikKitapGirdisi& girdi) {
  return wb::write_xlsx(birlesikKitapModeli(girdi));
}

}  // namespace drv
