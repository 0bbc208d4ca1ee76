/*
 * Turns the bytes of a file into a Kaynak. dosyaOku is the entry: it weighs the bytes against the
 * name, sends legacy Word files to docTablolari and the rest, after a repair where an ODS package
 * needs one, to dosyaOku0, which picks the Word, text or workbook reader. wordKaynagi and
 * kitapKaynagi bring the readers' results into one shape and leave out grids without rows. A text
 * cell refers into kaynak.metinler, so it has to be read together with the source it belongs to.
 */
#include "app/okuma/kaynak.hpp"

#include <algorithm>
#include <utility>

#include "app/metin/sayi.hpp"
#include "app/okuma/ods_duzelt.hpp"
#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/text/decimal.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/utf8.hpp"
#include "lib/word/doc_tables.hpp"
#include "lib/word/docx_tables.hpp"
#include "lib/xml/xml.hpp"
#include "lib/zip/reader.hpp"

namespace drv {

namespace {

using lib::workbook::Cell;

bool basliyor(lib::Bytes bytes, std::string_view onek) {
  return lib::as_text(bytes).substr(0, onek.size()) == onek;
}

// The text after the last dot, ASCII lower-cased.
std::string uzanti(std::string_view ad) {
  const auto nokta = ad.rfind('.');
  std::string u(nokta == std::string_view::npos ? std::string_view() : ad.substr(nokta + 1));
  for (char& c : u) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return u;
}

bool birisi(std::string_view u, std::initializer_list<std::string_view> liste) {
  return std::find(liste.begin(), liste.end(), u) != liste.end();
}

// The container alone is not enough, as legacy workbooks use it too; the WordDocument stream tells
// them apart. A container that cannot be opened counts as not Word and goes on to the other
// checks.
bool wordBelgesi(lib::Bytes bytes) {
  if (bytes.size() < 9 || !lib::cfb::looks_like_compound_file(bytes)) return false;
  try {
    return lib::cfb::CompoundFile(bytes).find("WordDocument") != nullptr;
  } catch (const lib::Error&) {
    return false;
  }
}

// What a ZIP package holds, from one look at its directory.
enum class Paket : std::uint8_t { yok, word, ods, diger };

Paket paketTuru(lib::Bytes bytes) {
  if (!basliyor(bytes, "PK")) return Paket::yok;
  try {
    lib::zip::Archive zip(bytes);
    if (zip.find("word/document.xml")) return Paket::word;
    return lib::workbook::is_opendocument_spreadsheet(zip) ? Paket::ods : Paket::diger;
  } catch (const lib::Error&) {
    return Paket::diger;  // the reader says why it cannot be opened
  }
}

// An optional minus, digits, and optionally a dot or comma and digits, not
// starting with 0 and a digit: the shape of a number typed into a Word cell.
bool wordSayisi(std::string_view t) {
  // "007" stays text because a number would lose its zeros, while "0,5" passes since its second
  // character is no digit.
  if (t.size() >= 2 && t[0] == '0' && t[1] >= '0' && t[1] <= '9') return false;
  std::size_t i = t.starts_with('-') ? 1 : 0;
  const auto rakamlar = [&] {
    const std::size_t bas = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > bas;
  };
  if (!rakamlar()) return false;
  if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
    ++i;
    if (!rakamlar()) return false;
  }
  return i == t.size();
}

enum class WordBicimi { docx, doc };

// A Word table's cell text as a grid value: .docx numbers go through the
// strict reader, .doc numbers read the comma as the decimal point.
Cell wordHucresi(const std::string& metin, WordBicimi bicim, lib::workbook::TextPool& metinler) {
  if (wordSayisi(metin)) {
    std::optional<double> sayi;
    if (bicim == WordBicimi::docx) {
      sayi = num(Deger(metin));
    } else {
      std::string nokta = metin;
      // The parser is given a dot for the decimal sign: "12,5" is read as "12.5".
      std::replace(nokta.begin(), nokta.end(), ',', '.');
      sayi = lib::text::parse_decimal(nokta);
    }
    // A text with the right shape that the number reader still refuses is kept as text below, so
    // the cell does not end up empty.
    if (sayi) return Cell::of_number(*sayi);
  }
  return Cell::of_text(metinler.add(metin));
}

// Builds a single-run paragraph around a plain text. Escaping keeps characters such as & and <
// from breaking the markup, and xml:space="preserve" keeps spaces at either end of the text.
std::string paragrafXml(std::string_view metin, bool baslik) {
  std::string xml = baslik ? "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
                           : "<w:p><w:r>";
  xml += "<w:t xml:space=\"preserve\">";
  xml += lib::xml::escape_text(metin);
  xml += "</w:t></w:r></w:p>";
  return xml;
}

// Both Word formats come out as KaynakTuru::docx; `bicim` decides how numbers are read, whether
// the table's place is kept and whether paragraph XML has to be built.
Kaynak wordKaynagi(std::vector<lib::word::Table> tablolar, WordBicimi bicim) {
  Kaynak kaynak;
  kaynak.tur = KaynakTuru::docx;
  const lib::workbook::ReadLimits sinirlar;
  for (auto& tablo : tablolar) {
    lib::workbook::GridBuilder izgara(sinirlar.max_cells_per_sheet,
                                      lib::workbook::GridBuilder::Origin::zero);
    for (std::size_t r = 0; r < tablo.rows.size(); ++r) {
      const auto& satir = tablo.rows[r];
      for (std::size_t c = 0; c < satir.size(); ++c) {
        // A missing cell is passed over without closing the gap, so the cells after it keep their
        // column.
        if (satir[c]) {
          izgara.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c),
                     wordHucresi(*satir[c], bicim, kaynak.metinler));
        }
      }
    }
    SayfaKaynak sayfa;
    sayfa.aoa = izgara.build().grid;
    // This comes before the naming, so the names count kept tables: if the first of three is
    // empty, the others become "Tablo 1" and "Tablo 2", while belgeTablosu still holds the
    // reader's own index.
    if (sayfa.aoa.row_count() == 0) continue;
    sayfa.ad = "Tablo " + std::to_string(kaynak.sayfalar.size() + 1);
    if (bicim == WordBicimi::docx) sayfa.belgeTablosu = static_cast<std::uint32_t>(tablo.index);
    sayfa.ustP = std::move(tablo.above);
    sayfa.altP = std::move(tablo.below);
    if (bicim == WordBicimi::doc) {
      // Paragraphs of a .doc get markup made from their text: centred and bold above the table,
      // plain below it.
      for (auto& p : sayfa.ustP) p.xml = paragrafXml(p.text, true);
      for (auto& p : sayfa.altP) p.xml = paragrafXml(p.text, false);
    }
    kaynak.sayfalar.push_back(std::move(sayfa));
  }
  return kaynak;
}

Kaynak kitapKaynagi(lib::workbook::Workbook kitap) {
  Kaynak kaynak;
  // The pool moves together with the grids, because their text cells point into it.
  kaynak.metinler = std::move(kitap.texts);
  kaynak.sayiBicimleri = std::move(kitap.number_formats);
  for (auto& sayfa : kitap.sheets) {
    if (sayfa.grid.row_count() == 0) continue;
    SayfaKaynak s;
    s.ad = std::move(sayfa.name);
    s.gorunurluk = sayfa.visibility;
    s.aoa = std::move(sayfa.grid);
    s.kokSatir = sayfa.origin_row;
    s.kokSutun = sayfa.origin_column;
    s.merges = std::move(sayfa.merges);
    s.gen = std::move(sayfa.column_widths);
    s.hatalar = std::move(sayfa.errors);
    kaynak.sayfalar.push_back(std::move(s));
  }
  return kaynak;
}

// Bytes of a text file as text: UTF-16 when a byte-order mark says so,
// else strict UTF-8, else Windows-1254; a leading U+FEFF is dropped.
std::string metinCoz(lib::Bytes bytes) {
  const std::string_view ham = lib::as_text(bytes);
  std::string metin;
  // The bytes FF and FE never occur in UTF-8, so testing for UTF-16 first cannot take a valid
  // UTF-8 file. Windows-1254 comes last because it is a guess for what nothing else explains.
  if (ham.starts_with("\xFF\xFE")) {
    metin = lib::text::decode(ham, lib::text::Encoding::utf16le);
  } else if (ham.starts_with("\xFE\xFF")) {
    metin = lib::text::decode(ham, lib::text::Encoding::utf16be);
  } else if (lib::text::is_valid_utf8(ham)) {
    metin = ham;
  } else {
    metin = lib::text::decode(ham, lib::text::Encoding::windows1254);
  }
  // By now the text is UTF-8 whichever branch ran, so one test for the three-byte form of U+FEFF
  // is enough.
  if (std::string_view(metin).starts_with("\xEF\xBB\xBF")) metin.erase(0, 3);
  return metin;
}

// Text workbooks hand every value over as text; the CSV rule decides which
// of them are numbers.
void csvKurali(Kaynak& kaynak) {
  for (auto& sayfa : kaynak.sayfalar) {
    sayfa.aoa.rewrite_cells([&](Cell& hucre) {
      if (hucre.kind != lib::workbook::CellKind::text) return;
      const Deger d = csvDeger(kaynak.deger(hucre));
      if (d.sayi_mi()) hucre = Cell::of_number(d.sayi());
    });
  }
}

// The general reader: Word tables, text workbooks and workbooks.
Kaynak dosyaOku0(lib::Bytes bytes, const std::string& u, Paket paket) {
  // The content can overrule the name here: a package with word/document.xml is read as Word even
  // when it is called .xlsx.
  if (u == "docx" || paket == Paket::word) {
    Kaynak kaynak = docxTables(bytes);
    if (kaynak.sayfalar.empty()) throw lib::Error("Word dosyasında tablo yok");
    return kaynak;
  }
  if (bytes.empty()) throw lib::Error("Dosya boş (0 bayt).");
  const bool imza = basliyor(bytes, "PK") || basliyor(bytes, "\xD0\xCF") ||
                    basliyor(bytes, "<?") || basliyor(bytes, "<f");
  if (!imza && birisi(u, {"xlsx", "xlsm", "ods"})) {
    throw lib::Error(
        "Dosya geçerli bir Excel/ODS dosyası değil (bozuk ya da başka biçimde kaydedilmiş).");
  }
  // A ZIP or compound file named .csv is a renamed workbook: its bytes say
  // more than its name, and reading it as text would only give noise.
  const bool ikili = basliyor(bytes, "PK") || basliyor(bytes, "\xD0\xCF\x11\xE0");
  // Text is chosen in two cases: a text extension without binary content, or no known signature
  // and no workbook extension. So "liste.csv" starting with "PK" goes to the workbook reader,
  // "liste.dat" with plain lines is read as text, and "liste.xls" with plain lines is still left
  // to the workbook reader.
  const bool metinYolu =
      (birisi(u, {"csv", "txt", "tsv"}) && !ikili) ||
      (!imza && !birisi(u, {"xls", "xlsx", "xlsm", "xlsb", "ods", "fods"}));
  if (metinYolu) {
    Kaynak kaynak = kitapKaynagi(lib::workbook::read_text_workbook(metinCoz(bytes)));
    csvKurali(kaynak);
    return kaynak;
  }
  return kitapKaynagi(lib::workbook::read_workbook(bytes));
}

// Cells that hold something: neither null nor an empty text.
std::size_t doluHucre(const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  std::size_t sayi = 0;
  const auto& aoa = sayfa.aoa;
  for (std::size_t r = 0; r < aoa.row_count(); ++r) {
    for (const Cell& hucre : aoa.row(r)) {
      sayi += !hucre.is_empty() && !(hucre.kind == lib::workbook::CellKind::text &&
                                     kaynak.metinler.get(hucre.text).empty());
    }
  }
  return sayi;
}

}  // namespace

Kaynak docxTables(lib::Bytes docx) {
  return wordKaynagi(lib::word::read_docx_tables(docx), WordBicimi::docx);
}

Kaynak docTablolari(lib::Bytes doc) {
  return wordKaynagi(lib::word::read_doc_tables(doc), WordBicimi::doc);
}

Kaynak dosyaOku(lib::Bytes bytes, std::string_view dosyaAdi) {
  const std::string u = uzanti(dosyaAdi);
  // Nothing to read says more than any rule about names.
  if (bytes.empty()) throw lib::Error("Dosya boş (0 bayt).");
  // These names promise a ZIP package. Checking this before any reader runs gives the user a
  // message about the file itself instead of a parser's complaint.
  if (birisi(u, {"xlsx", "xlsm", "docx"}) && !basliyor(bytes, "PK")) {
    throw lib::Error(std::string("Dosya bozuk ya da gerçek bir ") +
                     (u == "docx" ? "Word" : "Excel") +
                     " dosyası değil; gönderenden yeniden isteyin");
  }

  Kaynak kaynak;
  // The bytes decide, not the name, so a legacy Word file called .xls is read as Word as well.
  if (wordBelgesi(bytes)) {
    // Whatever goes wrong inside a legacy Word file, the user can only
    // re-save it; the one message says how.
    try {
      kaynak = docTablolari(bytes);
    } catch (...) {
      throw lib::Error(std::string(DOC_MSG));
    }
    if (kaynak.sayfalar.empty()) {
      throw lib::Error(std::string(DOC_MSG) + " (Dosyada tablo bulunamadı.)");
    }
  } else {
    const bool doc = u == "doc";
    if (doc) {
      // A file named .doc that is not a legacy Word document goes on only if it starts as markup
      // or RTF, after a byte-order mark and leading blanks or control characters are passed over.
      std::string_view metin = lib::as_text(bytes);
      if (metin.starts_with("\xEF\xBB\xBF")) metin.remove_prefix(3);
      while (!metin.empty() && static_cast<unsigned char>(metin.front()) <= 32) metin.remove_prefix(1);
      if (!metin.starts_with('<') && !metin.starts_with("{\\rtf")) throw lib::Error(std::string(DOC_MSG));
    }
    const Paket paket = paketTuru(bytes);
    // Declared outside the block because `bytes` is pointed at the repaired copy, which has to
    // last until dosyaOku0 has read it.
    std::vector<std::uint8_t> onarilmis;
    if (paket == Paket::ods) {
      if (auto duzelt = odsDuzelt(bytes)) {
        onarilmis = std::move(*duzelt);
        bytes = onarilmis;
      }
    }
    try {
      kaynak = dosyaOku0(bytes, u, paket);
    } catch (const lib::Error&) {
      if (doc) throw lib::Error(std::string(DOC_MSG));
      throw;
    }
    // none_of is also true for an empty list, so a .doc without any table gets DOC_MSG here and
    // does not reach the general message below.
    if (doc && std::none_of(kaynak.sayfalar.begin(), kaynak.sayfalar.end(),
                            [&](const SayfaKaynak& s) { return doluHucre(kaynak, s) > 0; })) {
      throw lib::Error(std::string(DOC_MSG));
    }
    if (kaynak.sayfalar.empty()) throw lib::Error("Dosyada okunacak tablo bulunamadı");
  }
  return kaynak;
}

Deger csvDeger(const Deger& deger) {
  if (!deger.metin_mi()) return deger;
  // Trim white space as JavaScript's trim() does, then check the shape.
  const std::string_view ham = deger.metin();
  std::u32string harfler;
  // Decoded to code points first, since white space and the minus sign U+2212 can take several
  // bytes in UTF-8.
  for (std::size_t pos = 0; pos < ham.size();) harfler += lib::text::decode_utf8(ham, pos);
  std::size_t bas = 0, son = harfler.size();
  while (bas < son && jsBosluk(harfler[bas])) ++bas;
  while (son > bas && jsBosluk(harfler[son - 1])) --son;
  std::size_t i = bas;
  if (i < son && (harfler[i] == '+' || harfler[i] == '-' || harfler[i] == 0x2212)) ++i;
  const auto rakam = [](char32_t c) { return c >= '0' && c <= '9'; };
  if (i >= son || !rakam(harfler[i])) return deger;
  // A leading zero before another digit marks a code: "01" and "-01" stay text, "0" and "0,5" go
  // on.
  if (harfler[i] == '0' && i + 1 < son && rakam(harfler[i + 1])) return deger;
  std::size_t rakamlar = 0;
  for (std::size_t k = i; k < son; ++k) {
    const char32_t c = harfler[k];
    if (rakam(c)) {
      ++rakamlar;
    } else if (c != '.' && c != ',' && !jsBosluk(c)) {
      return deger;
    }
  }
  // A double holds 15 significant decimal digits faithfully; a longer number, such as a 16-digit
  // identifier, could change its last digits and therefore stays text.
  if (rakamlar > 15) return deger;
  if (const auto sayi = sayiOku(deger)) return Deger(*sayi);
  return deger;
}

std::size_t sayfaSec(const Kaynak& kaynak) {
  std::size_t secilen = 0, enCok = 0;
  for (std::size_t i = 0; i < kaynak.sayfalar.size(); ++i) {
    const SayfaKaynak& s = kaynak.sayfalar[i];
    if (s.birlesik || s.gorunurluk != lib::workbook::Visibility::visible) continue;
    const std::size_t n = doluHucre(kaynak, s);
    // The strict comparison keeps the first sheet on a tie. When no visible sheet has a filled
    // cell the result stays 0, so the caller has to check for an empty source before using it as
    // an index.
    if (n > enCok) {
      enCok = n;
      secilen = i;
    }
  }
  return secilen;
}

// The pointers lead into kaynak.sayfalar, so they hold only while the source lives and that vector
// is not changed in size.
std::vector<const SayfaKaynak*> sayfaListesi(const Kaynak& kaynak) {
  std::vector<const SayfaKaynak*> liste;
  for (const SayfaKaynak& s : kaynak.sayfalar) {
    if (!s.birlesik) liste.push_back(&s);
  }
  return liste;
}

}  // namespace drv
