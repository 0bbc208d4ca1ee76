#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/workspace/alim/cevap_islemleri.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// One row of a form's file table, as the page draws it.
struct DosyaSatiri {
  std::size_t indeks = 0;
  std::string dosya;
  std::string durum;       // "OK", "BOZUK", …
  std::string rozet;       // the compact badge: "Birleşti", "Onay bekliyor", …
  std::string durumMetni;  // the full status text, folded under the badge
  std::string tarih;
  std::string gonderenKod, gonderenAd;
  std::string bulgu, bulguYer;  // the sender text found in the file and where
  bool bulguEmin = false;
  bool dikkat = false;          // needs the user's attention (the "Dikkat" filter)
  bool cokDosyali = false;      // its sender has two or more merged files
  bool sayfaSecilebilir = false;  // read with sheets the user can choose from
  std::vector<std::string> sorunlar;
  EslesmeSayisi eslesme;
  bool otomatikEslendi = false;  // merged after its columns were mapped by header names
};

std::vector<DosyaSatiri> dosyaSatirlari(const Calisma& calisma, const Yazi& yazi);

// "Formül hatası: D12 (#DEĞER!)" for a read reply whose mapped data cells
// hold formula errors (their values are missing from every sum); "" else.
std::string cevapFormulNotu(const Yazi& yazi, const Cevap& cevap);

// "Neden: …" of a waiting file: its first three issues without the leading
// waiting note, or "sütun adları ya da sırası farklı" when none; for an
// unreadable file what the user should do about it.
std::string bekleyenNedeni(const DosyaSatiri& satir);

}  // namespace drv
