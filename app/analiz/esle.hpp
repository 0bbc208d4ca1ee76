#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

// The automatic column mapping by header names (DRV_ESLE).
struct OtomatikEslesme {
  SutunHaritasi map;
  std::vector<std::string> eksik;  // template columns left empty
  std::vector<std::string> fazla;  // reply columns with data and no partner
  std::size_t eslesen = 0;
  std::size_t sablonSutunu = 0;
  double enDusukPuan = 1;          // lowest accepted pair score, 1 when none

  // How good a header row is for a reply (the header search's score).
  double puan() const {
    return 10.0 * static_cast<double>(eslesen) - 3.0 * static_cast<double>(eksik.size()) -
           2.0 * static_cast<double>(fazla.size()) + enDusukPuan;
  }
};

// Pairs the blank form's columns with the reply's by the header-pair score
// (0.78 or more), best pairs first, each column once.
OtomatikEslesme otomatikEsle(const Analiz& sablon, const Analiz& cevap);

// A better sheet and header row for a waiting reply (DRV_BASLIK_ARA): each
// of the first 15 rows of every sheet (or of `yalnizSayfa`) tried as the
// header, the best mapping kept when it beats the current one.
struct BaslikAdayi {
  std::size_t sayfa = 0;
  std::size_t baslikSatiri = 0;
  std::shared_ptr<const Analiz> analiz;
  OtomatikEslesme eslesme;
};
std::optional<BaslikAdayi> baslikAra(const Kaynak& cevap, const Analiz& sablon,
                                     const Analiz& mevcut, std::optional<std::size_t> yalnizSayfa);

}  // namespace drv
