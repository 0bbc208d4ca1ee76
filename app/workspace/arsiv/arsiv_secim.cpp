/*
 * Selects, sorts and words archive entries for display, without changing the archive. Everything
 * works on indices into the stored lists: arsivSec filters the person entries, yeniOnce orders
 * them, and arsivSatiri turns one index into a table row. arsivGorunumu combines these for the
 * whole window and adds the filter choices, the summary line, the single-person details and the
 * operation log. The indices fit the lists only as they are at that moment, so they must not be
 * kept across a deletion.
 */
#include "app/workspace/arsiv/arsiv_secim.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/arsiv/arsiv_zaman.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// Indices of a list, newest first; entries of one moment keep their order.
std::vector<std::size_t> yeniOnce(const Tree& liste, std::vector<std::size_t> indeksler) {
  // The times are stored by list index, not by position in `indeksler`, so the vector is as long
  // as the whole list although only the chosen slots are filled. The comparison is on plain text,
  // which works because archive times have a fixed layout.
  std::vector<std::string> zaman(liste.size());
  for (std::size_t i : indeksler) zaman[i] = metinYaDaSayiAlani(liste[i], "t");
  std::stable_sort(indeksler.begin(), indeksler.end(),
                   [&](std::size_t a, std::size_t b) { return zaman[a] > zaman[b]; });
  return indeksler;
}

// The fields are joined before norm runs, so one search runs over all six and a hit may span the
// end of one field and the start of the next.
std::string aranan(const Tree& g) {
  std::string metin;
  for (const char* alan : {"ad", "rol", "birim", "sablon", "yer", "tur"}) {
    metin.append(metinYaDaSayiAlani(g, alan)).append(" ");
  }
  return norm(metin);
}

// Running count of one role with its earliest and latest time, both kept as archive texts until
// they are printed.
struct RolSayimi {
  std::size_t sayi = 0;
  std::string ilk, son;  // archive times
};

// The person's entries only: nameless entries may stand beside them.
KisiOzeti kisiOzeti(const Tree& kayit, const std::vector<std::size_t>& secilen, const std::string& anahtar,
                    const Ortam& ortam) {
  // `secilen` comes newest first, so `sira` lists the roles by their latest use; the hash map
  // alone would give no fixed order. `anahtar` must already be normalised, since it is compared
  // with normalised names.
  KisiOzeti oz;
  std::vector<std::string> sira;
  std::unordered_map<std::string, RolSayimi> roller;
  for (std::size_t i : secilen) {
    const Tree& g = kayit[i];
    if (norm(metinYaDaSayiAlani(g, "ad")) != anahtar) continue;
    if (oz.ad.empty()) oz.ad = metinYaDaSayiAlani(g, "ad");  // as the newest entry writes it
    std::string rol(jsKirp(metinYaDaSayiAlani(g, "rol")));
    if (rol.empty()) rol = metinYaDaSayiAlani(g, "tur");
    const std::string t = metinYaDaSayiAlani(g, "t");
    auto [it, yeni] = roller.try_emplace(rol);
    if (yeni) {
      sira.push_back(rol);
      // Both ends start from the first time seen. Left empty, `ilk` would stay empty for good, as
      // an empty text sorts before every other.
      it->second.ilk = it->second.son = t;
    }
    ++it->second.sayi;
    it->second.ilk = std::min(it->second.ilk, t);
    it->second.son = std::max(it->second.son, t);
  }
  for (const std::string& rol : sira) {
    const RolSayimi& r = roller.at(rol);
    std::string satir = rol;
    satir.append(": ").append(std::to_string(r.sayi)).append(" kez; ilk ");
    satir.append(yerelGun(r.ilk, ortam.saatFarkiDakika)).append(", son ");
    oz.roller.push_back(satir.append(yerelGun(r.son, ortam.saatFarkiDakika)));
  }
  return oz;
}

std::string gunlukSatiri(const Tree& g, const Ortam& ortam) {
  std::string satir = yerelGunSaat(metinYaDaSayiAlani(g, "t"), ortam.saatFarkiDakika);
  satir.append(" – ").append(metinYaDaSayiAlani(g, "tur")).append(" – ").append(metinYaDaSayiAlani(g, "sablon"));
  const std::string ozet = metinYaDaSayiAlani(g, "ozet");
  if (!ozet.empty()) satir.append(" (").append(ozet).append(")");
  return satir;
}

}  // namespace

std::vector<std::size_t> arsivSec(const Calisma& calisma, const ArsivSuzgeci& suzgec) {
  const Tree& kayit = arsivListesi(calisma, "kayit");
  const std::string ara = norm(suzgec.ara);
  std::vector<std::size_t> secilen;
  for (std::size_t i = 0; i < kayit.size(); ++i) {
    const Tree& g = kayit[i];
    // Skipped entries still count in `i`, so the results remain true positions in `kayit`.
    if (!g.is_object()) continue;
    if (!suzgec.tur.empty() && metinYaDaSayiAlani(g, "tur") != suzgec.tur) continue;
    // The year is taken from the stored UTC text, not from the local date shown. With an offset of
    // 180 minutes, "2026-12-31T22:30:00.000Z" is displayed as 01.01.2027 and selected by "2026".
    if (!suzgec.yil.empty() && metinYaDaSayiAlani(g, "t").substr(0, 4) != suzgec.yil) continue;
    if (!ara.empty() && aranan(g).find(ara) == std::string::npos) continue;
    secilen.push_back(i);
  }
  return yeniOnce(kayit, std::move(secilen));
}

ArsivSatiri arsivSatiri(const Calisma& calisma, std::size_t indeks, const Ortam& ortam) {
  const Tree& g = arsivListesi(calisma, "kayit").at(indeks);
  ArsivSatiri s;
  s.indeks = indeks;
  s.islem = metinYaDaSayiAlani(g, "i");
  s.tarih = yerelGunSaat(metinYaDaSayiAlani(g, "t"), ortam.saatFarkiDakika);
  s.ad = metinYaDaSayiAlani(g, "ad");
  s.rol = metinYaDaSayiAlani(g, "rol");
  s.birim = metinYaDaSayiAlani(g, "birim");
  s.sablon = metinYaDaSayiAlani(g, "sablon");
  s.yer = metinYaDaSayiAlani(g, "yer");
  s.tur = metinYaDaSayiAlani(g, "tur");
  return s;
}

std::vector<std::size_t> islemlerYeniOnce(const Calisma& calisma) {
  const Tree& islem = arsivListesi(calisma, "islem");
  std::vector<std::size_t> hepsi;
  for (std::size_t i = 0; i < islem.size(); ++i) {
    if (islem[i].is_object()) hepsi.push_back(i);
  }
  return yeniOnce(islem, std::move(hepsi));
}

ArsivGorunumu arsivGorunumu(const Calisma& calisma, const ArsivSuzgeci& suzgec, const Ortam& ortam) {
  const Tree& kayit = arsivListesi(calisma, "kayit");
  const Tree& islem = arsivListesi(calisma, "islem");
  ArsivGorunumu g;
  g.saklaAy = saklamaAyi(calisma);

  // The choices come from all person entries and not from the selection, so picking one kind or
  // year does not make the others vanish from the lists.
  std::set<std::string> turler;
  std::set<std::string, std::greater<>> yillar;
  for (const Tree& k : kayit) {
    if (!k.is_object()) continue;
    if (std::string tur = metinYaDaSayiAlani(k, "tur"); !tur.empty()) turler.insert(std::move(tur));
    if (std::string yil = metinYaDaSayiAlani(k, "t").substr(0, 4); !yil.empty()) yillar.insert(std::move(yil));
  }
  g.turler.assign(turler.begin(), turler.end());
  g.yillar.assign(yillar.begin(), yillar.end());

  const std::vector<std::size_t> secilen = arsivSec(calisma, suzgec);
  // Counted before the row limit applies: 1000 hits give 1000 here and 400 rows.
  g.secilen = secilen.size();
  for (std::size_t i = 0; i < secilen.size() && i < kArsivSatirSiniri; ++i) {
    g.satirlar.push_back(arsivSatiri(calisma, secilen[i], ortam));
  }

  // People are told apart by normalised name, so two spellings that normalise alike count once,
  // and nameless entries count as records but not as persons.
  std::unordered_set<std::string> kisiler;
  for (std::size_t i : secilen) {
    if (std::string ad = norm(metinYaDaSayiAlani(kayit[i], "ad")); !ad.empty()) kisiler.insert(std::move(ad));
  }
  g.ozet = std::to_string(secilen.size()).append(" kayıt, ").append(std::to_string(kisiler.size()));
  g.ozet.append(" kişi (toplam arşiv: ").append(std::to_string(kayit.size())).append(" kayıt, ");
  g.ozet.append(std::to_string(islem.size())).append(" işlem).");
  // Gets the full selection rather than the limited rows, so the counts per role also cover
  // entries beyond the table.
  if (kisiler.size() == 1) g.kisi = kisiOzeti(kayit, secilen, *kisiler.begin(), ortam);

  const std::vector<std::size_t> islemler = islemlerYeniOnce(calisma);
  for (std::size_t i = 0; i < islemler.size() && i < kArsivGunlukSiniri; ++i) {
    g.gunluk.push_back(gunlukSatiri(islem[islemler[i]], ortam));
  }
  return g;
}

}  // namespace drv
