/*
 * Carries an insertion of k rows before 1-based row `at` of one sheet over to lists and parts that
 * refer to its rows. ekParcalariKaydir runs three steps with the same `at` and `k`: the first
 * edits the sheet's own tree in `b.xml`, the second follows the sheet's relationships to its
 * tables, comments, note shapes, drawings and charts, and the third goes through the other sheets'
 * formulas. The last two read parts from the package and write them back through metniDuzelt.
 * Positions move by k on each run, so one insertion calls for exactly one run.
 */
#include <charconv>
#include <optional>
#include <string>

#include "app/sablon/kaydirma.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "app/sablon/yazim_baglami.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

namespace ooxml = lib::workbook::ooxml;

// Ranges of a space-separated list that end on the last row above the
// insertion and begin at or above it grow with the inserted rows, so a
// colour rule or a drop-down over the data rows covers the new ones.
std::string uzat(std::string_view liste, std::uint32_t at, std::uint32_t k) {
  // With at = 11 and k = 5, "A2:A10 C10 A2:A8" becomes "A2:A15 C10 A2:A8": only the first item is
  // a range that ends on row 10. A single cell, or an item parse_range refuses, is copied as it
  // stands.
  std::string out;
  std::size_t i = 0;
  while (i <= liste.size()) {
    std::size_t son = liste.find(' ', i);
    if (son == std::string_view::npos) son = liste.size();
    const std::string_view parca = liste.substr(i, son - i);
    const auto aralik = parca.find(':') == std::string_view::npos ? std::nullopt : lib::text::parse_range(parca);
    if (!out.empty()) out += ' ';
    // parse_range counts rows from 0 and `at` counts from 1, so both ends get + 1 here; at - 1 is
    // the last row that stays in place.
    if (aralik && static_cast<std::uint32_t>(aralik->last.row) + 1 == at - 1 &&
        static_cast<std::uint32_t>(aralik->first.row) + 1 <= at - 1) {
      lib::text::Range r = *aralik;
      r.last.row += static_cast<int>(k);
      out += lib::text::range_address(r);
    } else {
      out += parca;
    }
    i = son + 1;
  }
  return out;
}

// A missing attribute is not created. `donustur` gets a view of the attribute's own storage and
// has to return a string of its own, because set_value replaces that storage.
void ozellik(pugi::xml_node n, const char* ad, const auto& donustur) {
  if (pugi::xml_attribute a = n.attribute(ad)) a.set_value(donustur(std::string_view(a.value())).c_str());
}

// The same for an element's text; an element without text is left alone.
void metin(pugi::xml_node n, const auto& donustur) {
  if (n.text()) n.text().set(donustur(std::string_view(n.text().get())).c_str());
}

// The sheet's own lists that follow rows beyond plain shifting.
void sayfaninKendisi(YazimBaglami& b, std::uint32_t at, std::uint32_t k) {
  const auto uzatan = [&](std::string_view s) { return uzat(s, at, k); };
  const auto suzgec = [&](std::string_view s) { return formulKay(s, at, k); };
  for (pugi::xml_node n = b.xml.kok().first_child(); n; n = n.next_sibling()) {
    if (xo::adli(n, "sheetData")) continue;
    xo::kendisiVeAlti(n, "conditionalFormatting", [&](pugi::xml_node m) { ozellik(m, "sqref", uzatan); });
    xo::kendisiVeAlti(n, "dataValidation", [&](pugi::xml_node m) { ozellik(m, "sqref", uzatan); });
    // The extension list keeps these ranges as the text of an `sqref` element, not as an
    // attribute, so they need `metin` instead of `ozellik`.
    if (xo::adli(n, "extLst")) xo::herBiri(n, "sqref", [&](pugi::xml_node m) { metin(m, uzatan); });
    if (xo::adli(n, "hyperlinks")) {
      xo::herBiri(n, "hyperlink", [&](pugi::xml_node m) {
        ozellik(m, "ref", [&](std::string_view s) { return refKay(s, at, k); });
      });
    }
    if (xo::adli(n, "autoFilter")) ozellik(n, "ref", suzgec);
    if (xo::adli(n, "rowBreaks")) {
      xo::herBiri(n, "brk", [&](pugi::xml_node m) {
        pugi::xml_attribute id = m.attribute("id");
        // A break's id is the number of the row above it. With at = 11 and k = 5, the break
        // between rows 10 and 11 has id 10 and becomes 15, so it stays directly above the old row
        // 11; id 9 is left alone.
        if (id && id.as_uint() >= at - 1) id.set_value(id.as_uint() + k);
      });
    }
  }
}

// Rewrites part `ad`, whose text is `eski`, through `duzelt`; a part that
// is not well-formed XML is left as it was.
template <typename F>
void metniDuzelt(KitapPaketi& paket, const std::string& ad, const std::string& eski, F&& duzelt) {
  // `duzelt` returns whether the part is to be written; on false the package keeps the stored text
  // untouched. Only parsing is guarded here: an exception from `duzelt` or from the write goes on
  // to the caller.
  pugi::xml_document belge;
  try {
    belge = lib::xml::parse(eski);
  } catch (const std::exception&) {
    return;
  }
  if (duzelt(belge)) paket.yaz(ad, lib::xml::serialize(belge));
}

// The same for a part read from the package, when it exists.
template <typename F>
void parcayiDuzelt(KitapPaketi& paket, const std::string& ad, F&& duzelt) {
  if (const std::optional<std::string> eski = paket.oku(ad)) metniDuzelt(paket, ad, *eski, duzelt);
}

// Drawing anchors count rows from 0.
bool capalariKaydir(pugi::xml_document& belge, std::uint32_t at, std::uint32_t k) {
  bool degisti = false;
  for (const char* ad : {"from", "to"}) {
    xo::herBiri(belge, ad, [&](pugi::xml_node capa) {
      for (pugi::xml_node r = xo::cocuk(capa, "row"); r; r = xo::sonraki(r, "row")) {
        const std::uint32_t satir = r.text().as_uint();
        // Row 10 here is the sheet's row 11, so with at = 11 it moves and 9 stays. Both ends are
        // tested separately: a drawing from row 5 to row 12 keeps its top and stretches by k.
        if (satir + 1 < at) continue;
        r.text().set(satir + k);
        degisti = true;
      }
    });
  }
  return degisti;
}

// Legacy comment shapes: "Row" and the rows of "Anchor" count from 0.
bool notCapalariniKaydir(pugi::xml_document& belge, std::uint32_t at, std::uint32_t k) {
  bool degisti = false;
  // Used for both kinds of element, so that `degisti` is set only when a row really moves and an
  // unaffected part is not rewritten.
  const auto kaydir = [&](std::uint32_t satir) {
    if (satir + 1 < at) return satir;
    degisti = true;
    return satir + k;
  };
  xo::herBiri(belge, "Row", [&](pugi::xml_node r) { r.text().set(kaydir(r.text().as_uint())); });
  xo::herBiri(belge, "Anchor", [&](pugi::xml_node a) {
    std::string eski = a.text().get(), yeni;
    std::size_t alan = 0, i = 0;
    while (i <= eski.size()) {
      std::size_t son = eski.find(',', i);
      if (son == std::string::npos) son = eski.size();
      std::string parca = eski.substr(i, son - i);
      // An anchor lists left column, offset, top row, offset, right column, offset, bottom row,
      // offset; fields 2 and 6, counted from 0, are the rows. With at = 11 and k = 5, "1, 15, 10,
      // 2, 3, 15, 14, 4" becomes "1, 15, 15, 2, 3, 15, 19, 4".
      if (alan == 2 || alan == 6) {
        std::size_t bosluk = parca.find_first_not_of(' ');
        std::uint32_t satir = 0;
        // from_chars does not skip blanks, so it starts at the first other character; the blanks
        // before it are put back below. A field of blanks alone gives an empty input, fails to
        // parse and stays as it was.
        const char* bas = parca.data() + (bosluk == std::string::npos ? parca.size() : bosluk);
        if (std::from_chars(bas, parca.data() + parca.size(), satir).ec == std::errc()) {
          parca = parca.substr(0, static_cast<std::size_t>(bas - parca.data())) + std::to_string(kaydir(satir));
        }
      }
      yeni += (alan ? "," : "") + parca;
      ++alan;
      i = son + 1;
    }
    a.text().set(yeni.c_str());
  });
  return degisti;
}

// Formulas of another part (a chart, another sheet) that name this sheet.
bool formulleriKaydir(pugi::xml_node kok, const YazimBaglami& b, std::uint32_t at, std::uint32_t k,
                      bool onbellekSil) {
  bool degisti = false;
  xo::herBiri(kok, "f", [&](pugi::xml_node f) {
    const std::string eski = f.text().get();
    // The last argument is false, as for the defined names in blok_yaz.cpp; the formulas of the
    // shifted sheet itself pass true there.
    const std::string yeni = fkS(eski, at, k, b.sayfa.ad, false);
    if (yeni == eski) return;
    f.text().set(yeni.c_str());
    degisti = true;
    // For cells, the stored result belongs to the old formula text, so it goes. Charts pass false
    // and keep their cached points.
    if (!onbellekSil) return;
    pugi::xml_node hucre = f.parent();
    if (pugi::xml_node v = xo::cocuk(hucre, "v")) hucre.remove_child(v);
    // These types describe the stored result just removed, so they go with it.
    const std::string_view t = hucre.attribute("t").value();
    if (t == "str" || t == "b" || t == "e") hucre.remove_attribute("t");
  });
  return degisti;
}

// Dispatches on the relationship type. A `return` inside the callback ends the work on that one
// relationship only; the next ones still run.
void ilgiliParcalar(YazimBaglami& b, std::uint32_t at, std::uint32_t k) {
  KitapPaketi& paket = b.paket;
  const std::string iliskiAdi = iliskiParcasiAdi(b.sayfa.parca);
  const std::optional<std::string> iliskiMetni = paket.oku(iliskiAdi);
  if (!iliskiMetni) return;
  const pugi::xml_document iliskiler = lib::xml::parse(*iliskiMetni);
  xo::herBiri(iliskiler, "Relationship", [&](const pugi::xml_node& r) {
    if (std::string_view(r.attribute("TargetMode").value()) == "External") return;
    const std::string_view tur = r.attribute("Type").value();
    // Targets are relative to the part that owns the relationship: the sheet here, the drawing for
    // the charts further down.
    const std::string parca = ooxml::resolve_target(b.sayfa.parca, r.attribute("Target").value());
    if (ooxml::type_is(tur, "table")) {
      parcayiDuzelt(paket, parca, [&](pugi::xml_document& belge) {
        const auto suzgec = [&](std::string_view s) { return formulKay(s, at, k); };
        // The table's range and its filter's range go through the same function, so equal ranges
        // stay equal.
        ozellik(belge.document_element(), "ref", suzgec);
        xo::herBiri(belge, "autoFilter", [&](pugi::xml_node n) { ozellik(n, "ref", suzgec); });
        return true;
      });
    } else if (ooxml::type_is(tur, "comments")) {
      parcayiDuzelt(paket, parca, [&](pugi::xml_document& belge) {
        // A note's cell is recorded twice, here and in the legacy shape's rows; both have to move
        // by the same k or the text and its box part ways.
        xo::herBiri(belge, "comment", [&](pugi::xml_node n) {
          ozellik(n, "ref", [&](std::string_view s) { return refKay(s, at, k); });
        });
        return true;
      });
    } else if (ooxml::type_is(tur, "vmlDrawing")) {
      parcayiDuzelt(paket, parca, [&](pugi::xml_document& belge) { return notCapalariniKaydir(belge, at, k); });
    } else if (ooxml::type_is(tur, "drawing")) {
      parcayiDuzelt(paket, parca, [&](pugi::xml_document& belge) { return capalariKaydir(belge, at, k); });
      // A chart hangs off the drawing, not off the sheet, so it is reached through the drawing's
      // own relationships part.
      const std::optional<std::string> cizimIliski = paket.oku(iliskiParcasiAdi(parca));
      if (!cizimIliski) return;
      const pugi::xml_document ci = lib::xml::parse(*cizimIliski);
      xo::herBiri(ci, "Relationship", [&](const pugi::xml_node& cr) {
        if (!ooxml::type_is(cr.attribute("Type").value(), "chart")) return;
        parcayiDuzelt(paket, ooxml::resolve_target(parca, cr.attribute("Target").value()),
                      [&](pugi::xml_document& belge) { return formulleriKaydir(belge, b, at, k, false); });
      });
    }
  });
}

// Other sheets' formulas that name this sheet; a sheet that fails is skipped.
void digerSayfalar(YazimBaglami& b, std::uint32_t at, std::uint32_t k) {
  for (const SayfaGirdisi& s : sayfaGirdileri(b.paket)) {
    if (s.parca.empty() || s.parca == b.sayfa.parca) continue;
    try {
      // A sheet whose text never names this one has nothing to move.
      const std::optional<std::string> metni = b.paket.oku(s.parca);
      // Inside a formula an apostrophe in a sheet name is doubled: Ay'lar is written 'Ay''lar'!A1.
      // The plain text search would miss that, so for such a name every other sheet is parsed.
      // Other names are searched in their XML-escaped form, as the raw part holds them.
      const bool tirnakli = b.sayfa.ad.find('\'') != std::string::npos;
      if (!metni || (!tirnakli && metni->find(lib::xml::escape_text(b.sayfa.ad)) == std::string::npos)) continue;
      metniDuzelt(b.paket, s.parca, *metni, [&](pugi::xml_document& belge) {
        const pugi::xml_node veri = xo::cocuk(belge.document_element(), "sheetData");
        // A sheet without sheetData yields false and is not written back.
        return veri && formulleriKaydir(veri, b, at, k, true);
      });
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

void ekParcalariKaydir(YazimBaglami& b, std::uint32_t at, std::uint32_t k) {
  sayfaninKendisi(b, at, k);
  ilgiliParcalar(b, at, k);
  digerSayfalar(b, at, k);
}

}  // namespace drv
