/*
 * Small rules that decide how cells of combined tables are compared, rounded, totalled and
 * classed. The list merge asks toplamDisi whether a column gets a total; toplamHucresi then adds
 * up its cells, rounds with yuvarla and takes the number kind from ortakSayiTuru. Nothing here
 * keeps state between calls.
 */
#include "app/birlestirme/birlesim_kural.hpp"

#include <cmath>
#include <optional>

#include "app/denetim/tipler.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

bool toplamSatiri(const std::vector<Deger>& satir) {
  return !satir.empty() && satir[0].metin_mi() && satir[0].metin() == TOPLAM_ETIKETI;
}

std::string karsilastirmaMetni(const Deger& deger) {
  return deger.metin_mi() ? boslukTekle(deger.metin()) : metne(deger);
}

double yuvarla(double x, int basamak) {
  const double k = std::pow(10.0, basamak);
  // Halves go towards positive infinity, below zero too: with basamak 0, 2.5 gives 3 and -2.5
  // gives -2.
  return std::floor(x * k + 0.5) / k;
}

lib::workbook::NumberKind ortakSayiTuru(std::span<const Deger> degerler) {
  std::optional<lib::workbook::NumberKind> tur;
  for (const Deger& d : degerler) {
    if (!d.sayi_mi()) continue;
    if (!tur) {
      tur = d.sayiTuru();
    } else if (*tur != d.sayiTuru()) {
      return lib::workbook::NumberKind::general;
    }
  }
  return tur.value_or(lib::workbook::NumberKind::general);
}

Deger toplamHucresi(std::span<const Deger> degerler, bool yuzde) {
  double toplam = 0;
  std::size_t n = 0;
  for (const Deger& d : degerler) {
    if (bosMu(d) || bosJeton(d)) continue;
    const std::optional<double> x = sayiOku(d);
    // One filled cell that does not read as a number empties the whole total, so a partial sum is
    // never shown.
    if (!x) return {};
    toplam += *x;
    ++n;
  }
  if (n == 0) return {};
  // The mean divides by the cells counted, not by the rows: 50, "-" and 100 give 150 / 2 = 75.
  const double sonuc = yuzde ? yuvarla(toplam / static_cast<double>(n), 4) : yuvarla(toplam, 6);
  return Deger(sonuc, ortakSayiTuru(degerler));
}

bool toplamDisi(const SutunTanimi& sutun, BirimTuru tur) {
  const std::string_view k = sutun.norm;
  // Decided by header alone, before any type is guessed.
  if (siraBasligi(k) || k.find("kurum kodu") != std::string_view::npos ||
      k.find("okul kodu") != std::string_view::npos) {
    return true;
  }
  switch (tipTahmin(sutun, tur)) {
    case Tip::tc: case Tip::telefon: case Tip::kurum: case Tip::tarih:
    case Tip::yil: case Tip::ay: case Tip::saat:
      return true;
    default:
      return false;
  }
}

bool siraNoAnahtari(std::string_view k) {
  for (const std::string_view s : {"s no", "sno", "s n", "sn", "sira", "sira no", "no"}) {
    if (k == s) return true;
  }
  return false;
}

bool kimlikSutunu(std::string_view anahtar) {
  return kodBasligi(anahtar) || kimlikBasligi(anahtar) || anahtar.find("ilce") != std::string_view::npos ||
         anahtar.find("kurum turu") != std::string_view::npos || anahtar.find("okul turu") != std::string_view::npos;
}

}  // namespace drv
