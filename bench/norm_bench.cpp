// Normalisation of typical column headers, the engine's most frequent call.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "app/engine/norm.hpp"

namespace {

constexpr std::array<std::string_view, 8> basliklar{
    "S.NO", "ADI SOYADI", "T.C. Kimlik No", "Okul/Kurum Adı",
    "İLÇE ADI", "Katılımcı Sayısı (Kişi)", "Yapıldığı Tarih", "Açıklamalar\n(varsa)"};

void BM_norm(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto baslik : basliklar) benchmark::DoNotOptimize(drv::norm(baslik));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(basliklar.size()));
}
BENCHMARK(BM_norm);

}  // namespace
