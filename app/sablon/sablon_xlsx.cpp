#include "app/sablon/sablon_xlsx.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/cikti/stil_ods.hpp"
#include "app/cikti/stil_xls.hpp"
#include "app/cikti/stil_yaz.hpp"
#include "app/okuma/ods_bicim.hpp"
#include "app/okuma/ods_duzelt.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

namespace {

namespace wb = lib::workbook;

constexpr std::uint32_t SATIR_SINIRI = 1'048'576;
constexpr std::uint32_t SUTUN_SINIRI = 16'384;
// An empty cell that must be written, until styling gives it its format.
constexpr std::uint32_t ISARET = std::numeric_limits<std::uint32_t>::max();

// One sheet being rebuilt, addressed from A1, within the cell budget of the
// whole workbook.
class Sayfa {
 public:
  Sayfa(wb::OutputSheet& o, std::size_t& butce) : o_(o), butce_(butce) {}

  wb::OutputCell& yer(std::uint32_t r, std::uint32_t c) {
    if (r >= SATIR_SINIRI || c >= SUTUN_SINIRI) throw lib::Error("hücre sayfanın sınırları dışında.");
    if (o_.rows.size() <= r) {
      harca(r + 1 - o_.rows.size());
      o_.rows.resize(r + 1);
    }
    std::vector<wb::OutputCell>& satir = o_.rows[r];
    if (satir.size() <= c) {
      harca(c + 1 - satir.size());
      satir.resize(c + 1);
    }
    return satir[c];
  }

  void isaretle(std::uint32_t r, std::uint32_t c) {
    wb::OutputCell& h = yer(r, c);
    if (h.kind == wb::CellKind::empty && h.style == 0) h.style = ISARET;
  }

  // A value, or an empty cell that is kept.
  bool hucreVar(std::size_t r, std::size_t c) const {
    if (r >= o_.rows.size() || c >= o_.rows[r].size()) return false;
    const wb::OutputCell& h = o_.rows[r][c];
    return h.kind != wb::CellKind::empty || h.style == ISARET;
  }

  wb::OutputSheet& cikti() { return o_; }

 private:
  // Rows and cells alike count against the budget.
  void harca(std::size_t ek) {
    if (ek > butce_) {
      throw lib::Error("şablon çok büyük (en çok " + std::to_string(enCokSablonHucresi) + " hücre).");
    }
    butce_ -= ek;
  }

  wb::OutputSheet& o_;
  std::size_t& butce_;
};

// Values at their sheet addresses, numbers with their number format.
void degerleriKoy(Sayfa& hedef, const wb::Sheet& s, const wb::Workbook& kitap, wb::Styles& stiller,
                  std::vector<std::optional<std::uint32_t>>& bicimStili) {
  for (std::uint32_t r = 0; r < s.grid.row_count(); ++r) {
    const auto satir = s.grid.row(r);
    for (std::uint32_t c = 0; c < satir.size(); ++c) {
      const wb::Cell& h = satir[c];
      if (h.is_empty()) continue;
      wb::OutputCell& o = hedef.yer(s.origin_row + r, s.origin_column + c);
      switch (h.kind) {
        case wb::CellKind::number: {
          std::uint32_t stil = 0;
          if (h.format != 0 && h.format < kitap.number_formats.size()) {
            std::optional<std::uint32_t>& bilinen = bicimStili[h.format];
            if (!bilinen) {
              wb::CellFormat f;
              f.number_format = stiller.number_format(kitap.number_formats[h.format]);
              bilinen = f.number_format == 0 ? 0 : stiller.add_cell_format(f);
            }
            stil = *bilinen;
          }
          o = wb::OutputCell::of_number(h.number, stil);
          break;
        }
        case wb::CellKind::text: o = wb::OutputCell::of_text(std::string(kitap.text(h))); break;
        case wb::CellKind::boolean: o = wb::OutputCell::of_boolean(h.boolean); break;
        case wb::CellKind::empty: break;
      }
    }
  }
  for (const wb::Range& m : s.merges) {
    hedef.cikti().merges.push_back({m.first_row + s.origin_row, m.first_column + s.origin_column,
                                    m.last_row + s.origin_row, m.last_column + s.origin_column});
  }
}

bool cizgiliYaDaDolgulu(const Stil& stil) {
  const StilKenarligi& k = stil.border;
  return stil.fill.pattern != wb::FillPattern::none || k.l.style != wb::BorderStyle::none ||
         k.r.style != wb::BorderStyle::none || k.t.style != wb::BorderStyle::none ||
         k.b.style != wb::BorderStyle::none;
}

// Column widths in characters from A, cut to the columns the sheet uses.
void genislikleriKoy(wb::OutputSheet& o, const wb::Sheet& s, const OdsBicimTablo* ods) {
  std::size_t sutunlar = 0;
  for (const auto& satir : o.rows) sutunlar = std::max(sutunlar, satir.size());
  std::vector<std::optional<double>> gen(sutunlar);
  if (ods) {
    // Pixels at 96 dpi over the digit width of the default font.
    for (std::size_t c = 0; c < std::min(sutunlar, ods->genislikler.size()); ++c) {
      if (const auto px = ods->genislikler[c]) gen[c] = std::round(*px / 7.4 * 10000) / 10000;
    }
  } else {
    for (std::size_t c = 0; c < s.column_widths.size() && s.origin_column + c < sutunlar; ++c) {
      gen[s.origin_column + c] = s.column_widths[c];
    }
  }
  o.column_widths = std::move(gen);
}

// The table of an analysed sheet: its header and data rows get a cell in
// every table column, and the meta record says which rows are which (sheet
// rows) for the default styling.
std::optional<SayfaMeta> tabloyuHazirla(Sayfa& hedef, const wb::Sheet& s, const Analiz& a) {
  if (a.cols.empty()) return std::nullopt;
  std::uint32_t c0 = a.cols.front().c;
  std::uint32_t c1 = c0;
  for (const SutunTanimi& sutun : a.cols) {
    c0 = std::min(c0, sutun.c);
    c1 = std::max(c1, sutun.c);
  }
  const std::size_t r0 = s.origin_row;
  const std::size_t k0 = s.origin_column;
  // A merged cell of the row above reaching into the header makes both
  // rows the header.
  std::size_t ust = a.h;
  for (const wb::Range& m : s.merges) {
    if (a.h > 0 && m.first_row < a.h && m.last_row >= a.h && m.first_column <= c1 &&
        m.last_column + 1 >= c0) {
      ust = a.h - 1;
    }
  }
  // Header rows run from there to the first data row (a sub-header
  // included); data rows while at least half the table's width holds cells.
  const std::size_t genislik = c1 - c0 + 1;
  const std::size_t satirlar = hedef.cikti().rows.size();
  std::size_t sonVeri = a.start;
  for (; r0 + sonVeri < satirlar; ++sonVeri) {
    std::size_t dolu = 0;
    for (std::size_t c = c0; c <= c1; ++c) dolu += hedef.hucreVar(r0 + sonVeri, k0 + c);
    if (2 * dolu < genislik) break;
  }
  for (std::size_t r = ust; r < sonVeri; ++r) {
    for (std::size_t c = c0; c <= c1; ++c) {
      hedef.isaretle(static_cast<std::uint32_t>(r0 + r), static_cast<std::uint32_t>(k0 + c));
    }
  }
  SayfaMeta meta;
  for (std::size_t r = 0; r < ust; ++r) meta.baslik.push_back(r0 + r);
  meta.ust = r0 + ust;
  for (std::size_t r = ust + 1; r < a.start; ++r) meta.toplam.push_back(r0 + r);
  for (std::size_t r = a.start; r < sonVeri; ++r) meta.veri.push_back(r0 + r);
  for (std::size_t r = r0 + sonVeri; r < hedef.cikti().rows.size(); ++r) meta.altSatir.push_back(r);
  if (!meta.altSatir.empty()) meta.alt = {meta.altSatir.front(), meta.altSatir.back()};
  meta.W = c1 + 1;
  return meta;
}

bool basliyor(lib::Bytes bytes, std::string_view imza) { return lib::as_text(bytes).starts_with(imza); }

// What is read of the template: the workbook, and the format facts its
// reader does not keep. Those are optional: a file they cannot read is
// still converted, with less of its look.
struct Okunan {
  std::vector<std::uint8_t> onarilmis;  // a repaired .ods
  wb::Workbook kitap;
  std::optional<StilOkuma> stil;        // none, or with at least one styled cell
  std::vector<OdsBicimTablo> odsTablolari;
};

Okunan oku(lib::Bytes bytes) {
  // Only workbooks: a package, a compound file or a flat OpenDocument file.
  if (!basliyor(bytes, "PK") && !basliyor(bytes, "\xD0\xCF\x11\xE0") && !basliyor(bytes, "<?xml")) {
    throw lib::Error("dosya bir .xls ya da .ods çalışma kitabı değil.");
  }
  Okunan o;
  if (odsMu(bytes)) {
    if (auto duzelt = odsDuzelt(bytes)) {
      o.onarilmis = std::move(*duzelt);
      bytes = o.onarilmis;
    }
    try {
      o.odsTablolari = odsBicim(bytes);
    } catch (const lib::Error&) {
      o.odsTablolari.clear();
    }
    o.stil = odsStilOku(bytes);
  } else if (basliyor(bytes, "<?xml")) {
    o.stil = odsStilOku(bytes);
  } else {
    o.stil = xlsStilOku(bytes);
  }
  if (o.stil && !stilliHucreVar(*o.stil)) o.stil.reset();

  wb::ReadLimits sinir;
  sinir.max_cells_per_sheet = enCokSablonHucresi;
  sinir.max_cells_total = enCokSablonHucresi;
  o.kitap = wb::read_workbook(bytes, sinir);
  if (o.kitap.sheets.empty()) throw lib::Error("dosyada sayfa yok.");
  return o;
}

// Empty cells with a fill or border, and every styled cell of an .ods,
// become cells of sheet i.
void bicimliHucreler(Sayfa& hedef, const Okunan& o, std::size_t i, const OdsBicimTablo* odsTablo) {
  if (o.stil && i < o.stil->sayfalar.size()) {
    for (const StilliHucre& h : o.stil->sayfalar[i].c) {
      if (h.stil < o.stil->stiller.size() && cizgiliYaDaDolgulu(o.stil->stiller[h.stil])) {
        hedef.isaretle(h.satir, h.sutun);
      }
    }
  }
  if (odsTablo) {
    for (const auto& [r, c] : odsTablo->bicimliHucreler) hedef.isaretle(r, c);
  }
}

// The template's own styles when it has any, else the default table look;
// then the kept empty cells that are still plain get a format equal to the
// default, since an empty cell is written only with a format.
void bicimle(wb::OutputWorkbook& kitap, const std::optional<StilOkuma>& stil,
             const std::vector<StilliSayfa>& metalar) {
  // Styling resets every format, so the kept empty cells are noted first.
  std::vector<wb::OutputCell*> bosHucreler;
  for (wb::OutputSheet& o : kitap.sheets) {
    for (auto& satir : o.rows) {
      for (wb::OutputCell& h : satir) {
        if (h.style != ISARET) continue;
        h.style = 0;
        bosHucreler.push_back(&h);
      }
    }
  }
  if (stil) {
    stilYaz(kitap, *stil);
  } else {
    xlsxStil(kitap, metalar);
  }
  std::optional<std::uint32_t> sade;
  for (wb::OutputCell* h : bosHucreler) {
    if (h->style != 0) continue;
    if (!sade) {
      kitap.styles.cell_formats.emplace_back();
      sade = static_cast<std::uint32_t>(kitap.styles.cell_formats.size() - 1);
    }
    h->style = *sade;
  }
}

XlsxSablon donustur(lib::Bytes bytes, std::span<const SablonSayfasi> istenen) {
  const Okunan okunan = oku(bytes);
  const wb::Workbook& kaynak = okunan.kitap;

  XlsxSablon sonuc;
  std::vector<std::size_t> kitapSirasi;  // source-reader index → workbook sheet
  for (std::size_t i = 0; i < kaynak.sheets.size(); ++i) {
    if (kaynak.sheets[i].grid.row_count() > 0) kitapSirasi.push_back(i);
  }
  for (const SablonSayfasi& s : istenen) {
    if (s.sayfa >= kitapSirasi.size()) {
      throw lib::Error("şablonun " + std::to_string(s.sayfa + 1) + ". sayfası yok.");
    }
    sonuc.konum.push_back(kitapSirasi[s.sayfa]);
  }

  wb::OutputWorkbook kitap;
  std::size_t butce = enCokSablonHucresi;
  std::vector<std::optional<std::uint32_t>> bicimStili(kaynak.number_formats.size());
  std::vector<StilliSayfa> metalar;
  kitap.sheets.resize(kaynak.sheets.size());
  for (std::size_t i = 0; i < kaynak.sheets.size(); ++i) {
    const wb::Sheet& s = kaynak.sheets[i];
    wb::OutputSheet& o = kitap.sheets[i];
    o.name = s.name;
    o.visibility = s.visibility;
    Sayfa hedef(o, butce);
    degerleriKoy(hedef, s, kaynak, kitap.styles, bicimStili);
    const auto& ods = okunan.odsTablolari;
    const OdsBicimTablo* odsTablo = i < ods.size() && ods[i].ad == s.name ? &ods[i] : nullptr;
    bicimliHucreler(hedef, okunan, i, odsTablo);
    for (std::size_t j = 0; j < istenen.size(); ++j) {
      if (sonuc.konum[j] != i || !istenen[j].analiz) continue;
      if (auto meta = tabloyuHazirla(hedef, s, *istenen[j].analiz)) {
        metalar.push_back({i, std::move(*meta)});
      }
    }
    genislikleriKoy(o, s, odsTablo);
  }
  bicimle(kitap, okunan.stil, metalar);
  sonuc.paket = wb::write_xlsx(kitap);
  return sonuc;
}

}  // namespace

XlsxSablon sablonXlsx(lib::Bytes bytes, std::string_view dosyaAdi, std::span<const SablonSayfasi> sayfalar) {
  try {
    return donustur(bytes, sayfalar);
  } catch (const lib::Error& e) {
    throw lib::Error("Şablon (" + std::string(dosyaAdi) + ") .xlsx biçimine çevrilemedi: " + e.what());
  }
}

}  // namespace drv
