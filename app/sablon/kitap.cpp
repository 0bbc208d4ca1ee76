/*
 * Lists the sheets of a workbook with the parts that hold them, forces recalculation on opening
 * and rewrites defined names. Functions given the package parse its XML afresh and write edits
 * back with paket.yaz, so no document tree is kept between calls. Sheets are tied to their parts
 * by relationship ids, which iliskiKimligi finds and sayfaGirdileri resolves.
 * formulOnbellekleriniSil instead edits a tree that its caller holds and has to save.
 */
#include "app/sablon/kitap.hpp"

#include <array>
#include <unordered_map>

#include "app/sablon/xml_ogeleri.hpp"
#include "lib/error.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

constexpr std::string_view ILISKI_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view KATI_ILISKI_NS = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Elements the workbook schema puts after calcPr.
constexpr std::array<std::string_view, 9> CALCPR_SONRASI = {
    "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
    "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

pugi::xml_document kitapBelgesi(KitapPaketi& paket) {
  return lib::xml::parse(paket.gerekli(paket.kitapParcasi(), "çalışma kitabı bölümü yok."));
}

// The relationship id of a sheet element: r:id under whatever prefix binds
// the relationships namespace.
std::string_view iliskiKimligi(const pugi::xml_node& sayfa) {
  for (const pugi::xml_attribute& a : sayfa.attributes()) {
    const std::string_view ad = a.name();
    // The usual prefix is accepted by its name alone, without looking up what it is bound to.
    if (ad == "r:id") return a.value();
  }
  // Another prefix: look up which one is bound to the relationships namespace.
  for (pugi::xml_node n = sayfa; n; n = n.parent()) {
    // A prefix may be declared on the sheet element or on any ancestor, so the search climbs to
    // the root; "xmlns:rel" leads to the attribute "rel:id".
    for (const pugi::xml_attribute& a : n.attributes()) {
      const std::string_view ad = a.name(), deger = a.value();
      if (!ad.starts_with("xmlns:") || (deger != ILISKI_NS && deger != KATI_ILISKI_NS)) continue;
      const std::string ozellik = std::string(ad.substr(6)) + ":id";
      // A bound prefix without such an attribute does not end the search, since the same namespace
      // may have a second prefix.
      if (const pugi::xml_attribute id = sayfa.attribute(ozellik.c_str())) return id.value();
    }
  }
  return {};
}

}  // namespace

std::vector<SayfaGirdisi> sayfaGirdileri(KitapPaketi& paket) {
  const pugi::xml_document kitap = kitapBelgesi(paket);
  const std::string& kitapParcasi = paket.kitapParcasi();
  const pugi::xml_document iliskiler =
      lib::xml::parse(paket.gerekli(iliskiParcasiAdi(kitapParcasi), "çalışma kitabının ilişkileri yok."));
  // The views point into `iliskiler`, which has to outlive this map and stay unedited. When an id
  // repeats, emplace keeps the first target.
  std::unordered_map<std::string_view, std::string_view> hedefler;  // relationship id → target
  xo::herBiri(iliskiler.document_element(), "Relationship", [&](const pugi::xml_node& r) {
    // An external target is not a part of the package, so a sheet that points to one ends with an
    // empty part.
    if (std::string_view(r.attribute("TargetMode").value()) != "External") {
      hedefler.emplace(r.attribute("Id").value(), r.attribute("Target").value());
    }
  });
  std::vector<SayfaGirdisi> out;
  const pugi::xml_node sayfalar = xo::cocuk(kitap.document_element(), "sheets");
  for (pugi::xml_node s = xo::cocuk(sayfalar, "sheet"); s; s = xo::sonraki(s, "sheet")) {
    // A sheet is listed even when its target is not found, so that an index into the result stays
    // its position in the workbook.
    SayfaGirdisi g{s.attribute("name").value(), {}};
    if (const auto h = hedefler.find(iliskiKimligi(s)); h != hedefler.end()) {
      g.parca = lib::workbook::ooxml::resolve_target(kitapParcasi, h->second);
    }
    out.push_back(std::move(g));
  }
  return out;
}

std::optional<SayfaGirdisi> sayfaGirdisi(KitapPaketi& paket, std::size_t sira) {
  std::vector<SayfaGirdisi> hepsi = sayfaGirdileri(paket);
  if (sira >= hepsi.size()) return std::nullopt;
  return std::move(hepsi[sira]);
}

void formulOnbellekleriniSil(pugi::xml_node kok) {
  xo::herBiri(kok, "f", [](pugi::xml_node f) {
    pugi::xml_node c = f.parent();
    // The value beside a formula is its cached result; without it no old result can be shown for
    // the cell.
    if (pugi::xml_node v = xo::cocuk(c, "v")) c.remove_child(v);
    const std::string_view t = c.attribute("t").value();
    // These types describe the result just removed, so they go with it; other types are kept.
    if (t == "str" || t == "b" || t == "e") c.remove_attribute("t");
  });
}

void yenidenHesaplat(KitapPaketi& paket) {
  pugi::xml_document kitap = kitapBelgesi(paket);
  pugi::xml_node kok = kitap.document_element();
  pugi::xml_node calcPr = xo::cocuk(kok, "calcPr");
  if (!calcPr) {
    pugi::xml_node once;
    // Stops at the first child that belongs after calcPr, which becomes the insertion point; with
    // none, the new element goes last.
    for (pugi::xml_node c = kok.first_child(); c && !once; c = c.next_sibling()) {
      for (const std::string_view ad : CALCPR_SONRASI) {
        if (xo::adli(c, ad)) once = c;
      }
    }
    const std::string ad = xo::tamAd(kok, "calcPr");
    calcPr = once ? kok.insert_child_before(ad.c_str(), once) : kok.append_child(ad.c_str());
  }
  // An existing attribute is overwritten, because a second one of the same name would make the XML
  // malformed.
  if (pugi::xml_attribute a = calcPr.attribute("fullCalcOnLoad")) {
    a.set_value("1");
  } else {
    calcPr.append_attribute("fullCalcOnLoad").set_value("1");
  }
  paket.yaz(paket.kitapParcasi(), lib::xml::serialize(kitap));

  const std::string zincir = parcaKlasoru(paket.kitapParcasi()) + "calcChain.xml";
  // The recalculation flag is already written by now, so a workbook without a chain is finished
  // here.
  if (!paket.var(zincir)) return;
  paket.sil(zincir);
  const std::string iliskiAdi = iliskiParcasiAdi(paket.kitapParcasi());
  if (std::optional<std::string> metin = paket.oku(iliskiAdi)) {
    pugi::xml_document iliskiler = lib::xml::parse(*metin);
    // The nodes are gathered first and removed after the walk, so that the walk does not have to
    // continue from a deleted node.
    std::vector<pugi::xml_node> silinecek;
    xo::herBiri(iliskiler.document_element(), "Relationship", [&](const pugi::xml_node& r) {
      // Part of the target is enough, so relative and absolute paths both match.
      if (std::string_view(r.attribute("Target").value()).find("calcChain") != std::string_view::npos) {
        silinecek.push_back(r);
      }
    });
    for (pugi::xml_node& r : silinecek) r.parent().remove_child(r);
    if (!silinecek.empty()) paket.yaz(iliskiAdi, lib::xml::serialize(iliskiler));
  }
  if (std::optional<std::string> metin = paket.oku("[Content_Types].xml")) {
    pugi::xml_document turler = lib::xml::parse(*metin);
    pugi::xml_node bulunan;
    xo::herBiri(turler.document_element(), "Override", [&](const pugi::xml_node& o) {
      // Only the first matching entry is kept for removal, while every matching relationship above
      // is removed.
      if (!bulunan && std::string_view(o.attribute("PartName").value()).find("calcChain") != std::string_view::npos) {
        bulunan = o;
      }
    });
    if (bulunan) {
      bulunan.parent().remove_child(bulunan);
      paket.yaz("[Content_Types].xml", lib::xml::serialize(turler));
    }
  }
}

void tanimliAdlariKaydir(KitapPaketi& paket,
                         const std::function<std::string(std::string_view metin, long sayfa)>& kaydir) {
  pugi::xml_document kitap = kitapBelgesi(paket);
  bool degisti = false;
  xo::herBiri(kitap.document_element(), "definedName", [&](pugi::xml_node ad) {
    const pugi::xml_attribute yerel = ad.attribute("localSheetId");
    const long sayfa = yerel ? yerel.as_int(-1) : -1;
    // Copied into a string because setting the text below may replace the buffer that get() points
    // to.
    const std::string eski = ad.text().get();
    std::string yeni = kaydir(eski, sayfa);
    if (yeni == eski) return;
    ad.text().set(yeni.c_str());
    degisti = true;
  });
  if (degisti) paket.yaz(paket.kitapParcasi(), lib::xml::serialize(kitap));
}

}  // namespace drv
