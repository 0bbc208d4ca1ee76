/*
 * Adds worksheets to a workbook package by splicing text into the workbook part, its relationships
 * and the content types, and by writing one new part per sheet. Those three parts are scanned once
 * each to collect the names, ids and prefixes in use and the offset at which the list to extend
 * ends. New entries are gathered per list, turned into changes against the scanned text, and
 * applied in one pass, so the text around them is copied byte for byte. The overloads that take
 * raw bytes open the package, run the same routine and pack the result.
 */
#include "app/sablon/sayfa_ekle.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <utility>

#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/workbook/sheet_name.hpp"
#include "lib/workbook/xlsx_writer.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/xml/scanner.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

namespace ooxml = lib::workbook::ooxml;
namespace yazi = lib::workbook::detail;
using lib::xml::Scanner;
using Olay = Scanner::Event;

constexpr std::string_view HATA = "Excel dosyası okunamadı: ";
constexpr std::string_view SAYFA_ICERIK_TURU =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
// Transitional and strict workbooks use different URIs for the same relationships namespace. Both
// are recognised when reading, and the one that matches the workbook is written.
constexpr std::string_view ILISKI_NS =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view KATI_ILISKI_NS =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr std::string_view KATI_NS_BASI = "http://purl.oclc.org/ooxml/";

[[noreturn]] void hata(std::string_view neden) {
  throw lib::Error(std::string(HATA) + std::string(neden));
}

// Works on ASCII alone and without the locale, so the bytes of UTF-8 letters beyond ASCII pass
// through unchanged.
std::string asciiKucuk(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string asciiBuyuk(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Part names compare as the package reader finds them: case ignored, no
// leading "/", "%XX" decoded.
std::string parcaAnahtari(std::string_view kaynak, std::string_view hedef) {
  // The source part supplies the folder for a relative target: "worksheets/gk1.xml" seen from
  // "xl/workbook.xml" becomes "xl/worksheets/gk1.xml". An empty source stands for the package
  // root.
  return asciiKucuk(ooxml::resolve_target(kaynak, hedef));
}

// The prefix of the current tag's name, colon included ("x:" of "x:sheets").
std::string onEki(const Scanner& s) {
  // Whatever precedes the local name is the prefix: "x:sheets" has 8 characters and "sheets" 6,
  // which leaves "x:". An unprefixed name gives an empty string.
  return std::string(s.name().substr(0, s.name().size() - s.local_name().size()));
}

// Where an element's content ends, so that text put there becomes its last
// child. For "<a/>" it is the "/>", which then opens and closes the element.
struct Son {
  // A byte offset into the scanned text, valid for that unchanged text and no other.
  std::size_t konum = 0;
  bool kendindenKapali = false;
  std::string ad;
  bool bulundu = false;
};

// Notes the end of an element at `derinlik` (1: the root) named `yerelAd`
// (any when empty) as the scanner passes it.
void sonuNotEt(const Scanner& s, Olay olay, std::string_view xml, std::size_t derinlik,
               std::string_view yerelAd, Son& son) {
  // The first match is kept. Without the `bulundu` test a later element of the same name and depth
  // would move the insertion point.
  if (son.bulundu || (!yerelAd.empty() && s.local_name() != yerelAd)) return;
  // At a start event the depth already counts the element itself, so the root has depth 1. After
  // "<a/>" four characters are consumed, and stepping back 2 lands on the "/>".
  if (olay == Olay::start && s.self_closing() && s.depth() == derinlik) {
    son = {s.consumed() - 2, true, std::string(s.name()), true};
  } else if (olay == Olay::end && s.depth() + 1 == derinlik) {
    // The end tag holds no "</" but its own, and no attribute holds "<".
    son = {xml.rfind("</", s.consumed() - 1), false, std::string(s.name()), true};
  }
}

// A change to a part's text: `silinen` bytes at `konum` give way to `metin`.
struct Degisiklik {
  std::size_t konum = 0;
  std::size_t silinen = 0;
  std::string metin;
};

// With a separate end tag this is a pure insertion in front of it. A self-closing element has to
// be opened first: for "<sheets/>" the two characters "/>" are replaced by ">", the content and
// "</sheets>".
Degisiklik sonaEkle(const Son& son, std::string icerik) {
  if (!son.kendindenKapali) return {son.konum, 0, std::move(icerik)};
  return {son.konum, 2, ">" + icerik + "</" + son.ad + ">"};
}

// All offsets refer to the original text, so the changes are taken in ascending order and the
// stretches between them copied. A change at 3 that removes 2 bytes copies bytes 0 to 2, writes
// its text and goes on from byte 5. Changes must not overlap, since the length of a stretch is an
// unsigned difference. The stable sort keeps changes at the same offset in the order given.
std::string uygula(std::string_view xml, std::vector<Degisiklik> degisiklikler) {
  std::stable_sort(degisiklikler.begin(), degisiklikler.end(),
                   [](const Degisiklik& a, const Degisiklik& b) { return a.konum < b.konum; });
  std::string out;
  std::size_t nerede = 0;
  for (const Degisiklik& d : degisiklikler) {
    out.append(xml.substr(nerede, d.konum - nerede));
    out += d.metin;
    nerede = d.konum + d.silinen;
  }
  out.append(xml.substr(nerede));
  return out;
}

// The message prefix names the part, so an error about malformed XML tells which part of the
// package it came from.
Scanner tarayici(std::string_view xml, std::string_view parca) {
  return Scanner(xml, std::string(HATA) + std::string(parca) + " bölümü bozuk, ");
}

// What the workbook part tells about where and how to add a sheet.
struct Kitap {
  std::string anaNs;        // the root element's namespace
  std::string iliskiOnEki;  // bound to the relationships namespace on the root; empty: none
  std::unordered_set<std::string> kokOnEkleri;  // declared on the root
  std::size_t kokAdSonu = 0;                    // after the root's name in its start tag
  std::string sayfaOnEki;                       // of the sheets element
  Son sayfalarSonu;
  // Names of the sheets already there, as the workbook lists them; new names must differ from
  // these.
  std::vector<std::string> adlar;
  // Highest sheetId that reads as a number, 0 when there is none. New sheets count upwards from
  // it.
  std::uint64_t enBuyukId = 0;
};

// The root's namespace declarations, from its start tag parsed on its own
// (the scanner does not list attributes).
void kokuOku(const Scanner& s, std::string_view xml, Kitap& kitap) {
  // The scanner stands just past the start tag. A raw "<" is not allowed inside an attribute
  // value, so the nearest one backwards opens this tag.
  const std::size_t bas = xml.rfind('<', s.consumed() - 1);
  kitap.kokAdSonu = bas + 1 + s.name().size();
  std::string etiket(xml.substr(bas, s.consumed() - bas));
  // A start tag alone is not well-formed, so it gets its end tag before it is parsed.
  if (!s.self_closing()) etiket += "</" + std::string(s.name()) + ">";
  const pugi::xml_document belge = lib::xml::parse(etiket);
  const std::string kokOnEki = onEki(s);
  for (const pugi::xml_attribute& a : belge.document_element().attributes()) {
    const std::string_view ad = a.name(), deger = a.value();
    if (ad == "xmlns") {
      // The default namespace applies to the root only when its name has no prefix. For
      // "x:workbook" the main namespace is the one declared by "xmlns:x", picked up further down.
      if (kokOnEki.empty()) kitap.anaNs = deger;
      continue;
    }
    if (!ad.starts_with("xmlns:")) continue;
    const std::string onEk(ad.substr(6));
    kitap.kokOnEkleri.insert(onEk);
    if (onEk + ":" == kokOnEki) kitap.anaNs = deger;
    // The first prefix bound to either relationships namespace is used. A binding declared deeper
    // in the document is not considered, since it need not be in scope at the sheet list.
    if (kitap.iliskiOnEki.empty() && (deger == ILISKI_NS || deger == KATI_ILISKI_NS)) {
      kitap.iliskiOnEki = onEk;
    }
  }
}

// Reads the workbook part in one pass: the root's declarations at its start tag, then the first
// sheet list directly below the root with its names, highest id and end.
Kitap kitapOku(std::string_view xml, std::string_view parca) {
  Kitap kitap;
  Scanner s = tarayici(xml, parca);
  bool sayfalarda = false, sayfalarGoruldu = false;
  std::string deger;
  for (Olay olay = s.next(); olay != Olay::done; olay = s.next()) {
    if (olay == Olay::start && s.depth() == 1) kokuOku(s, xml, kitap);
    // `sayfalarGoruldu` stays set after the list has closed, so a second element of that name is
    // not read as another list.
    if (olay == Olay::start && s.depth() == 2 && s.local_name() == "sheets" && !sayfalarGoruldu) {
      sayfalarGoruldu = sayfalarda = true;
      kitap.sayfaOnEki = onEki(s);
    }
    // Runs on the start event of the list as well, because a self-closing list has its end right
    // there. `sayfalarda` is then cleared at once and no sheet is looked for.
    if (sayfalarda) sonuNotEt(s, olay, xml, 2, "sheets", kitap.sayfalarSonu);
    if (kitap.sayfalarSonu.bulundu) sayfalarda = false;
    // Depth 3 admits direct children of the list; an element named "sheet" nested deeper is
    // ignored.
    if (!sayfalarda || olay != Olay::start || s.depth() != 3 || s.local_name() != "sheet") continue;
    kitap.adlar.push_back(s.attribute_text("name", deger));
    std::uint64_t id = 0;
    s.attribute_text("sheetId", deger);
    const auto sonuc = std::from_chars(deger.data(), deger.data() + deger.size(), id);
    // The whole attribute has to be a number. A value such as "7a" stops short of its end and does
    // not count towards the highest id.
    if (sonuc.ec == std::errc() && sonuc.ptr == deger.data() + deger.size()) {
      kitap.enBuyukId = std::max(kitap.enBuyukId, id);
    }
  }
  if (!kitap.sayfalarSonu.bulundu) hata("çalışma kitabında sayfa listesi yok.");
  return kitap;
}

// The workbook's relationships: their ids, the parts they name, and where a
// new one goes.
struct Iliskiler {
  std::unordered_set<std::string> idler;
  std::string sayfaTuru;  // as an existing worksheet relationship writes it
  std::string onEk;       // of the root element
  Son son;
};

// Collects the relationship ids and adds the parts they point to to `kullanilan`, so that a target
// counts as taken even if the package holds no such part.
Iliskiler iliskileriOku(std::string_view xml, std::string_view parca, std::string_view kitapParcasi,
                        std::unordered_set<std::string>& kullanilan) {
  Iliskiler iliskiler;
  Scanner s = tarayici(xml, parca);
  std::string deger;
  for (Olay olay = s.next(); olay != Olay::done; olay = s.next()) {
    // Comes before the filter on start events, because the root's end is normally reported by an
    // end event.
    sonuNotEt(s, olay, xml, 1, "", iliskiler.son);
    if (olay != Olay::start) continue;
    if (s.depth() == 1) iliskiler.onEk = onEki(s);
    if (s.depth() != 2 || s.local_name() != "Relationship") continue;
    iliskiler.idler.insert(s.attribute_text("Id", deger));
    // External targets lie outside the package and take up no part name. The others are relative
    // to the workbook part, not to the relationships part that lists them.
    if (s.attribute_text("TargetMode", deger) != "External") {
      kullanilan.insert(parcaAnahtari(kitapParcasi, s.attribute_text("Target", deger)));
    }
    // New relationships copy the first worksheet type found, which keeps them in the same notation
    // as the existing ones.
    if (iliskiler.sayfaTuru.empty() &&
        ooxml::type_is(s.attribute_text("Type", deger), "worksheet")) {
      iliskiler.sayfaTuru = deger;
    }
  }
  return iliskiler;
}

// The content types: the parts they name, and where a new override goes.
struct Turler {
  std::string onEk;
  Son son;
};

// Overrides count as taken names too, even where the part itself is absent, because the content
// types may hold just one override per part name.
Turler turleriOku(std::string_view xml, std::string_view parca,
                  std::unordered_set<std::string>& kullanilan) {
  Turler turler;
  Scanner s = tarayici(xml, parca);
  std::string deger;
  for (Olay olay = s.next(); olay != Olay::done; olay = s.next()) {
    sonuNotEt(s, olay, xml, 1, "", turler.son);
    if (olay != Olay::start) continue;
    if (s.depth() == 1) turler.onEk = onEki(s);
    if (s.depth() == 2 && s.local_name() == "Override") {
      kullanilan.insert(parcaAnahtari("", s.attribute_text("PartName", deger)));
    }
  }
  return turler;
}

// The name made acceptable and free, case ignored; it is then taken.
std::string serbestAd(std::string_view ad, std::size_t sira,
                      std::unordered_set<std::string>& alinan) {
  // The cleaned name stays the base for every attempt. Were the last candidate extended instead,
  // the suffixes would pile up as "Rapor 2 3".
  const std::string temel = lib::workbook::clean_sheet_name(ad, sira);
  std::string aday = temel;
  for (std::size_t n = 2; alinan.count(lib::workbook::sheet_name_key(aday)); ++n) {
    const std::string ek = " " + std::to_string(n);
    // The base is shortened to make room for the suffix: with a limit of 31, " 2" leaves 29 units
    // and " 10" leaves 28.
    const std::size_t yer = lib::workbook::k_max_sheet_name_length - ek.size();
    aday = std::string(yazi::utf16_prefix(temel, yer)) + ek;
  }
  alinan.insert(lib::workbook::sheet_name_key(aday));
  return aday;
}

// Finishes a cell whose start tag is still open after its address. Cleaning comes first and
// escaping last, so the length limit applies to the text itself and the cut cannot fall inside an
// entity such as "&amp;". The space attribute keeps leading and trailing blanks.
void metinHucresi(std::string& out, std::string_view metin) {
  const std::string temiz = lib::xml::clean_text(metin);
  out += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
  out += lib::xml::escape_text(yazi::utf16_prefix(temiz, lib::workbook::k_max_cell_text_length));
  out += "</t></is></c>";
}

// Builds the complete part in the workbook's own main namespace. Size is checked before any text
// is made, and the column widths come before the cells because the schema fixes that order.
std::string sayfaXml(const EklenecekSayfa& sayfa, std::string_view ns) {
  const auto& aoa = sayfa.aoa;
  const bool sigmaz = aoa.size() > static_cast<std::size_t>(lib::text::k_max_rows) ||
                      std::any_of(aoa.begin(), aoa.end(), [](const std::vector<Deger>& satir) {
                        return satir.size() > static_cast<std::size_t>(lib::text::k_max_columns);
                      });
  if (sigmaz) {
    throw lib::Error(
        "Eklenecek sayfa Excel'e sığmıyor: en çok 1.048.576 satır ve 16.384 sütun olabilir.");
  }
  std::string out(yazi::k_declaration);
  out += "<worksheet xmlns=\"";
  out += ns;
  out += "\">";
  std::string sutunlar;
  const std::size_t genSayisi =
      std::min(sayfa.gen.size(), static_cast<std::size_t>(lib::text::k_max_columns));
  for (std::size_t i = 0; i < genSayisi; ++i) {
    const double g = sayfa.gen[i];
    // A width that is not finite or is negative gets no entry, and the column keeps the default
    // width. Larger ones are capped at 255, the widest column Excel accepts.
    if (!std::isfinite(g) || g < 0) continue;
    const std::string no = std::to_string(i + 1);
    sutunlar += "<col min=\"" + no + "\" max=\"" + no + "\" width=\"" +
                yazi::number_text(std::min(g, 255.0)) + "\" customWidth=\"1\"/>";
  }
  // The schema does not allow an empty cols element, so it is left out when no width was usable.
  if (!sutunlar.empty()) out += "<cols>" + sutunlar + "</cols>";
  out += "<sheetData>";
  std::vector<std::string> harfler;  // column letters, made as rows reach them
  for (std::size_t r = 0; r < aoa.size(); ++r) {
    const std::string satirNo = std::to_string(r + 1);
    bool acik = false;
    for (std::size_t c = 0; c < aoa[r].size(); ++c) {
      const Deger& d = aoa[r][c];
      if (d.bos()) continue;
      // A row is opened by its first filled cell, so a blank row leaves no element. The rows after
      // it still land correctly, since each carries its own number.
      if (!acik) {
        out += "<row r=\"";
        out += satirNo;
        out += "\">";
        acik = true;
      }
      // Catches up over skipped columns: if the first filled cell is in column C, the letters A, B
      // and C are added, so the index always matches the column.
      while (harfler.size() <= c) {
        harfler.push_back(lib::text::column_name(static_cast<int>(harfler.size())));
      }
      out += "<c r=\"";
      out += harfler[c];
      out += satirNo;
      out += '"';
      if (d.mantiksal_mi()) {
        out += d.mantik() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
      } else if (d.sayi_mi() && std::isfinite(d.sayi())) {
        out += "><v>";
        yazi::append_number(out, d.sayi());
        out += "</v></c>";
      } else {
        metinHucresi(out, metne(d));
      }
    }
    if (acik) out += "</row>";
  }
  out += "</sheetData></worksheet>";
  return out;
}

}  // namespace

void sayfalarEkle(KitapPaketi& paket, const std::vector<EklenecekSayfa>& sayfalar) {
  if (sayfalar.empty()) return;
  const std::optional<std::string> bulunan = paket.kitapParcasiVarsa();
  if (!bulunan) hata("çalışma kitabı bölümü yok.");
  const std::string kitapParcasi = *bulunan;
  const std::string iliskiAdi = iliskiParcasiAdi(kitapParcasi);
  // Fetches a part's text or fails with the given reason.
  const auto bolum = [&](const std::string& ad, std::string_view yoksa) {
    std::optional<std::string> metin = paket.oku(ad);
    if (!metin) hata(yoksa);
    return std::move(*metin);
  };
  const std::string kitapXml = bolum(kitapParcasi, "çalışma kitabı bölümü yok.");
  const std::string iliskiXml = bolum(iliskiAdi, "çalışma kitabının ilişkileri yok.");
  const std::string turXml = bolum("[Content_Types].xml", "içerik türleri bölümü yok.");

  // One set gathers names from three sources: the parts present, the relationship targets and the
  // overrides. All go in through the same key, so differences in case or notation do not hide a
  // clash.
  std::unordered_set<std::string> kullanilan;
  for (const std::string& ad : paket.parcalar()) kullanilan.insert(parcaAnahtari("", ad));
  const Kitap kitap = kitapOku(kitapXml, kitapParcasi);
  Iliskiler iliskiler = iliskileriOku(iliskiXml, iliskiAdi, kitapParcasi, kullanilan);
  const Turler turler = turleriOku(turXml, "[Content_Types].xml", kullanilan);
  if (!iliskiler.son.bulundu) hata(iliskiAdi + " bölümü boş.");
  if (!turler.son.bulundu) hata("[Content_Types].xml bölümü boş.");

  // The root's namespace decides between strict and transitional; without any namespace the
  // workbook is treated as transitional.
  const bool kati = kitap.anaNs.starts_with(KATI_NS_BASI);
  const std::string anaNs = kitap.anaNs.empty() ? std::string(yazi::k_main_ns) : kitap.anaNs;
  std::string iliskiOnEki = kitap.iliskiOnEki;
  std::vector<Degisiklik> kitapDegisiklik;
  // The id attribute of a sheet needs a prefix bound on the root. If there is none, "r" is
  // declared, or "r1", "r2" and so on when that prefix already means something else. The
  // declaration goes right after the root's name, ahead of its other attributes.
  if (iliskiOnEki.empty()) {
    iliskiOnEki = "r";
    for (int n = 1; kitap.kokOnEkleri.count(iliskiOnEki); ++n)
      iliskiOnEki = "r" + std::to_string(n);
    kitapDegisiklik.push_back(
        {kitap.kokAdSonu, 0,
         " xmlns:" + iliskiOnEki + "=\"" + std::string(kati ? KATI_ILISKI_NS : ILISKI_NS) + "\""});
  }
  const std::string sayfaTuru = !iliskiler.sayfaTuru.empty()
                                    ? iliskiler.sayfaTuru
                                    : std::string(kati ? KATI_ILISKI_NS : ILISKI_NS) + "/worksheet";

  std::unordered_set<std::string> alinan;
  for (const std::string& ad : kitap.adlar) alinan.insert(lib::workbook::sheet_name_key(ad));
  std::string yeniSayfalar, yeniIliskiler, yeniTurler;
  std::vector<std::pair<std::string, std::string>> yeniParcalar;  // part, content
  std::uint64_t id = kitap.enBuyukId;
  // Carries over from one sheet to the next, so with a common prefix the numbers already used are
  // not tried again.
  std::size_t k = 1;
  for (const EklenecekSayfa& sayfa : sayfalar) {
    std::string hedef, parca, rid;
    for (;; ++k) {
      hedef = "worksheets/" + sayfa.onEk + std::to_string(k) + ".xml";
      parca = ooxml::resolve_target(kitapParcasi, hedef);
      rid = "rId" + asciiBuyuk(sayfa.onEk) + std::to_string(k);
      // The part name and the relationship id have to be free together. With "gk" and an existing
      // worksheets/gk1.xml the result is gk2.xml and "rIdGK2". Ids are compared exactly, part
      // names without regard to case.
      if (!kullanilan.count(asciiKucuk(parca)) && !iliskiler.idler.count(rid)) break;
    }
    // Reserved at once, otherwise the next sheet could be given the same part or id.
    kullanilan.insert(asciiKucuk(parca));
    iliskiler.idler.insert(rid);
    const std::string ad =
        serbestAd(sayfa.ad, kitap.adlar.size() + yeniParcalar.size() + 1, alinan);
    yeniSayfalar += "<" + kitap.sayfaOnEki + "sheet name=\"" + lib::xml::escape_attribute(ad) +
                    "\" sheetId=\"" + std::to_string(++id) + "\" " + iliskiOnEki + ":id=\"" + rid +
                    "\"/>";
    // The target is relative to the workbook part, while the override below names the same part
    // from the package root with a leading "/".
    yeniIliskiler += "<" + iliskiler.onEk + "Relationship Id=\"" + rid + "\" Type=\"" +
                     lib::xml::escape_attribute(sayfaTuru) + "\" Target=\"" + hedef + "\"/>";
    yeniTurler += "<" + turler.onEk + "Override PartName=\"/" + parca + "\" ContentType=\"" +
                  std::string(SAYFA_ICERIK_TURU) + "\"/>";
    yeniParcalar.emplace_back(parca, sayfaXml(sayfa, anaNs));
  }
  kitapDegisiklik.push_back(sonaEkle(kitap.sayfalarSonu, std::move(yeniSayfalar)));

  // By now all three parts have been read and all sheets built, so a missing part or an oversized
  // grid has thrown while the package was still unchanged.
  paket.yaz(kitapParcasi, uygula(kitapXml, std::move(kitapDegisiklik)));
  paket.yaz(iliskiAdi, uygula(iliskiXml, {sonaEkle(iliskiler.son, yeniIliskiler)}));
  paket.yaz("[Content_Types].xml", uygula(turXml, {sonaEkle(turler.son, yeniTurler)}));
  for (auto& [parca, xml] : yeniParcalar) paket.yaz(parca, std::move(xml));
}

std::vector<std::uint8_t> sayfalarEkle(lib::Bytes bayt, const std::vector<EklenecekSayfa>& sayfalar,
                                       const lib::zip::ReadLimits& sinirlar) {
  // Tested before the empty list, so bytes that are no ZIP archive are refused even when there is
  // nothing to add.
  if (!lib::zip::looks_like_zip(bayt)) hata("ZIP paketi değil.");
  // Returns a copy of the input without repacking it.
  if (sayfalar.empty()) return {bayt.begin(), bayt.end()};
  KitapPaketi paket(std::vector<std::uint8_t>(bayt.begin(), bayt.end()), sinirlar);
  sayfalarEkle(paket, sayfalar);
  return paket.paketle();
}

std::vector<std::uint8_t> sayfaEkle(lib::Bytes paket, std::string_view ad,
                                    std::span<const std::vector<Deger>> aoa,
                                    std::vector<double> gen) {
  // Uses the default part prefix and the default read limits.
  return sayfalarEkle(paket, {EklenecekSayfa{std::string(ad), aoa, std::move(gen)}});
}

}  // namespace drv
