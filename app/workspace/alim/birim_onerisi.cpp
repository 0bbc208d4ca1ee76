/*
 * Guesses the unit type of a form and stores it when the guess is something other than okul. The
 * evidence is a list of codes and a list of names: both come from the stored senders, and replies
 * add codes when the form has a blank form. birimTuruTahmin judges the two lists, and without a
 * usable guess the form stays unchanged.
 */
#include "app/workspace/alim/birim_onerisi.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

constexpr std::size_t KOD_ORNEGI = 50;
constexpr std::array<std::string_view, 7> KOD_ANAHTARLARI = {"kurum kodu", "il kodu",   "ilce kodu",  "birim kodu",
                                                             "okul kodu",  "plaka",     "plaka kodu"};

// The match is exact, so callers must pass the normalised heading.
bool kodSutunu(std::string_view anahtar) {
  for (const auto k : KOD_ANAHTARLARI) {
    if (k == anahtar) return true;
  }
  return false;
}

void cevapKodlari(const Yazi& yazi, std::vector<std::string>& kodlar) {
  std::vector<std::uint32_t> sablonSutunlari;
  for (const SutunTanimi& s : yazi.tpl->cols) {
    if (kodSutunu(s.norm)) sablonSutunlari.push_back(s.c);
  }
  if (sablonSutunlari.empty()) return;
  for (const Cevap& c : yazi.cevaplar) {
    if (!c.an) continue;
    const SutunHaritasi harita = cevapHaritasi(c);
    for (const std::uint32_t ts : sablonSutunlari) {
      // Finds the reply's own column for this blank-form column; a reply without one adds no
      // codes.
      const auto e = harita.find(ts);
      if (e == harita.end()) continue;
      // With start 3 and 200 rows, rows 3 to 52 are read. Blank cells use up the allowance too.
      const std::size_t son = std::min(c.an->aoa.satirSayisi(), c.an->start + KOD_ORNEGI);
      for (std::size_t r = c.an->start; r < son; ++r) {
        const Deger v = c.an->aoa.deger(r, e->second);
        if (!bosMu(v)) kodlar.push_back(metne(v));
      }
    }
  }
}

}  // namespace

std::optional<std::string> birimTuruOner(const Calisma& calisma, Yazi& yazi) {
  if (yaziBirimTuru(yazi) != BirimTuru::okul || bayrakAlani(yazi.alanlar, "birimTuruElle")) return std::nullopt;
  std::vector<std::string> kodlar, adlar;
  const auto okullar = calisma.alanlar.find("okullar");
  if (okullar != calisma.alanlar.end() && okullar->is_array()) {
    for (const auto& o : *okullar) {
      const std::string& kod = metinAlani(o, "kod");
      if (!kod.empty() && !otomatikKod(kod)) kodlar.push_back(kod);
      // Names are added even when the code was skipped, so the two lists do not line up by index.
      adlar.push_back(metinAlani(o, "ad"));
    }
  }
  if (yazi.tpl) cevapKodlari(yazi, kodlar);
  const auto tahmin = birimTuruTahmin(kodlar, adlar);
  if (!tahmin || *tahmin == BirimTuru::okul) return std::nullopt;
  yazi.alanlar["birimTuru"] = std::string(birimTuruAnahtari(*tahmin));
  return birimTuruOtomatikMesaji(*tahmin);
}

}  // namespace drv
