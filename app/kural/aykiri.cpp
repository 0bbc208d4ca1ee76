/*
 * Looks for unit totals that stand out and words a Turkish warning for each. aykiriBul settles the
 * ratio threshold once, then runs birimlerArasi for each numeric column and, given an earlier
 * snapshot, oncekiDonem for the same columns. Both append to one result vector, so comparisons
 * between units come before those with the previous period. A column missing from a unit is
 * skipped and not read as zero.
 */
#include "app/kural/aykiri.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "app/kural/kural.hpp"

namespace drv {

namespace {

// Brings the median absolute deviation to the scale of a standard deviation for normally
// distributed values.
constexpr double MAD_OLCEGI = 1.4826;
constexpr double ENAZ_SKOR = 3.5;

// A whole number from 10 on, else one decimal, with a decimal comma.
std::string oranYazisi(double oran) {
  // 3.04 gives "3,0" and 12.4 gives "12"; 9.96 still takes the decimal branch and gives "10,0".
  char buf[64];
  if (oran >= 10) {
    std::snprintf(buf, sizeof buf, "%.0f", std::round(oran));
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", std::round(oran * 10) / 10);
  }
  std::string s = buf;
  if (const auto nokta = s.find('.'); nokta != std::string::npos) s[nokta] = ',';
  return s;
}

std::string yuzde(double oran) {
  return std::to_string(static_cast<long long>(std::llround(oran * 100)));
}

// Null means the unit has no total for the column, which differs from a total of 0. The pointer is
// into birim.
const double* degeri(const BirimToplami& birim, const std::string& sutun) {
  const auto it = birim.deg.find(sutun);
  return it == birim.deg.end() ? nullptr : &it->second;
}

void birimlerArasi(const BirimToplamlari& toplamlar, const std::string& sutun, const AykiriSecenegi& secenek,
                   double esik, std::vector<Aykiri>& sonuc) {
  std::vector<std::pair<const BirimToplami*, double>> degerler;
  for (const auto& [anahtar, birim] : toplamlar) {
    if (const double* x = degeri(birim, sutun)) degerler.emplace_back(&birim, *x);
  }
  if (degerler.size() < secenek.enAzBirim || degerler.empty()) return;
  std::vector<double> xs;
  xs.reserve(degerler.size());
  for (const auto& d : degerler) xs.push_back(d.second);
  const double m = medyan(xs);
  // The ratio below needs a positive median; the negated test also stops on NaN.
  if (!(m > 0)) return;
  // xs now holds distances from the median; degerler keeps the original totals for the loop below.
  for (double& x : xs) x = std::fabs(x - m);
  const double d = medyan(std::move(xs));
  for (const auto& [birim, x] : degerler) {
    const double fark = std::fabs(x - m);
    if (fark < secenek.enAzFark) continue;
    // For 10, 11, 12, 13 and 60 the median is 12 and the median distance 1, so 60 scores 48 /
    // 1.4826, about 32, with ratio 5. If the median distance is 0, the score is infinite and only
    // the absolute difference and the ratio decide.
    const double skor = d == 0 ? std::numeric_limits<double>::infinity() : fark / (MAD_OLCEGI * d);
    if (!(skor >= ENAZ_SKOR)) continue;
    const double oran = x / m;
    std::string sorun;
    if (oran >= esik) {
      sorun = "diğerlerinin ortancasının " + oranYazisi(oran) + " katı (ortanca " + fmt(m) + ")";
    } else if (oran <= 1 / esik) {
      sorun = "diğerlerinin ortancasından çok düşük (ortanca " + fmt(m) + ")";
    } else {
      continue;
    }
    sonuc.push_back({std::string(AYKIRI_BIRIMLER), birim->ad, birim->kod, sutun, x, m, std::move(sorun)});
  }
}

void oncekiDonem(const BirimToplamlari& toplamlar, const std::vector<SutunTanimi>& sayisal,
                 const AnlikGoruntu& onceki, const AykiriSecenegi& secenek, double esik,
                 std::vector<Aykiri>& sonuc) {
  for (const auto& [anahtar, birim] : toplamlar) {
    const auto eski = onceki.birim.find(anahtar);
    if (eski == onceki.birim.end()) continue;
    for (const SutunTanimi& s : sayisal) {
      const double* xp = degeri(birim, s.name);
      const double* yp = degeri(eski->second, s.name);
      if (!xp || !yp) continue;
      const double x = *xp, y = *yp;
      std::string sorun;
      // With a threshold of 3, going from 20 to 60 reads as a 200 percent rise, and from 60 to 15
      // as a 75 percent fall. The ratio needs both totals positive; a drop to exactly 0 is handled
      // separately below.
      if (x > 0 && y > 0 && std::fabs(x - y) >= secenek.enAzFark) {
        const double oran = x / y;
        if (oran >= esik) {
          sorun = "önceki döneme göre %" + yuzde(oran - 1) + " artış (önceki " + fmt(y) + ")";
        } else if (oran <= 1 / esik) {
          sorun = "önceki döneme göre %" + yuzde(1 - oran) + " azalış (önceki " + fmt(y) + ")";
        }
      } else if (y >= 10 && x == 0) {
        sorun = "önceki dönemde " + fmt(y) + ", şimdi 0";
      }
      if (!sorun.empty()) {
        sonuc.push_back({std::string(AYKIRI_ONCEKI), birim.ad, birim.kod, s.name, x, y, std::move(sorun)});
      }
    }
  }
}

}  // namespace

double medyan(std::vector<double> degerler) {
  if (degerler.empty()) return 0;
  const std::size_t orta = degerler.size() / 2;
  // Taken by value because this reorders the elements. Afterwards nothing before orta is larger
  // than the element there, so the lower middle is the maximum of that part: 4, 1, 3, 2 gives 3
  // and 2, hence 2.5.
  std::nth_element(degerler.begin(), degerler.begin() + static_cast<std::ptrdiff_t>(orta), degerler.end());
  const double ust = degerler[orta];
  if (degerler.size() % 2 == 1) return ust;
  const double alt = *std::max_element(degerler.begin(), degerler.begin() + static_cast<std::ptrdiff_t>(orta));
  return (alt + ust) / 2;
}

std::vector<Aykiri> aykiriBul(const BirimToplamlari& toplamlar, const std::vector<SutunTanimi>& sayisal,
                              const AnlikGoruntu* onceki, const AykiriSecenegi& secenek) {
  // Keeping the threshold above 1 puts its reciprocal below 1, so a ratio cannot count as both
  // high and low. A non-finite setting falls back to 3.
  const double esik = std::isfinite(secenek.esik) ? std::max(1.5, secenek.esik) : 3.0;
  std::vector<Aykiri> sonuc;
  for (const SutunTanimi& s : sayisal) birimlerArasi(toplamlar, s.name, secenek, esik, sonuc);
  if (onceki) oncekiDonem(toplamlar, sayisal, *onceki, secenek, esik, sonuc);
  return sonuc;
}

}  // namespace drv
