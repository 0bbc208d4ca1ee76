/*
 * Turns a stored column layout into the columns of the combined table and into the rows the layout
 * table shows. yerlesimOku and yerlesimJson convert between the JSON value and the entry list;
 * nullopt means no layout is stored, and etkinYerlesim gives the order that then applies.
 * layoutCols and yerlesimSatirlari match the entries against the current template and skip those
 * whose column it no longer has. The editing functions return a changed copy and leave their input
 * as it was.
 */
#include "app/birlestirme/yerlesim.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

// Added columns are never looked up in a reply's map; an impossible grid
// column makes any such slip show as an empty cell.
constexpr std::uint32_t EK_SUTUN = std::numeric_limits<std::uint32_t>::max();

// Accepts whole numbers from 0 to 4294967295, also when stored as floating point: 3 and 3.0 both
// give 3, while 3.5, -1 and the text "3" give nullopt. The range is tested before the cast, which
// is undefined for a double outside it.
std::optional<std::uint32_t> sutunNo(const lib::json::Tree& t) {
  if (t.is_number_unsigned()) {
    const auto n = t.get<std::uint64_t>();
    if (n <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(n);
    return std::nullopt;
  }
  if (t.is_number_float()) {
    const double d = t.get<double>();
    if (d >= 0 && d <= std::numeric_limits<std::uint32_t>::max() && std::floor(d) == d) {
      return static_cast<std::uint32_t>(d);
    }
  }
  return std::nullopt;
}

// The identity class a column's key sorts into for the default order:
// code, name, district, type; 4 for every other column.
int kimlikSinifi(std::string_view anahtar) {
  // The first match wins, so a key that passes as both code and name counts as a code. The results
  // index the five buckets in defaultLayout, whose size must grow with any new class.
  if (kodBasligi(anahtar)) return 0;
  if (kimlikBasligi(anahtar)) return 1;
  if (anahtar.find("ilce") != std::string_view::npos) return 2;
  if (anahtar.find("kurum turu") != std::string_view::npos || anahtar.find("okul turu") != std::string_view::npos) {
    return 3;
  }
  return 4;
}

// The pointers lead into sablon.cols, so the index is valid only while the template lives
// unchanged. emplace keeps the first column if two share a grid number.
std::unordered_map<std::uint32_t, const SutunTanimi*> sutunDizini(const Analiz& sablon) {
  std::unordered_map<std::uint32_t, const SutunTanimi*> dizin;
  dizin.reserve(sablon.cols.size());
  for (const SutunTanimi& s : sablon.cols) dizin.emplace(s.c, &s);
  return dizin;
}

// An unnamed added column is numbered by its place in the layout: the entry at i = 2 becomes "Yeni
// sütun 3". Both callers pass the layout index, so the table and its editor show the same name.
std::string ekAdi(const YerlesimGirdisi& g, std::size_t i) {
  if (g.ad) return *g.ad;
  return std::string(YENI_SUTUN_ADI).append(" ").append(std::to_string(i + 1));
}

// Counts all names first, since the first occurrence already needs its label: A, B, A become "A
// (1. tekrar)", "B", "A (2. tekrar)". The maps key on views, so `ad` must return a view into the
// column itself, not into a temporary.
template <class S, class Ad>
std::vector<std::string> tekrarEtiketle(const std::vector<S>& sutunlar, Ad ad) {
  std::unordered_map<std::string_view, std::size_t> sayi;
  sayi.reserve(sutunlar.size());
  for (const S& s : sutunlar) ++sayi[ad(s)];
  std::unordered_map<std::string_view, std::size_t> gorulen;
  std::vector<std::string> etiketler;
  etiketler.reserve(sutunlar.size());
  for (const S& s : sutunlar) {
    const std::string_view a = ad(s);
    std::string e(a);
    if (sayi[a] > 1) e.append(" (").append(std::to_string(++gorulen[a])).append(". tekrar)");
    etiketler.push_back(std::move(e));
  }
  return etiketler;
}

}  // namespace

std::optional<Yerlesim> yerlesimOku(const lib::json::Tree& layout) {
  // Anything but a list, and an empty list (a table without columns), means
  // the default order.
  if (!layout.is_array() || layout.empty()) return std::nullopt;
  if (layout.size() > YERLESIM_SINIRI) throw lib::Error("Sütun düzeni okunamadı: çok fazla sütun var.");
  Yerlesim yerlesim;
  yerlesim.reserve(layout.size());
  for (const auto& g : layout) {
    if (!g.is_object()) continue;
    YerlesimGirdisi girdi;
    // An absent or null t marks an added column, but a t that cannot be read drops the whole entry
    // instead of turning it into one.
    if (const auto t = g.find("t"); t != g.end() && !t->is_null()) {
      girdi.t = sutunNo(*t);
      if (!girdi.t) continue;  // points at no column that can exist
    }
    if (const auto ad = g.find("ad"); ad != g.end() && ad->is_string() && !ad->get_ref<const std::string&>().empty()) {
      girdi.ad = ad->get<std::string>();
    }
    yerlesim.push_back(std::move(girdi));
  }
  return yerlesim;
}

lib::json::Tree yerlesimJson(const Yerlesim& yerlesim) {
  lib::json::Tree liste = lib::json::Tree::array();
  for (const YerlesimGirdisi& g : yerlesim) {
    lib::json::Tree o = lib::json::Tree::object();
    if (g.t) o["t"] = *g.t;
    if (g.ad) o["ad"] = *g.ad;
    liste.push_back(std::move(o));
  }
  return liste;
}

Yerlesim defaultLayout(const Analiz& sablon) {
  std::array<Yerlesim, 5> siniflar;
  // Filling one bucket per class and then joining them keeps the template order within each class.
  for (const SutunTanimi& s : sablon.cols) siniflar[kimlikSinifi(s.norm)].push_back({s.c, std::nullopt});
  Yerlesim yerlesim;
  yerlesim.reserve(sablon.cols.size());
  for (const Yerlesim& sinif : siniflar) yerlesim.insert(yerlesim.end(), sinif.begin(), sinif.end());
  return yerlesim;
}

std::vector<YerlesimSutunu> layoutCols(const Analiz& sablon, const std::optional<Yerlesim>& yerlesim,
                                       bool gonderenListesiVar) {
  std::vector<YerlesimSutunu> sutunlar;
  if (!yerlesim && !gonderenListesiVar) {
    sutunlar.reserve(sablon.cols.size());
    for (const SutunTanimi& s : sablon.cols) sutunlar.push_back({s, false});
    return sutunlar;
  }
  const Yerlesim liste = yerlesim ? *yerlesim : defaultLayout(sablon);
  const auto dizin = sutunDizini(sablon);
  sutunlar.reserve(liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const YerlesimGirdisi& g = liste[i];
    if (!g.t) {
      std::string ad = ekAdi(g, i);
      // The key must be computed before the next line moves the name away.
      std::string anahtar = norm(ad);
      sutunlar.push_back({{EK_SUTUN, std::move(ad), std::move(anahtar)}, true});
      continue;
    }
    const auto s = dizin.find(*g.t);
    if (s == dizin.end()) continue;  // the template no longer has it
    if (!g.ad) {
      sutunlar.push_back({*s->second, false});
    } else {
      // The key follows the new name, while the grid column stays, since that is what ties the
      // column to the template.
      sutunlar.push_back({{*g.t, *g.ad, norm(*g.ad)}, false});
    }
  }
  return sutunlar;
}

// Makes the same three-way choice as layoutCols; a change to one belongs in the other too, or the
// editor would show an order the merge does not use.
Yerlesim etkinYerlesim(const Analiz& sablon, const std::optional<Yerlesim>& yerlesim, bool gonderenListesiVar) {
  if (yerlesim) return *yerlesim;
  if (gonderenListesiVar) return defaultLayout(sablon);
  Yerlesim liste;
  liste.reserve(sablon.cols.size());
  for (const SutunTanimi& s : sablon.cols) liste.push_back({s.c, std::nullopt});
  return liste;
}

std::vector<YerlesimSatiri> yerlesimSatirlari(const Analiz& sablon, const Yerlesim& yerlesim) {
  const auto dizin = sutunDizini(sablon);
  std::vector<YerlesimSatiri> satirlar;
  satirlar.reserve(yerlesim.size());
  const bool silinebilir = yerlesim.size() > 1;
  // i is the position in the layout, not among the rows; the editing functions need it, as skipped
  // entries leave gaps.
  for (std::size_t i = 0; i < yerlesim.size(); ++i) {
    const YerlesimGirdisi& g = yerlesim[i];
    if (!g.t) {
      satirlar.push_back({i, ekAdi(g, i), std::nullopt, true, silinebilir});
      continue;
    }
    const auto s = dizin.find(*g.t);
    if (s == dizin.end()) continue;
    satirlar.push_back({i, g.ad ? *g.ad : s->second->name, g.t, false, silinebilir});
  }
  return satirlar;
}

Yerlesim bosSutunEkle(const Yerlesim& yerlesim) {
  return insertAt(yerlesim, 0, YerlesimGirdisi{std::nullopt, std::string(YENI_SUTUN_ADI)});
}

std::vector<SutunTanimi> cikarilanSutunlar(const Analiz& sablon, const Yerlesim& yerlesim) {
  std::unordered_set<std::uint32_t> kullanilan;
  kullanilan.reserve(yerlesim.size());
  for (const YerlesimGirdisi& g : yerlesim) {
    if (g.t) kullanilan.insert(*g.t);
  }
  std::vector<SutunTanimi> eksik;
  for (const SutunTanimi& s : sablon.cols) {
    if (!kullanilan.count(s.c)) eksik.push_back(s);
  }
  return eksik;
}

Yerlesim sablonSutunuGeriEkle(const Yerlesim& yerlesim, std::uint32_t c) {
  return insertAt(yerlesim, yerlesim.size(), YerlesimGirdisi{c, std::nullopt});
}

Yerlesim sutunAdiVer(const Yerlesim& yerlesim, std::size_t i, std::string_view ad) {
  Yerlesim yeni = yerlesim;
  if (i >= yeni.size()) return yeni;
  const std::string_view kirpik = jsKirp(ad);
  if (kirpik.empty()) {
    yeni[i].ad.reset();
  } else {
    yeni[i].ad = std::string(kirpik);
  }
  return yeni;
}

Yerlesim sutunCikar(const Yerlesim& yerlesim, std::size_t i) {
  // An emptied layout would be written as [] and read back by yerlesimOku as the default order, so
  // the last entry stays.
  if (yerlesim.size() <= 1) return yerlesim;
  return removeAt(yerlesim, i);
}

std::vector<std::string> occLabel(const std::vector<SutunTanimi>& sutunlar) {
  return tekrarEtiketle(sutunlar, [](const SutunTanimi& s) { return std::string_view(s.name); });
}

std::vector<std::string> occLabel(const std::vector<YerlesimSutunu>& sutunlar) {
  return tekrarEtiketle(sutunlar, [](const YerlesimSutunu& s) { return std::string_view(s.sutun.name); });
}

}  // namespace drv
