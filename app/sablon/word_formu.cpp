/*
 * Fills table cells of a Word document and appends pages by splicing text into the document part,
 * so markup outside the replaced ranges stays byte for byte. BelgeHaritasi walks the part once and
 * records byte ranges for cells, their formatting, the final section properties and the body's
 * end. docxSablonaYaz turns requests into replacements at those ranges, sorts them and copies the
 * text across in one forward pass. The map holds views and offsets into the source text, which
 * must therefore outlive it unchanged, and walk() must run before its results are read.
 */
#include "app/sablon/word_formu.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/sablon/paket.hpp"
#include "lib/error.hpp"
#include "lib/text/js_number.hpp"
#include "lib/word/docx_walk.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

using lib::word::CellPlace;
using lib::word::Tag;
using lib::word::TagKind;

constexpr std::string_view BELGE = "word/document.xml";
constexpr std::string_view W_URI = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Both in twips; together they give the fallback text width 11906 - 2 * 1134 = 9638.
constexpr long A4_GENISLIK = 11906;
constexpr long KENAR = 1134;

// A half-open byte range into the document text. An empty one means the element was not found, and
// as the place of a change it is a pure insertion.
struct Aralik {
  std::size_t bas = 0;
  std::size_t son = 0;
  bool var() const { return son > bas; }
};

// What writing a cell keeps of it.
struct WordHucresi {
  // Holds the cell's byte range and the grid column where it begins.
  CellPlace yer;
  std::string_view acilis;    // the cell's start tag
  Aralik tcPr;
  Aralik kosuRPr;             // the first run's properties
  Aralik isaretRPr;           // the first paragraph mark's properties
  std::string_view pStyle, jc;  // of the first paragraph
};

// Rows in document order, each with its cells in order. With merged cells a position in the row is
// not a grid column, so look cells up by yer.column.
struct WordTablosu {
  std::vector<std::vector<WordHucresi>> satirlar;
};

// The top-level tables asked for, cell by cell, and where the body's final
// section properties and its end lie.
class BelgeHaritasi : public lib::word::BodyWalker {
 public:
  BelgeHaritasi(std::string_view belge, const std::vector<std::size_t>& istenen) : BodyWalker(belge) {
    // A table asked for twice gets one entry, and one the document lacks keeps an entry without
    // rows; tabloSayisi tells that case apart from a real empty table.
    for (std::size_t ti : istenen) tablolar_.emplace(ti, WordTablosu{});
  }

  std::unordered_map<std::size_t, WordTablosu> tablolar_;
  std::size_t tabloSayisi = 0;
  std::optional<Aralik> sonSectPr;
  std::optional<std::size_t> govdeSonu;

 private:
  void table_started(std::size_t index) override {
    tabloSayisi = index + 1;
    const auto t = tablolar_.find(index);
    // The pointer stays valid because the map gains no entries after the constructor.
    tablo_ = t == tablolar_.end() ? nullptr : &t->second;
  }
  void table_finished() override { tablo_ = nullptr; }
  void row_started(const Tag&) override {
    if (tablo_ != nullptr) tablo_->satirlar.emplace_back();
  }
  void cell_started(const Tag& tc, std::size_t) override {
    // The per-cell state starts over here, or formatting from the previous cell would leak into
    // this one.
    hucre_ = WordHucresi{};
    hucre_.acilis = document().substr(tc.begin, tc.end - tc.begin);
    pPrBitti_ = false;
    pPrIcinde_ = false;
    kosu_ = 0;
    rPrDerinlik_ = 0;
    hedef_ = nullptr;
  }
  void cell_finished(const CellPlace& yer) override {
    if (tablo_ == nullptr) return;
    hucre_.yer = yer;
    // Stored as a copy, since hucre_ is reused for the next cell. The row was added by
    // row_started.
    tablo_->satirlar.back().push_back(hucre_);
  }

  void tag(const Tag& t) override {
    if (!t.word) return;
    if (table_depth() == 0) return govde(t);
    // Tags of nested tables are passed over, so their formatting is never taken for the outer
    // cell's.
    if (tablo_ == nullptr || table_depth() != 1 || !in_cell()) return;
    if (rPrDerinlik_ > 0) {  // inside properties being taken whole
      // A tracked change keeps the old properties in an inner rPr. Counting 1, 2, 1, 0 makes the
      // range end at the outer closing tag and not at the inner one.
      if (t.name == "rPr" && t.kind == TagKind::open) ++rPrDerinlik_;
      if (t.name == "rPr" && t.kind == TagKind::close && --rPrDerinlik_ == 0) hedef_->son = t.end;
      return;
    }
    if (t.name == "tcPr" && !hucre_.tcPr.var()) {
      if (t.kind != TagKind::close) hucre_.tcPr.bas = t.begin;
      if (t.kind != TagKind::open) hucre_.tcPr.son = t.end;
    } else if (t.name == "pPr" && !pPrBitti_) {
      pPrIcinde_ = t.kind == TagKind::open;
      pPrBitti_ = t.kind != TagKind::open;
    } else if (t.name == "p" && t.kind != TagKind::open) {
      pPrBitti_ = true;  // only the first paragraph's properties count
    } else if (pPrIcinde_ && (t.name == "pStyle" || t.name == "jc") && t.kind != TagKind::close) {
      std::string_view& yer = t.name == "jc" ? hucre_.jc : hucre_.pStyle;
      // The first one seen is kept.
      if (yer.empty()) yer = document().substr(t.begin, t.end - t.begin);
    } else if (t.name == "r") {
      if (t.kind == TagKind::open) ++kosu_;
      if (t.kind == TagKind::close && kosu_ > 0) --kosu_;
    } else if (t.name == "rPr" && t.kind != TagKind::close) {
      // Inside pPr the properties belong to the paragraph mark, inside a run to its text;
      // elsewhere they are ignored. A first run without properties leaves the place open for a
      // later run that has some.
      Aralik* a = pPrIcinde_ ? &hucre_.isaretRPr : kosu_ > 0 ? &hucre_.kosuRPr : nullptr;
      if (a == nullptr || a->var()) return;
      a->bas = t.begin;
      // For an opening tag this end is provisional; the matching close moves it to the end of the
      // whole element.
      a->son = t.end;
      if (t.kind == TagKind::open) {
        hedef_ = a;
        rPrDerinlik_ = 1;
      }
    }
  }

  // The body's own section properties (not a paragraph's) and its end.
  void govde(const Tag& t) {
    // The body's depth is the reference for the tests below: its own section properties lie one
    // level deeper, a paragraph's lie three levels deeper and do not match.
    if (t.name == "body" && t.kind == TagKind::open && !govdeDerinlik_) govdeDerinlik_ = t.depth;
    if (!govdeDerinlik_) return;
    if (t.name == "body" && t.kind == TagKind::close && t.depth == *govdeDerinlik_ && !govdeSonu) {
      govdeSonu = t.begin;
    } else if (t.name == "sectPr" && t.depth == *govdeDerinlik_ + 1 && !govdeSonu) {
      // A self-closing tag passes both tests and so sets both ends at once.
      if (t.kind != TagKind::close) sectPrBas_ = t.begin;
      if (t.kind != TagKind::open) sonSectPr = Aralik{sectPrBas_, t.end};
    }
  }

  // Null while the walk is outside a requested table.
  WordTablosu* tablo_ = nullptr;
  WordHucresi hucre_;
  bool pPrIcinde_ = false;
  bool pPrBitti_ = false;
  std::size_t kosu_ = 0;
  std::size_t rPrDerinlik_ = 0;
  // Points into hucre_ and is followed only while rPrDerinlik_ is above zero.
  Aralik* hedef_ = nullptr;
  std::optional<std::size_t> govdeDerinlik_;
  std::size_t sectPrBas_ = 0;
};

// Element names under the document's prefix; where the root makes
// WordprocessingML the default namespace, written elements bind "w" themselves.
struct Adlandirma {
  // Includes the colon, so an element name can follow directly.
  std::string p;
  std::string bildirim;  // the namespace declaration each written element carries

  explicit Adlandirma(std::string_view kok) {
    if (kok.empty()) {
      p = "w:";
      bildirim = " xmlns:w=\"" + std::string(W_URI) + "\"";
    } else {
      p = std::string(kok) + ":";
    }
  }
};

// A number takes precedence over text held by the same value.
std::string degerMetni(const FormDegeri& v) {
  return v.sayi ? lib::text::js_number_to_string(*v.sayi) : v.metin;
}

// A run's text, line breaks as w:br.
std::string kosuMetni(std::string_view p, std::string_view metin) {
  // Without xml:space, Word would drop blanks at the ends of the text.
  std::string out = "<" + std::string(p) + "t xml:space=\"preserve\">";
  std::size_t bas = 0;
  while (true) {
    const std::size_t lf = metin.find('\n', bas);
    // On the last line npos is passed on as the length, which takes the rest. "a\nb" becomes two
    // text elements with a break between them, and empty text a single empty element.
    out += lib::xml::escape_text(metin.substr(bas, lf == std::string_view::npos ? lf : lf - bas));
    if (lf == std::string_view::npos) break;
    out += "</" + std::string(p) + "t><" + std::string(p) + "br/><" + std::string(p) + "t xml:space=\"preserve\">";
    bas = lf + 1;
  }
  return out + "</" + std::string(p) + "t>";
}

// Run properties without tracked-change marks, so the written text is no
// revision.
std::string revizyonsuz(std::string_view rPr) {
  if (rPr.empty()) return {};
  pugi::xml_document d = lib::xml::parse(rPr);
  pugi::xml_node kok = d.first_child();
  for (pugi::xml_node c = kok.first_child(); c;) {
    // Taken before the removal, after which the node can no longer lead to its sibling.
    const pugi::xml_node sonraki = c.next_sibling();
    std::string_view ad = c.name();
    // Compares without the prefix, so "w:ins" is tested as "ins".
    ad = ad.substr(ad.find(':') == std::string_view::npos ? 0 : ad.find(':') + 1);
    if (ad == "ins" || ad == "del" || ad == "moveFrom" || ad == "moveTo" || ad == "rPrChange") kok.remove_child(c);
    c = sonraki;
  }
  return lib::xml::serialize(kok);
}

// Rebuilds the cell as its start tag, its cell properties and one paragraph with one run; all
// other content of the cell is replaced.
std::string hucreYaz(std::string_view belge, const WordHucresi& h, const FormDegeri& v, const Adlandirma& a) {
  std::string acilis(h.acilis);
  // A self-closing cell has to be opened to take content. This comes before the name is cut, or
  // the name would keep the slash.
  if (acilis.ends_with("/>")) acilis.erase(acilis.size() - 2).push_back('>');
  const std::size_t adSonu = acilis.find_first_of(" \t\r\n>", 1);
  // The closing tag reuses the name as the document spells it: "<w:tc>" ends its name at index 5
  // and gives "w:tc".
  const std::string ad = acilis.substr(1, adSonu - 1);
  const std::string_view p = a.p;
  const std::string kosu = revizyonsuz(belge.substr(h.kosuRPr.bas, h.kosuRPr.son - h.kosuRPr.bas));
  // Text and paragraph mark get the same look: the run's properties if there are any, else the
  // mark's, else none.
  const std::string isaret = h.kosuRPr.var() ? kosu
                                             : revizyonsuz(belge.substr(h.isaretRPr.bas, h.isaretRPr.son - h.isaretRPr.bas));
  std::string out = acilis;
  out += belge.substr(h.tcPr.bas, h.tcPr.son - h.tcPr.bas);
  out += "<" + std::string(p) + "p" + a.bildirim + "><" + std::string(p) + "pPr>";
  // The order style, spacing, alignment, mark properties is the one the schema sets for pPr.
  out += h.pStyle;
  // Set directly, this overrides space after the paragraph coming from the style, which would make
  // the row taller.
  out += "<" + std::string(p) + "spacing " + std::string(p) + "after=\"0\"/>";
  out += h.jc;
  out += isaret;
  out += "</" + std::string(p) + "pPr><" + std::string(p) + "r>";
  out += h.kosuRPr.var() ? kosu : isaret;
  out += kosuMetni(p, degerMetni(v));
  out += "</" + std::string(p) + "r></" + std::string(p) + "p></" + ad + ">";
  return out;
}

// Matches the attribute by local name, whatever its prefix. A null node has no attributes and so
// gives varsayilan, which lets callers pass a missing element.
long sayiOzelligi(const pugi::xml_node& n, std::string_view yerel, long varsayilan) {
  for (const pugi::xml_attribute& a : n.attributes()) {
    std::string_view ad = a.name();
    const std::size_t iki = ad.find(':');
    if (iki != std::string_view::npos) ad = ad.substr(iki + 1);
    if (ad == yerel) return a.as_int(static_cast<int>(varsayilan));
  }
  return varsayilan;
}

// The first child with this local name; null when there is none or n is null.
pugi::xml_node yerelCocuk(const pugi::xml_node& n, std::string_view yerel) {
  for (const pugi::xml_node& c : n.children()) {
    std::string_view ad = c.name();
    const std::size_t iki = ad.find(':');
    if ((iki == std::string_view::npos ? ad : ad.substr(iki + 1)) == yerel) return c;
  }
  return {};
}

// The text width of a section: page width less the side margins.
long metinGenisligi(std::string_view sectPr) {
  try {
    pugi::xml_document d = lib::xml::parse(sectPr);
    const pugi::xml_node s = d.first_child();
    const long sayfa = sayiOzelligi(yerelCocuk(s, "pgSz"), "w", A4_GENISLIK);
    const pugi::xml_node kenar = yerelCocuk(s, "pgMar");
    const long g = sayfa - sayiOzelligi(kenar, "left", KENAR) - sayiOzelligi(kenar, "right", KENAR);
    // Margins that leave 720 twips or less are not believed: 11906 - 2 * 5600 = 706 falls back to
    // 9638.
    return g > 720 ? g : A4_GENISLIK - 2 * KENAR;
  } catch (const lib::Error&) {
    // The width only sizes grid columns, so unreadable section properties do not fail the whole
    // document.
    return A4_GENISLIK - 2 * KENAR;
  }
}

// The page width and margins repeat A4_GENISLIK and KENAR as text; change them together, or
// metinGenisligi's fallback no longer fits this page.
std::string varsayilanSectPr(const Adlandirma& a) {
  const std::string& w = a.p;
  return "<" + w + "sectPr" + a.bildirim + "><" + w + "pgSz " + w + "w=\"11906\" " + w + "h=\"16838\"/><" + w + "pgMar " + w +
         "top=\"1134\" " + w + "right=\"1134\" " + w + "bottom=\"1134\" " + w + "left=\"1134\" " + w +
         "header=\"708\" " + w + "footer=\"708\" " + w + "gutter=\"0\"/></" + w + "sectPr>";
}

// Each page opens with a paragraph, which also keeps the tables of two pages apart; Word would
// join tables that touch.
std::string ekSayfalar(std::span<const WordEkSayfa> ekler, const Adlandirma& a, long genislik) {
  const std::string& p = a.p;
  std::string out;
  bool tabloIleBitti = false;
  for (const WordEkSayfa& e : ekler) {
    if (e.baslik.empty()) {
      // Without a title, the break needs a paragraph of its own.
      out += "<" + p + "p" + a.bildirim + "><" + p + "r><" + p + "br " + p + "type=\"page\"/></" + p + "r></" + p + "p>";
    } else {
      // The title itself starts the page, so no empty line stands above it.
      out += "<" + p + "p" + a.bildirim + "><" + p + "pPr><" + p + "pageBreakBefore/><" + p + "spacing " + p +
             "after=\"120\"/></" + p + "pPr><" + p + "r><" + p + "rPr><" + p + "b/></" + p + "rPr>" +
             kosuMetni(p, e.baslik) + "</" + p + "r></" + p + "p>";
    }
    tabloIleBitti = !e.aoa.empty();
    if (tabloIleBitti) out += docxEkTablo(e.aoa, p, genislik, a.bildirim);
  }
  // The body's last block before its section properties is a paragraph.
  if (tabloIleBitti) out += "<" + p + "p" + a.bildirim + "/>";
  return out;
}

}  // namespace

std::string docxSectPr(std::string_view belge) {
  // No tables are requested, so the walk only gathers the body's ranges and the root's prefix.
  BelgeHaritasi harita(belge, {});
  harita.walk();
  if (harita.sonSectPr) return std::string(belge.substr(harita.sonSectPr->bas, harita.sonSectPr->son - harita.sonSectPr->bas));
  return varsayilanSectPr(Adlandirma(harita.root_word_prefix()));
}

// `p` comes with its colon ("w:"). Only the table element carries `bildirim`, because the elements
// inside inherit the binding.
std::string docxEkTablo(const std::vector<std::vector<FormDegeri>>& aoa, std::string_view p, long genislik,
                        std::string_view bildirim) {
  // Starting at 1 keeps the division below valid for a grid without cells.
  std::size_t sutun = 1;
  for (const auto& satir : aoa) sutun = std::max(sutun, satir.size());
  const std::string w(p);
  // A pct width counts fiftieths of a percent, so 5000 is the full text width.
  std::string out = "<" + w + "tbl" + std::string(bildirim) + "><" + w + "tblPr><" + w + "tblW " + w + "w=\"5000\" " + w + "type=\"pct\"/><" + w +
                    "tblBorders>";
  for (const char* kenar : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    out += "<" + w + kenar + " " + w + "val=\"single\" " + w + "sz=\"4\" " + w + "space=\"0\" " + w +
           "color=\"000000\"/>";
  }
  out += "</" + w + "tblBorders></" + w + "tblPr><" + w + "tblGrid>";
  // Whole twips, at least 1: 9638 over 4 columns gives 2409 each.
  const std::string kolon = std::to_string(std::max<long>(1, genislik / static_cast<long>(sutun)));
  for (std::size_t c = 0; c < sutun; ++c) out += "<" + w + "gridCol " + w + "w=\"" + kolon + "\"/>";
  out += "</" + w + "tblGrid>";
  for (std::size_t r = 0; r < aoa.size(); ++r) {
    const auto& satir = aoa[r];
    // The match is exact and needs text in the first cell, so "Toplam" stays in normal weight.
    const bool kalin = r == 0 || (!satir.empty() && !satir[0].sayi && satir[0].metin == "TOPLAM");
    out += "<" + w + "tr>";
    for (std::size_t c = 0; c < sutun; ++c) {
      out += "<" + w + "tc><" + w + "tcPr><" + w + "tcW " + w + "w=\"0\" " + w + "type=\"auto\"/></" + w + "tcPr><" +
             w + "p><" + w + "r>";
      if (kalin) out += "<" + w + "rPr><" + w + "b/></" + w + "rPr>";
      // Shorter rows are filled up with empty cells to the common width.
      out += kosuMetni(p, c < satir.size() ? degerMetni(satir[c]) : std::string());
      out += "</" + w + "r></" + w + "p></" + w + "tc>";
    }
    out += "</" + w + "tr>";
  }
  return out + "</" + w + "tbl>";
}

std::vector<std::uint8_t> docxSablonaYaz(lib::Bytes docx, std::span<const WordDoldurma> istekler,
                                         std::span<const WordEkSayfa> ekler) {
  KitapPaketi paket{std::vector<std::uint8_t>(docx.begin(), docx.end())};
  const std::optional<std::string> okunan = paket.oku(BELGE);
  if (!okunan) throw lib::Error("Word belgesi yok");
  // The map and its cells refer into this text until the splice is done, so it must not change
  // before then.
  const std::string& belge = *okunan;

  std::vector<std::size_t> istenen;
  for (const WordDoldurma& d : istekler) istenen.push_back(d.ti);
  BelgeHaritasi harita(belge, istenen);
  harita.walk();
  // Without the body's end there is no place for added pages when section properties are missing
  // too.
  if (!harita.govdeSonu) throw lib::Error("Word belgesinin gövdesi bozuk");
  const Adlandirma ad(harita.root_word_prefix());

  struct Degisiklik {
    Aralik yer;
    std::string metin;
  };
  std::vector<Degisiklik> degisiklikler;
  for (const WordDoldurma& d : istekler) {
    // Checked first because the map has an entry for each requested table, even an absent one; its
    // values would otherwise vanish silently.
    if (d.ti >= harita.tabloSayisi) {
      throw lib::Error("Word belgesinde " + std::to_string(d.ti + 1) + ". tablo yok");
    }
    const WordTablosu& tablo = harita.tablolar_.at(d.ti);
    for (const FormHucresi& h : d.hucreler) {
      // An empty value leaves the form's own content in place.
      if (!h.v.sayi && h.v.metin.empty()) continue;
      // Rows beyond the table are skipped without an error.
      if (h.r >= tablo.satirlar.size()) continue;
      for (const WordHucresi& hucre : tablo.satirlar[h.r]) {
        // Only the column where a cell begins matches: a cell over columns 2 and 3 is found by 2,
        // and a request for 3 writes nothing.
        if (hucre.yer.column != h.c) continue;
        if (hucre.yer.closed && !hucre.yer.continues) {
          degisiklikler.push_back({{hucre.yer.begin, hucre.yer.end}, hucreYaz(belge, hucre, h.v, ad)});
        }
        break;
      }
    }
  }
  if (!ekler.empty()) {
    const std::string sectPr =
        harita.sonSectPr ? belge.substr(harita.sonSectPr->bas, harita.sonSectPr->son - harita.sonSectPr->bas)
                         : varsayilanSectPr(ad);
    std::string sayfalar = ekSayfalar(ekler, ad, metinGenisligi(sectPr));
    if (harita.sonSectPr) {
      // An empty range inserts before the section properties and replaces nothing, so they stay
      // last in the body.
      degisiklikler.push_back({{harita.sonSectPr->bas, harita.sonSectPr->bas}, std::move(sayfalar)});
    } else {
      // The default section properties go in behind the pages, just before the body's closing tag.
      sayfalar += sectPr;
      degisiklikler.push_back({{*harita.govdeSonu, *harita.govdeSonu}, std::move(sayfalar)});
    }
  }
  // Requests may come in any order, while the splice below only moves forward.
  std::sort(degisiklikler.begin(), degisiklikler.end(),
            [](const Degisiklik& a, const Degisiklik& b) { return a.yer.bas < b.yer.bas; });
  std::string yeni;
  yeni.reserve(belge.size() + degisiklikler.size() * 256);
  std::size_t konum = 0;
  for (const Degisiklik& d : degisiklikler) {
    // Overlapping ranges would corrupt the markup. Asking for the same cell twice ends here too,
    // since the second change starts before the first one's end.
    if (d.yer.bas < konum) throw lib::Error("Word tablosunun hücreleri iç içe");
    // A change over bytes 40 to 60 copies 0 to 40, adds the new text and goes on from 60.
    yeni.append(belge, konum, d.yer.bas - konum);
    yeni += d.metin;
    konum = d.yer.son;
  }
  yeni.append(belge, konum, std::string::npos);
  // What we spliced must read back, or Word would call the file damaged.
  lib::xml::parse(yeni);
  paket.yaz(BELGE, std::move(yeni));
  return paket.paketle();
}

}  // namespace drv
