/*
 * Builds new rule maps for merging and for column renumbering; both functions leave the maps they
 * are given untouched.
 */
#include "app/kural/kural_birlestir.hpp"

namespace drv {

KuralHaritasi birlestir(const KuralHaritasi& mevcut, const KuralHaritasi& excelden) {
  KuralHaritasi out;
  for (const auto& [sutun, kural] : mevcut) {
    if (!kural.ex) out.emplace(sutun, kural);
  }
  for (const auto& [sutun, kural] : excelden) {
    // A removal marker without `ex` is already in `out` here, so the workbook cannot bring that
    // column's rule back.
    if (out.contains(sutun) || kuralBos(kural)) continue;
    Kural kopya = kural;
    kopya.ex = true;
    out.emplace(sutun, std::move(kopya));
  }
  return out;
}

KuralHaritasi yenidenEsle(const KuralHaritasi& kurallar, const SutunEslemesi& esleme) {
  KuralHaritasi out;
  for (const auto& [sutun, kural] : kurallar) {
    const auto yeni = esleme.find(sutun);
    if (yeni == esleme.end()) continue;
    Kural k = kural;
    k.esit.clear();
    for (const std::uint32_t c : kural.esit) {
      if (const auto e = esleme.find(c); e != esleme.end()) k.esit.push_back(e->second);
    }
    // If two old columns map to one new column, the higher old column's rule overwrites the other.
    out[yeni->second] = std::move(k);
  }
  return out;
}

}  // namespace drv
