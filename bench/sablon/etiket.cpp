// Filling a large boxed staff form from a large list: 3 sheets, each with
// 100 department blocks (a merged heading, 2 "Alan Şefi" and 3 "Atölye
// Şefi" boxes) and 3,000 people whose units name the blocks, 1,000 of them
// with a unit no block has. Every sheet is filled from the whole list and
// the report sheet lists what stayed out. Prints one JSON line with the
// best of five runs, the boxes, the names written and the output size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sablon/etiket/etiket_uret.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace {

constexpr int blok = 100;
constexpr int sayfa = 3;
constexpr int kisi = 3000;

std::string bolum(int i) { return "Bölüm " + std::to_string(i) + " Teknolojisi"; }

std::vector<std::uint8_t> sablon() {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook k;
  for (int s = 0; s < sayfa; ++s) {
    auto& ws = k.sheets.emplace_back();
    ws.name = "Kadro " + std::to_string(s + 1);
    for (int b = 0; b < blok; ++b) {
      const std::uint32_t r = static_cast<std::uint32_t>(b) * 4;
      ws.rows.push_back({OutputCell::of_text(bolum(b) + " Alanı")});
      ws.rows.push_back({OutputCell::of_text("Alan Şefi"), OutputCell::of_text("Alan Şefi")});
      ws.rows.push_back({OutputCell::of_text("Atölye Şefi"), OutputCell::of_text("Atölye Şefi"),
                         OutputCell::of_text("Atölye Şefi")});
      ws.rows.emplace_back();
      ws.merges.push_back({r, 0, r, 2});
    }
  }
  return lib::workbook::write_xlsx(k);
}

}  // namespace

int main() {
  const std::vector<std::uint8_t> paket = sablon();
  std::vector<drv::EtiketKisi> kisiler;
  for (int i = 0; i < kisi; ++i) {
    const bool yok = i % 3 == 2;
    std::string birim = yok ? "Başka Alan " + std::to_string(i) : bolum(i % blok);
    std::string ad = "Kişi " + std::to_string(i);
    kisiler.push_back({(i / blok) % 2 ? "atolye" : "alan", ad, birim, "", birim + " " + ad, static_cast<std::size_t>(i)});
  }
  double enIyi = 1e18;
  drv::EtiketUretimi u;
  for (int tur = 0; tur < 5; ++tur) {
    const auto bas = std::chrono::steady_clock::now();
    u = drv::etiketUret(paket, kisiler);
    enIyi = std::min(enIyi, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count());
  }
  std::printf("{\"sheets\":%d,\"boxes\":%zu,\"people\":%d,\"written\":%zu,\"ms\":%.1f,\"bytes\":%zu}\n", sayfa,
              u.plan.slotlar.size(), kisi, u.plan.yazmalar.size(), enIyi, u.out.size());
  return 0;
}
