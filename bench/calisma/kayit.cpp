// Saving and loading the workspace record at the size the autosave meets:
// one form with a blank template and 500 replies of 50 rows × 20 columns
// (texts, numbers and a code column), each with its analysis, as intake
// leaves them. Times calismaJson (the save) and calismaOku (the load), best
// of five; built natively and for WebAssembly (run with node). Prints one
// JSON line; with a path argument it also writes the record there, so
// run.mjs can time the browser's own JSON.parse and JSON.stringify on it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/analiz/kaynak_oku.hpp"
#include "app/workspace/kayit/calisma_json.hpp"

namespace {

constexpr int cevapSayisi = 500;
constexpr int veriSatiri = 50;
constexpr int sutunSayisi = 20;

std::string cevapMetni(int n) {
  std::string s = "T.C. Çankaya Kaymakamlığı Okul ";
  s.append(std::to_string(n)).append(" Müdürlüğü\nS.No;Okul Adı;Kurum Kodu");
  for (int c = 3; c < sutunSayisi; ++c) s.append(";Öğrenci Sayısı ").append(std::to_string(c));
  s += "\n";
  for (int r = 0; r < veriSatiri; ++r) {
    s.append(std::to_string(r + 1)).append(";Atatürk İlkokulu ").append(std::to_string(n));
    s.append(";").append(std::to_string(700000 + n));
    for (int c = 3; c < sutunSayisi; ++c) s.append(";").append(std::to_string((r * 31 + c * 7 + n) % 400));
    s += "\n";
  }
  return s;
}

std::shared_ptr<const drv::Kaynak> oku(const std::string& metin, const std::string& ad) {
  return std::make_shared<const drv::Kaynak>(drv::kaynakOku(lib::as_bytes(metin), ad));
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  drv::Calisma c = drv::yeniCalisma(drv::Ortam{1765800000000, 180, 7});
  drv::Yazi& y = c.yazilar[0];
  y.alanlar["konu"] = "Öğrenci sayıları";
  y.tplKaynak = oku(cevapMetni(0), "form.csv");
  y.tpl = drv::analyzeSrc(*y.tplKaynak, y.tplKaynak->sayfalar[0]);
  for (int n = 0; n < cevapSayisi; ++n) {
    drv::Cevap cevap;
    const std::string dosya = std::string("cevap_").append(std::to_string(n)).append(".csv");
    cevap.kaynak = oku(cevapMetni(n), dosya);
    cevap.an = drv::analyzeSrc(*cevap.kaynak, cevap.kaynak->sayfalar[0]);
    lib::json::Tree map = lib::json::Tree::object();
    for (int s = 0; s < sutunSayisi; ++s) map[std::to_string(s)] = s;
    cevap.alanlar = lib::json::Tree{
        {"h", std::string("sha").append(std::to_string(n))}, {"dosya", dosya}, {"tarih", "2026-12-15"}, {"durum", "OK"},
        {"okul", {{"ad", std::string("Atatürk İlkokulu ").append(std::to_string(n))}, {"kod", std::to_string(700000 + n)}, {"tur", "ilkokul"}}},
        {"kaynak", nullptr}, {"sayfa", 0}, {"hs", nullptr}, {"an", nullptr}, {"map", map},
        {"issues", lib::json::Tree::array()}, {"tYer", "sayfa başlığı"}};
    y.cevaplar.push_back(std::move(cevap));
  }

  std::string json;
  double yazma = 1e9, okuma = 1e9;
  for (int tur = 0; tur < 5; ++tur) {
    const auto t0 = std::chrono::steady_clock::now();
    json = drv::calismaJson(c);
    const auto t1 = std::chrono::steady_clock::now();
    const auto geri = drv::calismaOku(json);
    const auto t2 = std::chrono::steady_clock::now();
    if (!geri || geri->yazilar[0].cevaplar.size() != cevapSayisi || !geri->yazilar[0].cevaplar.back().an) return 1;
    yazma = std::min(yazma, ms(t1 - t0));
    okuma = std::min(okuma, ms(t2 - t1));
  }
  // The page's saves after the first: the parts' texts remembered from the
  // load, one light field changed.
  drv::ParcaMetinleri metinler;
  auto sayfadaki = drv::calismaOku(json, &metinler);
  if (!sayfadaki) return 1;
  double yeniden = 1e9;
  for (int tur = 0; tur < 5; ++tur) {
    sayfadaki->alanlar["aktif"] = tur % 2;
    const auto t0 = std::chrono::steady_clock::now();
    const std::string tekrar = drv::calismaJson(*sayfadaki, &metinler);
    yeniden = std::min(yeniden, ms(std::chrono::steady_clock::now() - t0));
    if (tekrar.size() != json.size()) return 1;
  }
  if (argc > 1) std::ofstream(argv[1], std::ios::binary) << json;
  std::printf("{\"replies\":%d,\"cells\":%d,\"bytes\":%zu,\"saveMs\":%.1f,\"loadMs\":%.1f,\"resaveMs\":%.1f}\n",
              cevapSayisi, cevapSayisi * (veriSatiri + 2) * sutunSayisi, json.size(), yazma, okuma, yeniden);
  return 0;
}
