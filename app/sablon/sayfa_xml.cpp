/*
 * Keeps a worksheet as an XML tree with an index from row number to row element, and finds,
 * creates, empties and fills cells in it. Loading gives rows and cells without an address an
 * explicit one, which the later lookups read. The index is separate from the tree: code that
 * renumbers rows or inserts them directly must call `dizinle` before it looks up rows again.
 * Lookups and insertions count on the cells of a row standing in ascending column order.
 */
#include "app/sablon/sayfa_xml.hpp"

#include <charconv>
#include <cmath>

#include "app/sablon/xml_ogeleri.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

// Excel's limit for the text of one cell.
constexpr std::size_t HUCRE_METNI_SINIRI = 32767;

// Gives 0 for text that does not start with a number or overflows. Rows count from 1, so 0 can
// stand for "no row number"; characters after the digits are ignored.
std::uint32_t sayiOku(std::string_view s) {
  std::uint32_t n = 0;
  const auto sonuc = std::from_chars(s.data(), s.data() + s.size(), n);
  return sonuc.ec == std::errc() ? n : 0;
}

}  // namespace

// Column (0-based) of a reference such as "AB12"; the letters only.
std::uint32_t adresSutunu(std::string_view adres) {
  // For "AB12" the scan stops at 2, and "AB" is column 27 counted from 0. Letters that name no
  // column give 0.
  std::size_t n = 0;
  while (n < adres.size() && ((adres[n] >= 'A' && adres[n] <= 'Z') || (adres[n] >= 'a' && adres[n] <= 'z'))) ++n;
  const auto sutun = lib::text::column_index(adres.substr(0, n));
  return sutun ? static_cast<std::uint32_t>(*sutun) : 0;
}

SayfaXml::SayfaXml(std::string_view xml) : belge_(lib::xml::parse(xml)) {
  veri_ = xo::cocuk(kok(), "sheetData");
  if (!veri_) throw lib::Error("Şablon sayfası okunamadı: sayfada veri bölümü (sheetData) yok.");
  std::uint32_t onceki = 0;
  for (pugi::xml_node s = xo::cocuk(veri_, "row"); s; s = xo::sonraki(s, "row")) {
    pugi::xml_attribute r = s.attribute("r");
    std::uint32_t no = r ? sayiOku(r.value()) : 0;
    // The format lets a row omit its number, which then follows from its position: after row 5
    // comes 6, and a first row without one is 1. It is written back so that `dizinle` can later
    // read it.
    if (no == 0) {
      no = onceki + 1;
      (r ? r : s.append_attribute("r")).set_value(no);
    }
    onceki = no;
    std::uint32_t sutun = 0;
    bool ilk = true;
    for (pugi::xml_node c = xo::cocuk(s, "c"); c; c = xo::sonraki(c, "c")) {
      if (pugi::xml_attribute a = c.attribute("r"); a && *a.value()) {
        sutun = adresSutunu(a.value());
      } else {
        // A cell without an address sits right of the one before it, or in column A when it opens
        // the row.
        sutun = ilk ? 0 : sutun + 1;
        c.prepend_attribute("r").set_value(adres(no, sutun).c_str());
      }
      ilk = false;
    }
    // If two rows carry the same number, the index keeps the first.
    satirlar_.emplace(no, s);
  }
}

pugi::xml_node SayfaXml::satir(std::uint32_t r) const {
  const auto s = satirlar_.find(r);
  return s == satirlar_.end() ? pugi::xml_node() : s->second;
}

// Returns the existing row or creates it in front of the next higher one, because rows must stand
// in ascending order in the sheet.
pugi::xml_node SayfaXml::satirAc(std::uint32_t r) {
  if (pugi::xml_node s = satir(r)) return s;
  const auto sonraki = satirlar_.upper_bound(r);
  const std::string ad = this->ad("row");
  pugi::xml_node s = sonraki == satirlar_.end() ? veri_.append_child(ad.c_str())
                                                 : veri_.insert_child_before(ad.c_str(), sonraki->second);
  s.append_attribute("r").set_value(r);
  satirlar_.emplace(r, s);
  return s;
}

// Touches the index alone; the node must already be in the tree. A number already indexed keeps
// its old row.
void SayfaXml::satirKoy(std::uint32_t r, pugi::xml_node yeni) {
  satirlar_.emplace(r, yeni);
}

void SayfaXml::dizinle() {
  satirlar_.clear();
  for (pugi::xml_node s = xo::cocuk(veri_, "row"); s; s = xo::sonraki(s, "row")) {
    satirlar_.emplace(sayiOku(s.attribute("r").value()), s);
  }
}

std::string SayfaXml::ad(std::string_view yerelAd) const { return xo::tamAd(kok(), yerelAd); }

std::string SayfaXml::metin() const { return lib::xml::serialize(belge_); }

std::uint32_t hucreSutunu(const pugi::xml_node& hucre) { return adresSutunu(hucre.attribute("r").value()); }

pugi::xml_node hucreBul(const pugi::xml_node& satir, std::uint32_t sutun) {
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    const std::uint32_t s = hucreSutunu(c);
    if (s == sutun) return c;
    // Past the wanted column it cannot turn up any more, as the cells are in ascending order.
    if (s > sutun) break;
  }
  return {};
}

// Finds the cell or inserts it before the first one further right, which preserves the column
// order. `r` must be the number of `satir`, as it goes into the new address unchecked.
pugi::xml_node hucreAc(const SayfaXml& sayfa, pugi::xml_node satir, std::uint32_t r, std::uint32_t sutun,
                       bool* yeni) {
  pugi::xml_node sonraki;
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    const std::uint32_t s = hucreSutunu(c);
    if (s == sutun) {
      if (yeni) *yeni = false;
      return c;
    }
    if (s > sutun) {
      sonraki = c;
      break;
    }
  }
  const std::string ad = sayfa.ad("c");
  pugi::xml_node c = sonraki ? satir.insert_child_before(ad.c_str(), sonraki) : satir.append_child(ad.c_str());
  c.append_attribute("r").set_value(adres(r, sutun).c_str());
  if (yeni) *yeni = true;
  return c;
}

bool formulVar(const pugi::xml_node& hucre) { return static_cast<bool>(xo::cocuk(hucre, "f")); }

// Drops the cached results but leaves the formulas, so no outdated value remains beside them. The
// types "str", "b" and "e" described the removed result and go with it.
void formulSonuclariniSil(const SayfaXml& sayfa) {
  xo::herBiri(sayfa.veri(), "f", [](pugi::xml_node f) {
    pugi::xml_node c = f.parent();
    if (pugi::xml_node v = xo::cocuk(c, "v")) c.remove_child(v);
    const std::string_view t = c.attribute("t").value();
    if (t == "str" || t == "b" || t == "e") c.remove_attribute("t");
  });
}

void hucreyiBosalt(pugi::xml_node hucre, bool formulDe) {
  for (pugi::xml_node c = hucre.first_child(); c;) {
    // Taken before the removal, since a removed node no longer leads to its sibling.
    const pugi::xml_node sonraki = c.next_sibling();
    if (xo::adli(c, "v") || xo::adli(c, "is") || (formulDe && xo::adli(c, "f"))) hucre.remove_child(c);
    c = sonraki;
  }
  // Without a type the cell counts as numeric, which `sayiYaz` relies on. The style attribute
  // stays, so the cell keeps its look.
  hucre.remove_attribute("t");
}

void sayiYaz(pugi::xml_node hucre, double sayi) {
  hucreyiBosalt(hucre);
  std::string metin;
  lib::workbook::detail::append_number(metin, sayi);
  pugi::xml_node v = hucre.append_child(xo::tamAd(hucre, "v").c_str());
  v.text().set(metin.c_str());
}

// Writes the text into the cell itself, so the shared string table needs no new entry. The text is
// cleaned before it is cut, so dropped characters do not use up the limit.
void metinYaz(const SayfaXml& sayfa, pugi::xml_node hucre, std::string_view metin) {
  hucreyiBosalt(hucre);
  const std::string temiz = lib::xml::clean_text(metin);
  const std::string kesik(lib::workbook::detail::utf16_prefix(temiz, HUCRE_METNI_SINIRI));
  hucre.append_attribute("t").set_value("inlineStr");
  pugi::xml_node is = hucre.append_child(sayfa.ad("is").c_str());
  pugi::xml_node t = is.append_child(sayfa.ad("t").c_str());
  t.append_attribute("xml:space").set_value("preserve");
  t.text().set(kesik.c_str());
}

std::vector<std::string> paylasilanMetinler(std::string_view xml) {
  const pugi::xml_document belge = lib::xml::parse(xml);
  std::vector<std::string> out;
  for (pugi::xml_node si = xo::cocuk(belge.document_element(), "si"); si; si = xo::sonraki(si, "si")) {
    // An entry without text still takes its place, because cells refer to these strings by
    // position.
    out.push_back(xo::tMetni(si));
  }
  return out;
}

std::string hucreMetni(const pugi::xml_node& hucre, const std::vector<std::string>& paylasilan) {
  const std::string_view t = hucre.attribute("t").value();
  if (t == "s") {
    const pugi::xml_node v = xo::cocuk(hucre, "v");
    // A missing value is given an index just past the end, so it yields an empty text like an
    // index out of range.
    const std::size_t i = v ? sayiOku(v.text().get()) : paylasilan.size();
    return v && i < paylasilan.size() ? paylasilan[i] : std::string();
  }
  if (t == "inlineStr") return xo::tMetni(xo::cocuk(hucre, "is"));
  // Other types return the stored value as written: a boolean gives "1" or "0", a formula cell its
  // cached result.
  const pugi::xml_node v = xo::cocuk(hucre, "v");
  return v ? std::string(v.text().get()) : std::string();
}

std::string adres(std::uint32_t r, std::uint32_t c) {
  // Rows count from 1 here but from 0 in the library, columns from 0 in both: row 12 and column 27
  // give "AB12".
  return lib::text::cell_address({static_cast<int>(r) - 1, static_cast<int>(c)});
}

}  // namespace drv
