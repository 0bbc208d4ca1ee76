/*
 * Learns column pairs from an answer's mapping: each pair whose headings are too unlike to be
 * matched by similarity is counted in the `cift` map of the matching memory. Nothing is learned
 * without both analyses and a mapping.
 */
#include "app/workspace/arsiv/eslesme_ogren.hpp"

#include <unordered_map>

#include "app/metin/benzerlik.hpp"
#include "app/workspace/arsiv/eslesme_hafizasi.hpp"

namespace drv {

namespace {

constexpr double kAdEsigi = 0.8;  // the engine's own threshold for a renamed column

// Grid column → heading key.
std::unordered_map<std::uint32_t, const std::string*> basliklar(const Analiz& analiz) {
  // The map points at the headings inside `analiz`, which must therefore outlive it. If a column
  // occurs twice, emplace keeps the first heading.
  std::unordered_map<std::uint32_t, const std::string*> m;
  m.reserve(analiz.cols.size());
  for (const SutunTanimi& s : analiz.cols) m.emplace(s.c, &s.norm);
  return m;
}

}  // namespace

std::size_t eslesmeOgren(Calisma& calisma, const Yazi& yazi, const Cevap& cevap) {
  if (!yazi.tpl || !cevap.an) return 0;
  const SutunHaritasi harita = cevapHaritasi(cevap);
  if (harita.empty()) return 0;
  const auto sablon = basliklar(*yazi.tpl);
  const auto dosya = basliklar(*cevap.an);
  std::size_t ogrenilen = 0;
  for (const auto& [t, r] : harita) {
    const auto ts = sablon.find(t);
    const auto rs = dosya.find(r);
    if (ts == sablon.end() || rs == dosya.end()) continue;
    const std::string& a = *ts->second;
    const std::string& b = *rs->second;
    if (a.empty() || b.empty() || sim(a, b, kAdEsigi) >= kAdEsigi) continue;
    // Fetched only once a pair qualifies, so a call that learns nothing does not create the
    // memory.
    lib::json::Tree& cift = hafizaHaritasi(calisma, "cift");
    lib::json::Tree& sayi = cift[EslesmeHafizasi::anahtar(a, b)];
    // A stored 3 becomes 4; a missing, non-integer or below-1 value starts again at 1.
    sayi = sayi.is_number_integer() && sayi.get<std::int64_t>() >= 1 ? sayi.get<std::int64_t>() + 1 : 1;
    ++ogrenilen;
  }
  return ogrenilen;
}

std::string eslesmeOgrenildiMesaji(std::size_t n) {
  return std::to_string(n).append(
      " sütun eşlemesi hatırlandı; aynı başlıklarla gelen dosyalar bir dahaki sefere otomatik eşlenir.");
}

}  // namespace drv
