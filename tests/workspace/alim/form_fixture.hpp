#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/geri_al.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv::form_test {

inline const Ortam ortam{1765800000000, 180, 1};

// A blank form with a school-name column and two counts.
inline std::vector<std::uint8_t> bosForm() {
  using lib::workbook::OutputCell;
  lib::workbook::OutputWorkbook kitap;
  auto& sayfa = kitap.sheets.emplace_back();
  sayfa.name = "Form";
  sayfa.rows = {{OutputCell::of_text("Okul Adı"), OutputCell::of_text("Öğrenci Sayısı"),
                 OutputCell::of_text("Öğretmen Sayısı")}};
  return lib::workbook::write_xlsx(kitap);
}

// A reply in CSV: the school's name on each data row.
inline std::string cevap(const std::string& okul, int satir = 1) {
  std::string s = "Okul Adı;Öğrenci Sayısı;Öğretmen Sayısı\n";
  for (int i = 0; i < satir; ++i) s.append(okul).append(";").append(std::to_string(100 + i)).append(";8\n");
  return s;
}

// One form with its blank form; files added as the page adds them.
struct Form {
  Calisma calisma = yeniCalisma(ortam);
  GeriAlma geri;
  std::deque<std::string> metinler;  // the files' bytes outlive the intake

  explicit Form(lib::json::Tree okullar = lib::json::Tree::array()) {
    calisma.alanlar["okullar"] = std::move(okullar);
    sablonKoy(calisma, calisma.yazilar[0], bosForm(), "form.xlsx", ortam);
  }
  struct Dosya {
    std::string ad, metin, tarih = "2026-12-01";
  };
  void ekle(const std::vector<Dosya>& dosyalar) {
    DosyaAlimi alim(calisma, 0);
    for (const Dosya& d : dosyalar) {
      metinler.push_back(d.metin);
      alim.ekle({d.ad, lib::as_bytes(metinler.back()), d.tarih}, ortam);
    }
    alim.bitir(ortam);
  }
  Yazi& yazi() { return calisma.yazilar[0]; }
  lib::json::Tree& alan(std::size_t cevap) { return yazi().cevaplar.at(cevap).alanlar; }
  std::string okul(std::size_t cevap) {
    const lib::json::Tree& o = alan(cevap)["okul"];
    return o.is_object() ? metinAlani(o, "ad") : std::string();
  }
};

inline lib::json::Tree gonderenKaydi(const char* ad, const char* kod) {
  return lib::json::Tree{{"ad", ad}, {"kod", kod}, {"tur", ""}};
}

}  // namespace drv::form_test
