/*
 * Turns the bytes of an OpenDocument spreadsheet into a StilOkuma: which cells of a table carry
 * which resolved style, and which rows have a fixed height. odsStilOku tells a package from a flat
 * document and feeds the XML text to one Tarayici, which hands styles to OdsStilleri and lays
 * tables out row by row. A row's cells are gathered first and then written once for each repeat.
 * Styles are looked up while cells are read, so a style has to be scanned before the table that
 * uses it.
 */
#include "app/cikti/stil_ods.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cikti/stil_ods_stiller.hpp"
#include "lib/error.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/xml/scanner.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

namespace {

using Scanner = lib::xml::Scanner;
using Token = Scanner::Event;

constexpr std::uint64_t okunanSutun = 200;
constexpr std::uint64_t okunanSatir = 500;
// Longer repeats are the padding that fills a sheet to its edge.
constexpr std::uint64_t enCokSatirTekrari = 1000;
constexpr std::uint64_t enCokHucreTekrari = 1024;
// Exact as a double, and small enough that a clamped position plus a clamped repeat, 2e12 at most,
// cannot overflow 64 bits.
constexpr std::uint64_t enBuyukTekrar = 1'000'000'000'000;
constexpr std::size_t enCokDerinlik = 256;

// A repeat attribute as a count of at least 1; huge values are clamped.
std::uint64_t tekrar(const Scanner& xml, std::string_view ad) {
  const auto ham = xml.attribute(ad);
  if (!ham) return 1;
  const auto n = lib::workbook::ods::parse_xml_double(*ham);
  // Written as a negated comparison so that NaN also counts as 1; a fraction such as 2.7 is later
  // cut to 2. The clamp has to come before the cast, since casting a double too large for the
  // integer type is undefined.
  if (!n || !(*n >= 1)) return 1;
  return *n >= static_cast<double>(enBuyukTekrar) ? enBuyukTekrar : static_cast<std::uint64_t>(*n);
}

class Tarayici {
 public:
  Tarayici(OdsStilleri& stiller, StilOkuma& okuma) : stiller_(stiller), okuma_(okuma) {}

  // Styles wherever they stand, tables of the spreadsheet body.
  void tara(std::string_view belge) {
    Scanner xml(belge, "ODS dosyası bozuk: ", enCokDerinlik);
    // Starts false for each text, so tables outside a spreadsheet body are skipped and do not
    // shift the sheet order.
    bool tabloBelgesi = false;
    for (Token t; (t = xml.next()) != Token::done;) {
      if (t != Token::start) continue;
      const std::string_view ad = xml.name();
      if (ad == "office:spreadsheet") {
        tabloBelgesi = true;
      } else if (ad == "table:table") {
        if (tabloBelgesi) tablo(xml);
        else xml.skip_element();
      } else if (ad == "office:text" || ad == "office:drawing" || ad == "office:presentation" ||
                 ad == "office:meta" || ad == "office:settings") {
        xml.skip_element();
      } else {
        stiller_.oku(xml);
      }
    }
  }

 private:
  struct Tablo {
    SayfaStili* sayfa = nullptr;
    std::array<std::optional<std::uint32_t>, okunanSutun> sutunStili{};
    std::uint64_t bilinenSutun = 0;  // columns the table declares
    std::uint64_t satir = 0;
  };

  void tablo(Scanner& xml) {
    if (okuma_.sayfalar.size() >= enCokStilSayfasi) {
      xml.skip_element();
      return;
    }
    Tablo t;
    // Added before any cell is read, so a table without styles still holds its place in the sheet
    // order. The pointer stays valid because nested tables are skipped and no sheet is added until
    // this table ends.
    t.sayfa = &okuma_.sayfalar.emplace_back();
    const std::size_t derinlik = xml.depth();
    for (Token k; (k = xml.next()) != Token::end || xml.depth() >= derinlik;) {
      if (k != Token::start) continue;
      const std::string_view n = xml.name();
      if (n == "table:table-column") {
        sutun(xml, t);
      } else if (n == "table:table-row") {
        satir(xml, t);
      } else if (n == "table:table-header-rows" || n == "table:table-rows" ||
                 n == "table:table-row-group" || n == "table:table-header-columns" ||
                 n == "table:table-columns" || n == "table:table-column-group") {
        // Groups only wrap rows and columns: read into them.
      } else {
        xml.skip_element();
      }
    }
  }

  void sutun(Scanner& xml, Tablo& t) {
    const std::uint64_t n = tekrar(xml, "table:number-columns-repeated");
    std::optional<std::uint32_t> stil;
    if (t.bilinenSutun < okunanSutun) {
      stil = stiller_.hucreStili(xml.attribute_text("table:default-cell-style-name", tampon_),
                                 okuma_.stiller);
    }
    const std::uint64_t son = std::min(t.bilinenSutun + n, okunanSutun);
    for (std::uint64_t c = t.bilinenSutun; c < son; ++c) t.sutunStili[static_cast<std::size_t>(c)] = stil;
    t.bilinenSutun = std::min(t.bilinenSutun + n, enBuyukTekrar);
    xml.skip_element();
  }

  void satir(Scanner& xml, Tablo& t) {
    const std::uint64_t n = tekrar(xml, "table:number-rows-repeated");
    if (n > enCokSatirTekrari || t.satir >= okunanSatir) {
      t.satir = std::min(t.satir + n, enBuyukTekrar);
      xml.skip_element();
      return;
    }
    const std::optional<double> yukseklik =
        stiller_.satirYuksekligi(xml.attribute_text("table:style-name", tampon_));
    hucreler_.clear();
    std::uint64_t c = 0;
    const std::size_t derinlik = xml.depth();
    for (Token k; (k = xml.next()) != Token::end || xml.depth() >= derinlik;) {
      if (k != Token::start) continue;
      const std::string_view ad = xml.name();
      if (ad == "table:table-cell" || ad == "table:covered-table-cell") {
        c = hucre(xml, t, c);
      }
      xml.skip_element();  // the cell's content, or anything else
    }
    // Row 498 repeated 5 times fills rows 498 and 499 and moves the position to 503.
    const std::uint64_t son = std::min(t.satir + n, okunanSatir);
    for (std::uint64_t r = t.satir; r < son; ++r) {
      if (yukseklik) t.sayfa->h[static_cast<std::uint32_t>(r)] = *yukseklik;
      // hucreSayisi_ counts across all tables and cannot pass the cap, because sigan is at most
      // what is left, so the subtraction does not wrap. Once the cap is reached, row heights are
      // still recorded.
      const std::size_t sigan = std::min(hucreler_.size(), enCokStilliHucre - hucreSayisi_);
      for (std::size_t i = 0; i < sigan; ++i) {
        t.sayfa->c.push_back({static_cast<std::uint32_t>(r), hucreler_[i].first,
                              hucreler_[i].second});
      }
      hucreSayisi_ += sigan;
    }
    t.satir += n;
  }

  // Notes the styled columns of one cell element of the row; gives the
  // column after it. A repeat over 1024 is padding to the sheet's edge: with
  // a style of its own it marks nothing, without one only the declared
  // columns keep their default style.
  std::uint64_t hucre(const Scanner& xml, const Tablo& t, std::uint64_t c) {
    const std::uint64_t n = tekrar(xml, "table:number-columns-repeated");
    // Leaves the style name in tampon_, where the hucreStili call below picks it up, so nothing
    // may reuse the buffer in between.
    const bool kendiStili = !xml.attribute_text("table:style-name", tampon_).empty();
    std::uint64_t son = std::min(c + n, okunanSutun);
    // With 5 declared columns, an unstyled cell at column 3 repeated 1500 times keeps only columns
    // 3 and 4. son can end up below c, which the next test covers.
    if (n > enCokHucreTekrari) son = kendiStili ? c : std::min(son, t.bilinenSutun);
    if (c < son) {
      const std::optional<std::uint32_t> kendi =
          kendiStili ? stiller_.hucreStili(tampon_, okuma_.stiller) : std::nullopt;
      for (std::uint64_t i = c; i < son; ++i) {
        // A cell style that resolves to nothing, such as Default, does not fall back to the
        // column's style.
        const std::optional<std::uint32_t> stil = kendiStili ? kendi : t.sutunStili[static_cast<std::size_t>(i)];
        if (stil) hucreler_.emplace_back(static_cast<std::uint32_t>(i), *stil);
      }
    }
    return std::min(c + n, enBuyukTekrar);
  }

  OdsStilleri& stiller_;
  StilOkuma& okuma_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hucreler_;  // one row: column, style
  std::size_t hucreSayisi_ = 0;
  std::string tampon_;
};

// A flat document starts with its markup (after a byte-order mark).
bool duzBelge(std::string_view metin) {
  if (metin.starts_with("\xEF\xBB\xBF")) metin.remove_prefix(3);
  const std::size_t ilk = metin.find_first_not_of(" \t\r\n");
  return ilk != std::string_view::npos && metin[ilk] == '<';
}

}  // namespace

std::optional<StilOkuma> odsStilOku(lib::Bytes ods) {
  try {
    StilOkuma okuma;
    OdsStilleri stiller;
    Tarayici tarayici(stiller, okuma);
    if (lib::zip::looks_like_zip(ods)) {
      lib::zip::Archive paket(ods);
      const lib::zip::Entry* icerik = paket.find("content.xml");
      if (!icerik) return std::nullopt;
      // styles.xml goes first: cells in content.xml may name its styles, and definitions in
      // content.xml must be able to replace earlier ones.
      if (const lib::zip::Entry* stilBolumu = paket.find("styles.xml")) {
        tarayici.tara(paket.read_text(*stilBolumu));
      }
      tarayici.tara(paket.read_text(*icerik));
    } else if (duzBelge(lib::as_text(ods))) {
      tarayici.tara(lib::as_text(ods));
    } else {
      return std::nullopt;
    }
    return okuma;
  } catch (const lib::Error&) {
    // A library error discards what was read so far, so a half-read file gives no styles at all.
    return std::nullopt;
  }
}

}  // namespace drv
