#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/engine/analiz.hpp"
#include "app/engine/gonderen.hpp"
#include "app/engine/karsilastir.hpp"

namespace drv {

inline constexpr std::string_view YER_SAYFA_ADI = "sayfa adı";

// Whose file it is, and where that was seen.
struct Atama {
  std::optional<std::size_t> gonderen;  // index into the list
  std::string_view yer;                 // YER_* of the step that found it
  std::optional<Bulgu> bulgu;           // the name the finder read, if it ran
};

// True for sheet names that say nothing about a sender: "Sayfa1", "Sheet 2",
// "Tablo", "Form 3", "Faaliyet".
bool genelSayfaAdi(std::string_view ad);

// The evidence chain for one reply, first step that yields wins: the table
// and its title area, the file name, then the finder's name and the chosen
// sheet's name through the list match. `bulguKullanilmaz` is set when the
// user cleared the finder's result.
Atama gonderenAta(const Analiz& sablon, const SayfaKaynak& sayfa,
                  const Analiz& cevapAnalizi, const SutunHaritasi& harita,
                  std::string_view dosyaAdi, const GonderenListesi& liste,
                  const KurumBulSecenegi& secenek = {}, bool bulguKullanilmaz = false);

}  // namespace drv
