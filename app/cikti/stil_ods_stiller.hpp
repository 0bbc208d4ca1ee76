#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/cikti/stil_okuma.hpp"
#include "lib/workbook/ods_number_styles.hpp"

namespace lib::xml {
class Scanner;
}

namespace drv {

// The named styles of an OpenDocument spreadsheet that cells and rows refer
// to, from styles.xml and then content.xml (a later style of the same
// family and name replaces an earlier one).
class OdsStilleri {
 public:
  // Reads the element the scanner has just started, up to its end, when it
  // is a style:style, a font face or a data style; leaves any other alone.
  void oku(lib::xml::Scanner& xml);

  // The index in `stiller` of a cell style resolved through its parents,
  // added on first use. Nothing for "Default", for unknown names and once
  // `stiller` is full.
  std::optional<std::uint32_t> hucreStili(const std::string& ad, std::vector<Stil>& stiller);

  // The height a row style fixes, in points: only when it turns the
  // optimal height off.
  std::optional<double> satirYuksekligi(const std::string& ad) const;

 private:
  // What one style element sets itself; unset fields come from its parent.
  struct Kismi {
    std::string ust;
    std::optional<std::string> veriStili;
    std::optional<std::string> ad;
    std::optional<double> boyut;
    std::optional<bool> kalin, egik, alti, kaydir;
    StilRengi renk;
    std::optional<lib::workbook::HorizontalAlignment> yatay;
    std::optional<lib::workbook::VerticalAlignment> dikey;
    std::optional<StilRengi> zemin;  // set, possibly to transparent
    std::array<std::optional<StilCizgisi>, 4> kenar;  // left, right, top, bottom
  };

  void stilOku(lib::xml::Scanner& xml);
  void hucreOzellikleri(const lib::xml::Scanner& xml, Kismi& k);
  void yaziOzellikleri(const lib::xml::Scanner& xml, Kismi& k);
  static void uygula(const Kismi& k, Stil& s, std::string& veriStili);

  std::unordered_map<std::string, Kismi> hucre_;
  std::unordered_map<std::string, double> satir_;
  std::unordered_map<std::string, std::string> yaziTipi_;  // font face → family
  lib::workbook::ods::NumberStyles sayilar_;
  std::unordered_map<std::string, std::optional<std::uint32_t>> cozulen_;
  std::string tampon_;
};

}  // namespace drv
