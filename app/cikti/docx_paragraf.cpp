/*
 * Rebuilds a paragraph from its stored WordprocessingML instead of copying the markup.
 * guvenliParagraf parses the XML and takes the namespace prefix from the root; the property
 * writers keep a fixed set of formatting with checked values, and Yeniden walks the content for
 * the runs a reader sees. The result is written with the w: prefix, whatever prefix came in, so
 * the surrounding document must bind it. Where the XML is empty, does not parse or is not a
 * paragraph, the plain text is written instead.
 */
#include "app/cikti/docx_paragraf.hpp"

#include <vector>

#include "lib/error.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

// Takes one to nine digits, which fit a 32-bit integer, and a leading minus if isaretli is set:
// "-720" passes for an indent but not for a spacing. The sign does not count towards the nine.
bool rakamlar(std::string_view s, bool isaretli) {
  if (isaretli && !s.empty() && s.front() == '-') s.remove_prefix(1);
  if (s.empty() || s.size() > 9) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool renk(std::string_view s) {
  if (s == "auto") return true;
  if (s.size() != 6) return false;
  for (const char c : s) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

// A missing val reads as "" and so counts as on, because a bare b element means bold.
bool kapali(std::string_view deger) { return deger == "0" || deger == "false" || deger == "off"; }

// Element names of the paragraph's own WordprocessingML prefix.
struct Adlar {
  std::string onek;  // "w:" or "" for a default namespace

  // The local name of an element of our namespace; "" for any other.
  std::string_view yerel(const pugi::xml_node& n) const {
    // With the prefix "w:", "w:r" gives "r" and "m:r" gives "". With an empty prefix the first
    // test rejects no real name, so the colon test is what turns "m:r" away.
    const std::string_view ad = n.name();
    if (ad.size() <= onek.size() || ad.substr(0, onek.size()) != onek) return {};
    const std::string_view yerelAd = ad.substr(onek.size());
    return yerelAd.find(':') == std::string_view::npos ? yerelAd : std::string_view();
  }
  std::string_view ozellik(const pugi::xml_node& n, std::string_view yerelAd) const {
    const std::string ad = onek + std::string(yerelAd);
    // The view points into the parsed document and lasts only as long; a missing attribute reads
    // as "".
    return n.attribute(ad.c_str()).value();
  }
  pugi::xml_node cocuk(const pugi::xml_node& n, std::string_view yerelAd) const {
    const std::string ad = onek + std::string(yerelAd);
    return n.child(ad.c_str());
  }
};

// Writes the value unescaped, so callers pass only digits or words they have compared with a fixed
// list.
void ozellikYaz(std::string& out, std::string_view ad, std::string_view deger) {
  out.append(" w:").append(ad).append("=\"").append(deger).append("\"");
}

// Writes spacing, indents and alignment in the order the schema asks for. A value that fails its
// check is left out on its own, and an element left without attributes is not written.
std::string paragrafOzellikleri(const Adlar& a, const pugi::xml_node& pPr) {
  std::string out;
  if (const auto s = a.cocuk(pPr, "spacing")) {
    std::string oz;
    for (const char* ad : {"before", "after", "line"}) {
      const std::string_view v = a.ozellik(s, ad);
      if (rakamlar(v, false)) ozellikYaz(oz, ad, v);
    }
    const std::string_view kural = a.ozellik(s, "lineRule");
    if (kural == "auto" || kural == "exact" || kural == "atLeast") ozellikYaz(oz, "lineRule", kural);
    if (!oz.empty()) out += "<w:spacing" + oz + "/>";
  }
  if (const auto i = a.cocuk(pPr, "ind")) {
    std::string oz;
    for (const char* ad : {"left", "right", "hanging", "firstLine"}) {
      const std::string_view v = a.ozellik(i, ad);
      if (rakamlar(v, true)) ozellikYaz(oz, ad, v);
    }
    if (!oz.empty()) out += "<w:ind" + oz + "/>";
  }
  if (const auto j = a.cocuk(pPr, "jc")) {
    const std::string_view v = a.ozellik(j, "val");
    for (const char* izinli : {"left", "center", "right", "both", "start", "end", "distribute"}) {
      if (v == izinli) {
        out += "<w:jc w:val=\"" + std::string(v) + "\"/>";
        break;
      }
    }
  }
  return out.empty() ? out : "<w:pPr>" + out + "</w:pPr>";
}

std::string kosuOzellikleri(const Adlar& a, const pugi::xml_node& rPr) {
  if (!rPr) return {};
  std::string out;
  const auto acik = [&](const char* ad) {
    const auto n = a.cocuk(rPr, ad);
    return n && !kapali(a.ozellik(n, "val"));
  };
  if (acik("b")) out += "<w:b/>";
  if (acik("i")) out += "<w:i/>";
  if (acik("strike")) out += "<w:strike/>";
  if (const auto c = a.cocuk(rPr, "color"); c && renk(a.ozellik(c, "val"))) {
    out += "<w:color w:val=\"" + std::string(a.ozellik(c, "val")) + "\"/>";
  }
  if (const auto s = a.cocuk(rPr, "sz"); s && rakamlar(a.ozellik(s, "val"), false)) {
    const std::string v(a.ozellik(s, "val"));
    out += "<w:sz w:val=\"" + v + "\"/><w:szCs w:val=\"" + v + "\"/>";
  }
  // An underline of another style, or one without a val, becomes a single line.
  if (const auto u = a.cocuk(rPr, "u"); u && a.ozellik(u, "val") != "none") out += "<w:u w:val=\"single\"/>";
  return out.empty() ? out : "<w:rPr>" + out + "</w:rPr>";
}

// Walks the paragraph's content in order, keeping what a reader sees.
class Yeniden {
 public:
  explicit Yeniden(const Adlar& a) : a_(a) {}

  // Wrappers are transparent: their children are walked in place, so a run inside a hyperlink
  // comes out in document order, but without the link.
  void icerik(const pugi::xml_node& ust) {
    for (const pugi::xml_node& n : ust.children()) {
      if (n.type() != pugi::node_element) continue;
      const std::string_view ad = a_.yerel(n);
      if (ad.empty()) continue;  // another namespace: alternate content, extensions
      if (ad == "r") {
        kosu(n);
      } else if (ad == "fldSimple" || ad == "ins" || ad == "moveTo" || ad == "hyperlink" || ad == "smartTag" ||
                 ad == "sdt" || ad == "sdtContent" || ad == "customXml" || ad == "bdo" || ad == "dir") {
        icerik(n);
      }
      // Everything else (deletions, moved-away text, properties, bookmarks,
      // comments, math) adds nothing visible we can carry over.
    }
  }

  std::string sonuc() { return std::move(out_); }

 private:
  void kosu(const pugi::xml_node& r) {
    std::string govde;
    for (const pugi::xml_node& n : r.children()) {
      if (n.type() != pugi::node_element) continue;
      const std::string_view ad = a_.yerel(n);
      // Field marks must be handled before the talimatta test, or "separate" would be skipped too
      // and the field's result lost. For a page number, begin pushes true, the instruction is
      // dropped, separate sets false, the result "3" is kept and end pops.
      if (ad == "fldChar") {
        const std::string_view tur = a_.ozellik(n, "fldCharType");
        if (tur == "begin") alanlar_.push_back(true);
        if (tur == "separate" && !alanlar_.empty()) alanlar_.back() = false;
        if (tur == "end" && !alanlar_.empty()) alanlar_.pop_back();
        continue;
      }
      if (talimatta()) continue;  // a field's instruction, not its result
      if (ad == "t") {
        const std::string metin = lib::xml::escape_text(n.text().get());
        if (!metin.empty()) govde += "<w:t xml:space=\"preserve\">" + metin + "</w:t>";
      } else if (ad == "tab" || ad == "ptab") {
        govde += "<w:tab/>";
      } else if (ad == "br" || ad == "cr") {
        const std::string_view tur = a_.ozellik(n, "type");
        // Page and column breaks are dropped; only line breaks stay.
        if (tur.empty() || tur == "textWrapping") govde += "<w:br/>";
      } else if (ad == "noBreakHyphen") {
        govde += "<w:t>-</w:t>";
      }
    }
    if (!govde.empty()) out_ += "<w:r>" + kosuOzellikleri(a_, a_.cocuk(r, "rPr")) + govde + "</w:r>";
  }

  // One open field still in its instruction is enough, not just the innermost: the result of a
  // field nested in another's instruction is hidden as well.
  bool talimatta() const {
    for (const bool b : alanlar_) {
      if (b) return true;
    }
    return false;
  }

  const Adlar& a_;
  std::string out_;
  // Kept across runs, since a field's begin, separate and end usually sit in different ones.
  std::vector<bool> alanlar_;  // open fields: still in the instruction part
};

std::string duzParagraf(std::string_view metin) {
  std::string out = "<w:p>";
  metinKosusu(out, metin, "");
  return out + "</w:p>";
}

}  // namespace

// rPr goes in as it is and must be a complete rPr element or empty. Each \n, \r or \r\n becomes
// one line break: "a\r\nb" gives a, break, b. An empty text still gives one empty text element.
void metinKosusu(std::string& out, std::string_view metin, std::string_view rPr) {
  out += "<w:r>";
  out += rPr;
  std::size_t bas = 0;
  for (;;) {
    std::size_t son = bas;
    while (son < metin.size() && metin[son] != '\n' && metin[son] != '\r') ++son;
    out += "<w:t xml:space=\"preserve\">";
    out += lib::xml::escape_text(metin.substr(bas, son - bas));
    out += "</w:t>";
    if (son >= metin.size()) break;
    out += "<w:br/>";
    bas = son + 1;
    if (metin[son] == '\r' && bas < metin.size() && metin[bas] == '\n') ++bas;
  }
  out += "</w:r>";
}

std::string guvenliParagraf(const ParagrafOgesi& paragraf) {
  if (paragraf.xml.empty()) return duzParagraf(paragraf.text);
  try {
    const pugi::xml_document belge = lib::xml::parse(paragraf.xml);
    const pugi::xml_node p = belge.document_element();
    const std::string_view kok = p.name();
    const auto ikiNokta = kok.find(':');
    // Keeps the colon in the prefix: "w:p" gives "w:", a plain "p" gives "".
    const Adlar a{ikiNokta == std::string_view::npos ? std::string()
                                                      : std::string(kok.substr(0, ikiNokta + 1))};
    if (a.yerel(p) != "p") return duzParagraf(paragraf.text);
    Yeniden y(a);
    y.icerik(p);
    return "<w:p>" + paragrafOzellikleri(a, a.cocuk(p, "pPr")) + y.sonuc() + "</w:p>";
  } catch (const lib::Error&) {
    return duzParagraf(paragraf.text);
  }
}

}  // namespace drv
