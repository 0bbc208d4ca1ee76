#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// What the archive window selects: person entries of a kind ("" all), of a
// year (the first four characters of the time, "" all) whose normalised
// name, role, unit, template, place and kind hold the normalised search.
struct ArsivSuzgeci {
  std::string tur;
  std::string yil;
  std::string ara;
};

// The selected person entries as indices into `kayit`, newest first.
std::vector<std::size_t> arsivSec(const Calisma& calisma, const ArsivSuzgeci& suzgec);

// A person entry as the table shows it.
struct ArsivSatiri {
  std::size_t indeks = 0;  // in `kayit`, for deleting it
  std::string islem;       // its operation's id
  std::string tarih;       // local "15.12.2026 09:23"
  std::string ad, rol, birim, sablon, yer, tur;
};
ArsivSatiri arsivSatiri(const Calisma& calisma, std::size_t indeks, const Ortam& ortam);

// When one person is selected: the name and, per role (the kind when the
// role is empty), "Alan Şefi: 2 kez; ilk 01.02.2026, son 05.06.2026".
struct KisiOzeti {
  std::string ad;
  std::vector<std::string> roller;
};

// Everything the archive window shows for a filter.
struct ArsivGorunumu {
  std::vector<std::string> turler;  // every kind of a person entry, sorted
  std::vector<std::string> yillar;  // every year of a person entry, newest first
  int saklaAy = 24;
  std::size_t secilen = 0;             // selected entries in all
  std::vector<ArsivSatiri> satirlar;   // the first 400 of them
  // "5 kayıt, 2 kişi (toplam arşiv: 9 kayıt, 3 işlem)."
  std::string ozet;
  std::optional<KisiOzeti> kisi;
  // The newest 60 operations: "15.12.2026 09:23 – kind – template (summary)".
  std::vector<std::string> gunluk;
};

inline constexpr std::size_t kArsivSatirSiniri = 400;
inline constexpr std::size_t kArsivGunlukSiniri = 60;

ArsivGorunumu arsivGorunumu(const Calisma& calisma, const ArsivSuzgeci& suzgec, const Ortam& ortam);

// The operations as indices into `islem`, newest first.
std::vector<std::size_t> islemlerYeniOnce(const Calisma& calisma);

}  // namespace drv
