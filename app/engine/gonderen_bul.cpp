#include "app/engine/gonderen.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/engine/baslik.hpp"
#include "app/engine/benzerlik.hpp"
#include "app/engine/norm.hpp"
#include "app/engine/sayi.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

namespace {

constexpr double kKodAdEsigi = 0.85;   // a name typed into the code column
constexpr double kAdEsigi = 0.75;      // the name column
constexpr double kBaslikEsigi = 0.88;  // a title cell
constexpr double kBaslikFarki = 0.05;  // ... ahead of every other sender
// Title scores below this never decide: the winner needs 0.88 and a lead of
// 0.05, so a runner-up under 0.8 is out of reach whatever its exact value.
constexpr double kBaslikAltSinir = 0.8;
constexpr std::size_t kEtiketSatiri = 15;  // rows above the header searched for labels

bool hepRakam(std::string_view s) noexcept {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string_view sifirsiz(std::string_view s) noexcept {
  const std::size_t ilk = s.find_first_not_of('0');
  return s.substr(ilk == std::string_view::npos ? s.size() - 1 : ilk);
}

std::size_t uzunluk(std::string_view metin) noexcept { return lib::text::utf16_length(metin); }

// A reply's code text prepared once for kodEsit against every sender.
struct KodMetni {
  std::string_view kirpik;  // trimmed
  bool rakam = false;
  std::string anahtar;
};

// kodEsit(reply code, sender code), with the sender's key already made.
bool kodEsitHazir(const KodMetni& x, std::string_view kod, std::string_view kodAnahtari) noexcept {
  const std::string_view y = jsKirp(kod);
  if (x.kirpik.empty() || y.empty()) return false;
  if (x.kirpik == y) return true;
  if (x.rakam && hepRakam(y)) return sifirsiz(x.kirpik) == sifirsiz(y);
  return !x.anahtar.empty() && x.anahtar == kodAnahtari;
}

// The largest sim two keys of these lengths can have: lev is at least the
// length difference. Same expression as sim, so the bound holds exactly.
double simUstSiniri(std::size_t a, std::size_t b) noexcept {
  const std::size_t uzun = std::max(a, b);
  if (uzun == 0) return 1;
  const std::size_t fark = a > b ? a - b : b - a;
  return 1 - static_cast<double>(fark) / static_cast<double>(uzun);
}

// A name keyed for adBenzer: its normalised key and that key's stem.
struct AdAnahtari {
  std::string anahtar;
  std::string kok;
  explicit AdAnahtari(std::string a) : anahtar(std::move(a)), kok(adKokunu(anahtar)) {}
};

// adBenzerAnahtar(x, y) when it reaches `esik`; otherwise some value below
// `esik`, found without the edit distances the result cannot need.
double adBenzerEsik(std::string_view x, std::string_view kx, std::string_view y, std::string_view ky,
                    double esik) {
  if (x.empty() || y.empty()) return 0;
  const bool rakam = rakamFarkliAnahtar(x, y);
  if (rakam && esik > 0.6) return 0;  // capped at 0.6 below
  const bool kokla = !kx.empty() && !ky.empty() && (kx != x || ky != y);
  double ust = simUstSiniri(x.size(), y.size());  // keys are ASCII
  if (kokla) ust = std::max(ust, simUstSiniri(kx.size(), ky.size()));
  if (ust < esik) return 0;
  double puan = sim(x, y, esik);
  if (kokla) puan = std::max(puan, sim(kx, ky, esik));
  if (rakam) puan = std::min(puan, 0.6);
  return puan;
}

// The sender with the highest adBenzer (the first on ties), when it reaches `esik`.
std::optional<std::size_t> enBenzer(const GonderenListesi& liste, const AdAnahtari& ad, double esik) {
  if (ad.anahtar.empty()) return std::nullopt;
  std::optional<std::size_t> en;
  double enPuan = 0;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const auto& h = liste.hazir(i);
    // Once a sender leads, only a strictly higher score replaces it.
    const double p = adBenzerEsik(ad.anahtar, ad.kok, h.anahtar, h.kok, en ? enPuan : esik);
    if (p >= esik && (!en || p > enPuan)) {
      en = i;
      enPuan = p;
      if (p >= 1) break;
    }
  }
  return en;
}

// --- School abbreviations of title cells ----------------------------------

struct Kisaltma {
  std::string_view harfler;
  bool ilkNoktaZorunlu;
  std::string_view acilim;
};

constexpr std::array<Kisaltma, 5> KISALTMALAR{{
    {"oo", false, "Ortaokulu"},
    {"io", false, "İlkokulu"},
    {"al", true, "Anadolu Lisesi"},  // a bare "al" is a word
    {"mtal", false, "Mesleki ve Teknik Anadolu Lisesi"},
    {"ihl", false, "İmam Hatip Lisesi"},
}};

// Letters and digits of any script glue a token; everything else separates.
bool kelimeBayti(unsigned char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// Bytes of the letter `harf` (a-z) at `p` in any case, 0 when it is not
// there. Turkish writes the i of "İ.O." dotted or dotless, in either case.
std::size_t harfUzunlugu(std::string_view s, std::size_t p, char harf) noexcept {
  if (p >= s.size()) return 0;
  const auto c = static_cast<unsigned char>(s[p]);
  if (c < 0x80) return (c | 0x20) == static_cast<unsigned char>(harf) && c >= 'A' ? 1 : 0;
  if (harf == 'i' && c == 0xC4 && p + 1 < s.size()) {
    const auto d = static_cast<unsigned char>(s[p + 1]);
    if (d == 0xB0 || d == 0xB1) return 2;  // İ, ı
  }
  return 0;
}

// Length of the abbreviation at `p` (dots and one space between letters
// optional), or 0.
std::size_t kisaltmaUzunlugu(std::string_view s, std::size_t p, const Kisaltma& k) noexcept {
  std::size_t q = p;
  for (std::size_t j = 0; j < k.harfler.size(); ++j) {
    const std::size_t n = harfUzunlugu(s, q, k.harfler[j]);
    if (n == 0) return 0;
    q += n;
    if (q < s.size() && s[q] == '.') {
      ++q;
    } else if (j == 0 && k.ilkNoktaZorunlu) {
      return 0;
    }
    if (j + 1 < k.harfler.size() && q < s.size() && s[q] == ' ') ++q;
  }
  if (q < s.size() && kelimeBayti(static_cast<unsigned char>(s[q]))) return 0;
  return q - p;
}

// Expands the school abbreviations standing as whole tokens ("Atatürk İ.O.").
std::string kisaltmaAc(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size() + 16);
  for (std::size_t i = 0; i < metin.size();) {
    if (i == 0 || !kelimeBayti(static_cast<unsigned char>(metin[i - 1]))) {
      bool acildi = false;
      for (const auto& k : KISALTMALAR) {
        if (const std::size_t n = kisaltmaUzunlugu(metin, i, k); n > 0) {
          sonuc += k.acilim;
          i += n;
          acildi = true;
          break;
        }
      }
      if (acildi) continue;
    }
    sonuc += metin[i++];
  }
  return sonuc;
}

// --- In-file identification -------------------------------------------------

std::optional<std::uint32_t> cevapSutunu(const Analiz& sablon, const SutunHaritasi& harita,
                                         bool (*desen)(std::string_view) noexcept) {
  for (const auto& s : sablon.cols) {
    if (!desen(s.norm)) continue;
    const auto it = harita.find(s.c);
    if (it == harita.end()) return std::nullopt;
    return it->second;
  }
  return std::nullopt;
}

std::optional<Tanima> satirlardanTani(const Analiz& sablon, const Analiz& cevap, const SutunHaritasi& harita,
                                      const GonderenListesi& liste) {
  const auto kodSutunu = cevapSutunu(sablon, harita, kodBasligi);
  const auto adSutunu = cevapSutunu(sablon, harita, kimlikBasligi);
  if (!kodSutunu && !adSutunu) return std::nullopt;

  // Replies repeat the same value down a column: each is looked up once.
  using Onbellek = std::unordered_map<std::string, std::optional<std::size_t>>;
  Onbellek kodSonucu;    // by trimmed code text
  Onbellek kodAdSonucu;  // names in the code column, by key
  Onbellek adSonucu;     // the name column, by key
  const auto adla = [&](Onbellek& onbellek, std::string anahtar, double esik) {
    if (const auto it = onbellek.find(anahtar); it != onbellek.end()) return it->second;
    const auto sonuc = enBenzer(liste, AdAnahtari(anahtar), esik);
    onbellek.emplace(std::move(anahtar), sonuc);
    return sonuc;
  };

  const auto& aoa = cevap.aoa;
  for (std::size_t r = cevap.start; r < aoa.satirSayisi(); ++r) {
    if (kodSutunu) {
      const Deger v = aoa.deger(r, *kodSutunu);
      const std::string metin = metne(v);
      const std::string_view kirpik = jsKirp(metin);
      if (!kirpik.empty()) {
        std::optional<std::size_t> bulunan;
        const std::string anahtar(kirpik);
        if (const auto it = kodSonucu.find(anahtar); it != kodSonucu.end()) {
          bulunan = it->second;
        } else {
          KodMetni x{kirpik, hepRakam(kirpik), norm(kirpik)};
          for (std::size_t i = 0; i < liste.size(); ++i) {
            if (kodEsitHazir(x, liste[i].kod, liste.hazir(i).kodAnahtari)) {
              bulunan = i;
              break;
            }
          }
          kodSonucu.emplace(anahtar, bulunan);
        }
        if (!bulunan && v.metin_mi() && !hepRakam(kirpik))
          bulunan = adla(kodAdSonucu, norm(kirpik), kKodAdEsigi);
        if (bulunan) return Tanima{*bulunan, YER_SUTUN};
      }
    }
    if (adSutunu) {
      const Deger v = aoa.deger(r, *adSutunu);
      if (!v.bos()) {
        if (const auto bulunan = adla(adSonucu, norm(v), kAdEsigi)) return Tanima{*bulunan, YER_SUTUN};
      }
    }
  }
  return std::nullopt;
}

std::optional<Tanima> baslikAlanindanTani(const Analiz& cevap, const GonderenListesi& liste) {
  const auto& aoa = cevap.aoa;
  const std::size_t satirlar = std::min(cevap.h + 1, aoa.satirSayisi());
  const std::size_t sutunlar = aoa.sutunSayisi();

  // First pass: a sender's code of 5-8 digits anywhere in the title area.
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < sutunlar; ++c) {
      const Deger v = aoa.deger(r, c);
      if (v.bos()) continue;
      const std::string metin = metne(v);
      const std::string_view kirpik = jsKirp(metin);
      if (kirpik.size() < 5 || kirpik.size() > 8 || !hepRakam(kirpik)) continue;
      for (std::size_t i = 0; i < liste.size(); ++i) {
        if (jsKirp(liste[i].kod) == kirpik) return Tanima{i, YER_BASLIK};
      }
    }
  }

  // Second pass: names. Merged titles repeat across cells; each distinct
  // key is scored once.
  std::vector<AdAnahtari> adlar;
  std::unordered_set<std::string> goruldu;
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < sutunlar; ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi()) continue;
      const std::string_view kirpik = jsKirp(v.metin());
      if (uzunluk(kirpik) < 4 || hepRakam(kirpik)) continue;
      std::string anahtar = norm(kisaltmaAc(v.metin()));
      if (anahtar.empty() || !goruldu.insert(anahtar).second) continue;
      adlar.emplace_back(std::move(anahtar));
    }
  }
  if (adlar.empty() || liste.size() == 0) return std::nullopt;

  std::vector<double> enIyi(liste.size(), 0);
  for (const auto& ad : adlar) {
    for (std::size_t i = 0; i < liste.size(); ++i) {
      const auto& h = liste.hazir(i);
      const double p =
          adBenzerEsik(ad.anahtar, ad.kok, h.anahtar, h.kok, std::max(kBaslikAltSinir, enIyi[i]));
      if (p > enIyi[i]) enIyi[i] = p;
    }
  }
  std::size_t en = 0;
  for (std::size_t i = 1; i < enIyi.size(); ++i) {
    if (enIyi[i] > enIyi[en]) en = i;
  }
  double ikinci = 0;
  for (std::size_t i = 0; i < enIyi.size(); ++i) {
    if (i != en) ikinci = std::max(ikinci, enIyi[i]);
  }
  if (enIyi[en] >= kBaslikEsigi && enIyi[en] - ikinci >= kBaslikFarki) return Tanima{en, YER_BASLIK};
  return std::nullopt;
}

}  // namespace

std::optional<Tanima> identify(const Analiz& sablon, const Analiz& cevap, const SutunHaritasi& harita,
                               const GonderenListesi& liste) {
  // Identification never fails loudly: a step that throws yields nothing.
  try {
    if (auto t = satirlardanTani(sablon, cevap, harita, liste)) return t;
  } catch (const std::exception&) {
  }
  try {
    if (auto t = baslikAlanindanTani(cevap, liste)) return t;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

namespace {

// --- Sender finder ------------------------------------------------------------

// Blank-form texts that are no finding: an unfilled copy must find nothing.
struct HaricMetinler {
  std::unordered_set<std::string> baslik;  // the blank form's title area
  std::unordered_set<std::string> tum;     // all its other texts

  bool baslikta(const std::string& anahtar) const { return baslik.count(anahtar) > 0; }
  bool haric(const std::string& anahtar) const { return baslikta(anahtar) || tum.count(anahtar) > 0; }
};

HaricMetinler haricMetinler(const Analiz* sablon, bool ilkOrnek) {
  HaricMetinler h;
  if (!sablon) return h;
  const auto& aoa = sablon->aoa;
  // The whole grid is read only when every text counts.
  const std::size_t satirlar = ilkOrnek ? std::min(sablon->h, aoa.satirSayisi()) : aoa.satirSayisi();
  for (std::size_t r = 0; r < satirlar; ++r) {
    const bool baslikta = r < sablon->h;
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi() || uzunluk(jsKirp(v.metin())) < 4) continue;
      if (baslikta) {
        std::string anahtar = norm(v.metin());
        if (!ilkOrnek && !num(v)) h.tum.insert(anahtar);
        h.baslik.insert(std::move(anahtar));
      } else if (!num(v)) {
        h.tum.insert(norm(v.metin()));
      }
    }
  }
  return h;
}

// A finding must name something: not blank, not a placeholder such as "...".
bool adOlabilir(std::string_view metin) { return !norm(metin).empty() && !bosJeton(Deger(metin)); }

constexpr std::array<std::string_view, 11> AYRACLI_ETIKETLER{
    "okul adi", "kurum adi",   "birim adi", "gonderen adi", "okuladi", "kurumadi",
    "birimadi", "gonderenadi", "okul",      "kurum",        "birim"};
constexpr std::array<std::string_view, 6> YALNIZ_ETIKETLER{"okul adi", "kurum adi", "birim adi",
                                                           "gonderen", "okul",      "kurum"};

template <std::size_t N>
bool icinde(const std::array<std::string_view, N>& liste, std::string_view anahtar) {
  return std::find(liste.begin(), liste.end(), anahtar) != liste.end();
}

// The first separator of a labelled value (":", "：", "=", "-"): its byte
// position and length.
std::pair<std::size_t, std::size_t> ayrac(std::string_view s) noexcept {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':' || s[i] == '=' || s[i] == '-') return {i, 1};
    if (s.compare(i, 3, "\xEF\xBC\x9A") == 0) return {i, 3};
  }
  return {std::string_view::npos, 0};
}

// "Okul Adı: X" and the like. `etiketli` tells whether the cell is such a
// label; the value is returned when it has two characters or more.
std::optional<std::string_view> ayracliDeger(std::string_view metin, bool& etiketli) {
  etiketli = false;
  const auto [p, n] = ayrac(metin);
  if (p == std::string_view::npos || !icinde(AYRACLI_ETIKETLER, norm(metin.substr(0, p))))
    return std::nullopt;
  etiketli = true;
  const std::string_view deger = jsKirp(metin.substr(p + n));
  if (uzunluk(deger) < 2) return std::nullopt;
  return deger;
}

// The value of a label standing alone in its cell: the next cell to the
// right, past the cells a merged label covers (they hold copies of it).
std::optional<std::string_view> sagdakiDeger(const AnalizIzgarasi& aoa, std::size_t r, std::size_t c) {
  std::size_t s = c + 1;
  while (s < aoa.sutunSayisi() && aoa.doldurulmus(r, s) && aoa.ham(r, s).is_empty()) ++s;
  if (s >= aoa.sutunSayisi()) return std::nullopt;
  const Deger v = aoa.deger(r, s);
  if (!v.metin_mi()) return std::nullopt;
  const std::string_view deger = jsKirp(v.metin());
  if (deger.empty()) return std::nullopt;
  return deger;
}

std::optional<Bulgu> etiketliDegerBul(const Analiz& cevap, const HaricMetinler& haric) {
  const auto& aoa = cevap.aoa;
  const std::size_t satirlar = std::min({cevap.h, kEtiketSatiri, aoa.satirSayisi()});
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi()) continue;
      bool etiketli = false;
      std::optional<std::string_view> deger = ayracliDeger(v.metin(), etiketli);
      if (!deger && icinde(YALNIZ_ETIKETLER, norm(v.metin()))) deger = sagdakiDeger(aoa, r, c);
      if (deger && adOlabilir(*deger) && !haric.baslikta(norm(*deger))) {
        return Bulgu{std::string(*deger), YER_BASLIK, true};
      }
    }
  }
  return std::nullopt;
}

bool kelimesiVar(std::string_view anahtar, std::string_view kelime) noexcept {
  for (std::size_t p = anahtar.find(kelime); p != std::string_view::npos; p = anahtar.find(kelime, p + 1)) {
    const bool bas = p == 0 || anahtar[p - 1] == ' ';
    const bool son = p + kelime.size() == anahtar.size() || anahtar[p + kelime.size()] == ' ';
    if (bas && son) return true;
  }
  return false;
}

std::optional<std::uint32_t> gonderenSutunu(const Analiz& cevap) {
  static constexpr std::array<std::string_view, 6> kelimeler{"okul",     "kurum",  "birim",
                                                             "mudurluk", "okulun", "kurumun"};
  static constexpr std::array<std::string_view, 13> yasak{"kod",     "no",    "numara",  "tur",     "sayi",
                                                          "sayisi",  "tarih", "tc",      "telefon", "adres",
                                                          "ogrenci", "veli",  "ogretmen"};
  for (const auto& s : cevap.cols) {
    const bool var = std::any_of(kelimeler.begin(), kelimeler.end(),
                                 [&](std::string_view k) { return kelimesiVar(s.norm, k); });
    const bool yok = std::none_of(yasak.begin(), yasak.end(),
                                  [&](std::string_view k) { return s.norm.find(k) != std::string::npos; });
    if (var && yok) return s.c;
  }
  for (const auto& s : cevap.cols) {
    for (const std::string_view k : {"okul adi", "kurum adi", "birim adi"}) {
      if (s.norm.find(k) != std::string::npos) return s.c;
    }
  }
  return std::nullopt;
}

std::optional<Bulgu> gonderenSutunuBul(const Analiz& cevap, const HaricMetinler& haric) {
  const auto sutun = gonderenSutunu(cevap);
  if (!sutun) return std::nullopt;
  std::vector<std::pair<std::string, std::size_t>> sayim;  // in order of first sight
  std::unordered_map<std::string, std::size_t> yer;
  const auto& aoa = cevap.aoa;
  for (std::size_t r = cevap.start; r < aoa.satirSayisi(); ++r) {
    const Deger v = aoa.deger(r, *sutun);
    if (v.bos() || num(v)) continue;
    const std::string metin = metne(v);
    const std::string_view kirpik = jsKirp(metin);
    if (kirpik.empty() || !adOlabilir(kirpik)) continue;
    const std::string anahtar = norm(kirpik);
    if (anahtar == "toplam" || haric.haric(anahtar)) continue;
    const auto [it, yeni] = yer.emplace(std::string(kirpik), sayim.size());
    if (yeni) sayim.emplace_back(std::string(kirpik), 0);
    ++sayim[it->second].second;
  }
  if (sayim.empty()) return std::nullopt;
  std::size_t en = 0;
  for (std::size_t i = 1; i < sayim.size(); ++i) {
    if (sayim[i].second > sayim[en].second) en = i;
  }
  return Bulgu{sayim[en].first, YER_SUTUN, sayim.size() == 1};
}

std::optional<Bulgu> baslikSatiriBul(const Analiz& cevap, const HaricMetinler& haric) {
  const auto& aoa = cevap.aoa;
  const std::size_t satirlar = std::min({cevap.h, kEtiketSatiri, aoa.satirSayisi()});
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi()) continue;
      bool etiketli = false;
      ayracliDeger(v.metin(), etiketli);
      if (etiketli) continue;
      const auto kesit = kurumAdiKes(v.metin());
      if (!kesit || kesit->empty()) continue;
      if (haric.haric(norm(*kesit)) || haric.haric(norm(v.metin()))) continue;
      return Bulgu{*kesit, YER_BASLIK, true};
    }
  }
  return std::nullopt;
}

// The file name without folders and without an extension of 2-5 letters or digits.
std::string_view dosyaGovdesi(std::string_view ad) noexcept {
  if (const std::size_t p = ad.find_last_of("/\\"); p != std::string_view::npos) ad = ad.substr(p + 1);
  const std::size_t nokta = ad.rfind('.');
  if (nokta == std::string_view::npos) return ad;
  const std::string_view uzanti = ad.substr(nokta + 1);
  if (uzanti.size() < 2 || uzanti.size() > 5) return ad;
  for (const char c : uzanti) {
    const auto u = static_cast<unsigned char>(c);
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))) return ad;
  }
  return ad.substr(0, nokta);
}

std::optional<Bulgu> dosyaAdindanBul(std::string_view dosyaAdi, const HaricMetinler& haric) {
  const std::string_view govde = dosyaGovdesi(dosyaAdi);
  std::string satir(govde);
  std::replace_if(
      satir.begin(), satir.end(), [](char c) { return c == '_' || c == '-' || c == '.'; }, ' ');
  const auto kesit = kurumAdiKes(satir);
  const bool kesildi = kesit && !kesit->empty();
  std::string ad = dosyaAdiTemizle(kesildi ? std::string_view(*kesit) : govde);
  if (jsKirp(ad).empty() || !adOlabilir(ad) || haric.haric(norm(ad))) return std::nullopt;
  return Bulgu{std::move(ad), YER_DOSYA_ADI, kesildi};
}

template <class F>
std::optional<Bulgu> korumali(F&& adim) {
  try {
    return adim();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<Bulgu> kurumBul(const Analiz* sablon, const Analiz* cevap, std::string_view dosyaAdi,
                              const KurumBulSecenegi& secenek) {
  HaricMetinler haric;
  try {
    haric = haricMetinler(sablon, secenek.ilkOrnek);
  } catch (const std::exception&) {
  }
  std::optional<Bulgu> bulgu;
  if (cevap) {
    bulgu = korumali([&] { return etiketliDegerBul(*cevap, haric); });
    if (!bulgu) bulgu = korumali([&] { return gonderenSutunuBul(*cevap, haric); });
    if (!bulgu) bulgu = korumali([&] { return baslikSatiriBul(*cevap, haric); });
  }
  if (!bulgu && !secenek.dosyaAdiYok) bulgu = korumali([&] { return dosyaAdindanBul(dosyaAdi, haric); });
  if (bulgu) bulgu->ad = ikiNoktaSonrasi(bulgu->ad);
  return bulgu;
}

std::vector<SayfaBolumu> sayfaBol(const Kaynak& cevap, std::size_t secilenSayfa, const Analiz& sablon,
                                  const AnalizSecenegi& secenek, std::string_view cevapBulgusu,
                                  const GonderenListesi* liste, const EslesmeHafizasi& hafiza,
                                  bool ilkOrnek) {
  try {
    if (secilenSayfa >= cevap.sayfalar.size()) return {};
    const SayfaKaynak& birlesik = cevap.sayfalar[secilenSayfa];
    if (!birlesik.birlesik || birlesik.kaynaklar.size() < 2) return {};

    struct Parca {
      std::size_t sayfa;
      std::shared_ptr<const Analiz> analiz;
      std::optional<Bulgu> bulgu;
    };
    std::vector<Parca> parcalar;
    std::unordered_set<std::string> adlar;
    for (const std::size_t i : birlesik.kaynaklar) {
      if (i >= cevap.sayfalar.size() || i == secilenSayfa) return {};
      auto analiz = analyzeSrc(cevap, cevap.sayfalar[i], secenek);  // a failure keeps the reply whole
      if (!analiz) return {};
      auto bulgu = kurumBul(&sablon, analiz.get(), {}, KurumBulSecenegi{ilkOrnek, true});
      if (bulgu) {
        if (std::string k = listeAnahtari(bulgu->ad); !k.empty()) adlar.insert(std::move(k));
      }
      parcalar.push_back(Parca{i, std::move(analiz), std::move(bulgu)});
    }
    if (adlar.size() < 2) return {};

    std::vector<SayfaBolumu> sonuc;
    sonuc.reserve(parcalar.size());
    for (auto& p : parcalar) {
      SayfaBolumu b;
      b.sayfa = p.sayfa;
      b.harita = compare(sablon, *p.analiz, hafiza).map;
      b.analiz = std::move(p.analiz);
      b.bulgu = p.bulgu ? p.bulgu->ad : std::string(cevapBulgusu);
      if (p.bulgu && liste) {
        try {
          b.gonderen = listeEslestir(*liste, p.bulgu->ad);
        } catch (const std::exception&) {
        }
      }
      sonuc.push_back(std::move(b));
    }
    return sonuc;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace drv
