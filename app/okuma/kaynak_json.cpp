/*
 * Writes a Kaynak as JSON and reads it back. Both directions walk the same tree, from source to
 * sheet to cells, and the keys used by sayfaYaz and sayfaOku have to stay in step. Cell texts are
 * written out in full rather than as pool references; reading fills a new pool in the Kaynak being
 * built. The reader takes keys in any order, skips those it does not know, and turns to kayitBozuk
 * where the structure breaks. Cell formats and sayiBicimleri are not part of the record.
 */
#include "app/okuma/kaynak_json.hpp"

#include <tuple>

#include "app/okuma/json_okuma.hpp"
#include "lib/error.hpp"
#include "lib/json/writer.hpp"
#include "lib/workbook/grid.hpp"

namespace drv {

namespace {

// The JSON type carries the cell's kind, so the text "12" and the number 12 stay different after a
// round trip.
void hucreYaz(lib::json::Writer& w, const Deger& d) {
  switch (d.tur()) {
    case Deger::Tur::sayi: w.value(d.sayi()); break;
    case Deger::Tur::metin: w.value(d.metin()); break;
    case Deger::Tur::mantiksal: w.value(d.mantik()); break;
    // An empty cell still needs an entry, because the reader finds a cell's column by counting.
    case Deger::Tur::bos: w.null(); break;
  }
}

void paragraflarYaz(lib::json::Writer& w, const std::vector<ParagrafOgesi>& paragraflar) {
  w.begin_array();
  for (const auto& p : paragraflar) {
    w.begin_object().key("xml").value(p.xml).key("text").value(p.text).end_object();
  }
  w.end_array();
}

void sayfaYaz(lib::json::Writer& w, const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  w.begin_object().key("ad").value(sayfa.ad);
  w.key("aoa").begin_array();
  for (std::size_t r = 0; r < sayfa.aoa.row_count(); ++r) {
    w.begin_array();
    for (const auto& hucre : sayfa.aoa.row(r)) hucreYaz(w, kaynak.deger(hucre));
    w.end_array();
  }
  w.end_array();
  w.key("merges").begin_array();
  for (const auto& m : sayfa.merges) {
    w.begin_object();
    w.key("s").begin_object().key("r").value(m.first_row).key("c").value(m.first_column).end_object();
    w.key("e").begin_object().key("r").value(m.last_row).key("c").value(m.last_column).end_object();
    w.end_object();
  }
  w.end_array();
  // The source's type decides which fields follow: surrounding paragraphs for Word; widths,
  // origin, visibility and error cells for workbooks.
  if (kaynak.tur == KaynakTuru::docx) {
    w.key("ustP");
    paragraflarYaz(w, sayfa.ustP);
    w.key("altP");
    paragraflarYaz(w, sayfa.altP);
  } else {
    w.key("gen").begin_array();
    for (const auto& g : sayfa.gen) {
      // An unknown width is written as null so that later widths stay with their columns: {8,
      // none, 12} becomes [8,null,12].
      if (g) {
        w.value(*g);
      } else {
        w.null();
      }
    }
    w.end_array();
    w.key("kok").begin_object().key("r").value(sayfa.kokSatir).key("c").value(sayfa.kokSutun).end_object();
    // Written only when the sheet is not visible, and without saying which other state it had;
    // sayfaOku turns the flag into Visibility::hidden.
    if (sayfa.gorunurluk != lib::workbook::Visibility::visible) w.key("gizli").value(true);
    if (!sayfa.hatalar.empty()) {
      w.key("hatalar").begin_array();
      for (const auto& h : sayfa.hatalar) {
        w.begin_object().key("r").value(h.row).key("c").value(h.column).key("m").value(h.text).end_object();
      }
      w.end_array();
    }
  }
  // From here on fields appear only when they apply. A missing key leaves the default of
  // SayfaKaynak in place on reading.
  if (sayfa.birlesik) {
    w.key("birlesik").value(true).key("kaynaklar").begin_array();
    for (const std::size_t i : sayfa.kaynaklar) w.value(static_cast<double>(i));
    w.end_array().key("W").value(sayfa.W).key("ekstraSayisi").value(sayfa.ekstraSayisi);
  }
  if (sayfa.yanYana) w.key("_yanYana").value(true).key("_kaynakAd").value(sayfa.kaynakAd);
  if (sayfa.belgeTablosu) w.key("_belgeTablosu").value(*sayfa.belgeTablosu);
  w.end_object();
}

}  // namespace

void kaynakYaz(lib::json::Writer& w, const Kaynak& kaynak) {
  w.begin_object().key("tur").value(kaynak.tur == KaynakTuru::docx ? "docx" : "xlsx");
  w.key("sayfalar").begin_array();
  for (const auto& sayfa : kaynak.sayfalar) sayfaYaz(w, kaynak, sayfa);
  w.end_array().end_object();
}

std::string kaynakJson(const Kaynak& kaynak) {
  lib::json::Writer w;
  kaynakYaz(w, kaynak);
  return w.take();
}

}  // namespace drv

namespace drv {

namespace {

using Token = lib::json::Reader::Token;

[[noreturn]] void bozuk() { kayitBozuk(); }
void bekle(lib::json::Reader& r, Token beklenen) { jsonBekle(r, beklenen); }
std::uint32_t sayiOkuJson(lib::json::Reader& r) { return jsonSayi32(r); }

// {"r":…,"c":…}
std::pair<std::uint32_t, std::uint32_t> konumOku(lib::json::Reader& r) {
  // Reads the whole object including its opening brace. A coordinate that is absent stays 0.
  bekle(r, Token::begin_object);
  std::pair<std::uint32_t, std::uint32_t> konum{0, 0};
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    if (t != Token::key) bozuk();
    if (r.text() == "r") {
      konum.first = sayiOkuJson(r);
    } else if (r.text() == "c") {
      konum.second = sayiOkuJson(r);
    } else {
      // The token handed to skip is the first of the unknown key's value, so a nested object or
      // array is passed over whole and the loop goes on at the next key.
      r.skip(r.next());
    }
  }
  return konum;
}

// [{"r":…,"c":…,"m":"#DIV/0!"}]
void hatalarOku(lib::json::Reader& r, SayfaKaynak& sayfa) {
  bekle(r, Token::begin_array);
  for (Token t = r.next(); t != Token::end_array; t = r.next()) {
    if (t != Token::begin_object) bozuk();
    lib::workbook::ErrorCell h;
    for (Token k = r.next(); k != Token::end_object; k = r.next()) {
      if (k != Token::key) bozuk();
      const std::string alan(r.text());
      if (alan == "r") {
        h.row = sayiOkuJson(r);
      } else if (alan == "c") {
        h.column = sayiOkuJson(r);
      } else if (alan == "m") {
        bekle(r, Token::string);
        // Error texts such as "#DIV/0!" are short; a longer one from the record is cut to 32
        // bytes.
        h.text = std::string(r.text()).substr(0, 32);
      } else {
        r.skip(r.next());
      }
    }
    // Entries past the limit are still parsed, so the reader stays in step with the array, but
    // they are not kept.
    if (sayfa.hatalar.size() < lib::workbook::max_error_cells) sayfa.hatalar.push_back(std::move(h));
  }
}

// Rebuilds the grid by position. The counters advance for empty rows and null cells too, so
// [[],[1,null,"x"]] puts 1 at row 1, column 0 and "x" at row 1, column 2.
void izgaraOku(lib::json::Reader& r, Kaynak& kaynak, SayfaKaynak& sayfa) {
  const lib::workbook::ReadLimits sinirlar;
  lib::workbook::GridBuilder izgara(sinirlar.max_cells_per_sheet,
                                    lib::workbook::GridBuilder::Origin::zero);
  bekle(r, Token::begin_array);
  std::uint32_t satir = 0;
  for (Token t = r.next(); t != Token::end_array; t = r.next(), ++satir) {
    if (t != Token::begin_array) bozuk();
    std::uint32_t sutun = 0;
    for (Token h = r.next(); h != Token::end_array; h = r.next(), ++sutun) {
      switch (h) {
        case Token::number: izgara.set(satir, sutun, lib::workbook::Cell::of_number(r.number())); break;
        case Token::string:
          // The text has to go into this source's pool, as Kaynak::deger looks it up there.
          izgara.set(satir, sutun, lib::workbook::Cell::of_text(kaynak.metinler.add(r.text())));
          break;
        case Token::boolean: izgara.set(satir, sutun, lib::workbook::Cell::of_boolean(r.boolean())); break;
        case Token::null: break;
        // A cell is a plain value; an object or array in its place makes the record broken.
        default: bozuk();
      }
    }
  }
  sayfa.aoa = izgara.build().grid;
}

std::vector<ParagrafOgesi> paragraflarOku(lib::json::Reader& r) {
  std::vector<ParagrafOgesi> paragraflar;
  bekle(r, Token::begin_array);
  for (Token t = r.next(); t != Token::end_array; t = r.next()) {
    if (t != Token::begin_object) bozuk();
    ParagrafOgesi p;
    for (Token k = r.next(); k != Token::end_object; k = r.next()) {
      if (k != Token::key) bozuk();
      // Copied because r.text() belongs to the current token, and the value is read before the
      // name is compared.
      const std::string alan(r.text());
      const Token v = r.next();
      if (v == Token::string && alan == "xml") {
        p.xml = r.text();
      } else if (v == Token::string && alan == "text") {
        p.text = r.text();
      } else {
        // A known key whose value is not a string lands here too: it is passed over and the field
        // stays empty.
        r.skip(v);
      }
    }
    paragraflar.push_back(std::move(p));
  }
  return paragraflar;
}

// The caller has already taken the opening brace, so reading starts at the first key. The source
// is passed along because the grid adds its texts to that source's pool.
SayfaKaynak sayfaOku(lib::json::Reader& r, Kaynak& kaynak) {
  SayfaKaynak s;
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    if (t != Token::key) bozuk();
    const std::string alan(r.text());
    if (alan == "aoa") {
      izgaraOku(r, kaynak, s);
    } else if (alan == "merges") {
      bekle(r, Token::begin_array);
      for (Token m = r.next(); m != Token::end_array; m = r.next()) {
        if (m != Token::begin_object) bozuk();
        lib::workbook::Range aralik;
        for (Token k = r.next(); k != Token::end_object; k = r.next()) {
          if (k != Token::key) bozuk();
          if (r.text() == "s") {
            // "s" and "e" are the first and last cell of the range, each with the row in "r" and
            // the column in "c", as sayfaYaz writes them.
            std::tie(aralik.first_row, aralik.first_column) = konumOku(r);
          } else if (r.text() == "e") {
            std::tie(aralik.last_row, aralik.last_column) = konumOku(r);
          } else {
            r.skip(r.next());
          }
        }
        s.merges.push_back(aralik);
      }
    } else if (alan == "gen") {
      bekle(r, Token::begin_array);
      for (Token g = r.next(); g != Token::end_array; g = r.next()) {
        if (g == Token::number) {
          s.gen.emplace_back(r.number());
        } else if (g == Token::null) {
          s.gen.emplace_back(std::nullopt);
        } else {
          bozuk();
        }
      }
    } else if (alan == "kok") {
      std::tie(s.kokSatir, s.kokSutun) = konumOku(r);
    } else if (alan == "hatalar") {
      hatalarOku(r, s);
    } else if (alan == "kaynaklar") {
      bekle(r, Token::begin_array);
      for (Token k = r.next(); k != Token::end_array; k = r.next()) {
        if (k != Token::number || !(r.number() >= 0)) bozuk();
        s.kaynaklar.push_back(static_cast<std::size_t>(r.number()));
      }
    } else if (alan == "ustP") {
      s.ustP = paragraflarOku(r);
    } else if (alan == "altP") {
      s.altP = paragraflarOku(r);
    } else if (alan == "W") {
      s.W = sayiOkuJson(r);
    } else if (alan == "ekstraSayisi") {
      s.ekstraSayisi = sayiOkuJson(r);
    } else if (alan == "_belgeTablosu") {
      s.belgeTablosu = sayiOkuJson(r);
    } else {
      // For the remaining keys the value's token is read before the branch is chosen, because name
      // and type must both match. A mismatch is skipped, unlike the branches above, which insist
      // on their type.
      const Token v = r.next();
      if (alan == "ad" && v == Token::string) {
        s.ad = r.text();
      } else if (alan == "_kaynakAd" && v == Token::string) {
        s.kaynakAd = r.text();
      } else if (v == Token::boolean && (alan == "birlesik" || alan == "_yanYana" || alan == "gizli")) {
        if (alan == "birlesik") s.birlesik = r.boolean();
        if (alan == "_yanYana") s.yanYana = r.boolean();
        // False changes nothing, since a new sheet is already visible.
        if (alan == "gizli" && r.boolean()) s.gorunurluk = lib::workbook::Visibility::hidden;
      } else {
        r.skip(v);
      }
    }
  }
  return s;
}

}  // namespace

// Stops right after the closing brace, so a source can be read as one value inside a larger
// record.
Kaynak kaynakJsonOku(lib::json::Reader& r) {
  Kaynak kaynak;
  bekle(r, Token::begin_object);
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    if (t != Token::key) bozuk();
    const std::string alan(r.text());
    const Token v = r.next();
    if (alan == "tur" && v == Token::string) {
      // Any word other than "docx" means a workbook. Reading the sheets does not depend on it, so
      // "tur" may also come after "sayfalar".
      kaynak.tur = r.text() == "docx" ? KaynakTuru::docx : KaynakTuru::xlsx;
    } else if (alan == "sayfalar" && v == Token::begin_array) {
      for (Token s = r.next(); s != Token::end_array; s = r.next()) {
        if (s != Token::begin_object) bozuk();
        kaynak.sayfalar.push_back(sayfaOku(r, kaynak));
      }
    } else {
      r.skip(v);
    }
  }
  return kaynak;
}

Kaynak kaynakJsonOku(std::string_view json) {
  lib::json::Reader r(json);
  Kaynak kaynak = kaynakJsonOku(r);
  // Here the text must hold one source and nothing else; further content after its closing brace
  // makes the record broken.
  if (r.next() != Token::end) bozuk();
  return kaynak;
}

}  // namespace drv
