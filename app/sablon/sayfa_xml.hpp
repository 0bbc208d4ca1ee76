#pragma once

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace drv {

// A worksheet part open for editing, with an index from row number to row
// element so that finding or placing a row never walks the sheet. On
// opening, rows and cells that leave their number implicit get it written
// out, so that every later edit can rely on `r`. Fails (Turkish message)
// on malformed XML or a part without sheetData.
class SayfaXml {
 public:
  explicit SayfaXml(std::string_view xml);

  pugi::xml_document& belge() noexcept { return belge_; }
  pugi::xml_node kok() const { return belge_.document_element(); }
  pugi::xml_node veri() const noexcept { return veri_; }

  // The row numbered r (1-based); null when it has no element.
  pugi::xml_node satir(std::uint32_t r) const;
  // The row numbered r, created empty before the first higher row when missing.
  pugi::xml_node satirAc(std::uint32_t r);
  // A row element made elsewhere (a copy) put into its place; r is its number.
  void satirKoy(std::uint32_t r, pugi::xml_node once);
  std::uint32_t sonSatir() const noexcept { return satirlar_.empty() ? 0 : satirlar_.rbegin()->first; }
  const std::map<std::uint32_t, pugi::xml_node>& satirlar() const noexcept { return satirlar_; }
  // After rows were renumbered: the index read again from the elements.
  void dizinle();

  // An element named like the part's own (its root's prefix).
  std::string ad(std::string_view yerelAd) const;

  std::string metin() const;

 private:
  pugi::xml_document belge_;
  pugi::xml_node veri_;
  std::map<std::uint32_t, pugi::xml_node> satirlar_;
};

// The cells of a row. A cell's column is read from its reference.
// The column (0-based) of a cell reference such as "AB12"; 0 without letters.
std::uint32_t adresSutunu(std::string_view adres);
std::uint32_t hucreSutunu(const pugi::xml_node& hucre);
pugi::xml_node hucreBul(const pugi::xml_node& satir, std::uint32_t sutun);
// The cell at (r, sutun), created with only its reference before the first
// cell of a higher column when missing; `yeni` tells which.
pugi::xml_node hucreAc(const SayfaXml& sayfa, pugi::xml_node satir, std::uint32_t r, std::uint32_t sutun,
                       bool* yeni = nullptr);

bool formulVar(const pugi::xml_node& hucre);
// Removes the value, inline text and type, keeping the style; the formula
// stays unless `formulDe`.
void hucreyiBosalt(pugi::xml_node hucre, bool formulDe = false);
// Every formula cell of the sheet loses its cached result (and a result
// type), so a program that shows cached results as they are (LibreOffice)
// computes them anew.
void formulSonuclariniSil(const SayfaXml& sayfa);
// A finite number as its shortest round-trip text, no type.
void sayiYaz(pugi::xml_node hucre, double sayi);
// An inline string, stripped of characters XML forbids and cut to the
// 32,767 characters a cell holds.
void metinYaz(const SayfaXml& sayfa, pugi::xml_node hucre, std::string_view metin);

// Sheet-wide string table: item texts in order.
std::vector<std::string> paylasilanMetinler(std::string_view xml);
// A cell's text: its shared string, its inline text or its value's text.
std::string hucreMetni(const pugi::xml_node& hucre, const std::vector<std::string>& paylasilan);

// The reference of 1-based row r and 0-based column c ("C5").
std::string adres(std::uint32_t r, std::uint32_t c);

}  // namespace drv
