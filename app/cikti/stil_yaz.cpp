/*
 * Turns each read style into a font, a fill, a border and a cell format of a new style table, then
 * points the workbook's cells at those formats by sheet, row and column. The parts come first
 * because a cell format refers to them by index, and each part goes through a list that returns
 * the index of an equal entry when there is one. The vector of format indices, in the order of the
 * read styles, links the two halves. The table is built aside and moved into the workbook at the
 * very end.
 */
#include "app/cikti/stil_yaz.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/text/js_number.hpp"

namespace drv {

namespace {

using namespace lib::workbook;

// The last row a workbook has.
constexpr std::uint32_t enCokSatir = 1'048'576;

// A style list that grows by distinct entries only, each found by a text key
// in constant time (read styles may number in the tens of thousands).
template <typename T>
class TekListe {
 public:
  template <typename Anahtar>
  TekListe(std::vector<T>& liste, Anahtar anahtar) : liste_(liste) {
    // Entries already in the list are keyed first, so a read style equal to a default gets the
    // default's index. Of equal entries the first one's index stays.
    for (std::size_t i = 0; i < liste.size(); ++i) {
      dizin_.try_emplace(anahtar(liste[i]), static_cast<std::uint32_t>(i));
    }
  }

  std::uint32_t ekle(std::string anahtar, const T& deger) {
    // The size before the insertion is the index the new entry will get, so the push must follow
    // at once and only for a new key.
    const auto [yer, yeni] =
        dizin_.try_emplace(std::move(anahtar), static_cast<std::uint32_t>(liste_.size()));
    if (yeni) liste_.push_back(deger);
    return yer->second;
  }

 private:
  // Held by reference: the list must outlive this object and grow only through ekle, or the stored
  // indices stop matching.
  std::vector<T>& liste_;
  std::unordered_map<std::string, std::uint32_t> dizin_;
};

void ekle(std::string& anahtar, std::uint64_t deger) {
  // The separator keeps neighbouring numbers apart: 1 then 23 gives "1|23|", while 12 then 3 gives
  // "12|3|".
  anahtar += std::to_string(deger);
  anahtar += '|';
}

void ekle(std::string& anahtar, const Color& renk) {
  ekle(anahtar, static_cast<std::uint64_t>(renk.kind));
  ekle(anahtar, renk.value);
}

std::string anahtar(const Font& f) {
  std::string a = f.name;
  a += '|';
  a += lib::text::js_number_to_string(f.size);
  a += '|';
  // One bit per flag, so bold and underlined without italic is 1 + 4 = 5.
  ekle(a, (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.underline ? 4u : 0u));
  ekle(a, f.color);
  ekle(a, static_cast<std::uint64_t>(f.family));
  return a + f.scheme;
}

std::string anahtar(const Fill& f) {
  std::string a;
  ekle(a, static_cast<std::uint64_t>(f.pattern));
  ekle(a, f.foreground);
  ekle(a, f.background);
  return a;
}

std::string anahtar(const Border& b) {
  std::string a;
  for (const BorderSide* yan : {&b.left, &b.right, &b.top, &b.bottom}) {
    ekle(a, static_cast<std::uint64_t>(yan->style));
    ekle(a, yan->color);
  }
  return a;
}

// Font, fill and border enter by their indices, so they must be settled before this key is made. A
// field left out here would merge formats that differ only in it.
std::string anahtar(const CellFormat& f) {
  std::string a;
  for (const std::uint64_t d :
       {std::uint64_t{f.font}, std::uint64_t{f.fill}, std::uint64_t{f.border},
        std::uint64_t{f.number_format}, std::uint64_t{f.alignment.wrap},
        static_cast<std::uint64_t>(f.alignment.horizontal),
        static_cast<std::uint64_t>(f.alignment.vertical), std::uint64_t{f.apply_all}}) {
    ekle(a, d);
  }
  return a;
}

Color renk(const StilRengi& r) { return r ? Color::rgb(*r) : Color{}; }

// Values outside the lists a writer names would index past them.
template <typename E>
E sinirli(E deger, E son) {
  // A value past the last one becomes the enumerator of value zero; it is not clamped to the last.
  return deger <= son ? deger : E{};
}

Font font(const StilFontu& s) {
  Font f;
  f.name = s.name.empty() ? "Arial" : s.name;
  // NaN, infinity, zero and negative sizes become 10, and 500 is cut to 409.
  f.size = std::isfinite(s.size) && s.size > 0 ? std::min(s.size, 409.0) : 10;
  f.bold = s.bold;
  f.italic = s.italic;
  f.underline = s.underline;
  f.color = renk(s.color);
  return f;
}

Fill dolgu(const StilDolgusu& s) {
  const FillPattern desen = sinirli(s.pattern, FillPattern::gray0625);
  // Colours read along with an empty pattern are dropped, so all such fills share one entry.
  if (desen == FillPattern::none) return Fill{};
  return {desen, s.foreground ? Color::rgb(*s.foreground) : Color::rgb(0xFFFFFF),
          s.background ? Color::rgb(*s.background) : Color::indexed(64)};
}

BorderSide yan(const StilCizgisi& s) {
  return {sinirli(s.style, BorderStyle::slant_dash_dot), renk(s.color)};
}

class StilKurucu {
 public:
  // The lambdas choose one overload of anahtar; the bare overloaded name could not be deduced as a
  // template argument.
  explicit StilKurucu(Styles& stiller)
      : stiller_(stiller),
        fontlar_(stiller.fonts, [](const Font& f) { return anahtar(f); }),
        dolgular_(stiller.fills, [](const Fill& f) { return anahtar(f); }),
        kenarlar_(stiller.borders, [](const Border& b) { return anahtar(b); }),
        bicimler_(stiller.cell_formats, [](const CellFormat& f) { return anahtar(f); }) {}

  std::uint32_t bicim(const Stil& s) {
    CellFormat f;
    const Font yf = font(s.font);
    f.font = fontlar_.ekle(anahtar(yf), yf);
    const Fill d = dolgu(s.fill);
    f.fill = dolgular_.ekle(anahtar(d), d);
    const Border k{yan(s.border.l), yan(s.border.r), yan(s.border.t), yan(s.border.b)};
    f.border = kenarlar_.ekle(anahtar(k), k);
    f.number_format = sayiBicimi(s);
    f.alignment = {sinirli(s.al.horizontal, HorizontalAlignment::distributed),
                   sinirli(s.al.vertical, VerticalAlignment::distributed), s.al.wrap};
    f.apply_all = true;
    return bicimler_.ekle(anahtar(f), f);
  }

 private:
  // A format code wins over the read number. Without a code only a built-in number survives, and a
  // custom one falls back to 0, since nothing says what it means.
  std::uint32_t sayiBicimi(const Stil& s) {
    if (s.fmt.empty()) return s.nf < k_first_custom_number_format ? s.nf : 0;
    if (s.fmt == "General") return 0;
    // Numbers follow the order of first use: the first code gets 164, the next 165, and a repeated
    // code gets its earlier number back.
    const auto [yer, yeni] = kodlar_.try_emplace(
        s.fmt, k_first_custom_number_format + static_cast<std::uint32_t>(kodlar_.size()));
    if (yeni) stiller_.number_formats.push_back({yer->second, s.fmt});
    return yer->second;
  }

  Styles& stiller_;
  TekListe<Font> fontlar_;
  TekListe<Fill> dolgular_;
  TekListe<Border> kenarlar_;
  TekListe<CellFormat> bicimler_;
  std::unordered_map<std::string, std::uint32_t> kodlar_;
};

}  // namespace

void stilYaz(OutputWorkbook& kitap, const StilOkuma& okuma) {
  Styles yeni;
  std::vector<std::uint32_t> bicimler;
  bicimler.reserve(okuma.stiller.size());
  {
    // The builder refers to the lists inside yeni, so its scope closes before yeni is moved away.
    StilKurucu kurucu(yeni);
    for (const Stil& s : okuma.stiller) bicimler.push_back(kurucu.bicim(s));
  }
  // The old formats mean nothing once the styles are replaced.
  for (OutputSheet& sayfa : kitap.sheets) {
    for (std::vector<OutputCell>& satir : sayfa.rows) {
      for (OutputCell& hucre : satir) hucre.style = 0;
    }
  }
  // Sheets pair up by position; those left over in the workbook stay at format 0.
  const std::size_t ortak = std::min(kitap.sheets.size(), okuma.sayfalar.size());
  for (std::size_t i = 0; i < ortak; ++i) {
    OutputSheet& sayfa = kitap.sheets[i];
    const SayfaStili& okunan = okuma.sayfalar[i];
    for (const StilliHucre& h : okunan.c) {
      // A style number or place outside the workbook is skipped. If a place was read twice, the
      // later record wins.
      if (h.stil >= bicimler.size() || h.satir >= sayfa.rows.size()) continue;
      std::vector<OutputCell>& satir = sayfa.rows[h.satir];
      if (h.sutun < satir.size()) satir[h.sutun].style = bicimler[h.stil];
    }
    for (const auto& [r, yukseklik] : okunan.h) {
      // The row limit is tested before the resize, so a wild row number cannot ask for a huge
      // vector. Row 9 needs 10 entries.
      if (r >= enCokSatir || !std::isfinite(yukseklik) || yukseklik < 0) continue;
      if (sayfa.row_heights.size() <= r) sayfa.row_heights.resize(std::size_t{r} + 1);
      sayfa.row_heights[r] = yukseklik;
    }
  }
  kitap.styles = std::move(yeni);
}

}  // namespace drv
