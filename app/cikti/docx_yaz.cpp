/*
 * Builds Word documents in memory as zip packages, one for all parts together or one per part.
 * docxBytes writes the fixed package entries, streams the body through belgeYaz, parcaYaz and
 * tabloYaz into one open zip entry, then adds the styles. The widest table of a document sets its
 * paper orientation, margins and cell text size, so belgeYaz and docxBytes each work out the same
 * maximum. The style names tabloYaz puts on cells must match those stillerXml defines.
 */
#include "app/cikti/docx_yaz.hpp"

#include <algorithm>

#include "app/cikti/docx_paragraf.hpp"
#include "app/cikti/dosya_adi.hpp"
#include "app/cikti/gorunum.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

constexpr std::string_view k_bildirim = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view k_w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view k_ayrac = "   ";

// Page geometry in twips.
struct Sayfa {
  bool yatay;
  int genislik, yukseklik, kenar, ustBilgi;
  // What is left between the side margins: 11906 - 2 * 1134 = 9638 twips upright, 16838 - 2 * 850
  // = 15138 sideways.
  int metinGenisligi() const { return genislik - 2 * kenar; }
};

// A4 paper, turned sideways from seven columns on. The landscape sizes are already swapped here,
// since w:orient in belgeYaz only labels the page and does not rotate it.
Sayfa sayfaDuzeni(std::size_t W) {
  if (W > 6) return {true, 16838, 11906, 850, 425};
  return {false, 11906, 16838, 1134, 567};
}

// Half-points of the table text: smaller as the table widens.
int tabloPuntosu(std::size_t W) { return W > 10 ? 14 : W > 7 ? 16 : 18; }

// The properties element has to precede the runs inside w:p, so alignment is written before the
// text.
std::string paragraf(std::string_view metin, bool kalin, bool ortali) {
  std::string out = "<w:p>";
  if (ortali) out += "<w:pPr><w:jc w:val=\"center\"/></w:pPr>";
  metinKosusu(out, metin, kalin ? "<w:rPr><w:b/><w:bCs/></w:rPr>" : "");
  return out + "</w:p>";
}

// Matches only the exact text "TOPLAM" in the first cell; "Toplam" or a padded cell leaves the row
// an ordinary one. The emptiness test must come first, as rows may have no cells.
bool toplamSatiri(const std::vector<Deger>& satir) {
  return !satir.empty() && satir[0].metin_mi() && satir[0].metin() == "TOPLAM";
}

// A frame row as one line: its non-blank values three spaces apart.
std::string satirMetni(const std::vector<Deger>& satir) {
  std::string out;
  for (const Deger& d : satir) {
    if (bosMu(d)) continue;
    // Added only between two shown values, so blanks leave no gap: "A", blank, "B" gives "A   B".
    if (!out.empty()) out += k_ayrac;
    out += gorunenMetin(d);
  }
  return out;
}

// Row by row into the entry: a table of thousands of rows never exists as
// one text.
void tabloYaz(lib::zip::TextEntry& belge, const Tablo& tablo, const Sayfa& sayfa) {
  const std::size_t W = tablo.genislik();
  // A table without columns writes nothing, which also keeps the division by W below from dividing
  // by zero.
  if (W == 0) return;
  // Used again after every spill(), so it relies on the entry keeping this same string object.
  std::string& out = belge.text();
  const std::string kenar = " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
  // Widths of type pct count fiftieths of a percent, so 5000 is the full text width.
  out += "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders>";
  // The schema fixes this order of the border elements; keep it when adding or removing one.
  for (const char* yan : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    out.append("<w:").append(yan).append(kenar);
  }
  out += "</w:tblBorders><w:tblLayout w:type=\"autofit\"/><w:tblCellMar><w:left w:w=\"57\" w:type=\"dxa\"/>"
         "<w:right w:w=\"57\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
  // An equal share of the text width: seven columns on a landscape page get 15138 / 7 = 2162 twips
  // each. The minimum of 1 keeps the width positive when there are more columns than twips.
  const std::string sutun =
      "<w:gridCol w:w=\"" + std::to_string(std::max(1, sayfa.metinGenisligi() / static_cast<int>(W))) + "\"/>";
  for (std::size_t c = 0; c < W; ++c) out += sutun;
  out += "</w:tblGrid>";
  // Cell looks live in paragraph styles (see stillerXml), so each of the
  // many cells carries only its style's name.
  for (std::size_t r = 0; r < tablo.satirlar.size(); ++r) {
    const auto& satir = tablo.satirlar[r];
    const bool baslik = r == 0;
    // The header test comes first, so row 0 keeps the header look even if it starts with "TOPLAM".
    const char* stil = baslik ? "HucreBaslik" : toplamSatiri(satir) ? "HucreKoyu" : "Hucre";
    // cantSplit keeps a row from breaking across pages, and tblHeader repeats the header row on
    // each page the table reaches.
    out += baslik ? "<w:tr><w:trPr><w:cantSplit/><w:tblHeader/></w:trPr>" : "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
    for (std::size_t c = 0; c < W; ++c) {
      out.append("<w:tc><w:p><w:pPr><w:pStyle w:val=\"").append(stil).append("\"/></w:pPr>");
      // Rows shorter than the table are filled with empty cells, so each row matches the W grid
      // columns. An empty cell still gets its paragraph, because a w:tc must contain one.
      const std::string metin = c < satir.size() ? gorunenMetin(satir[c]) : std::string();
      if (!metin.empty()) metinKosusu(out, metin, "");
      out += "</w:p></w:tc>";
    }
    out += "</w:tr>";
    belge.spill();
  }
  out += "</w:tbl>";
}

// Writes the title frame, bold heading, table and bottom frame in that order. The frame comes from
// paragraphs when the template is a Word form and from table rows otherwise. `p.parca` is a plain
// pointer that must still be alive here; null means no frame.
void parcaYaz(lib::zip::TextEntry& belge, const WordParcasi& p, const Sayfa& sayfa) {
  std::string& out = belge.text();
  const SablonParca* sp = p.parca;
  if (sp && sp->word) {
    for (const ParagrafOgesi& u : sp->ustP) out += guvenliParagraf(u);
  } else if (sp) {
    for (const auto& satir : sp->ust.satirlar) out += paragraf(satirMetni(satir), true, true);
  }
  out += paragraf(p.ad, true, false);
  tabloYaz(belge, p.tablo, sayfa);
  if (!sp) return;
  // Looks at the same source the loops below read, so the spacer paragraph appears only when
  // bottom content follows it.
  if (sp->word ? !sp->altP.empty() : !sp->alt.satirlar.empty()) {
    out += "<w:p/>";
    if (sp->word) {
      for (const ParagrafOgesi& a : sp->altP) out += guvenliParagraf(a);
    } else {
      for (const auto& satir : sp->alt.satirlar) out += paragraf(satirMetni(satir), false, false);
    }
  }
}

void belgeYaz(lib::zip::TextEntry& belge, const std::vector<WordParcasi>& parcalar) {
  // All pages share the single section at the end, so one table of seven columns turns every
  // part's pages to landscape.
  std::size_t W = 0;
  for (const WordParcasi& p : parcalar) W = std::max(W, p.tablo.genislik());
  const Sayfa sayfa = sayfaDuzeni(W);

  std::string& out = belge.text();
  out.append(k_bildirim).append("<w:document xmlns:w=\"").append(k_w).append("\"><w:body>");
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    // The break goes before each part but the first, so no blank page trails the last one.
    if (i > 0) out += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    parcaYaz(belge, parcalar[i], sayfa);
  }
  // Word wants a paragraph after a final table.
  out += "<w:p/><w:sectPr><w:pgSz w:w=\"" + std::to_string(sayfa.genislik) + "\" w:h=\"" +
         std::to_string(sayfa.yukseklik) + "\"";
  if (sayfa.yatay) out += " w:orient=\"landscape\"";
  const std::string k = std::to_string(sayfa.kenar), b = std::to_string(sayfa.ustBilgi);
  out += "/><w:pgMar w:top=\"" + k + "\" w:right=\"" + k + "\" w:bottom=\"" + k + "\" w:left=\"" + k +
         "\" w:header=\"" + b + "\" w:footer=\"" + b + "\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
}

// The document defaults, "Normal", and the table cells' paragraph styles:
// no spacing, the table's point size (half-points in the file), header
// cells centred and bold, TOTAL cells bold.
std::string stillerXml(int punto) {
  const std::string sz = std::to_string(punto);
  // Sizes are in half-points, so 18 means 9 pt; szCs repeats the size for complex scripts.
  const std::string boyut = std::string("<w:sz w:val=\"").append(sz).append("\"/><w:szCs w:val=\"").append(sz).append("\"/>");
  std::string out(k_bildirim);
  out.append("<w:styles xmlns:w=\"").append(k_w).append("\">");
  // These defaults reach the paragraphs outside the table: 11 pt text with 60 twips (3 pt) after
  // each.
  out += "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
         "w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/>"
         "<w:lang w:val=\"tr-TR\" w:eastAsia=\"tr-TR\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
         "<w:pPrDefault><w:pPr><w:spacing w:after=\"60\"/></w:pPr></w:pPrDefault></w:docDefaults>"
         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
         "<w:qFormat/></w:style>";
  // The three cell styles form a chain: HucreBaslik builds on HucreKoyu, which builds on Hucre.
  // Size and zero spacing are therefore set once here and inherited by the other two.
  out += "<w:style w:type=\"paragraph\" w:styleId=\"Hucre\"><w:name w:val=\"Hucre\"/><w:basedOn w:val=\"Normal\"/>"
         "<w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/></w:pPr><w:rPr>" + boyut + "</w:rPr></w:style>";
  out += "<w:style w:type=\"paragraph\" w:styleId=\"HucreKoyu\"><w:name w:val=\"HucreKoyu\"/><w:basedOn w:val=\"Hucre\"/>"
         "<w:rPr><w:b/><w:bCs/></w:rPr></w:style>";
  out += "<w:style w:type=\"paragraph\" w:styleId=\"HucreBaslik\"><w:name w:val=\"HucreBaslik\"/>"
         "<w:basedOn w:val=\"HucreKoyu\"/><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style></w:styles>";
  return out;
}

// The part names here must match the entry names docxBytes adds, apart from the leading slash.
constexpr std::string_view k_icerik_turleri =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>";

constexpr std::string_view k_paket_iliskileri =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// The target is relative to the word folder, so it resolves to word/styles.xml.
constexpr std::string_view k_belge_iliskileri =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

}  // namespace

std::string wordHazirMesaji(std::size_t sayi) {
  return std::to_string(sayi).append(" Word dosyası hazırlandı.");
}

// Works on a copy, leaving `takip` unchanged, and leaves `parca` null so that no frame is written.
WordParcasi takipParcasi(const Tablo& takip) {
  WordParcasi p;
  p.ad = "Takip";
  p.tablo = takip;
  auto& s = p.tablo.satirlar;
  const auto bos = [](const std::vector<Deger>& satir) {
    // True for a row without cells too, so such rows are dropped along with those holding only
    // blanks.
    return std::all_of(satir.begin(), satir.end(), [](const Deger& d) { return bosMu(d); });
  };
  s.erase(std::remove_if(s.begin(), s.end(), bos), s.end());
  return p;
}

std::vector<std::uint8_t> docxBytes(const std::vector<WordParcasi>& parcalar, lib::zip::DosDateTime zaman) {
  const std::string bildirim(k_bildirim);
  lib::zip::Writer zip(zaman, lib::zip::Method::deflated);
  zip.add("[Content_Types].xml", bildirim + std::string(k_icerik_turleri));
  zip.add("_rels/.rels", bildirim + std::string(k_paket_iliskileri));
  lib::zip::TextEntry belge(zip, "word/document.xml");
  belgeYaz(belge, parcalar);
  // The entry streams into `zip`, so it is closed before the next one is added.
  belge.close();
  zip.add("word/_rels/document.xml.rels", bildirim + std::string(k_belge_iliskileri));
  std::size_t W = 0;
  for (const WordParcasi& p : parcalar) W = std::max(W, p.tablo.genislik());
  // Seven columns still get 18 half-points, eight get 16 and eleven get 14.
  zip.add("word/styles.xml", stillerXml(tabloPuntosu(W)));
  return zip.finish();
}

// Any value other than "ayri", an empty one included, selects the single file.
WordModu wordModu(std::string_view secenek) { return secenek == "ayri" ? WordModu::ayri : WordModu::tek; }

std::vector<IndirilecekDosya> wordDosyalari(const std::vector<WordParcasi>& parcalar, WordModu mod,
                                            std::string_view taban, lib::zip::DosDateTime zaman) {
  std::vector<IndirilecekDosya> out;
  if (mod == WordModu::tek) {
    // The single mode returns one file even for an empty list of parts, whereas the separate mode
    // then returns none.
    out.push_back({asciiAd(birlesikWordAdi(taban)), docxBytes(parcalar, zaman)});
    return out;
  }
  for (const WordParcasi& p : parcalar) {
    // Each part is its own document here, so page layout and text size follow that part's table
    // alone.
    out.push_back({asciiAd(birlesikWordAdi(taban, p.ad)), docxBytes({p}, zaman)});
  }
  return out;
}

}  // namespace drv
