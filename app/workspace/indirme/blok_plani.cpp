/*
 * Tests whether the replies can be laid out as repeated copies of a pre-filled blank form, and
 * builds that layout with its rows. blokPlani collects the template's printed texts and measures
 * every reply from birlesimCevaplari against them; the first one that fails ends the attempt
 * without a plan. Once all have passed, it appends each sender's rows and the heading texts chosen
 * by ustBlok, in the order of the replies.
 */
#include "app/workspace/indirme/blok_plani.hpp"

#include <unordered_set>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"

namespace drv {

namespace {

constexpr double ESLESME_ORANI = 0.6;

// Data rows from `start` up to the last one holding any value.
std::uint32_t doluSatirSayisi(const Analiz& a) {
  // Starting at `start` makes a form without values count 0. Blank rows in between are counted:
  // with start 3 and values in rows 3 and 6, `son` ends at 7 and the result is 4.
  std::size_t son = a.start;
  for (std::size_t r = a.start; r < a.aoa.satirSayisi(); ++r) {
    for (std::size_t c = 0; c < a.aoa.satirGenisligi(r); ++c) {
      if (!bosMu(a.aoa.deger(r, c))) {
        son = r + 1;
        break;
      }
    }
  }
  return static_cast<std::uint32_t>(son - a.start);
}

std::string sade(const Deger& d) { return boslukTekle(metne(d)); }

// "okul adi" or "kurum adi", the space optional, in a normalised text.
bool adEtiketi(std::string_view n) {
  for (const char* e : {"okul adi", "okuladi", "kurum adi", "kurumadi"}) {
    if (n.find(e) != std::string_view::npos) return true;
  }
  return false;
}

// The label up to its first separator and the spaces after it.
std::string etiketBasi(const std::string& metin) {
  std::size_t ayirac = std::string::npos;
  for (const char* a : {":", "\xEF\xBC\x9A", "=", "-"}) {  // "：" too
    // npos is the largest value, so a separator that does not occur never wins the minimum, and
    // the earliest one present does.
    ayirac = std::min(ayirac, metin.find(a));
  }
  if (ayirac == std::string::npos) return "OKUL ADI: ";
  // The wide colon takes three bytes in UTF-8; stepping over only one would cut the character
  // apart.
  std::size_t son = ayirac + (metin.compare(ayirac, 3, "\xEF\xBC\x9A") == 0 ? 3 : 1);
  while (son < metin.size() && metin[son] == ' ') ++son;
  return metin.substr(0, son);
}

// The top-area texts of one sender's block.
std::vector<UstBlokHucresi> ustBlok(const Analiz& sablon, const BirlesimCevabi& c) {
  std::vector<UstBlokHucresi> out;
  // Heading rows are compared by position, so another heading height gives no texts at all, not
  // even the sender's name.
  if (c.an->h != sablon.h || sablon.cols.empty()) return out;
  const std::uint32_t ilk = sablon.cols.front().c;
  const auto m = c.map.find(ilk);
  // How far the reply's columns sit to the right of the template's, measured at the first template
  // column. If template column 1 was found in reply column 3, the shift is 2, and reply column 5
  // is written to column 3.
  const long kayma = m == c.map.end() ? 0 : static_cast<long>(m->second) - static_cast<long>(ilk);
  for (std::size_t r = 0; r < sablon.h; ++r) {
    for (std::size_t cc = 0; cc < c.an->aoa.satirGenisligi(r); ++cc) {
      const std::string v = sade(c.an->aoa.deger(r, cc));
      const long sc = static_cast<long>(cc) - kayma;
      // Only texts that differ from the template are kept. The test for a negative column must
      // come before the cast, which would turn it into a huge index.
      if (v.empty() || sc < 0 || v == sade(sablon.aoa.deger(r, static_cast<std::size_t>(sc)))) continue;
      out.push_back({static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(sc), v});
    }
  }
  // From here on the sender left the heading as printed, so its name is put in: into the first
  // name label found, else into the last heading row if its first cell is blank.
  if (!out.empty() || c.okul.ad.empty()) return out;
  for (std::size_t r = 0; r < sablon.h; ++r) {
    for (std::size_t cc = 0; cc < sablon.aoa.satirGenisligi(r); ++cc) {
      const std::string metin = sade(sablon.aoa.deger(r, cc));
      if (!adEtiketi(norm(metin))) continue;
      out.push_back({static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(cc), etiketBasi(metin) + c.okul.ad});
      return out;
    }
  }
  if (sablon.h > 0 && bosMu(sablon.aoa.deger(sablon.h - 1, 0))) {
    out.push_back({static_cast<std::uint32_t>(sablon.h - 1), 0, "OKUL ADI: " + c.okul.ad});
  }
  return out;
}

}  // namespace

std::optional<BlokVerisi> blokPlani(const Calisma& calisma, const Yazi& yazi) {
  if (!yazi.tpl || yazi.tpl->keyCol || yazi.tpl->aoa.satirSayisi() == 0) return std::nullopt;
  const Analiz& sablon = *yazi.tpl;
  AlinanCevaplar alinan = birlesimCevaplari(calisma, yazi);
  if (alinan.cevaplar.empty()) return std::nullopt;

  const std::uint32_t T = doluSatirSayisi(sablon);
  if (T < 1) return std::nullopt;
  std::vector<std::uint32_t> icerik;  // template columns that are not serial numbers
  for (const SutunTanimi& s : sablon.cols) {
    // Serial numbers are the same in every reply and would raise the match count without proving
    // anything.
    if (!siraNoAnahtari(s.norm)) icerik.push_back(s.c);
  }
  // The printed texts: (data row, column) → text, blanks left out.
  struct Basili {
    std::uint32_t i, c;
    std::string metin;
  };
  std::vector<Basili> basili;
  for (std::uint32_t i = 0; i < T; ++i) {
    for (const std::uint32_t c : icerik) {
      // `i` counts from the first data row, so the same pair can be read in a reply whose data
      // starts on another row.
      std::string m = sade(sablon.aoa.deger(sablon.start + i, c));
      if (!m.empty()) basili.push_back({i, c, std::move(m)});
    }
  }
  if (basili.size() < 3) return std::nullopt;

  for (const BirlesimCevabi& c : alinan.cevaplar) {
    if (doluSatirSayisi(*c.an) != T) return std::nullopt;
    std::size_t es = 0;
    for (const Basili& b : basili) {
      const auto m = c.map.find(b.c);
      // A printed text whose column the reply lacks counts as changed.
      if (m != c.map.end() && sade(c.an->aoa.deger(c.an->start + b.i, m->second)) == b.metin) ++es;
    }
    // With 10 printed texts, 6 matches pass and 5 refuse the plan for all senders.
    if (static_cast<double>(es) < ESLESME_ORANI * static_cast<double>(basili.size())) return std::nullopt;
  }

  BlokVerisi v;
  v.plan.T = T;
  v.plan.n = static_cast<std::uint32_t>(alinan.cevaplar.size());
  v.plan.start = static_cast<std::uint32_t>(sablon.start);
  for (const BirlesimCevabi& c : alinan.cevaplar) {
    for (std::uint32_t i = 0; i < T; ++i) {
      SatirNesnesi s;
      // Cells are keyed by template column while the value comes from the reply's own column. Row
      // i of sender k lands at k × T + i: with T = 4, row 1 of the third sender is entry 9.
      for (const auto& [sc, cc] : c.map) s.hucreler.emplace_back(sc, c.an->aoa.deger(c.an->start + i, cc));
      v.satirlar.push_back(std::move(s));
    }
    v.plan.ustBlok.push_back(ustBlok(sablon, c));
    v.plan.okulAd.push_back(c.okul.ad);
    // `alinan` ends with this function, and an analysis made by a sheet split may have no other
    // owner, so the result must share ownership of both.
    v.sahip.tut(c.an);
    v.sahip.tut(c.kaynak);
  }
  return v;
}

}  // namespace drv
