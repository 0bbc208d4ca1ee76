// The previous-period comparison for growing sender lists: a combined
// workbook of N schools (codes typed as numbers, so their leading zeros are
// gone) read against a list of N senders, the outliers of N units against
// it, and the correction list of 10 errors per unit. Prints one JSON line
// per size with the best of three runs, and how the time grows against the
// size: near 1 when every step is linear. Built natively and for
// WebAssembly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/kural/aykiri.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/duzeltme.hpp"
#include "app/kural/onceki_donem.hpp"
#include "app/metin/norm.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace {

using lib::workbook::OutputCell;

std::string kod(int i) { return std::string("07").append(std::to_string(10000 + i)); }

drv::SutunTanimi sutun(std::uint32_t c, const char* ad) { return {c, ad, drv::norm(ad)}; }

struct Girdi {
  std::vector<std::uint8_t> kitap;
  std::vector<drv::Gonderen> liste;
  drv::BirimToplamlari simdi;
  std::vector<drv::HataKaydi> hatalar;
};

Girdi girdi(int n) {
  Girdi g;
  lib::workbook::OutputWorkbook kitap;
  kitap.sheets.resize(1);
  auto& satirlar = kitap.sheets[0].rows;
  satirlar.push_back({OutputCell::of_text("Okul Kodu"), OutputCell::of_text("Okul Adı"),
                      OutputCell::of_text("Öğrenci Sayısı"), OutputCell::of_text("Öğretmen Sayısı")});
  for (int i = 0; i < n; ++i) {
    const std::string ad = std::string("Okul ").append(std::to_string(i));
    // Every tenth school is listed by name only.
    satirlar.push_back({i % 10 == 0 ? OutputCell() : OutputCell::of_number(std::stod(kod(i))),
                        OutputCell::of_text(ad), OutputCell::of_number(100 + i % 50),
                        OutputCell::of_number(10 + i % 7)});
    g.liste.push_back({i % 10 == 0 ? std::string("k").append(std::to_string(i)) : kod(i), ad, ""});
    const std::string anahtar = drv::birimAnahtar(g.liste.back().kod, ad);
    g.simdi[anahtar] = {g.liste.back().kod, ad, {{"Öğrenci Sayısı", i % 97 == 0 ? 0.0 : 100.0 + i % 50},
                                                 {"Öğretmen Sayısı", 10.0 + i % 7}}};
    for (int h = 0; h < 10; ++h) {
      g.hatalar.push_back({ad, g.liste.back().kod, "a.xlsx", static_cast<std::size_t>(h + 2), "Öğrenci Sayısı",
                           "x", "sayı olmalı", "Kural"});
    }
  }
  g.kitap = lib::workbook::write_xlsx(kitap);
  return g;
}

double calistir(const Girdi& g, std::size_t& birim, std::size_t& aykiri, std::size_t& alici) {
  const std::vector<drv::SutunTanimi> sayisal{sutun(2, "Öğrenci Sayısı"), sutun(3, "Öğretmen Sayısı")};
  double enIyi = 1e18;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto onceki = drv::oncekiDosyadan(g.kitap, "gecen.xlsx", "", sayisal, g.liste, "", {});
    const std::vector<drv::Aykiri> a = drv::aykiriBul(g.simdi, sayisal, onceki ? &*onceki : nullptr);
    const std::vector<drv::DuzeltmeAlicisi> l = drv::duzeltmeListesi(g.hatalar, a);
    const auto t1 = std::chrono::steady_clock::now();
    enIyi = std::min(enIyi, std::chrono::duration<double, std::milli>(t1 - t0).count());
    birim = onceki ? onceki->birim.size() : 0;
    aykiri = a.size();
    alici = l.size();
  }
  return enIyi;
}

}  // namespace

int main() {
  double oncekiMs = 0;
  int oncekiN = 0;
  for (const int n : {1000, 4000, 16000}) {
    const Girdi g = girdi(n);
    std::size_t birim = 0, aykiri = 0, alici = 0;
    const double ms = calistir(g, birim, aykiri, alici);
    std::printf("{\"senders\":%d,\"units\":%zu,\"outliers\":%zu,\"recipients\":%zu,\"ms\":%.1f", n, birim, aykiri,
                alici, ms);
    if (oncekiN > 0) std::printf(",\"growth\":%.2f", (ms / oncekiMs) / (static_cast<double>(n) / oncekiN));
    std::printf("}\n");
    oncekiMs = ms;
    oncekiN = n;
  }
  return 0;
}
