// Filling a ten-sheet form book from 40 schools' filled copies: six fixed
// blocks of 20 labelled rows (answers filling the same block are stacked,
// one school below the other), three staff tables whose 15 rows per school
// are stacked under the header with running serial numbers, and a sheet of
// instructions. Every other school renamed its first block's sheet, which
// is then paired by content. Each run reads the template and the 40
// answers, pairs every sheet, writes the book and appends its report.
// Prints one JSON line with the best of five runs, the cells written and
// the output size; with a path given, writes the output there. Built
// natively and for WebAssembly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/sablon/kitap/kitap_uret.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace {

using lib::workbook::OutputCell;

constexpr int okulSayisi = 40;
constexpr int blokSayisi = 6;
constexpr int tabloSayisi = 3;
constexpr int madde = 20;
constexpr int personel = 15;

// The book; with a school number, that school's filled copy.
std::vector<std::uint8_t> kitap(int okul) {
  lib::workbook::OutputWorkbook k;
  for (int b = 0; b < blokSayisi; ++b) {
    auto& s = k.sheets.emplace_back();
    s.name = "Bölüm " + std::to_string(b + 1);
    if (okul >= 0 && b == 0 && okul % 2 == 1) s.name = "Okulumuz " + std::to_string(okul);
    s.rows.push_back({OutputCell::of_text("BÖLÜM " + std::to_string(b + 1) + " – SAYILAR")});
    s.rows.push_back({OutputCell::of_text("Konu"), OutputCell::of_text("Kız"), OutputCell::of_text("Erkek")});
    for (int i = 0; i < madde; ++i) {
      auto& r = s.rows.emplace_back();
      r.push_back(OutputCell::of_text("Madde " + std::to_string(b + 1) + "." + std::to_string(i + 1)));
      if (okul >= 0) {
        r.push_back(OutputCell::of_number((okul + i) % 30));
        r.push_back(OutputCell::of_number((okul * 7 + i) % 25));
      }
    }
  }
  for (int t = 0; t < tabloSayisi; ++t) {
    auto& s = k.sheets.emplace_back();
    s.name = "Liste " + std::to_string(t + 1);
    s.rows.push_back({OutputCell::of_text("PERSONEL LİSTESİ " + std::to_string(t + 1))});
    s.rows.emplace_back();
    s.rows.push_back({OutputCell::of_text("S.NO"), OutputCell::of_text("ADI SOYADI"), OutputCell::of_text("GÖREVİ"),
                      OutputCell::of_text("BRANŞI"), OutputCell::of_text("SAAT")});
    for (int i = 0; okul >= 0 && i < personel; ++i) {
      s.rows.push_back({OutputCell::of_number(i + 1),
                        OutputCell::of_text("Kişi " + std::to_string(okul) + "-" + std::to_string(i)),
                        OutputCell::of_text(i % 3 == 0 ? "Müdür Yardımcısı" : "Öğretmen"),
                        OutputCell::of_text(i % 2 == 0 ? "Matematik" : "Türkçe"), OutputCell::of_number(10 + i % 12)});
    }
  }
  auto& a = k.sheets.emplace_back();
  a.name = "Açıklamalar";
  for (const char* m : {"AÇIKLAMALAR", "1. Her sayfayı doldurunuz.", "2. Sayıları rakamla yazınız.",
                        "3. Personel listesine herkesi yazınız."}) {
    a.rows.push_back({OutputCell::of_text(m)});
  }
  return lib::workbook::write_xlsx(k);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::uint8_t> sablon = kitap(-1);
  std::deque<std::vector<std::uint8_t>> baytlar;
  std::vector<drv::KitapGirdisi> cevaplar;
  for (int o = 0; o < okulSayisi; ++o) {
    baytlar.push_back(kitap(o));
    cevaplar.push_back({"okul_" + std::to_string(o + 1) + ".xlsx", baytlar.back()});
  }
  double ms = 1e18;
  drv::KitapSonucu sonuc;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    sonuc = drv::kitapUret(sablon, cevaplar);
    const auto t1 = std::chrono::steady_clock::now();
    ms = std::min(ms, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (argc > 1) {
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(sonuc.out.data()), static_cast<std::streamsize>(sonuc.out.size()));
  }
  std::printf("{\"sheets\":%zu,\"answers\":%d,\"filled\":%zu,\"cells\":%zu,\"ms\":%.1f,\"bytes\":%zu}\n",
              sonuc.toplamSayfa, okulSayisi, sonuc.dolan, sonuc.topYaz, ms, sonuc.out.size());
  return 0;
}
