/*
 * Turns the text of single style attributes into points, colours, border lines and font names. The
 * functions keep no state; odsCizgi splits a border value into words and hands them to the colour
 * and length readers, so both follow the same rules there as on their own.
 */
#include "app/cikti/stil_ods_ozellik.hpp"

#include <array>
#include <utility>

#include "lib/workbook/ods_values.hpp"

namespace drv {

namespace {

using lib::workbook::BorderStyle;

std::string_view kirp(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The CSS width keywords, at the sizes LibreOffice gives them.
std::optional<double> cizgiKalinligi(std::string_view parca) {
  if (parca == "thin") return 0.75;
  if (parca == "medium") return 1.5;
  if (parca == "thick") return 3.0;
  return odsPunto(parca);
}

}  // namespace

std::optional<double> odsPunto(std::string_view uzunluk) {
  uzunluk = kirp(uzunluk);
  // Points per unit, with px at 96 to the inch: "0.5in" gives 36 and "16px" gives 12. A unit
  // without a number before it is not a length.
  static constexpr std::array<std::pair<std::string_view, double>, 5> birimler = {
      {{"pt", 1.0}, {"in", 72.0}, {"cm", 28.35}, {"mm", 2.835}, {"px", 0.75}}};
  for (const auto& [birim, kat] : birimler) {
    if (uzunluk.size() <= birim.size() || !uzunluk.ends_with(birim)) continue;
    const auto sayi =
        lib::workbook::ods::parse_xml_double(uzunluk.substr(0, uzunluk.size() - birim.size()));
    if (!sayi || *sayi < 0) return std::nullopt;
    return *sayi * kat;
  }
  return std::nullopt;
}

StilRengi odsRenk(std::string_view deger) {
  deger = kirp(deger);
  // Exactly seven characters, so the short form "#abc" is refused. Each digit then shifts in four
  // bits: "#ff8000" becomes 0xFF8000.
  if (deger.size() != 7 || deger[0] != '#') return std::nullopt;
  std::uint32_t renk = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int h = onaltilik(deger[i]);
    if (h < 0) return std::nullopt;
    renk = (renk << 4) | static_cast<std::uint32_t>(h);
  }
  return renk;
}

StilCizgisi odsCizgi(std::string_view deger) {
  std::optional<double> kalinlik;
  std::string_view tur;
  StilRengi renk;
  deger = kirp(deger);
  // Each word is tried as a colour, then as a width, then as the line style, so width and colour
  // may stand in any order.
  while (!deger.empty()) {
    const std::size_t bosluk = deger.find_first_of(" \t");
    const std::string_view parca = deger.substr(0, bosluk);
    deger = bosluk == std::string_view::npos ? std::string_view() : kirp(deger.substr(bosluk));
    if (parca.starts_with('#')) {
      renk = odsRenk(parca);
    } else if (const auto k = cizgiKalinligi(parca)) {
      kalinlik = k;
    } else if (tur.empty()) {
      tur = parca;  // the line style; a named colour after it is not one
    }
  }
  if (tur.empty() || tur == "none" || tur == "hidden") return {};
  // A solid line of 0.74 pt comes out thin, 1.5 pt medium, 2.5 pt thick and 0.05 pt hair; a dashed
  // one of 1.5 pt becomes medium dashed.
  const double w = kalinlik.value_or(0.75);
  BorderStyle stil;
  if (tur == "double") {
    stil = BorderStyle::double_line;
  } else if (tur == "dotted") {
    stil = BorderStyle::dotted;
  } else if (tur == "dashed") {
    stil = w > 1.2 ? BorderStyle::medium_dashed : BorderStyle::dashed;
  } else {
    // Solid, and the line styles a workbook has no match for.
    stil = w > 2.2   ? BorderStyle::thick
           : w > 1.2 ? BorderStyle::medium
           : w < 0.3 ? BorderStyle::hair
                     : BorderStyle::thin;
  }
  return {stil, renk};
}

// The result is a view into the argument, so a caller has to copy it before the text behind it
// changes.
std::string_view odsYaziTipi(std::string_view aile) {
  aile = kirp(aile.substr(0, aile.find(',')));
  if (aile.size() >= 2 && (aile.front() == '\'' || aile.front() == '"') &&
      aile.back() == aile.front()) {
    aile = kirp(aile.substr(1, aile.size() - 2));
  }
  return aile;
}

}  // namespace drv
