#include "app/sablon/blok_yaz.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "app/sablon/kaydirma.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

// Spreadsheet programs refuse a function with more arguments or a longer
// formula (the "=" counts).
constexpr std::size_t ARGUMAN_SINIRI = 255;
constexpr std::size_t FORMUL_SINIRI = 8192;

// Rows 1 … b1 form the first block (H rows above the data, T data rows);
// F is a block's height; rows from `at` on move down by k to make room
// for blocks 2 … n.
struct Geometri {
  std::uint32_t bas, T, n, F, b1, at, k;

  std::uint32_t blokBasi(std::uint32_t b) const { return b * F; }
};

using Aralik = lib::text::Range;

// A range of a list ("A1:B5" or "C7") with 1-based rows inside rows 1 … b1.
std::optional<Aralik> blokIcinde(std::string_view parca, const Geometri& g) {
  const auto a = lib::text::parse_range(parca);
  if (!a || a->first.row < 0 || static_cast<std::uint32_t>(a->last.row) + 1 > g.b1) return std::nullopt;
  return a;
}

template <typename F>
void parcalar(std::string_view liste, F&& f) {
  for (std::size_t i = 0; i < liste.size();) {
    std::size_t son = liste.find(' ', i);
    if (son == std::string_view::npos) son = liste.size();
    if (son > i) f(liste.substr(i, son - i));
    i = son + 1;
  }
}

// The ranges of a list that lie in the first block, repeated for every
// further block, so each block has its own drop-downs and colour rules.
std::string bloklaraYay(std::string_view liste, const Geometri& g) {
  std::vector<std::string_view> icerde;
  parcalar(liste, [&](std::string_view p) {
    if (blokIcinde(p, g)) icerde.push_back(p);
  });
  std::string out(liste);
  for (std::uint32_t b = 1; b < g.n && !icerde.empty(); ++b) {
    for (const std::string_view p : icerde) {
      out += ' ';
      out += refKay(p, 1, g.blokBasi(b));
    }
  }
  return out;
}

void ozellik(pugi::xml_node n, const char* ad, const auto& donustur) {
  if (pugi::xml_attribute a = n.attribute(ad)) a.set_value(donustur(std::string_view(a.value())).c_str());
}

void metin(pugi::xml_node n, const auto& donustur) {
  if (n.text()) n.text().set(donustur(std::string_view(n.text().get())).c_str());
}

// A shared formula's defining cell: its text and where it stands.
struct AnaFormul {
  std::string metin;
  std::uint32_t satir = 0;
  std::uint32_t sutun = 0;
};

std::map<std::string, AnaFormul> anaFormuller(const SayfaXml& xml) {
  std::map<std::string, AnaFormul> out;
  xo::herBiri(xml.veri(), "f", [&](pugi::xml_node f) {
    if (std::string_view(f.attribute("t").value()) != "shared" || !f.attribute("ref") || !*f.text().get()) return;
    const pugi::xml_node c = f.parent();
    out.emplace(f.attribute("si").value(),
                AnaFormul{f.text().get(), c.parent().attribute("r").as_uint(), hucreSutunu(c)});
  });
  return out;
}

// A row's shared formulas spelled out for their own cells, for those
// groups whose defining cell lies above row `anaSiniri`: a copy cannot
// share with the first block, nor a moved row with a cell that stayed.
// A copy (`HER_GRUP`) spells out every group and drops a formula whose
// definition is missing.
constexpr std::uint32_t HER_GRUP = UINT32_MAX;

void paylasimiAc(pugi::xml_node satir, const std::map<std::string, AnaFormul>& analar, std::string_view sayfaAdi,
                 std::uint32_t anaSiniri) {
  const std::uint32_t r = satir.attribute("r").as_uint();
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    pugi::xml_node f = xo::cocuk(c, "f");
    if (!f || std::string_view(f.attribute("t").value()) != "shared") continue;
    const auto ana = analar.find(f.attribute("si").value());
    if (ana == analar.end()) {
      if (anaSiniri == HER_GRUP) c.remove_child(f);
      continue;
    }
    if (ana->second.satir >= anaSiniri) continue;
    const std::string duz = formulTasi(ana->second.metin, std::int64_t{r} - ana->second.satir,
                                       std::int64_t{hucreSutunu(c)} - ana->second.sutun, sayfaAdi);
    for (const char* ad : {"t", "ref", "si"}) f.remove_attribute(ad);
    f.text().set(duz.c_str());
  }
}

// Rows from `at` on move down by k, renumbered from the bottom so that no
// two rows ever share a number, and everything of the sheet that points at
// them follows; references to other sheets and quoted text stay.
void asagiKaydir(SayfaXml& xml, std::string_view sayfaAdi, const Geometri& g) {
  const std::uint32_t at = g.at, k = g.k;
  const auto analar = anaFormuller(xml);
  std::vector<pugi::xml_node> asagi;
  for (auto s = xml.satirlar().lower_bound(at); s != xml.satirlar().end(); ++s) {
    paylasimiAc(s->second, analar, sayfaAdi, at);
    asagi.push_back(s->second);
  }
  const auto refler = [&](std::string_view s) { return refKay(s, at, k); };
  const auto formul = [&](std::string_view s) { return fkS(s, at, k, sayfaAdi, true); };
  std::for_each(asagi.rbegin(), asagi.rend(), [&](pugi::xml_node s) {
    s.attribute("r").set_value(s.attribute("r").as_uint() + k);
    for (pugi::xml_node c = xo::cocuk(s, "c"); c; c = xo::sonraki(c, "c")) ozellik(c, "r", refler);
  });
  xml.dizinle();
  // A formula of the first block keeps to its block: a range ending on
  // its last row does not grow over the blocks to come.
  const auto blokta = [&](std::string_view s) { return satirlariTasi(s, at, UINT32_MAX, k, sayfaAdi); };
  xo::herBiri(xml.veri(), "f", [&](pugi::xml_node f) {
    if (f.parent().parent().attribute("r").as_uint() <= g.b1) {
      metin(f, blokta);
    } else {
      metin(f, formul);
    }
    ozellik(f, "ref", refler);
  });
  for (pugi::xml_node n = xml.kok().first_child(); n; n = n.next_sibling()) {
    if (xo::adli(n, "sheetData")) continue;
    if (xo::adli(n, "dimension")) ozellik(n, "ref", refler);
    xo::kendisiVeAlti(n, "mergeCell", [&](pugi::xml_node m) { ozellik(m, "ref", refler); });
    for (const char* ad : {"conditionalFormatting", "dataValidation", "selection"}) {
      xo::kendisiVeAlti(n, ad, [&](pugi::xml_node m) { ozellik(m, "sqref", refler); });
    }
    // A colour rule's or a drop-down's bounds may point at a cell below.
    for (const char* ad : {"formula", "formula1", "formula2"}) {
      xo::kendisiVeAlti(n, ad, [&](pugi::xml_node m) { metin(m, formul); });
    }
    if (!xo::adli(n, "extLst")) continue;
    xo::herBiri(n, "sqref", [&](pugi::xml_node m) { metin(m, refler); });
    xo::herBiri(n, "f", [&](pugi::xml_node f) { metin(f, formul); });
  }
}

// Blocks 2 … n: copies of the first block's rows placed above what moved
// down, their cells renumbered and their formulas pointing into their own
// block.
void bloklariKopyala(SayfaXml& xml, std::string_view sayfaAdi, const Geometri& g) {
  pugi::xml_document kalip;
  const auto& satirlar = xml.satirlar();
  for (auto s = satirlar.begin(); s != satirlar.end() && s->first <= g.b1; ++s) kalip.append_copy(s->second);
  const auto analar = anaFormuller(xml);
  for (pugi::xml_node k = kalip.first_child(); k; k = k.next_sibling()) paylasimiAc(k, analar, sayfaAdi, HER_GRUP);
  const auto once = satirlar.lower_bound(g.at + g.k);
  const pugi::xml_node oncesi = once == satirlar.end() ? pugi::xml_node() : once->second;
  for (std::uint32_t b = 1; b < g.n; ++b) {
    const std::uint32_t o = g.blokBasi(b);
    const auto refler = [&](std::string_view s) { return refKay(s, 1, o); };
    for (pugi::xml_node k = kalip.first_child(); k; k = k.next_sibling()) {
      pugi::xml_node s = oncesi ? xml.veri().insert_copy_before(k, oncesi) : xml.veri().append_copy(k);
      const std::uint32_t no = s.attribute("r").as_uint() + o;
      s.attribute("r").set_value(no);
      for (pugi::xml_node c = xo::cocuk(s, "c"); c; c = xo::sonraki(c, "c")) {
        ozellik(c, "r", refler);
        if (pugi::xml_node f = xo::cocuk(c, "f")) {
          metin(f, [&](std::string_view t) { return satirlariTasi(t, 1, g.b1, o, sayfaAdi); });
          ozellik(f, "ref", refler);
        }
      }
      xml.satirKoy(no, s);
    }
  }
}

// The first block's merges (returned) repeated in every block.
std::vector<Aralik> birlesikleriCogalt(SayfaXml& xml, const Geometri& g) {
  std::vector<Aralik> ilk;
  pugi::xml_node liste = xo::cocuk(xml.kok(), "mergeCells");
  if (!liste) return ilk;
  std::vector<std::string> refler;
  for (pugi::xml_node m = xo::cocuk(liste, "mergeCell"); m; m = xo::sonraki(m, "mergeCell")) {
    if (const auto a = blokIcinde(m.attribute("ref").value(), g)) {
      ilk.push_back(*a);
      refler.emplace_back(m.attribute("ref").value());
    }
  }
  const std::string ad = xml.ad("mergeCell");
  for (std::uint32_t b = 1; b < g.n; ++b) {
    for (const std::string& r : refler) {
      liste.append_child(ad.c_str()).append_attribute("ref").set_value(refKay(r, 1, g.blokBasi(b)).c_str());
    }
  }
  std::size_t adet = 0;
  for (pugi::xml_node m = xo::cocuk(liste, "mergeCell"); m; m = xo::sonraki(m, "mergeCell")) ++adet;
  if (pugi::xml_attribute a = liste.attribute("count")) a.set_value(adet);
  return ilk;
}

void dogrulamalariYay(SayfaXml& xml, const Geometri& g) {
  const auto yay = [&](std::string_view s) { return bloklaraYay(s, g); };
  for (pugi::xml_node n = xml.kok().first_child(); n; n = n.next_sibling()) {
    if (xo::adli(n, "sheetData")) continue;
    xo::kendisiVeAlti(n, "conditionalFormatting", [&](pugi::xml_node m) { ozellik(m, "sqref", yay); });
    xo::kendisiVeAlti(n, "dataValidation", [&](pugi::xml_node m) { ozellik(m, "sqref", yay); });
    if (xo::adli(n, "extLst")) xo::herBiri(n, "sqref", [&](pugi::xml_node m) { metin(m, yay); });
  }
}

// Writing into the blocks: cells hidden under a merge never get a value,
// and a formula is never overwritten.
class BlokYazici {
 public:
  BlokYazici(SayfaXml& xml, const Geometri& g, std::vector<Aralik> birlesikler)
      : xml_(xml), g_(g), birlesikler_(std::move(birlesikler)) {}

  // The cell at 1-based row r, 0-based column; null when it may not be written.
  pugi::xml_node yazilabilir(pugi::xml_node satir, std::uint32_t r, std::uint32_t sutun, bool ac) {
    if (gizli(r, sutun)) return {};
    pugi::xml_node c = ac ? hucreAc(xml_, satir, r, sutun) : hucreBul(satir, sutun);
    return c && !formulVar(c) ? c : pugi::xml_node();
  }

  void yaz(pugi::xml_node satir, std::uint32_t r, std::uint32_t sutun, const Deger& d) {
    const bool bos = d.bos() || (d.metin_mi() && d.metin().find_first_not_of(" \t\r\n") == std::string_view::npos);
    const pugi::xml_node c = yazilabilir(satir, r, sutun, !bos);
    if (!c) return;
    if (bos) {
      hucreyiBosalt(c);
    } else if (d.sayi_mi() && std::isfinite(d.sayi())) {
      sayiYaz(c, d.sayi());
    } else {
      metinYaz(xml_, c, metne(d));
    }
  }

 private:
  bool gizli(std::uint32_t r, std::uint32_t sutun) const {
    const int satir = static_cast<int>((r - 1) % g_.F);  // 0-based row inside its block
    const int s = static_cast<int>(sutun);
    return std::any_of(birlesikler_.begin(), birlesikler_.end(), [&](const Aralik& a) {
      return satir >= a.first.row && satir <= a.last.row && s >= a.first.column && s <= a.last.column &&
             (satir != a.first.row || s != a.first.column);
    });
  }

  SayfaXml& xml_;
  const Geometri& g_;
  std::vector<Aralik> birlesikler_;
};

void degerleriYaz(SayfaXml& xml, BlokYazici& yazici, const SablonYazma& y, const Geometri& g) {
  const std::size_t adet = std::min<std::size_t>(y.veri.size(), std::size_t{g.n} * g.T);
  for (std::size_t i = 0; i < adet; ++i) {
    const auto blok = static_cast<std::uint32_t>(i / g.T);
    const std::uint32_t r = g.bas + g.blokBasi(blok) + static_cast<std::uint32_t>(i % g.T);
    pugi::xml_node satir = xml.satirAc(r);
    for (const auto& [sutun, d] : y.veri[i].hucreler) yazici.yaz(satir, r, sutun + y.ilkSut, d);
    satir.remove_attribute("spans");
  }
}

void ustAlanlariYaz(SayfaXml& xml, BlokYazici& yazici, const SablonYazma& y, const BlokPlani& plan,
                    const Geometri& g) {
  for (std::uint32_t b = 0; b < g.n && b < plan.ustBlok.size(); ++b) {
    for (const UstBlokHucresi& h : plan.ustBlok[b]) {
      const std::int64_t ustSatir = std::int64_t{g.bas} - plan.start + h.r;
      if (ustSatir < 1 || ustSatir >= g.bas) continue;  // only the area above the data
      const std::uint32_t r = static_cast<std::uint32_t>(ustSatir) + g.blokBasi(b);
      pugi::xml_node satir = xml.satirAc(r);
      yazici.yaz(satir, r, h.c + y.ilkSut, Deger(std::string_view(h.v)));
      satir.remove_attribute("spans");
    }
  }
}

// Numeric text: an optional "-", digits, and maybe "." or "," and digits.
bool sayisalMetin(std::string_view s) {
  const auto rakamli = [](std::string_view p) {
    return !p.empty() && p.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (s.starts_with('-')) s.remove_prefix(1);
  const std::size_t ayrac = s.find_first_of(".,");
  return rakamli(s.substr(0, ayrac)) && (ayrac == std::string_view::npos || rakamli(s.substr(ayrac + 1)));
}

std::string blokToplami(std::uint32_t sutun, const std::vector<std::uint32_t>& satirlar) {
  // Neighbouring rows as one range, so blocks of one row stay short.
  std::vector<std::string> terimler;
  const std::string harf = lib::text::column_name(static_cast<int>(sutun));
  for (std::size_t i = 0; i < satirlar.size();) {
    std::size_t j = i;
    while (j + 1 < satirlar.size() && satirlar[j + 1] == satirlar[j] + 1) ++j;
    std::string t = harf + std::to_string(satirlar[i]);
    if (j > i) t += ":" + harf + std::to_string(satirlar[j]);
    terimler.push_back(std::move(t));
    i = j + 1;
  }
  const auto topla = [](auto bas, auto son) {
    std::string out = "SUM(";
    for (auto t = bas; t != son; ++t) out += (t == bas ? "" : ",") + *t;
    return out + ")";
  };
  std::string formul;
  if (terimler.size() <= ARGUMAN_SINIRI) {
    formul = topla(terimler.begin(), terimler.end());
  } else {
    std::vector<std::string> gruplar;
    for (std::size_t i = 0; i < terimler.size(); i += ARGUMAN_SINIRI) {
      const auto son = terimler.begin() + static_cast<std::ptrdiff_t>(std::min(terimler.size(), i + ARGUMAN_SINIRI));
      gruplar.push_back(topla(terimler.begin() + static_cast<std::ptrdiff_t>(i), son));
    }
    if (gruplar.size() > ARGUMAN_SINIRI) throw lib::Error("Genel toplam için blok sayısı çok fazla.");
    formul = topla(gruplar.begin(), gruplar.end());
  }
  if (formul.size() + 1 > FORMUL_SINIRI) throw lib::Error("Genel toplam formülü çok uzun.");
  return formul;
}

// GENEL TOPLAM below the last block when the template totals its rows by
// formula: per total column, the sum of every block's last data row.
void genelToplam(SayfaXml& xml, const SablonYazma& y, const Geometri& g) {
  if (g.n < 2) return;
  pugi::xml_node ornek = xml.satir(g.bas + g.T - 1);
  if (!ornek) ornek = xml.satir(g.bas);
  std::set<std::uint32_t> formullu;
  for (pugi::xml_node c = xo::cocuk(ornek, "c"); c; c = xo::sonraki(c, "c")) {
    if (formulVar(c)) formullu.insert(hucreSutunu(c));
  }
  if (formullu.empty()) return;
  std::set<std::uint32_t> sutunlar;
  for (std::size_t i = 0; i < g.T && i < y.veri.size(); ++i) {
    for (const auto& [sutun, d] : y.veri[i].hucreler) {
      const bool sayi = (d.sayi_mi() && std::isfinite(d.sayi())) || (d.metin_mi() && sayisalMetin(d.metin()));
      if (sayi && formullu.contains(sutun + y.ilkSut)) sutunlar.insert(sutun + y.ilkSut);
    }
  }
  std::vector<std::uint32_t> sonSatirlar;
  for (std::uint32_t b = 0; b < g.n; ++b) sonSatirlar.push_back(g.bas + g.blokBasi(b) + g.T - 1);
  std::vector<std::pair<std::uint32_t, std::string>> formuller;
  for (const std::uint32_t s : sutunlar) {
    if (s != y.ilkSut) formuller.emplace_back(s, blokToplami(s, sonSatirlar));
  }
  const std::uint32_t r = g.bas + g.blokBasi(g.n - 1) + g.T;
  pugi::xml_node satir = xml.satirAc(r);
  pugi::xml_node etiket = hucreAc(xml, satir, r, y.ilkSut);
  hucreyiBosalt(etiket, true);
  metinYaz(xml, etiket, "GENEL TOPLAM");
  for (const auto& [sutun, formul] : formuller) {
    pugi::xml_node c = hucreAc(xml, satir, r, sutun);
    hucreyiBosalt(c, true);
    c.append_child(xml.ad("f").c_str()).text().set(formul.c_str());
  }
  satir.remove_attribute("spans");
}

void boyutuBuyut(SayfaXml& xml) {
  const pugi::xml_node boyut = xo::cocuk(xml.kok(), "dimension");
  const auto aralik = boyut ? lib::text::parse_range(boyut.attribute("ref").value()) : std::nullopt;
  if (!aralik || xml.sonSatir() == 0) return;
  Aralik r = *aralik;
  r.last.row = std::max(r.last.row, static_cast<int>(xml.sonSatir()) - 1);
  boyut.attribute("ref").set_value(lib::text::range_address(r).c_str());
}

}  // namespace

std::vector<std::uint8_t> blokYaz(std::vector<std::uint8_t> bayt, const SablonYazma& yazma, const BlokPlani& plan,
                                  SablonYazmaRaporu* rapor) {
  if (yazma.basSatir < 1 || plan.T < 1 || plan.n < 1) throw lib::Error("Şablona yazılamadı: blok planı geçersiz.");
  const std::uint64_t F = std::uint64_t{yazma.basSatir} - 1 + plan.T;
  if (F * plan.n + 1 > static_cast<std::uint64_t>(lib::text::k_max_rows)) {
    throw lib::Error("Şablona yazılamadı: bu kadar gönderenin blokları sayfaya sığmıyor.");
  }
  KitapPaketi paket(std::move(bayt));
  const std::optional<SayfaGirdisi> sayfa = sayfaGirdisi(paket, yazma.sayfa);
  if (!sayfa || sayfa->parca.empty()) throw lib::Error("Şablona yazılamadı: şablonda bu sayfa yok.");
  SayfaXml xml(paket.gerekli(sayfa->parca, "sayfa bölümü yok."));
  const auto hiz = static_cast<std::uint32_t>(F);
  const std::uint32_t b1 = yazma.basSatir + plan.T - 1;
  const Geometri g{yazma.basSatir, plan.T, plan.n, hiz, b1, b1 + 1, (plan.n - 1) * hiz};
  if (rapor) {
    rapor->makrolu = paket.makrolu();
    rapor->eklenen = g.k;
  }

  if (g.k > 0) {
    asagiKaydir(xml, sayfa->ad, g);
    tanimliAdlariKaydir(paket, [&](std::string_view t, long) { return fkS(t, g.at, g.k, sayfa->ad, false); });
    bloklariKopyala(xml, sayfa->ad, g);
    dogrulamalariYay(xml, g);
  }
  BlokYazici yazici(xml, g, birlesikleriCogalt(xml, g));
  degerleriYaz(xml, yazici, yazma, g);
  ustAlanlariYaz(xml, yazici, yazma, plan, g);
  try {
    genelToplam(xml, yazma, g);
  } catch (const std::exception&) {
    // The total is a convenience: the blocks stand without it.
  }
  boyutuBuyut(xml);
  // LibreOffice shows cached results as they are; without them it computes.
  formulSonuclariniSil(xml);
  paket.yaz(sayfa->parca, xml.metin());
  yenidenHesaplat(paket);
  return paket.paketle();
}

}  // namespace drv
