#pragma once

// What one template sheet of a book receives from the answers: the cells to
// write and what the report says of it.
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/metin/sayi.hpp"
#include "app/sablon/hucre_yaz.hpp"
#include "app/sablon/kitap/kitap_tablo.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// An answer's value as it is written: a text trimmed (a view of the sheet's).
inline Deger kirpikDeger(const GorunumHucresi& h) {
  return h.tur == GorunumHucresi::Tur::metin ? Deger(jsKirp(h.metin)) : h.deger();
}

// An answer file read into its sheets.
struct OkunanCevap {
  std::string dosya;
  std::vector<SayfaGorunumu> sayfalar;
};

// Answer sheets that took part, as (answer, sheet) indices.
using KullanilanSayfalar = std::set<std::pair<std::size_t, std::size_t>>;

struct SayfaPlani {
  std::vector<HucreKaydi> hucreler;  // texts view the answers' sheets
  std::size_t farkli = 0;            // template kept its own value
  std::size_t yersiz = 0;            // no place: hidden, or template content
  std::string durum;
  std::string not_;
};

// A table sheet filled with the rows of every answer's best matching sheet,
// one below the other; nothing when fewer than two answers match and the
// one match is not shifted.
std::optional<SayfaPlani> tabloPlani(const SayfaGorunumu& sablon, const TabloBasliklari& basliklar,
                                     std::span<const OkunanCevap> cevaplar, KullanilanSayfalar& kullanilan);

// Any other sheet: each answer's paired sheet moved back onto the template,
// filling its empty cells; answers filling the same block are stacked.
SayfaPlani hucrePlani(const SayfaGorunumu& sablon, std::span<const OkunanCevap> cevaplar,
                      KullanilanSayfalar& kullanilan);

}  // namespace drv
