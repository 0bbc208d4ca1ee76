/*
 * Gathers column widths and styled-cell positions from an .ods package's content.xml in one
 * forward pass. The entry function unpacks the text, and the scanner class then sends style
 * elements and tables to their handlers, a table in turn handing on its columns and rows. Each
 * handler reads its element through to the end tag before returning, which keeps the calling loop
 * at its own level. Columns record a style number instead of a width, and the numbers turn into
 * widths only after the pass. Running totals shared by all tables bound the memory used.
 */
#include "app/okuma/ods_bicim.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "lib/error.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/xml/scanner.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

namespace {

using XmlScanner = lib::xml::Scanner;
using Token = XmlScanner::Event;

// The two uses differ: a column declaration is cut to this count, while a longer run of styled
// cells is dropped whole. 300 repeated columns give 256 widths, 300 repeated styled cells give no
// position.
constexpr std::uint64_t enCokSutunTekrari = 256;
constexpr std::uint64_t enCokSatirTekrari = 1000;
// The largest sheet LibreOffice makes: nothing beyond is a cell.
constexpr std::uint64_t sayfaSatiri = 1'048'576;
constexpr std::uint64_t sayfaSutunu = 16'384;
// Bounds on what the facts may hold, so a crafted file cannot fill memory.
constexpr std::size_t enCokTablo = 1000;
// This limit and the next count over all tables of the file together. The column limit also caps,
// separately, how many distinct style names get a number.
constexpr std::size_t enCokBicimliHucre = 2'000'000;
constexpr std::size_t enCokSutunBilgisi = 1'000'000;
constexpr std::size_t enCokDerinlik = 256;

// A repeat attribute as a count of at least 1; huge values are clamped.
std::uint64_t tekrar(const XmlScanner& xml, std::string_view ad) {
  const auto ham = xml.attribute(ad);
  if (!ham) return 1;
  const auto n = lib::workbook::ods::parse_xml_double(*ham);
  // The negated comparison also sends a NaN to 1, which a plain "less than 1" test would let
  // through to the cast below.
  if (!n || !(*n >= 1)) return 1;
  // The clamp comes before the cast because converting a double too large for the integer type is
  // undefined. At 1e12, adding a row or column position still cannot wrap around.
  return *n >= 1e12 ? std::uint64_t{1'000'000'000'000} : static_cast<std::uint64_t>(*n);
}

// "2.258cm" in pixels; only the units a column width is written in.
std::optional<double> piksel(std::string_view uzunluk) {
  while (!uzunluk.empty() && uzunluk.back() == ' ') uzunluk.remove_suffix(1);
  // One digit and a two-letter unit are the least that can be read; this also keeps both substr
  // calls below within the text.
  if (uzunluk.size() < 3) return std::nullopt;
  const std::string_view birim = uzunluk.substr(uzunluk.size() - 2);
  double kat;
  // Factors are pixels per unit at 96 to the inch: "2.258cm" gives 2.258 * 37.8, about 85.4, and
  // "72pt" gives 96.
  if (birim == "in") kat = 96;
  else if (birim == "cm") kat = 37.8;
  else if (birim == "mm") kat = 3.78;
  else if (birim == "pt") kat = 96.0 / 72;
  else return std::nullopt;
  const auto sayi = lib::workbook::ods::parse_xml_double(uzunluk.substr(0, uzunluk.size() - 2));
  if (!sayi || *sayi < 0) return std::nullopt;
  return *sayi * kat;
}

// Good for one run, since the scanner only moves forward and the result is moved out. tablolar_
// and sutunStilleri_ grow together, so an index means the same table in both, and the back of each
// is the table being read.
class Tarayici {
 public:
  explicit Tarayici(std::string_view xml) : xml_(xml, "ODS dosyası bozuk: ", enCokDerinlik) {}

  std::vector<OdsBicimTablo> calistir() {
    for (Token t; (t = xml_.next()) != Token::done;) {
      if (t != Token::start) continue;
      const std::string_view ad = xml_.name();
      if (ad == "style:style") stil();
      else if (ad == "table:table") tablo();
      else if (ad == "office:text" || ad == "office:drawing" || ad == "office:presentation") {
        // Bodies of other document kinds are passed over whole, so a table inside them is not
        // taken for a sheet. Elements not named here are simply entered, which is how tables
        // inside wrappers are reached.
        xml_.skip_element();
      }
    }
    // Styles may follow the body in hand-made files: widths are resolved last.
    for (std::size_t i = 0; i < tablolar_.size(); ++i) {
      for (const int stilNo : sutunStilleri_[i]) {
        tablolar_[i].genislikler.push_back(
            stilNo < 0 ? std::nullopt : genislik_[static_cast<std::size_t>(stilNo)]);
      }
    }
    return std::move(tablolar_);
  }

 private:
  // Numbers a style name at its first mention, whether by a column or by its definition, and opens
  // an empty width slot under that number. Every number in stilNo_ is thus a valid index into
  // genislik_: "co1" gets 0, "co2" gets 1, and "co1" again gives 0. A name that is never defined
  // keeps its null width.
  int stilNumarasi(const std::string& ad) {
    const auto [yer, yeni] = stilNo_.try_emplace(ad, static_cast<int>(genislik_.size()));
    if (yeni) {
      if (genislik_.size() >= enCokSutunBilgisi) {
        throw lib::Error("ODS dosyasında çok fazla sütun biçimi var (en çok " +
                         std::to_string(enCokSutunBilgisi) + ").");
      }
      genislik_.emplace_back();
    }
    return yer->second;
  }

  void stil() {
    if (xml_.attribute("style:family").value_or("") != "table-column") {
      xml_.skip_element();
      return;
    }
    const int no = stilNumarasi(xml_.attribute_text("style:name", tampon_));
    const std::size_t derinlik = xml_.depth();
    // derinlik is the depth of the element itself. End tags of its children leave the depth at or
    // above it, so the loop stops only at the element's own end tag. The table and row loops work
    // the same way.
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= derinlik;) {
      if (t == Token::done) return;
      if (t != Token::start || xml_.name() != "style:table-column-properties") continue;
      if (const auto g = xml_.attribute("style:column-width")) {
        genislik_[static_cast<std::size_t>(no)] = piksel(*g);
      }
    }
  }

  void tablo() {
    if (tablolar_.size() >= enCokTablo) {
      throw lib::Error("ODS dosyasında çok fazla sayfa var (en çok " +
                       std::to_string(enCokTablo) + ").");
    }
    tablolar_.emplace_back();
    sutunStilleri_.emplace_back();
    tablolar_.back().ad = xml_.attribute_text("table:name", tampon_);
    // Rows count from zero in each table; the two totals are not reset, as they guard the whole
    // file.
    satir_ = 0;
    const std::size_t derinlik = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= derinlik;) {
      if (t == Token::done) return;
      if (t != Token::start) continue;
      const std::string_view ad = xml_.name();
      if (ad == "table:table-column") {
        sutun();
      } else if (ad == "table:table-row") {
        satir();
      } else if (ad == "table:table-header-rows" || ad == "table:table-rows" ||
                 ad == "table:table-row-group" || ad == "table:table-header-columns" ||
                 ad == "table:table-columns" || ad == "table:table-column-group") {
        // Groups only wrap rows and columns: read into them.
      } else {
        // Skipping whole elements here, and cell content in satir, keeps a table nested in them
        // from being counted as a sheet or from adding rows to this one.
        xml_.skip_element();
      }
    }
  }

  void sutun() {
    std::vector<int>& stiller = sutunStilleri_.back();
    const std::uint64_t n =
        std::min(tekrar(xml_, "table:number-columns-repeated"), enCokSutunTekrari);
    const auto stilAdi = xml_.attribute("table:style-name");
    // -1 marks a column without a style, which calistir turns into a null width. The entry is
    // still stored, so later columns keep their positions.
    const int no = stilAdi ? stilNumarasi(xml_.attribute_text("table:style-name", tampon_)) : -1;
    for (std::uint64_t i = 0; i < n && stiller.size() < sayfaSutunu; ++i) {
      if (++toplamSutun_ > enCokSutunBilgisi) {
        throw lib::Error("ODS dosyasında çok fazla sütun bilgisi var (en çok " +
                         std::to_string(enCokSutunBilgisi) + ").");
      }
      stiller.push_back(no);
    }
    xml_.skip_element();
  }

  // Collects the styled columns of the row once, then writes them out for each repetition. With
  // satir_ at 5, three plain cells, a styled cell repeated twice and a row repeat of 2 give (5,3),
  // (5,4), (6,3), (6,4), and satir_ moves to 7.
  void satir() {
    const std::uint64_t satirTekrari = tekrar(xml_, "table:number-rows-repeated");
    std::uint64_t sutun = 0;
    satirHucreleri_.clear();
    const std::size_t derinlik = xml_.depth();
    for (Token t; (t = xml_.next()) != Token::end || xml_.depth() >= derinlik;) {
      if (t == Token::done) return;
      if (t != Token::start) continue;
      const std::string_view ad = xml_.name();
      if (ad != "table:table-cell" && ad != "table:covered-table-cell") {
        xml_.skip_element();
        continue;
      }
      const std::uint64_t n = tekrar(xml_, "table:number-columns-repeated");
      const std::string_view stil = xml_.attribute("table:style-name").value_or("Default");
      if (stil != "Default" && n <= enCokSutunTekrari) {
        for (std::uint64_t i = 0; i < n && sutun + i < sayfaSutunu; ++i) {
          satirHucreleri_.push_back(static_cast<std::uint32_t>(sutun + i));
        }
      }
      // The position advances for plain, covered and overlong runs too; otherwise the styled cells
      // after them would land too far left.
      sutun = std::min(sutun + n, sayfaSutunu);  // nothing lies beyond, and no wrap-around
      xml_.skip_element();  // the cell's text is no format fact
    }
    if (satirTekrari <= enCokSatirTekrari) {
      auto& hucreler = tablolar_.back().bicimliHucreler;
      for (std::uint64_t r = satir_; r < satir_ + satirTekrari && r < sayfaSatiri; ++r) {
        // Checked before each copy of the row, so a repeated row cannot push the list past the
        // limit before the error is raised.
        if (toplamHucre_ + satirHucreleri_.size() > enCokBicimliHucre) {
          throw lib::Error("ODS dosyasında çok fazla biçimli hücre var (en çok " +
                           std::to_string(enCokBicimliHucre) + ").");
        }
        for (const std::uint32_t c : satirHucreleri_) {
          hucreler.emplace_back(static_cast<std::uint32_t>(r), c);
        }
        toplamHucre_ += satirHucreleri_.size();
      }
    }
    // Padding rows mark nothing but still take up their place, so the rows below keep their sheet
    // coordinates.
    satir_ = std::min(satir_ + satirTekrari, sayfaSatiri);
  }

  XmlScanner xml_;
  std::string tampon_;
  std::vector<OdsBicimTablo> tablolar_;
  std::vector<std::vector<int>> sutunStilleri_;  // per table, per column: style number or -1
  std::unordered_map<std::string, int> stilNo_;
  std::vector<std::optional<double>> genislik_;  // by style number
  std::vector<std::uint32_t> satirHucreleri_;     // styled columns of the row being read
  std::uint64_t satir_ = 0;
  std::size_t toplamHucre_ = 0;
  std::size_t toplamSutun_ = 0;
};

}  // namespace

std::vector<OdsBicimTablo> odsBicim(lib::Bytes ods) {
  lib::zip::Archive zip(ods);
  const lib::zip::Entry* icerik = zip.find("content.xml");
  if (!icerik) throw lib::Error("ODS dosyası bozuk: content.xml yok.");
  const std::string xml = zip.read_text(*icerik);
  return Tarayici(xml).calistir();
}

}  // namespace drv
