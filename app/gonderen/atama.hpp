#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/gonderen/gonderen.hpp"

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

// One reply per sheet of a combined sheet filled by several senders
// (DRV_SAYFA_BOL). Empty when the reply stays whole.
struct SayfaBolumu {
  std::size_t sayfa = 0;  // index of the included sheet in the source record
  std::shared_ptr<const Analiz> analiz;
  SutunHaritasi harita;
  std::string bulgu;                    // the name found on the sheet, or the reply's
  std::string_view yer = YER_BASLIK;    // where the finding counts as found
  std::optional<std::size_t> gonderen;  // its list match, when a list exists
};
// The caller adds each part's sender name (or finding) to the split names
// of the merge.
std::vector<SayfaBolumu> sayfaBol(const Kaynak& cevap, std::size_t secilenSayfa,
                                  const Analiz& sablon, const AnalizSecenegi& secenek,
                                  std::string_view cevapBulgusu, const GonderenListesi* liste,
                                  const EslesmeHafizasi& hafiza, bool ilkOrnek = false);

}  // namespace drv
