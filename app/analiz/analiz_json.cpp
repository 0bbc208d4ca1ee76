/*
 * Stores an analysis as JSON and rebuilds it over the sheet it came from. Writing resolves each
 * fill to its plain value, because pool ids mean nothing outside the running program. Reading
 * first binds a new AnalizIzgarasi to the sheet's grid and pool, then lays the stored fills over
 * it, with their texts in its own pool. Keys may come in any order and unknown ones are skipped,
 * while a broken structure ends in kayitBozuk().
 */
#include "app/analiz/analiz_json.hpp"

#include "app/okuma/json_okuma.hpp"

namespace drv {

using Token = lib::json::Reader::Token;

void analizYaz(lib::json::Writer& w, const Analiz& a) {
  w.begin_object().key("h").value(static_cast<double>(a.h));
  w.key("oto").value(static_cast<double>(a.oto));
  w.key("start").value(static_cast<double>(a.start));
  w.key("keyCol");
  if (a.keyCol) {
    w.value(*a.keyCol);
  } else {
    w.null();
  }
  w.key("cols").begin_array();
  for (const auto& s : a.cols) {
    w.begin_object().key("c").value(s.c).key("name").value(s.name).key("norm").value(s.norm).end_object();
  }
  w.end_array().key("dolgu").begin_array();
  // dolgular() returns the fills sorted, so the same analysis gives the same text each time.
  for (const auto& d : a.aoa.dolgular()) {
    w.begin_array().value(d.r).value(d.c);
    const Deger v = a.aoa.deger(d.hucre);
    switch (v.tur()) {
      case Deger::Tur::sayi: w.value(v.sayi()); break;
      case Deger::Tur::metin: w.value(v.metin()); break;
      case Deger::Tur::mantiksal: w.value(v.mantik()); break;
      // An empty fill is written as null, and dolgularOku() reads null without creating a fill.
      case Deger::Tur::bos: w.null(); break;
    }
    w.end_array();
  }
  w.end_array().end_object();
}

std::string analizJson(const Analiz& analiz) {
  lib::json::Writer w;
  analizYaz(w, analiz);
  return w.take();
}

namespace {

void dolgularOku(lib::json::Reader& r, AnalizIzgarasi& aoa) {
  jsonBekle(r, Token::begin_array);
  for (Token t = r.next(); t != Token::end_array; t = r.next()) {
    if (t != Token::begin_array) kayitBozuk();
    const std::uint32_t satir = jsonSayi32(r);
    const std::uint32_t sutun = jsonSayi32(r);
    switch (r.next()) {
      case Token::number: aoa.doldur(satir, sutun, lib::workbook::Cell::of_number(r.number())); break;
      case Token::boolean: aoa.doldur(satir, sutun, lib::workbook::Cell::of_boolean(r.boolean())); break;
      // Merged texts and joined headers alike go into the analysis' own pool here, as the record
      // holds no id into the sheet's pool.
      case Token::string: aoa.metinYaz(satir, sutun, r.text()); break;
      case Token::null: break;
      default: kayitBozuk();
    }
    // An entry has exactly three elements; a fourth is an error.
    jsonBekle(r, Token::end_array);
  }
}

void sutunlarOku(lib::json::Reader& r, std::vector<SutunTanimi>& cols) {
  jsonBekle(r, Token::begin_array);
  for (Token t = r.next(); t != Token::end_array; t = r.next()) {
    if (t != Token::begin_object) kayitBozuk();
    SutunTanimi s;
    for (Token k = r.next(); k != Token::end_object; k = r.next()) {
      if (k != Token::key) kayitBozuk();
      const std::string alan(r.text());
      // jsonSayi32() reads the value token itself, so this case must leave before the r.next()
      // below.
      if (alan == "c") {
        s.c = jsonSayi32(r);
        continue;
      }
      const Token v = r.next();
      if (v == Token::string && alan == "name") {
        s.name = r.text();
      } else if (v == Token::string && alan == "norm") {
        s.norm = r.text();
      } else {
        // Unknown fields, and name or norm with a value that is not text, are passed over and
        // leave the default.
        r.skip(v);
      }
    }
    cols.push_back(std::move(s));
  }
}

}  // namespace

Analiz analizJsonOku(lib::json::Reader& r, const Kaynak& kaynak, const SayfaKaynak& sayfa) {
  Analiz a;
  // Must come before the fields are read, since dolgularOku() writes into this object.
  a.aoa = AnalizIzgarasi(sayfa.aoa, kaynak.metinler);
  jsonBekle(r, Token::begin_object);
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    if (t != Token::key) kayitBozuk();
    const std::string alan(r.text());
    if (alan == "h") {
      a.h = jsonSayi32(r);
    } else if (alan == "start") {
      a.start = jsonSayi32(r);
    } else if (alan == "cols") {
      sutunlarOku(r, a.cols);
    } else if (alan == "dolgu") {
      dolgularOku(r, a.aoa);
    } else {
      const Token v = r.next();
      if (alan == "oto" && v == Token::number) {
        // A negative number is brought back to -1, the mark for no header found.
        a.oto = r.number() >= 0 ? static_cast<long>(r.number()) : -1;
      } else if (alan == "keyCol" && v == Token::number && r.number() >= 0 && r.number() < 4294967296.0) {
        // The range test above comes first because converting a double outside 0 to 2^32 - 1 is
        // undefined. A null or a number out of range leaves keyCol empty.
        a.keyCol = static_cast<std::uint32_t>(r.number());
      } else {
        r.skip(v);
      }
    }
  }
  return a;
}

}  // namespace drv
