#include "app/gonderen/gonderen.hpp"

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

#include "app/metin/baslik.hpp"
#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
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
          bulunan = kodEslestir(liste, kirpik);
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

std::optional<Tanima> baslikKodundanTani(const AnalizIzgarasi& aoa, std::size_t satirlar,
                                        const GonderenListesi& liste) {
  const std::size_t enCok = liste.baslikKoduKelimesi();
  if (enCok == 0) return std::nullopt;
  std::optional<std::size_t> bulunan;
  std::unordered_set<std::string> goruldu;  // merged titles repeat across cells
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (v.bos()) continue;
      std::string anahtar = norm(v);
      if (anahtar.empty() || !goruldu.insert(anahtar).second) continue;
      std::vector<std::string_view> kelimeler;
      for (std::size_t p = 0; p <= anahtar.size();) {
        const std::size_t son = std::min(anahtar.find(' ', p), anahtar.size());
        kelimeler.push_back(std::string_view(anahtar).substr(p, son - p));
        p = son + 1;
      }
      for (std::size_t i = 0; i < kelimeler.size(); ++i) {
        std::string aday;
        for (std::size_t n = 0; n < enCok && i + n < kelimeler.size(); ++n) {
          if (n) aday += ' ';
          aday += kelimeler[i + n];
          const auto g = liste.baslikKodu(n == 0 ? baslikKoduAnahtari(aday) : aday);
          if (!g) continue;
          if (bulunan && liste.hazir(*bulunan).kod != liste.hazir(*g).kod) return std::nullopt;
          bulunan = g;
        }
      }
    }
  }
  if (!bulunan) return std::nullopt;
  return Tanima{*bulunan, YER_BASLIK};
}

std::optional<Tanima> baslikAlanindanTani(const Analiz& cevap, const GonderenListesi& liste) {
  const auto& aoa = cevap.aoa;
  const std::size_t satirlar = std::min(cevap.h + 1, aoa.satirSayisi());
  const std::size_t sutunlar = aoa.sutunSayisi();

  // First pass: listed codes standing as whole words anywhere in the title
  // area ("Kurum Kodu: 701001" in a merged title). Exactly one code decides;
  // two different ones leave it to the names.
  if (const auto t = baslikKodundanTani(aoa, satirlar, liste)) return t;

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

std::optional<std::size_t> kodEslestir(const GonderenListesi& liste, std::string_view kod) {
  const std::string_view kirpik = jsKirp(kod);
  if (kirpik.empty()) return std::nullopt;
  const KodMetni x{kirpik, hepRakam(kirpik), norm(kirpik)};
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (kodEsitHazir(x, liste[i].kod, liste.hazir(i).kodAnahtari)) return i;
  }
  return std::nullopt;
}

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
}  // namespace drv
