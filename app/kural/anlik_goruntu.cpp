/*
 * Builds, stores and chooses snapshots of unit totals, one set per period, so that a later period
 * has something to be compared with. anlikGoruntu makes a record, anlikGoruntuJson and
 * icmalArsiviJson write it out, and the reading functions share kayitOku and arsivOku, which drop
 * what they cannot use instead of failing. The archive is a plain vector whose order matters: new
 * records go to the back and trimming takes from the front.
 */
#include "app/kural/anlik_goruntu.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lib/text/base36.hpp"

namespace drv {

namespace {

std::string metinAlani(const lib::json::Tree& j, const char* ad) {
  const auto it = j.find(ad);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

BirimToplamlari toplamlarOku(const lib::json::Tree& j) {
  BirimToplamlari out;
  if (!j.is_object()) return out;
  for (const auto& [anahtar, kayit] : j.items()) {
    if (!kayit.is_object()) continue;
    BirimToplami birim{metinAlani(kayit, "kod"), metinAlani(kayit, "ad"), {}};
    if (const auto deg = kayit.find("deg"); deg != kayit.end() && deg->is_object()) {
      for (const auto& [sutun, deger] : deg->items()) {
        // Text, null and non-finite totals are skipped one by one; the unit itself stays, even
        // with no totals left.
        if (deger.is_number() && std::isfinite(deger.get<double>())) birim.deg[sutun] = deger.get<double>();
      }
    }
    out[anahtar] = std::move(birim);
  }
  return out;
}

// The oldest go first once there are more than the archive keeps.
void eskileriAt(std::vector<AnlikGoruntu>& arsiv) {
  // Age is judged by position, not by t: with 61 records the first one goes. Callers must
  // therefore keep appending at the back.
  if (arsiv.size() <= ICMAL_ARSIV_SINIRI) return;
  arsiv.erase(arsiv.begin(), arsiv.end() - static_cast<std::ptrdiff_t>(ICMAL_ARSIV_SINIRI));
}

}  // namespace

AnlikGoruntu anlikGoruntu(BirimToplamlari toplamlar, std::string etiket, std::string yid, std::string imza,
                          std::string zaman, const Ortam& ortam) {
  AnlikGoruntu a;
  // A negative clock value would turn into a huge unsigned number, so it is raised to 0 first. The
  // remainder is at most 46655, the largest number three base-36 digits can hold.
  a.id = std::string("s")
             .append(lib::text::base36(static_cast<std::uint64_t>(std::max<std::int64_t>(0, ortam.simdiMs))))
             .append(lib::text::base36(ortam.rastgele % (36 * 36 * 36), 3));
  a.t = std::move(zaman);
  a.yid = std::move(yid);
  a.etiket = std::move(etiket);
  a.imza = std::move(imza);
  a.birim = std::move(toplamlar);
  return a;
}

lib::json::Tree anlikGoruntuJson(const AnlikGoruntu& a) {
  lib::json::Tree birimler = lib::json::Tree::object();
  for (const auto& [anahtar, birim] : a.birim) {
    lib::json::Tree deg = lib::json::Tree::object();
    for (const auto& [sutun, deger] : birim.deg) deg[sutun] = deger;
    birimler[anahtar] = {{"kod", birim.kod}, {"ad", birim.ad}, {"deg", std::move(deg)}};
  }
  lib::json::Tree j = {{"id", a.id}, {"t", a.t}, {"yid", a.yid}, {"etiket", a.etiket}, {"imza", a.imza}};
  j["birim"] = std::move(birimler);
  // Left out when empty; reading a record without the field gives an empty string again, so the
  // round trip is lossless.
  if (!a.kaynak.empty()) j["kaynak"] = a.kaynak;
  return j;
}

namespace {

// A snapshot record; its totals only when `toplamlarla`.
std::optional<AnlikGoruntu> kayitOku(const lib::json::Tree& j, bool toplamlarla) {
  if (!j.is_object()) return std::nullopt;
  AnlikGoruntu a;
  a.id = metinAlani(j, "id");
  if (a.id.empty()) return std::nullopt;
  a.t = metinAlani(j, "t");
  a.yid = metinAlani(j, "yid");
  a.etiket = metinAlani(j, "etiket");
  a.imza = metinAlani(j, "imza");
  a.kaynak = metinAlani(j, "kaynak");
  // Without toplamlarla, birim stays empty. Writing such records back would store snapshots
  // without totals, so they suit listing and choosing only.
  if (const auto it = j.find("birim"); toplamlarla && it != j.end()) a.birim = toplamlarOku(*it);
  return a;
}

std::vector<AnlikGoruntu> arsivOku(const lib::json::Tree& j, bool toplamlarla) {
  std::vector<AnlikGoruntu> arsiv;
  if (!j.is_array()) return arsiv;
  for (const auto& kayit : j) {
    if (std::optional<AnlikGoruntu> a = kayitOku(kayit, toplamlarla)) arsiv.push_back(std::move(*a));
  }
  // Trimming follows the filtering, so unusable records do not use up places in the limit.
  eskileriAt(arsiv);
  return arsiv;
}

}  // namespace

std::optional<AnlikGoruntu> anlikGoruntuOku(const lib::json::Tree& j) { return kayitOku(j, true); }

lib::json::Tree icmalArsiviJson(std::span<const AnlikGoruntu> arsiv) {
  lib::json::Tree j = lib::json::Tree::array();
  for (const AnlikGoruntu& a : arsiv) j.push_back(anlikGoruntuJson(a));
  return j;
}

std::vector<AnlikGoruntu> icmalArsiviOku(const lib::json::Tree& j) { return arsivOku(j, true); }

std::vector<AnlikGoruntu> icmalArsiviBasliklari(const lib::json::Tree& j) { return arsivOku(j, false); }

void icmalArsivineEkle(std::vector<AnlikGoruntu>& arsiv, AnlikGoruntu anlik) {
  // File snapshots skip the search and are appended each time; they are also never the one
  // replaced.
  if (anlik.kaynak != DOSYA_ANLIK) {
    const auto ayni = std::find_if(arsiv.begin(), arsiv.end(), [&](const AnlikGoruntu& a) {
      return a.kaynak != DOSYA_ANLIK && a.yid == anlik.yid && a.imza == anlik.imza;
    });
    if (ayni != arsiv.end()) {
      // The old id is copied before the assignment overwrites it, so a selection stored by id
      // still finds the snapshot.
      anlik.id = ayni->id;
      *ayni = std::move(anlik);
      return;
    }
  }
  arsiv.push_back(std::move(anlik));
  eskileriAt(arsiv);
}

// The result points into arsiv, so it must not be used after the archive is changed or destroyed.
// An explicit choice is returned even if its signature or form differs; an id no longer found
// falls through to the automatic choice.
const AnlikGoruntu* oncekiDonemSec(std::span<const AnlikGoruntu> arsiv, std::string_view secim,
                                   std::string_view yid, std::string_view imza) {
  if (secim == "yok") return nullptr;
  if (!secim.empty()) {
    for (const AnlikGoruntu& a : arsiv) {
      if (a.id == secim) return &a;
    }
  }
  const AnlikGoruntu* en = nullptr;
  for (const AnlikGoruntu& a : arsiv) {
    if (a.imza != imza || (a.yid == yid && a.kaynak != DOSYA_ANLIK)) continue;
    // Times are compared as text, which follows time order while the ISO texts share one format.
    // On equal times the later record in the archive wins.
    if (!en || a.t >= en->t) en = &a;
  }
  return en;
}

}  // namespace drv
