/*
 * Turns strings of sheet XML into the bytes of a complete xlsx archive, and looks up cells, rows
 * and attributes in the bytes that come back. Data goes from a Sablon through paket() into a zip,
 * then through the code being tested, whose result is handed to an Okunan. Builder and reader
 * agree on part names: the sheet at index i is stored as sheet i + 1, and Okunan counts sheets
 * from 1 in the same way.
 */
#pragma once

// Template packages laid out by hand, so each test shows exactly the XML a
// spreadsheet program would have saved, and a reader of what came out.
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sablon/paket.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "lib/xml/xml.hpp"
#include "tests/okuma/zip_yardim.hpp"

namespace drv::sablon_yardim {

inline constexpr const char* ANA = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* ILISKI = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* PAKET = "http://schemas.openxmlformats.org/package/2006/relationships";

// Text is joined into the package as given, sheet names included, so & and < must already be
// escaped by the caller. An empty string or a false flag leaves out the element or part it would
// produce.
struct Sablon {
  std::vector<std::pair<std::string, std::string>> sayfalar;  // name, sheet XML inside <worksheet>
  std::string tanimliAdlar;                                    // <definedName> elements
  std::string kitapSonu;                                       // elements after definedNames
  bool hesapZinciri = false;
  // These go into the archive only: a content type or relationship for them is not added here,
  // though sheet 1 can point to them through ilkSayfaIliskileri.
  std::vector<std::pair<std::string, std::string>> ekParcalar;  // more parts, as they are
  std::string ilkSayfaIliskileri;                               // <Relationship> elements of sheet 1
  std::string paylasilan;                                       // <si> elements
};

// Declared ahead of its definition because tekSayfa() calls it.
inline std::vector<std::uint8_t> paket(const Sablon& s);

// A workbook of one sheet "Sayfa1" holding this XML.
inline std::vector<std::uint8_t> tekSayfa(const std::string& sayfa) {
  Sablon s;
  s.sayfalar = {{"Sayfa1", sayfa}};
  return paket(s);
}

// Builds the content types, the workbook and its relationships side by side, since a sheet adds to
// all three. They are closed and stored only after the optional parts have had their turn to add
// entries.
inline std::vector<std::uint8_t> paket(const Sablon& s) {
  std::string turler =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string kitap = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + ANA +
                      "\" xmlns:r=\"" + ILISKI + "\"><sheets>";
  std::string iliskiler = std::string("<Relationships xmlns=\"") + PAKET + "\">";
  zip_yardim::Uyeler uyeler;
  for (std::size_t i = 0; i < s.sayfalar.size(); ++i) {
    // One number ties the parts together: index 0 gives sheetId 1, rId1 and worksheets/sheet1.xml.
    const std::string n = std::to_string(i + 1);
    kitap += "<sheet name=\"" + s.sayfalar[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    iliskiler += "<Relationship Id=\"rId" + n + "\" Type=\"" + ILISKI + "/worksheet\" Target=\"worksheets/sheet" +
                 n + ".xml\"/>";
    turler += "<Override PartName=\"/xl/worksheets/sheet" + n +
              ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    uyeler.emplace_back("xl/worksheets/sheet" + n + ".xml",
                        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + ANA +
                            "\" xmlns:r=\"" + ILISKI + "\">" + s.sayfalar[i].second + "</worksheet>");
  }
  kitap += "</sheets>";
  if (!s.tanimliAdlar.empty()) kitap += "<definedNames>" + s.tanimliAdlar + "</definedNames>";
  kitap += s.kitapSonu + "</workbook>";
  // The ids rIdZ here and rIdS for the shared strings cannot collide with the numbered ids of the
  // sheets.
  if (s.hesapZinciri) {
    iliskiler += std::string("<Relationship Id=\"rIdZ\" Type=\"") + ILISKI +
                 "/calcChain\" Target=\"calcChain.xml\"/>";
    turler += "<Override PartName=\"/xl/calcChain.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>";
    uyeler.emplace_back("xl/calcChain.xml", std::string("<calcChain xmlns=\"") + ANA + "\"><c r=\"C15\" i=\"1\"/></calcChain>");
  }
  if (!s.paylasilan.empty()) {
    iliskiler += std::string("<Relationship Id=\"rIdS\" Type=\"") + ILISKI +
                 "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    uyeler.emplace_back("xl/sharedStrings.xml", std::string("<sst xmlns=\"") + ANA + "\">" + s.paylasilan + "</sst>");
  }
  if (!s.ilkSayfaIliskileri.empty()) {
    uyeler.emplace_back("xl/worksheets/_rels/sheet1.xml.rels",
                        std::string("<Relationships xmlns=\"") + PAKET + "\">" + s.ilkSayfaIliskileri + "</Relationships>");
  }
  iliskiler += "</Relationships>";
  turler += "</Types>";
  uyeler.emplace_back("[Content_Types].xml", turler);
  uyeler.emplace_back("_rels/.rels", std::string("<Relationships xmlns=\"") + PAKET + "\"><Relationship Id=\"rId1\" Type=\"" +
                                         ILISKI + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  uyeler.emplace_back("xl/workbook.xml", kitap);
  uyeler.emplace_back("xl/_rels/workbook.xml.rels", iliskiler);
  for (const auto& p : s.ekParcalar) uyeler.push_back(p);
  return zip_yardim::arsiv(uyeler);
}

// A cell as written: its formula, value, type, style and inline text.
struct Hucre {
  // Only inline text reaches metin; a shared string shows as type "s" with its index in v.
  std::string f, v, t, s, metin;
  // Tells an absent cell from one that exists without content, since f, v and metin are blank for
  // both.
  bool var = false;
};

// What a written package holds, read part by part.
class Okunan {
 public:
  explicit Okunan(std::vector<std::uint8_t> bayt) : paket_(std::move(bayt)) {}

  // Holds no value when the package lacks the part, which is how a test sees that one was removed.
  std::optional<std::string> parca(const std::string& ad) { return paket_.oku(ad); }

  // A missing child or attribute reads as an empty string, because pugixml's null handles return
  // one instead of failing.
  Hucre hucre(const std::string& adres, int sayfa = 1) {
    const pugi::xml_node c = bul(sayfa, adres);
    Hucre h;
    if (!c) return h;
    h.var = true;
    h.f = xo::cocuk(c, "f").text().get();
    h.v = xo::cocuk(c, "v").text().get();
    h.t = c.attribute("t").value();
    h.s = c.attribute("s").value();
    h.metin = xo::tMetni(xo::cocuk(c, "is"));
    return h;
  }

  // A row's attribute ("" when the row or attribute is missing).
  std::string satir(int r, const char* ozellik, int sayfa = 1) {
    const pugi::xml_node s = satirBul(sayfa, r);
    return s ? s.attribute(ozellik).value() : "";
  }
  bool satirVar(int r, int sayfa = 1) { return static_cast<bool>(satirBul(sayfa, r)); }

  // The attribute of the first element of that name in the sheet.
  std::string ilk(const char* ad, const char* ozellik, int sayfa = 1) {
    pugi::xml_node bulunan;
    // The visit does not stop at a match, so the guard keeps the first one. The row and cell
    // lookups below have no guard and would keep the last of several duplicates.
    xo::herBiri(belge(sayfa), ad, [&](pugi::xml_node n) { if (!bulunan) bulunan = n; });
    return bulunan.attribute(ozellik).value();
  }

  // Parses a sheet at first use and keeps it, because node handles point into the document; a
  // std::map does not move its entries when others are added. The sheet part must exist, since the
  // optional from oku() is dereferenced directly.
  pugi::xml_document& belge(int sayfa) {
    auto& b = belgeler_[sayfa];
    if (!b) b.emplace(lib::xml::parse(*paket_.oku("xl/worksheets/sheet" + std::to_string(sayfa) + ".xml")));
    return *b;
  }

 private:
  pugi::xml_node satirBul(int sayfa, int r) {
    pugi::xml_node bulunan;
    xo::herBiri(belge(sayfa), "row", [&](pugi::xml_node n) {
      if (n.attribute("r").as_int() == r) bulunan = n;
    });
    return bulunan;
  }
  // Addresses are compared as text, so "C5" has to equal the r attribute exactly.
  pugi::xml_node bul(int sayfa, const std::string& adres) {
    pugi::xml_node bulunan;
    xo::herBiri(belge(sayfa), "c", [&](pugi::xml_node n) {
      if (adres == n.attribute("r").value()) bulunan = n;
    });
    return bulunan;
  }

  KitapPaketi paket_;
  std::map<int, std::optional<pugi::xml_document>> belgeler_;
};

}  // namespace drv::sablon_yardim
