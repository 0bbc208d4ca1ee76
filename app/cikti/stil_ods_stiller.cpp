/*
 * Collects named styles as the scanner meets them and resolves them to complete Stil values when
 * cells ask for them. oku stores what a style element sets itself; hucreStili follows the parent
 * names, lets uygula lay the partial styles over the defaults from the farthest ancestor down, and
 * remembers the result in cozulen_. Font faces are looked up while a style is read, so they have
 * to come before it, whereas parents and number formats are looked up only on a cell style's first
 * use.
 */
#include "app/cikti/stil_ods_stiller.hpp"

#include <string_view>

#include "app/cikti/stil_ods_ozellik.hpp"
#include "lib/workbook/ods_values.hpp"
#include "lib/xml/scanner.hpp"

namespace drv {

namespace {

using Token = lib::xml::Scanner::Event;
using lib::workbook::HorizontalAlignment;
using lib::workbook::VerticalAlignment;

// More named styles or font faces than this is garbage: the rest are ignored.
constexpr std::size_t enCokAdliStil = 100'000;
constexpr std::size_t enCokYaziTipi = 10'000;
// Parent chains are short; the bound keeps a crafted loop finite.
constexpr std::size_t enCokZincir = 8;

std::optional<HorizontalAlignment> yatay(std::string_view d) {
  if (d == "start" || d == "left") return HorizontalAlignment::left;
  if (d == "center") return HorizontalAlignment::center;
  if (d == "end" || d == "right") return HorizontalAlignment::right;
  if (d == "justify") return HorizontalAlignment::justify;
  return std::nullopt;
}

std::optional<VerticalAlignment> dikey(std::string_view d) {
  if (d == "top") return VerticalAlignment::top;
  if (d == "middle") return VerticalAlignment::center;
  if (d == "bottom") return VerticalAlignment::bottom;
  return std::nullopt;  // "automatic": by the value's type
}

// Numeric weights from 600 up count as bold, so "700" is bold and "500" is not; other words give
// nothing, and the parent's weight stays.
std::optional<bool> kalin(std::string_view d) {
  if (d == "bold") return true;
  if (d == "normal") return false;
  const auto agirlik = lib::workbook::ods::parse_xml_double(d);
  if (!agirlik) return std::nullopt;
  return *agirlik >= 600;
}

}  // namespace

void OdsStilleri::oku(lib::xml::Scanner& xml) {
  const std::string_view ad = xml.name();
  if (ad == "style:style") {
    stilOku(xml);
  } else if (ad == "style:font-face") {
    if (yaziTipi_.size() < enCokYaziTipi) {
      // Copied, because the next call overwrites tampon_.
      std::string yuz = xml.attribute_text("style:name", tampon_);
      yaziTipi_[std::move(yuz)] = odsYaziTipi(xml.attribute_text("svg:font-family", tampon_));
    }
    xml.skip_element();
  } else if (lib::workbook::ods::NumberStyles::is_data_style(ad)) {
    sayilar_.read(xml);
  }
}

void OdsStilleri::stilOku(lib::xml::Scanner& xml) {
  const std::string_view aile = xml.attribute("style:family").value_or("");
  const bool hucre = aile == "table-cell";
  // Names are unique only within a family, so cells and rows go to separate maps and other
  // families are dropped.
  if (!hucre && aile != "table-row") {
    xml.skip_element();
    return;
  }
  std::string ad = xml.attribute_text("style:name", tampon_);
  Kismi k;
  if (hucre) {
    xml.attribute_text("style:parent-style-name", k.ust);
    // Tested first so that an absent attribute stays unset and inherits, while an empty one
    // overrides the parent's number format.
    if (xml.attribute("style:data-style-name")) {
      k.veriStili = xml.attribute_text("style:data-style-name", tampon_);
    }
  }
  std::optional<double> yukseklik;
  const std::size_t derinlik = xml.depth();
  for (Token t; (t = xml.next()) != Token::end || xml.depth() >= derinlik;) {
    if (t != Token::start) continue;
    const std::string_view n = xml.name();
    if (!hucre) {
      if (n == "style:table-row-properties" &&
          xml.attribute("style:use-optimal-row-height").value_or("") == "false") {
        yukseklik = odsPunto(xml.attribute("style:row-height").value_or(""));
      }
    } else if (n == "style:table-cell-properties") {
      hucreOzellikleri(xml, k);
    } else if (n == "style:paragraph-properties") {
      if (const auto a = xml.attribute("fo:text-align")) k.yatay = yatay(*a);
    } else if (n == "style:text-properties") {
      yaziOzellikleri(xml, k);
    }
  }
  if (!hucre) {
    // A later style without a fixed height removes the earlier height of the same name. A full map
    // still accepts replacements for names it holds.
    if (!yukseklik) satir_.erase(ad);
    else if (satir_.size() < enCokAdliStil || satir_.count(ad) != 0) satir_[std::move(ad)] = *yukseklik;
  } else if (hucre_.size() < enCokAdliStil || hucre_.count(ad) != 0) {
    hucre_[std::move(ad)] = std::move(k);
  }
}

void OdsStilleri::hucreOzellikleri(const lib::xml::Scanner& xml, Kismi& k) {
  if (const auto zemin = xml.attribute("fo:background-color")) {
    // Transparent is stored as set but without a colour, so it clears a parent's fill; an
    // unreadable colour stays unset and keeps it.
    if (*zemin == "transparent") k.zemin = StilRengi{};
    else if (const StilRengi renk = odsRenk(*zemin)) k.zemin = renk;
  }
  // The common border first, so a side of its own wins over it.
  if (const auto hepsi = xml.attribute("fo:border")) k.kenar.fill(odsCizgi(*hepsi));
  // Same order as kenar and as the pointers in uygula. A side given as "none" is stored as an
  // empty line, which removes an inherited one.
  static constexpr std::string_view yanlar[] = {"fo:border-left", "fo:border-right",
                                                "fo:border-top", "fo:border-bottom"};
  for (std::size_t i = 0; i < k.kenar.size(); ++i) {
    if (const auto yan = xml.attribute(yanlar[i])) k.kenar[i] = odsCizgi(*yan);
  }
  if (const auto d = xml.attribute("style:vertical-align")) {
    if (const auto v = dikey(*d)) k.dikey = v;
  }
  if (const auto sar = xml.attribute("fo:wrap-option")) k.kaydir = *sar == "wrap";
}

void OdsStilleri::yaziOzellikleri(const lib::xml::Scanner& xml, Kismi& k) {
  if (xml.attribute("style:font-name")) {
    const std::string& yuz = xml.attribute_text("style:font-name", tampon_);
    const auto aile = yaziTipi_.find(yuz);
    // A face not read so far, or one with an empty family, is used as the font name itself.
    k.ad = aile != yaziTipi_.end() && !aile->second.empty() ? aile->second : yuz;
  } else if (xml.attribute("fo:font-family")) {
    k.ad = std::string(odsYaziTipi(xml.attribute_text("fo:font-family", tampon_)));
  }
  if (const auto boyut = xml.attribute("fo:font-size")) {
    // Percentages and zero leave the size unset, so the parent's size stays.
    if (const auto pt = odsPunto(*boyut); pt && *pt > 0) k.boyut = pt;
  }
  if (const auto agirlik = xml.attribute("fo:font-weight")) {
    if (const auto b = kalin(*agirlik)) k.kalin = b;
  }
  if (const auto bicim = xml.attribute("fo:font-style")) {
    k.egik = *bicim == "italic" || *bicim == "oblique";
  }
  if (const auto alti = xml.attribute("style:text-underline-style")) k.alti = *alti != "none";
  if (const auto renk = xml.attribute("fo:color")) {
    if (const StilRengi r = odsRenk(*renk)) k.renk = r;
  }
}

// Writes only the fields that k sets, so values laid down by ancestors show through the rest.
void OdsStilleri::uygula(const Kismi& k, Stil& s, std::string& veriStili) {
  if (k.veriStili) veriStili = *k.veriStili;
  if (k.ad && !k.ad->empty()) s.font.name = *k.ad;
  if (k.boyut) s.font.size = *k.boyut;
  if (k.kalin) s.font.bold = *k.kalin;
  if (k.egik) s.font.italic = *k.egik;
  if (k.alti) s.font.underline = *k.alti;
  if (k.renk) s.font.color = k.renk;
  if (k.yatay) s.al.horizontal = *k.yatay;
  if (k.dikey) s.al.vertical = *k.dikey;
  if (k.kaydir) s.al.wrap = *k.kaydir;
  if (k.zemin) {
    s.fill = {};
    if (*k.zemin) s.fill = {lib::workbook::FillPattern::solid, *k.zemin, std::nullopt};
  }
  StilCizgisi* yanlar[] = {&s.border.l, &s.border.r, &s.border.t, &s.border.b};
  for (std::size_t i = 0; i < k.kenar.size(); ++i) {
    if (k.kenar[i]) *yanlar[i] = *k.kenar[i];
  }
}

// The remembered indexes belong to one list, so each call has to pass the same `stiller`.
std::optional<std::uint32_t> OdsStilleri::hucreStili(const std::string& ad,
                                                      std::vector<Stil>& stiller) {
  if (ad.empty() || ad == "Default") return std::nullopt;
  if (const auto bilinen = cozulen_.find(ad); bilinen != cozulen_.end()) return bilinen->second;
  const Kismi* zincir[enCokZincir];
  std::size_t uzunluk = 0;
  // Stops at "Default", at an unknown name or after eight styles. Two styles naming each other, A
  // and B, fill the chain as A, B, A, B and so on, and A is still applied last.
  for (const std::string* sonraki = &ad; uzunluk < enCokZincir && *sonraki != "Default";) {
    const auto stil = hucre_.find(*sonraki);
    if (stil == hucre_.end()) break;
    zincir[uzunluk++] = &stil->second;
    sonraki = &stil->second.ust;
  }
  if (uzunluk == 0) return std::nullopt;  // unknown names are not remembered
  std::optional<std::uint32_t> no;
  // When the list is full, the empty result is remembered too.
  if (stiller.size() < enCokStil) {
    // Ancestors first, so that the style itself has the last word.
    Stil s;
    std::string veriStili;
    for (std::size_t i = uzunluk; i-- > 0;) uygula(*zincir[i], s, veriStili);
    if (!veriStili.empty()) {
      s.fmt = sayilar_.code(veriStili);
      // Every custom format gets the same id here; the code in fmt tells them apart. Without a
      // code, nf stays 0, which is General.
      if (!s.fmt.empty()) s.nf = lib::workbook::k_first_custom_number_format;
    }
    no = static_cast<std::uint32_t>(stiller.size());
    stiller.push_back(std::move(s));
  }
  cozulen_.emplace(ad, no);
  return no;
}

std::optional<double> OdsStilleri::satirYuksekligi(const std::string& ad) const {
  const auto yukseklik = satir_.find(ad);
  if (yukseklik == satir_.end()) return std::nullopt;
  return yukseklik->second;
}

}  // namespace drv
