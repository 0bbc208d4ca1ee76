#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// What the form screen shows about one form: the step bar, the rail box of
// senders still missing and the bottom bar's counts.

enum class AdimIsareti { yok, tamam, uyari, hazir };

struct Adim {
  AdimIsareti isaret = AdimIsareti::yok;
  std::string alt;  // the small line under the step's name
};

struct FormOzeti {
  std::string baslik;
  std::string sablonAdi;  // the blank form's file name as shown
  bool basit = false;
  bool ilkOrnek = false;     // a simple merge taking its first file as sample
  std::string ornekAdi;      // the sample file's name once taken
  bool formsuz = false;
  bool sablonHazir = false;          // a blank form, formless, or a simple merge sampling its first file
  bool sablonKaldirilabilir = false;  // a blank form is loaded and the form is not formless
  bool wordSablon = false;           // the blank form is a Word document
  bool liste = false;                // a sender list applies

  std::size_t dosya = 0;
  std::size_t birlesen = 0;      // merged replies ("OK")
  std::size_t birlesti = 0;      // merged with a sender, or all merged without a list
  std::size_t gonderenSec = 0;   // merged without a sender while a list applies
  std::size_t onayBekliyor = 0;  // "BOZUK"
  std::size_t okunamadi = 0;     // "OKUNAMADI"
  bool sorunVar = false;         // some reply is "BOZUK" or "OKUNAMADI"

  std::array<Adim, 4> adimlar;
  int simdikiAdim = 1;  // 1..4, marked "current" in the step bar
  int acikAdim = 1;     // 1..4, the section to open when it changes

  std::vector<std::string> gelmeyenler;  // the first names of senders not delivered
  std::size_t gelmeyenSayisi = 0;
};

inline constexpr std::size_t GELMEYEN_GOSTERILEN = 60;

// The title of form `indeks`: its subject, or "Form 2" without one.
std::string yaziBasligi(const Yazi& yazi, std::size_t indeks);

FormOzeti formOzeti(const Calisma& calisma, std::size_t indeks);

}  // namespace drv
