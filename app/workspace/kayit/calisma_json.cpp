#include "app/workspace/kayit/calisma_json.hpp"

#include <utility>

#include "app/analiz/analiz_json.hpp"
#include "app/okuma/kaynak_json.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Reader;
using lib::json::Tree;
using Token = Reader::Token;

namespace {

// The sheet of `kaynak` a record's index field names, when it is one.
const SayfaKaynak* sayfasi(const Tree& kayit, const char* alan, const Kaynak& kaynak) {
  if (!kayit.is_object()) return nullptr;
  const auto i = kayit.find(alan);
  if (i == kayit.end() || !i->is_number_unsigned()) return nullptr;
  const auto n = i->get<std::size_t>();
  return n < kaynak.sayfalar.size() ? &kaynak.sayfalar[n] : nullptr;
}

// A template's analysis is over the selected sheet, the first when unset.
const SayfaKaynak* sablonSayfasi(const Tree& yazi, const Kaynak& kaynak) {
  const auto secim = yazi.find("tplSecim");
  if (secim != yazi.end() && secim->is_object() && secim->contains("sayfa")) {
    return sayfasi(*secim, "sayfa", kaynak);
  }
  return kaynak.sayfalar.empty() ? nullptr : &kaynak.sayfalar.front();
}

// A heavy field kept as a JSON value (an odd copy, or one whose sheet came
// after it) becomes typed when it reads as its type; otherwise it stays.
std::shared_ptr<const Kaynak> kaynakAgactan(Tree& deger) {
  if (!deger.is_object()) return nullptr;
  try {
    auto kaynak = std::make_shared<const Kaynak>(kaynakJsonOku(lib::json::stringify(deger)));
    deger = nullptr;
    return kaynak;
  } catch (const lib::Error&) {
    return nullptr;
  }
}

std::shared_ptr<const Analiz> analizAgactan(Tree& deger, const Kaynak& kaynak, const SayfaKaynak* sayfa) {
  if (!deger.is_object() || sayfa == nullptr) return nullptr;
  try {
    const std::string metin = lib::json::stringify(deger);
    Reader r(metin);
    auto analiz = std::make_shared<const Analiz>(analizJsonOku(r, kaynak, *sayfa));
    if (r.next() != Token::end) return nullptr;
    deger = nullptr;
    return analiz;
  } catch (const lib::Error&) {
    return nullptr;
  }
}

Tree* alan(Tree& kayit, const char* ad) {
  if (!kayit.is_object()) return nullptr;
  const auto a = kayit.find(ad);
  return a != kayit.end() ? &*a : nullptr;
}

// Finishes what the stream left as JSON values: the typed reading of the
// analyses needs the source and its sheet index, which may come later.
void cevabiTamamla(Cevap& c) {
  if (!c.kaynak) {
    if (Tree* k = alan(c.alanlar, "kaynak")) c.kaynak = kaynakAgactan(*k);
  }
  if (c.kaynak && !c.an) {
    if (Tree* a = alan(c.alanlar, "an")) c.an = analizAgactan(*a, *c.kaynak, sayfasi(c.alanlar, "sayfa", *c.kaynak));
  }
}

void yaziyiTamamla(Yazi& y) {
  if (!y.tplKaynak) {
    if (Tree* k = alan(y.alanlar, "tplKaynak")) y.tplKaynak = kaynakAgactan(*k);
  }
  if (y.tplKaynak && !y.tpl) {
    if (Tree* t = alan(y.alanlar, "tpl")) y.tpl = analizAgactan(*t, *y.tplKaynak, sablonSayfasi(y.alanlar, *y.tplKaynak));
  }
}

// The text a typed reader just took, from `bas` (before the separator
// that precedes the object) to where the reader stands.
std::string okunanMetin(const Reader& r, std::size_t bas) {
  std::string_view t = r.input().substr(bas, r.offset() - bas);
  const std::size_t ac = t.find('{');
  if (ac != std::string_view::npos) t.remove_prefix(ac);
  return std::string(t);
}

template <class T, class Oku>
std::shared_ptr<const T> parcaOku(Reader& r, ParcaMetinleri* m, Oku oku) {
  const std::size_t bas = r.offset();
  auto parca = std::make_shared<const T>(oku(r));
  if (m != nullptr) m->koy(parca, okunanMetin(r, bas));
  return parca;
}

// The stream: light fields become JSON values, sources are read straight
// into grids, an analysis whose sheet is already known straight into its
// typed form.

Cevap cevapOku(Reader& r, ParcaMetinleri* m) {
  Cevap c;
  if (r.peek() != Token::begin_object) {
    c.alanlar = lib::json::read_value(r);
    return c;
  }
  r.next();
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    std::string ad(r.text());
    const SayfaKaynak* sayfa = nullptr;
    if (ad == "kaynak" && r.peek() == Token::begin_object) {
      c.kaynak = parcaOku<Kaynak>(r, m, [](Reader& x) { return kaynakJsonOku(x); });
      c.an.reset();  // drawn over the source it replaces, if a key came twice
      c.alanlar[ad] = nullptr;
    } else if (ad == "an" && c.kaynak && (sayfa = sayfasi(c.alanlar, "sayfa", *c.kaynak)) != nullptr &&
               r.peek() == Token::begin_object) {
      c.an = parcaOku<Analiz>(r, m, [&](Reader& x) { return analizJsonOku(x, *c.kaynak, *sayfa); });
      c.alanlar[ad] = nullptr;
    } else {
      if (ad == "kaynak") c.kaynak.reset();
      if (ad == "an" || ad == "kaynak") c.an.reset();
      c.alanlar[ad] = lib::json::read_value(r);
    }
  }
  cevabiTamamla(c);
  return c;
}

Yazi yaziOku(Reader& r, ParcaMetinleri* m) {
  Yazi y;
  if (r.peek() != Token::begin_object) {
    y.alanlar = lib::json::read_value(r);
    return y;
  }
  r.next();
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    std::string ad(r.text());
    if (ad == "cevaplar" && r.peek() == Token::begin_array) {
      r.next();
      y.cevaplar.clear();
      while (r.peek() != Token::end_array) y.cevaplar.push_back(cevapOku(r, m));
      r.next();
      y.alanlar[ad] = Tree::array();
    } else if (ad == "tplKaynak" && r.peek() == Token::begin_object) {
      y.tplKaynak = parcaOku<Kaynak>(r, m, [](Reader& x) { return kaynakJsonOku(x); });
      y.tpl.reset();
      y.alanlar[ad] = nullptr;
    } else {
      if (ad == "cevaplar") y.cevaplar.clear();
      if (ad == "tplKaynak") y.tplKaynak.reset();
      if (ad == "tpl" || ad == "tplKaynak") y.tpl.reset();
      y.alanlar[ad] = lib::json::read_value(r);
    }
  }
  yaziyiTamamla(y);
  return y;
}

std::optional<Calisma> akistanOku(std::string_view metin, ParcaMetinleri* m) {
  Reader r(metin);
  Calisma c;
  if (r.peek() != Token::begin_object) {
    lib::json::read_value(r);
    if (r.next() != Token::end) throw lib::Error("JSON metni okunamadı.");
    return std::nullopt;
  }
  r.next();
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    std::string ad(r.text());
    if (ad == "yazilar" && r.peek() == Token::begin_array) {
      r.next();
      c.yazilar.clear();
      while (r.peek() != Token::end_array) c.yazilar.push_back(yaziOku(r, m));
      r.next();
      c.alanlar[ad] = Tree::array();
    } else {
      if (ad == "yazilar") c.yazilar.clear();
      c.alanlar[ad] = lib::json::read_value(r);
    }
  }
  if (r.next() != Token::end) throw lib::Error("JSON metni okunamadı.");
  if (!gecerli(c)) return std::nullopt;
  return c;
}

// The slow way for a copy the stream refused: the whole document as JSON
// values, then each heavy part typed where it reads as its type.
std::optional<Calisma> agactanOku(Tree belge) {
  if (!belge.is_object()) return std::nullopt;
  Calisma c;
  Tree* yazilar = alan(belge, "yazilar");
  if (yazilar != nullptr && yazilar->is_array()) {
    for (Tree& y : *yazilar) {
      Yazi yazi;
      yazi.alanlar = std::move(y);
      if (Tree* cevaplar = alan(yazi.alanlar, "cevaplar"); cevaplar != nullptr && cevaplar->is_array()) {
        for (Tree& cv : *cevaplar) {
          Cevap cevap;
          cevap.alanlar = std::move(cv);
          cevabiTamamla(cevap);
          yazi.cevaplar.push_back(std::move(cevap));
        }
        *cevaplar = Tree::array();
      }
      yaziyiTamamla(yazi);
      c.yazilar.push_back(std::move(yazi));
    }
    *yazilar = Tree::array();
  }
  c.alanlar = std::move(belge);
  if (!gecerli(c)) return std::nullopt;
  return c;
}

// Writing: the light fields in their order, the heavy parts in their places.

template <class T, class Yaz>
void parcaYaz(lib::json::Writer& w, const std::shared_ptr<const T>& parca, ParcaMetinleri* m, Yaz yaz) {
  if (m == nullptr) {
    yaz(w, *parca);
    return;
  }
  if (const std::string* metin = m->bul(parca.get())) {
    w.raw(*metin);
    return;
  }
  lib::json::Writer ayri;
  yaz(ayri, *parca);
  std::string metin = ayri.take();
  w.raw(metin);
  m->koy(parca, std::move(metin));
}

void kaynakYazM(lib::json::Writer& w, const std::shared_ptr<const Kaynak>& k, ParcaMetinleri* m) {
  parcaYaz(w, k, m, [](lib::json::Writer& x, const Kaynak& y) { kaynakYaz(x, y); });
}

void analizYazM(lib::json::Writer& w, const std::shared_ptr<const Analiz>& a, ParcaMetinleri* m) {
  parcaYaz(w, a, m, [](lib::json::Writer& x, const Analiz& y) { analizYaz(x, y); });
}

void cevapYaz(lib::json::Writer& w, const Cevap& c, ParcaMetinleri* m) {
  if (!c.alanlar.is_object()) {
    lib::json::write(w, c.alanlar);
    return;
  }
  w.begin_object();
  for (auto it = c.alanlar.begin(); it != c.alanlar.end(); ++it) {
    w.key(it.key());
    if (it.key() == "kaynak" && c.kaynak) {
      kaynakYazM(w, c.kaynak, m);
    } else if (it.key() == "an" && c.an) {
      analizYazM(w, c.an, m);
    } else {
      lib::json::write(w, it.value());
    }
  }
  if (c.kaynak && !c.alanlar.contains("kaynak")) kaynakYazM(w.key("kaynak"), c.kaynak, m);
  if (c.an && !c.alanlar.contains("an")) analizYazM(w.key("an"), c.an, m);
  w.end_object();
}

void cevaplarYaz(lib::json::Writer& w, const std::vector<Cevap>& cevaplar, ParcaMetinleri* m) {
  w.begin_array();
  for (const Cevap& c : cevaplar) cevapYaz(w, c, m);
  w.end_array();
}

void yaziYaz(lib::json::Writer& w, const Yazi& y, ParcaMetinleri* m) {
  if (!y.alanlar.is_object()) {
    lib::json::write(w, y.alanlar);
    return;
  }
  w.begin_object();
  for (auto it = y.alanlar.begin(); it != y.alanlar.end(); ++it) {
    w.key(it.key());
    if (it.key() == "cevaplar") {
      cevaplarYaz(w, y.cevaplar, m);
    } else if (it.key() == "tplKaynak" && y.tplKaynak) {
      kaynakYazM(w, y.tplKaynak, m);
    } else if (it.key() == "tpl" && y.tpl) {
      analizYazM(w, y.tpl, m);
    } else {
      lib::json::write(w, it.value());
    }
  }
  if (!y.alanlar.contains("cevaplar")) cevaplarYaz(w.key("cevaplar"), y.cevaplar, m);
  if (y.tpl && !y.alanlar.contains("tpl")) analizYazM(w.key("tpl"), y.tpl, m);
  if (y.tplKaynak && !y.alanlar.contains("tplKaynak")) kaynakYazM(w.key("tplKaynak"), y.tplKaynak, m);
  w.end_object();
}

void yazilarYaz(lib::json::Writer& w, const std::vector<Yazi>& yazilar, ParcaMetinleri* m) {
  w.begin_array();
  for (const Yazi& y : yazilar) yaziYaz(w, y, m);
  w.end_array();
}

}  // namespace

std::optional<Calisma> calismaOku(std::string_view metin, ParcaMetinleri* metinler) {
  try {
    return akistanOku(metin, metinler);
  } catch (const lib::Error&) {
    return agactanOku(lib::json::parse(metin));
  }
}

std::string calismaJson(const Calisma& c, ParcaMetinleri* metinler) {
  lib::json::Writer w;
  w.begin_object();
  for (auto it = c.alanlar.begin(); it != c.alanlar.end(); ++it) {
    w.key(it.key());
    if (it.key() == "yazilar") {
      yazilarYaz(w, c.yazilar, metinler);
    } else {
      lib::json::write(w, it.value());
    }
  }
  if (!c.alanlar.contains("yazilar")) yazilarYaz(w.key("yazilar"), c.yazilar, metinler);
  w.end_object();
  if (metinler != nullptr) metinler->buda();
  return w.take();
}

}  // namespace drv
