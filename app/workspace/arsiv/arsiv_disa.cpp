/*
 * Builds an xlsx workbook of two sheets from the archive lists and returns it as a named download.
 * The person sheet follows the caller's filter through arsivSec and arsivSatiri, while the
 * operation sheet takes whatever islemlerYeniOnce returns, untouched by the filter. Each sheet
 * gets its heading row, then its data rows, then its column widths; the widths are measured from
 * the rows, so they have to come last, before the sheet is moved into the workbook. The archive
 * itself is only read.
 */
#include "app/workspace/arsiv/arsiv_disa.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/cikti/zip_yaz.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/arsiv/arsiv_zaman.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

namespace wb = lib::workbook;
using lib::json::Tree;

namespace {

constexpr std::size_t kGenislikSatiri = 200;  // rows looked at for a column's width
constexpr double kEnDar = 10, kEnGenis = 50;

using Satir = std::vector<wb::OutputCell>;

Satir basliklar(std::initializer_list<std::string_view> adlar, std::uint32_t stil) {
  Satir s;
  for (std::string_view ad : adlar) s.push_back(wb::OutputCell::of_text(std::string(ad), stil));
  return s;
}

// An empty value becomes a blank cell instead of being skipped, so that the values after it stay
// under their own headings.
Satir metinler(std::initializer_list<std::string> degerler) {
  Satir s;
  for (const std::string& d : degerler) s.push_back(d.empty() ? wb::OutputCell{} : wb::OutputCell::of_text(d));
  return s;
}

// The longest text among the first rows, kept between 10 and 50 characters.
void genislikler(wb::OutputSheet& sayfa) {
  // Row 0 is the heading row, so headings count too and at most 199 data rows are measured. A
  // number is measured as it prints: 12 counts as two characters. A longest text of 4 gives the
  // width 10, one of 70 gives 50.
  std::vector<double> en;
  for (std::size_t r = 0; r < sayfa.rows.size() && r < kGenislikSatiri; ++r) {
    const Satir& satir = sayfa.rows[r];
    if (en.size() < satir.size()) en.resize(satir.size(), 0);
    for (std::size_t c = 0; c < satir.size(); ++c) {
      const wb::OutputCell& h = satir[c];
      const std::size_t n = h.kind == wb::CellKind::number ? lib::text::js_number_to_string(h.number).size()
                                                           : lib::text::utf16_length(h.text);
      en[c] = std::max(en[c], static_cast<double>(n));
    }
  }
  for (double g : en) sayfa.column_widths.emplace_back(std::clamp(g, kEnDar, kEnGenis));
}


}  // namespace

IndirilecekDosya arsivDisaAktar(const Calisma& calisma, const ArsivSuzgeci& suzgec, const Ortam& ortam,
                                std::size_t* kayitSayisi) {
  wb::OutputWorkbook kitap;
  wb::Font kalin;
  kalin.bold = true;
  wb::CellFormat baslikBicimi;
  // The font has to be added before the format is, because the format refers to it by what
  // add_font returns.
  baslikBicimi.font = kitap.styles.add_font(kalin);
  const std::uint32_t baslik = kitap.styles.add_cell_format(baslikBicimi);

  wb::OutputSheet kayitlar;
  kayitlar.name = "Kayıtlar";
  kayitlar.rows.push_back(basliklar({"Tarih", "Kişi", "Görev / rol", "Birim", "Şablon / form", "Yer", "İşlem"}, baslik));
  const std::vector<std::size_t> secilen = arsivSec(calisma, suzgec);
  for (std::size_t i : secilen) {
    const ArsivSatiri s = arsivSatiri(calisma, i, ortam);
    kayitlar.rows.push_back(metinler({s.tarih, s.ad, s.rol, s.birim, s.sablon, s.yer, s.tur}));
  }
  genislikler(kayitlar);

  wb::OutputSheet islemler;
  islemler.name = "İşlemler";
  islemler.rows.push_back(basliklar({"Tarih", "İşlem", "Şablon / form", "Özet", "Kişi sayısı"}, baslik));
  const Tree& islem = arsivListesi(calisma, "islem");
  for (std::size_t i : islemlerYeniOnce(calisma)) {
    const Tree& g = islem[i];
    Satir satir = metinler({yerelGunSaat(metinYaDaSayiAlani(g, "t"), ortam.saatFarkiDakika), metinYaDaSayiAlani(g, "tur"),
                            metinYaDaSayiAlani(g, "sablon"), metinYaDaSayiAlani(g, "ozet")});
    const auto n = g.find("n");
    // A numeric `n` stays a number cell, so that a spreadsheet can sort and sum it; anything else
    // is written as text.
    satir.push_back(n != g.end() && n->is_number() ? wb::OutputCell::of_number(n->get<double>())
                                                   : wb::OutputCell::of_text(metinYaDaSayiAlani(g, "n")));
    islemler.rows.push_back(std::move(satir));
  }
  genislikler(islemler);

  kitap.sheets.push_back(std::move(kayitlar));
  kitap.sheets.push_back(std::move(islemler));
  kitap.stamp = yerelDosZamani(ortam);
  if (kayitSayisi != nullptr) *kayitSayisi = secilen.size();

  // The emptiness test must come first: with no form in the list there is no element for
  // aktifIndeks to point at.
  const std::string konu =
      calisma.yazilar.empty() ? std::string() : metinAlani(calisma.yazilar[aktifIndeks(calisma)].alanlar, "konu");
  const std::string ad = std::string("Islem_Arsivi_").append(dosyaAdi(konu)).append(".xlsx");
  return {asciiAd(ad), wb::write_xlsx(kitap)};
}

std::string arsivAktarildiMesaji(std::size_t n) {
  return std::string("İşlem arşivi Excel'e aktarıldı (").append(std::to_string(n)).append(" kayıt).");
}

}  // namespace drv
