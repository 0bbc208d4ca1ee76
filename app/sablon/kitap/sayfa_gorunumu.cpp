/*
 * Reads a workbook package into plain in-memory sheets and answers position queries on them.
 * kitapGorunumu loads the shared texts first, then runs every sheet's XML through one forward scan
 * that collects a cell's parts, converts them when the cell closes and places the result in the
 * grid. Merged ranges are gathered in the same scan and indexed at its end, which gizli relies on.
 * A single cell count runs across all sheets and limits the size of the book.
 */
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

#include <algorithm>
#include <charconv>

#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/decimal.hpp"
#include "lib/xml/scanner.hpp"

namespace drv {

namespace {

// Hidden cells beyond this are found by scanning the ranges instead.
constexpr std::size_t GIZLI_DIZIN_SINIRI = std::size_t{1} << 20;
// Counted over the whole workbook, not per sheet.
constexpr std::size_t HUCRE_SINIRI = 5'000'000;

// Row in the upper 32 bits, column in the lower, so no two positions share a key: row 1, column 2
// gives 4294967296 + 2 = 4294967298.
std::uint64_t anahtar(std::uint32_t r, std::uint32_t c) { return (std::uint64_t{r} << 32) | c; }

std::optional<HucreAraligi> aralikOku(std::string_view ref) {
  const std::optional<lib::text::Range> a = lib::text::parse_range(ref);
  if (!a) return std::nullopt;
  return HucreAraligi{static_cast<std::uint32_t>(a->first.row), static_cast<std::uint32_t>(a->first.column),
                      static_cast<std::uint32_t>(a->last.row), static_cast<std::uint32_t>(a->last.column)};
}

// A cell element's parts as the scanner meets them.
struct HucreParcalari {
  std::string t;      // the type attribute
  bool formul = false;
  bool v = false;     // a value element was there
  std::string deger;  // its text
  std::string metin;  // the inline text's runs
};

GorunumHucresi hucreOku(const HucreParcalari& p, const std::vector<std::string>& paylasilan) {
  GorunumHucresi g;
  g.formul = p.formul;
  // Returns after formul is set, so a formula that ends in an error still counts as a formula
  // although its value is empty.
  if (p.t == "e") return g;
  if (p.t == "s" || p.t == "str" || p.t == "inlineStr") {
    if (p.t == "s") {
      // Starts out of range on purpose: a missing or unparsable index leaves it there, and the
      // cell stays empty instead of taking text 0.
      std::size_t i = paylasilan.size();
      if (p.v) std::from_chars(p.deger.data(), p.deger.data() + p.deger.size(), i);
      if (i < paylasilan.size()) g.metin = paylasilan[i];
    } else {
      g.metin = p.t == "str" ? p.deger : p.metin;
    }
    // An empty text (a formula giving "") is an empty cell to a reader.
    if (!g.metin.empty()) g.tur = GorunumHucresi::Tur::metin;
    return g;
  }
  if (!p.v) return g;
  const std::optional<double> d = lib::text::parse_decimal(p.deger);
  if (!d) return g;
  // Any type other than the text, error and boolean ones is read as a number; text that does not
  // parse has already left the cell empty.
  g.tur = p.t == "b" ? GorunumHucresi::Tur::mantik : GorunumHucresi::Tur::sayi;
  g.sayi = *d;
  return g;
}

// Rows and columns grow on demand, and a repeated position overwrites the earlier cell. The used
// range starts at the first cell, not at 0: B3 followed by A5 gives rows 2 to 4 and columns 0 to
// 1.
void hucreKoy(SayfaGorunumu& s, std::uint32_t r, std::uint32_t c, GorunumHucresi h) {
  if (s.satirlar.size() <= r) s.satirlar.resize(r + 1);
  auto& hucreler = s.satirlar[r];
  if (hucreler.size() <= c) hucreler.resize(c + 1);
  hucreler[c] = std::move(h);
  if (!s.kullanilan) {
    s.kullanilan = HucreAraligi{r, c, r, c};
    return;
  }
  s.kullanilan->r1 = std::min(s.kullanilan->r1, r);
  s.kullanilan->c1 = std::min(s.kullanilan->c1, c);
  s.kullanilan->r2 = std::max(s.kullanilan->r2, r);
  s.kullanilan->c2 = std::max(s.kullanilan->c2, c);
}

// Read in one forward pass: answers are whole books of thousands of rows,
// and a tree of every sheet would cost most of a book fill's time.
SayfaGorunumu sayfaOku(const std::string& ad, const std::string& xml, const std::vector<std::string>& paylasilan,
                       std::size_t& hucreSayisi) {
  SayfaGorunumu s;
  s.ad = ad;
  // A sheet without content still yields an entry, which keeps positions in the result equal to
  // workbook positions.
  if (xml.empty()) return s;
  using lib::xml::Scanner;
  Scanner x(xml);
  bool veriVar = false;
  std::uint32_t satir = 0, sutun = 0;  // row 1-based, as written; column of the last cell
  bool satirIlk = true;
  std::size_t hucreDerinligi = 0;  // the open cell's depth, 0 outside a cell
  std::size_t metinDerinligi = 0;  // the open v or inline t element's depth
  bool vAcik = false;
  HucreParcalari p;
  std::string deger;
  for (Scanner::Event e = x.next(); e != Scanner::Event::done; e = x.next()) {
    if (e == Scanner::Event::text) {
      // Only text directly inside the open element counts. It is appended, so a text split over
      // several events or runs comes out whole.
      if (metinDerinligi != 0 && x.depth() == metinDerinligi) x.append_text(vAcik ? p.deger : p.metin);
      continue;
    }
    const std::string_view n = x.local_name();
    if (e == Scanner::Event::end) {
      // An end event reports the depth without the element it closes.
      const std::size_t kapanan = x.depth() + 1;
      if (kapanan == metinDerinligi) metinDerinligi = 0;
      if (kapanan == hucreDerinligi) {
        hucreDerinligi = 0;
        // Placed at the closing tag because the value, formula and inline text arrive as children
        // after the opening one.
        if (satir > 0) hucreKoy(s, satir - 1, sutun, hucreOku(p, paylasilan));
      }
      continue;
    }
    const std::size_t d = x.depth();
    if (hucreDerinligi != 0) {
      if (n == "f" && d == hucreDerinligi + 1) {
        p.formul = true;
      } else if (n == "v" && d == hucreDerinligi + 1) {
        p.v = true;
        vAcik = true;
        metinDerinligi = d;
      } else if (n == "t" && d > hucreDerinligi + 1) {
        // Inline text sits at least two levels below the cell, in a text container or in a run
        // inside it, hence the looser depth test than for f and v.
        vAcik = false;
        metinDerinligi = d;
      }
      continue;
    }
    if (d == 2 && n == "sheetData") {
      veriVar = true;
    } else if (d == 3 && n == "row" && veriVar) {
      std::uint32_t no = 0;
      if (const auto r = x.attribute("r")) std::from_chars(r->data(), r->data() + r->size(), no);
      // A row without a usable number follows the previous one: after row 5 it becomes 6, and the
      // first row becomes 1.
      satir = no == 0 ? satir + 1 : no;
      satirIlk = true;
    } else if (d == 4 && n == "c" && satir > 0) {
      const auto r = x.attribute("r");
      // A cell without an address goes right of the last one, so after column 2 comes 3; the first
      // in a row goes to column 0.
      sutun = r && !r->empty() ? adresSutunu(*r) : (satirIlk ? 0 : sutun + 1);
      satirIlk = false;
      if (++hucreSayisi > HUCRE_SINIRI) {
        throw lib::Error("Çalışma kitabı çok büyük: en çok " + std::to_string(HUCRE_SINIRI) + " hücre okunuyor.");
      }
      // Clears the previous cell's parts; otherwise its formula flag or text would leak into this
      // one.
      p = HucreParcalari{};
      x.attribute_text("t", p.t);
      hucreDerinligi = d;
      if (x.self_closing()) continue;  // its end event places it
    } else if (n == "mergeCell") {
      if (const std::optional<HucreAraligi> a = aralikOku(x.attribute_text("ref", deger))) s.birlesik.push_back(*a);
    } else if (d == 2 && n != "mergeCells") {
      // mergeCells is let through because its children are read by the branch above. sheetData
      // does not get here either, being taken by the first branch.
      x.skip_element();  // columns, views, print setup, extensions
    }
  }
  if (!veriVar) throw lib::Error("Şablon sayfası okunamadı: sayfada veri bölümü (sheetData) yok.");
  // Has to wait for the end of the scan, as the merged ranges follow the cell data in a sheet.
  s.gizlileriDizinle();
  return s;
}

}  // namespace

// A text value points into this cell, so it must not outlive the cell or a change to its text.
Deger GorunumHucresi::deger() const {
  switch (tur) {
    case Tur::sayi: return Deger(sayi);
    case Tur::metin: return Deger(std::string_view(metin));
    case Tur::mantik: return Deger::mantiksal(sayi != 0);
    case Tur::bos: break;
  }
  return Deger();
}

// A gap within a stored row returns a pointer to an empty cell, not null, so callers must test
// dolu as well. Growing the rows invalidates the pointer.
const GorunumHucresi* SayfaGorunumu::hucre(std::uint32_t r, std::uint32_t c) const noexcept {
  if (r >= satirlar.size() || c >= satirlar[r].size()) return nullptr;
  return &satirlar[r][c];
}

void SayfaGorunumu::gizlileriDizinle() {
  gizli_.clear();
  std::size_t alan = 0;
  // Widened to size_t before multiplying, as one merged range can cover more cells than 32 bits
  // hold.
  for (const HucreAraligi& a : birlesik) alan += std::size_t{a.r2 - a.r1 + 1} * (a.c2 - a.c1 + 1);
  // Two whole columns merged are 1048576 * 2 = 2097152 cells, above the limit of 1048576, so every
  // range is then scanned and nothing is stored.
  tara_ = alan > GIZLI_DIZIN_SINIRI;
  if (tara_) return;
  for (const HucreAraligi& a : birlesik) {
    for (std::uint32_t r = a.r1; r <= a.r2; ++r) {
      for (std::uint32_t c = a.c1; c <= a.c2; ++c) {
        // The top-left cell is left out because it carries the merged range's value.
        if (r != a.r1 || c != a.c1) gizli_.insert(anahtar(r, c));
      }
    }
  }
}

// Gives the same answer either way; the scan costs time per range on each call, the index takes
// memory per covered cell.
bool SayfaGorunumu::gizli(std::uint32_t r, std::uint32_t c) const {
  if (!tara_) return gizli_.contains(anahtar(r, c));
  for (const HucreAraligi& a : birlesik) {
    if (a.icinde(r, c) && (r != a.r1 || c != a.c1)) return true;
  }
  return false;
}

std::vector<SayfaGorunumu> kitapGorunumu(lib::Bytes xlsx) {
  KitapPaketi paket{std::vector<std::uint8_t>(xlsx.begin(), xlsx.end())};
  std::vector<std::string> paylasilan;
  const std::string paylasilanAdi = parcaKlasoru(paket.kitapParcasi()) + "sharedStrings.xml";
  // Needed before the sheets, whose text cells hold just an index into this list. A book without
  // the part leaves the list empty, and such cells read as empty.
  if (const std::optional<std::string> ss = paket.oku(paylasilanAdi)) paylasilan = paylasilanMetinler(*ss);
  std::vector<SayfaGorunumu> out;
  std::size_t hucreSayisi = 0;
  for (const SayfaGirdisi& g : sayfaGirdileri(paket)) {
    const std::string xml = g.parca.empty() ? std::string() : paket.oku(g.parca).value_or(std::string());
    out.push_back(sayfaOku(g.ad, xml, paylasilan, hucreSayisi));
  }
  return out;
}

std::vector<std::string> kitapSayfaAdlari(lib::Bytes xlsx) {
  KitapPaketi paket{std::vector<std::uint8_t>(xlsx.begin(), xlsx.end())};
  std::vector<std::string> out;
  for (SayfaGirdisi& g : sayfaGirdileri(paket)) out.push_back(std::move(g.ad));
  return out;
}

}  // namespace drv
