#include "app/workspace/kayit/calisma_json.hpp"

#include <cstdint>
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

using Aralik = CevapParcalari::Aralik;
using Bekleyen = CevapParcalari::Bekleyen;

// Takes the object ahead without building it.
Aralik nesneAraligi(Reader& r) {
  const std::size_t bas = r.offset();
  r.skip(r.next());
  return Aralik{r.input().find('{', bas), r.offset()};
}

// A heavy part's text as its type, or nothing when it does not read as one.
template <class T, class Oku>
std::shared_ptr<const T> metindenParca(std::string_view metin, ParcaMetinleri* m, Oku oku) {
  try {
    Reader r(metin);
    auto parca = std::make_shared<const T>(oku(r));
    if (r.next() != Token::end) return nullptr;
    if (m != nullptr) m->koy(parca, std::string(metin));
    return parca;
  } catch (const lib::Error&) {
    return nullptr;
  }
}

Tree degerOku(std::string_view metin) {
  Reader r(metin);
  return lib::json::read_value(r);
}

// A source and the analysis drawn over one of its sheets, from their
// texts in `metin`; a part that does not read as its type stays the JSON
// value it came as. The sheet index is a light field, read whatever its
// place, so `sayfaBul` runs once the record's fields are all read.
template <class SayfaBul>
void parcalariKur(Tree& alanlar, const char* kaynakAdi, std::shared_ptr<const Kaynak>& kaynak, Aralik k,
                  const char* anAdi, std::shared_ptr<const Analiz>& an, Aralik a, std::string_view metin,
                  ParcaMetinleri* m, SayfaBul sayfaBul) {
  const auto parcaMetni = [&](Aralik x) { return metin.substr(x.bas, x.son - x.bas); };
  if (k.var()) {
    kaynak = metindenParca<Kaynak>(parcaMetni(k), m, [](Reader& x) { return kaynakJsonOku(x); });
    if (!kaynak) alanlar[kaynakAdi] = degerOku(parcaMetni(k));
  }
  if (a.var()) {
    const SayfaKaynak* sayfa = kaynak ? sayfaBul(*kaynak) : nullptr;
    if (sayfa != nullptr) {
      an = metindenParca<Analiz>(parcaMetni(a), m, [&](Reader& x) { return analizJsonOku(x, *kaynak, *sayfa); });
    }
    if (!an) alanlar[anAdi] = degerOku(parcaMetni(a));
  }
}

void cevapParcalariniKur(Cevap& c, const Bekleyen& b, std::string_view metin, ParcaMetinleri* m) {
  parcalariKur(c.alanlar, "kaynak", c.kaynak, b.kaynak, "an", c.an, b.an, metin, m,
               [&](const Kaynak& k) { return sayfasi(c.alanlar, "sayfa", k); });
}

// The stream: light fields become JSON values and the forms' templates
// typed, while each reply's source and analysis are only located, to be
// built by CevapParcalari::ilerle.
Cevap cevapOku(Reader& r, Bekleyen& b) {
  Cevap c;
  if (r.peek() != Token::begin_object) {
    c.alanlar = lib::json::read_value(r);
    return c;
  }
  r.next();
  for (Token t = r.next(); t != Token::end_object; t = r.next()) {
    std::string ad(r.text());
    Aralik* yer = ad == "kaynak" ? &b.kaynak : ad == "an" ? &b.an : nullptr;
    if (yer != nullptr && r.peek() == Token::begin_object) {
      *yer = nesneAraligi(r);  // a key given twice: the last wins
      c.alanlar[ad] = nullptr;
    } else {
      if (yer != nullptr) *yer = Aralik{};
      c.alanlar[ad] = lib::json::read_value(r);
    }
  }
  return c;
}

// The slow way for a copy the stream refused: the whole document as JSON
// values, then each heavy part typed where it reads as its type.
std::optional<KademeliOkuma> agactanOku(Tree belge) {
  if (!belge.is_object()) return std::nullopt;
  KademeliOkuma o;
  Calisma& c = o.calisma;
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
  return o;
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

bool CevapParcalari::ilerle(Calisma& calisma, std::size_t n) {
  for (; n > 0 && !bitti(); --n) {
    const Bekleyen& b = bekleyenler_[sira_++];
    if (b.yazi >= calisma.yazilar.size() || b.cevap >= calisma.yazilar[b.yazi].cevaplar.size()) continue;
    cevapParcalariniKur(calisma.yazilar[b.yazi].cevaplar[b.cevap], b, metin_, metinler_);
  }
  if (!bitti()) return false;
  // Done: the stored text is no longer needed.
  *this = CevapParcalari();
  return true;
}

IlkAdimOkuyucu::IlkAdimOkuyucu(std::string_view metin, ParcaMetinleri* metinler)
    : metin_(metin), metinler_(metinler), r_(metin) {}

bool IlkAdimOkuyucu::ilerle(std::size_t bayt) {
  const std::size_t bas = r_.offset();
  try {
    while (adim()) {
      if (r_.offset() - bas >= bayt) return false;
    }
  } catch (const lib::Error&) {
    // The slow way, in one go: such copies are odd and rare.
    yer_ = Yer::bitti;
    sonuc_ = agactanOku(lib::json::parse(metin_));
  }
  return true;
}

bool IlkAdimOkuyucu::adim() {
  switch (yer_) {
    case Yer::bas:
      if (r_.peek() != Token::begin_object) {
        lib::json::read_value(r_);
        if (r_.next() != Token::end) throw lib::Error("JSON metni okunamadı.");
        yer_ = Yer::bitti;
        return false;
      }
      r_.next();
      yer_ = Yer::alanlar;
      return true;
    case Yer::alanlar: {
      if (r_.next() == Token::end_object) {
        bitir();
        return false;
      }
      std::string ad(r_.text());
      const bool liste = ad == "yazilar" && r_.peek() == Token::begin_array;
      if (ad == "yazilar") {
        calisma_.yazilar.clear();  // a key given twice: the last wins
        bekleyenler_.clear();
      }
      if (liste) {
        r_.next();
        yer_ = Yer::yazilar;
      } else {
        calisma_.alanlar[ad] = lib::json::read_value(r_);
      }
      return true;
    }
    case Yer::yazilar:
      if (listeSonu(calisma_.alanlar, "yazilar", Yer::alanlar)) return true;
      if (r_.peek() != Token::begin_object) {
        calisma_.yazilar.emplace_back().alanlar = lib::json::read_value(r_);
        return true;
      }
      r_.next();
      yazi_ = Yazi();
      yaziBekleyen_ = bekleyenler_.size();
      tplKaynak_ = tpl_ = Aralik{};
      yer_ = Yer::yazi;
      return true;
    case Yer::yazi:
      yaziAlani();
      return true;
    case Yer::cevaplar:
      if (!listeSonu(yazi_.alanlar, "cevaplar", Yer::yazi)) {
        Bekleyen b{calisma_.yazilar.size(), yazi_.cevaplar.size(), {}, {}};
        yazi_.cevaplar.push_back(cevapOku(r_, b));
        if (b.kaynak.var() || b.an.var()) bekleyenler_.push_back(b);
      }
      return true;
    case Yer::bitti:
      break;
  }
  return false;
}

// At the end of a list read item by item: its placeholder among the light
// fields of the record holding it, and back to that record's fields.
bool IlkAdimOkuyucu::listeSonu(Tree& alanlar, const char* ad, Yer sonra) {
  if (r_.peek() != Token::end_array) return false;
  r_.next();
  alanlar[ad] = Tree::array();
  yer_ = sonra;
  return true;
}

// One field of the form being read, or its end.
void IlkAdimOkuyucu::yaziAlani() {
  if (r_.next() == Token::end_object) {
    // Built at once: forms are few, and the repair needs them.
    Yazi& y = yazi_;
    parcalariKur(y.alanlar, "tplKaynak", y.tplKaynak, tplKaynak_, "tpl", y.tpl, tpl_, metin_, metinler_,
                 [&](const Kaynak& k) { return sablonSayfasi(y.alanlar, k); });
    calisma_.yazilar.push_back(std::move(yazi_));
    yer_ = Yer::yazilar;
    return;
  }
  std::string ad(r_.text());
  Aralik* yer = ad == "tplKaynak" ? &tplKaynak_ : ad == "tpl" ? &tpl_ : nullptr;
  if (ad == "cevaplar") {
    yazi_.cevaplar.clear();  // a key given twice: the last wins
    bekleyenler_.resize(yaziBekleyen_);
  }
  if (ad == "cevaplar" && r_.peek() == Token::begin_array) {
    r_.next();
    yer_ = Yer::cevaplar;
  } else if (yer != nullptr && r_.peek() == Token::begin_object) {
    *yer = nesneAraligi(r_);
    yazi_.alanlar[ad] = nullptr;
  } else {
    if (yer != nullptr) *yer = Aralik{};
    yazi_.alanlar[ad] = lib::json::read_value(r_);
  }
}

void IlkAdimOkuyucu::bitir() {
  yer_ = Yer::bitti;
  if (r_.next() != Token::end) throw lib::Error("JSON metni okunamadı.");
  if (!gecerli(calisma_)) return;
  sonuc_ = KademeliOkuma{std::move(calisma_), CevapParcalari(metin_, metinler_, std::move(bekleyenler_))};
}

std::optional<KademeliOkuma> calismaOkumayaBasla(std::string_view metin, ParcaMetinleri* metinler) {
  IlkAdimOkuyucu okuyucu(metin, metinler);
  okuyucu.ilerle(SIZE_MAX);
  return okuyucu.sonuc();
}

std::optional<Calisma> calismaOku(std::string_view metin, ParcaMetinleri* metinler) {
  auto okuma = calismaOkumayaBasla(metin, metinler);
  if (!okuma) return std::nullopt;
  okuma->parcalar.ilerle(okuma->calisma, SIZE_MAX);
  return std::move(okuma->calisma);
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
