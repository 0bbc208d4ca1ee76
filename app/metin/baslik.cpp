/*
 * Compares and classifies table headers and recognises code and date shapes at the start of a
 * text. Two synonym tables serve different ends: BASLIK_ES replaces a header by one canonical key,
 * while SYN only marks which groups a name belongs to, so that two names sharing a group count as
 * synonyms. A header is prepared once into its cleaned name, words, stems and group bits, and the
 * scoring then works on two prepared headers without normalising again. The column tests take a
 * normalised key and look for fixed phrases as the whole key, anywhere in it, or at a word start.
 */
#include "app/metin/baslik.hpp"

#include <algorithm>
#include <initializer_list>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

// Groups are searched from es1 on, and a group's first entry is what baslikKanon returns, so that
// entry must stay in front: "sira no" becomes "s no".
constexpr std::string_view es1[] = {"s no",         "sira", "sira no", "sn",   "no", "sira numarasi",
                                    "s n",          "sira nu", "numara", "no su", "s.no", "sira n"};
constexpr std::string_view es2[] = {"ad soyad", "adi soyadi", "ad soyadi", "adi soyad", "isim soyisim",
                                    "isim",     "adsoyad",    "ogrenci adi soyadi", "adi ve soyadi"};
constexpr std::string_view es3[] = {"okul no", "ogrenci no", "okul numarasi", "ogrenci numarasi"};
constexpr std::string_view es4[] = {"okul adi",  "kurum adi", "okul",     "kurum",       "birim adi",
                                    "gonderen", "il adi",    "ilce adi", "mudurluk adi"};
constexpr std::string_view es5[] = {"kurum kodu", "okul kodu", "kod",   "birim kodu",
                                    "il kodu",    "ilce kodu", "plaka", "plaka kodu"};
constexpr std::string_view es6[] = {"telefon", "telefon numarasi", "tel", "tel no", "gsm", "cep telefonu", "cep"};
constexpr std::string_view es7[] = {"faaliyet", "faaliyetin adi", "faaliyet adi", "etkinlik", "etkinlik adi"};
constexpr std::string_view es8[] = {"katilimci", "katilimci sayisi", "katilan sayisi", "kisi sayisi"};
constexpr std::string_view es9[] = {"tarih", "tarihi", "tarihleri"};
constexpr std::string_view es10[] = {"yer", "yeri", "yapildigi yer", "mekan"};

// Here only membership counts. A name in two groups links to both: "numara" stands in syn12 and
// syn15, so it is a synonym of "okul no" and of "sira".
constexpr std::string_view syn1[] = {"kimlik", "kimlik no", "kimlik numarasi", "tc",           "t c",  "tc kimlik",
                                     "t c kimlik no", "tc kimlik no", "tckn", "tc no", "t c no"};
constexpr std::string_view syn2[] = {"isim soyisim", "ad soyad", "adi soyadi", "ad soyadi",
                                     "adi soyad",    "isim",     "ogrenci adi soyadi", "adsoyad"};
constexpr std::string_view syn3[] = {"telefon", "telefon numarasi", "tel", "tel no",
                                     "gsm",     "cep telefonu",     "cep", "iletisim"};
constexpr std::string_view syn4[] = {"dogum tarihi", "d tarihi", "dogum t"};
constexpr std::string_view syn5[] = {"cinsiyet", "cinsiyeti"};
constexpr std::string_view syn6[] = {"adres", "ikamet adresi", "adresi"};
constexpr std::string_view syn7[] = {"ilce", "ilcesi"};
constexpr std::string_view syn8[] = {"uyruk", "uyrugu", "milliyet"};
constexpr std::string_view syn9[] = {"engel durumu", "engel", "engellilik durumu"};
constexpr std::string_view syn10[] = {"tespit konusu", "konu", "tespit"};
constexpr std::string_view syn11[] = {"aciklama", "aciklamalar", "aciklamasi"};
constexpr std::string_view syn12[] = {"okul no", "ogrenci no", "okul numarasi", "ogrenci numarasi", "numara"};
constexpr std::string_view syn13[] = {"okul adi", "kurum adi", "okul", "kurum"};
constexpr std::string_view syn14[] = {"kurum kodu", "okul kodu", "kod"};
constexpr std::string_view syn15[] = {"s no", "sira", "sira no", "sn",      "no",
                                      "sira numarasi", "s n", "sira nu", "numara", "no su"};
constexpr std::string_view syn16[] = {"yer", "yeri", "yapildigi yer", "mekan", "etkinlik yeri", "faaliyet yeri"};
constexpr std::string_view syn17[] = {"tarih", "tarihi", "tarihleri", "yapildigi tarih"};
constexpr std::string_view syn18[] = {"faaliyet",     "faaliyetin adi",  "faaliyet adi", "etkinlik",
                                      "etkinlik adi", "etkinligin adi", "faaliyetler"};
constexpr std::string_view syn19[] = {"katilimci",           "katilimci sayisi", "katilan sayisi",
                                      "katilan kisi sayisi", "kisi sayisi",      "katilimci say"};

// Tried in this order; the first suffix that leaves three letters wins.
constexpr std::string_view ekler[] = {"larinin", "lerinin", "larin", "lerin", "lari", "leri", "nin", "nun",
                                      "sini",    "sunu",    "si",    "su",    "in",   "un",   "i",   "u"};

bool uye(BaslikGrubu grup, std::string_view anahtar) noexcept {
  return std::find(grup.begin(), grup.end(), anahtar) != grup.end();
}

std::string_view kanonu(std::string_view anahtar) noexcept {
  for (const BaslikGrubu grup : BASLIK_ES) {
    if (uye(grup, anahtar)) return grup.front();
  }
  return {};
}

std::string_view kok(std::string_view kelime) noexcept {
  for (const std::string_view ek : ekler) {
    // The three letters that must remain protect short words: "tarihleri" loses "leri" and
    // "numarasi" loses "si", but "adi" stays whole.
    if (kelime.size() >= ek.size() + 3 && kelime.substr(kelime.size() - ek.size()) == ek) {
      return kelime.substr(0, kelime.size() - ek.size());
    }
  }
  return kelime;
}

bool altKume(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::all_of(a.begin(), a.end(),
                     [&](const std::string& k) { return std::find(b.begin(), b.end(), k) != b.end(); });
}

bool rakam(char c) noexcept { return c >= '0' && c <= '9'; }

// A `pos` at or past the end gives 0, so callers may look one past a dot without a check of their
// own.
std::size_t rakamSay(std::string_view s, std::size_t pos) noexcept {
  std::size_t n = 0;
  while (pos + n < s.size() && rakam(s[pos + n])) ++n;
  return n;
}

bool birisi(std::string_view anahtar, std::initializer_list<std::string_view> liste) noexcept {
  return std::find(liste.begin(), liste.end(), anahtar) != liste.end();
}

bool iceriyor(std::string_view anahtar, std::initializer_list<std::string_view> liste) noexcept {
  return std::any_of(liste.begin(), liste.end(),
                     [&](std::string_view p) { return anahtar.find(p) != std::string_view::npos; });
}

// Some occurrence of a phrase at the start of the key or right after a space.
bool kelimeBasindaIceriyor(std::string_view anahtar, std::initializer_list<std::string_view> liste) noexcept {
  for (const std::string_view p : liste) {
    // The search goes on after a hit inside a word, since a later one may stand at a word start.
    // "il kodu" in "sicil kodu" is refused because a letter precedes it.
    for (auto i = anahtar.find(p); i != std::string_view::npos; i = anahtar.find(p, i + 1)) {
      if (i == 0 || anahtar[i - 1] == ' ') return true;
    }
  }
  return false;
}

}  // namespace

const std::array<BaslikGrubu, 10> BASLIK_ES{es1, es2, es3, es4, es5, es6, es7, es8, es9, es10};

const std::array<BaslikGrubu, 19> SYN{syn1,  syn2,  syn3,  syn4,  syn5,  syn6,  syn7,  syn8,  syn9, syn10,
                                      syn11, syn12, syn13, syn14, syn15, syn16, syn17, syn18, syn19};

std::string baslikKanon(std::string_view metin) {
  std::string anahtar = norm(metin);
  if (anahtar.empty()) return anahtar;
  if (const auto k = kanonu(anahtar); !k.empty()) return std::string(k);
  // Keys hold no dots today; kept so a dotted table entry and key still meet.
  std::string noktasiz = anahtar;
  std::replace(noktasiz.begin(), noktasiz.end(), '.', ' ');
  if (const auto k = kanonu(noktasiz); !k.empty()) return std::string(k);
  return anahtar;
}

HazirBaslik baslikHazirla(std::string_view metin) {
  // A decomposed i (i + U+0307) is one letter to the user.
  std::string temiz;
  temiz.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size(); ++i) {
    if (metin.compare(i, 2, "\xCC\x87") == 0) {
      ++i;
      continue;
    }
    temiz += metin[i];
  }
  HazirBaslik h;
  for (const char c : norm(temiz)) {
    const char k = c == '/' ? ' ' : c;
    // Leading and repeated spaces are dropped and at most one trailing space is left for the pop
    // below, so the word split that follows meets no empty word. "okul / kurum" becomes "okul
    // kurum".
    if (k == ' ' && (h.ad.empty() || h.ad.back() == ' ')) continue;
    h.ad += k;
  }
  if (!h.ad.empty() && h.ad.back() == ' ') h.ad.pop_back();
  for (std::size_t bas = 0; bas < h.ad.size();) {
    std::size_t son = h.ad.find(' ', bas);
    if (son == std::string::npos) son = h.ad.size();
    const std::string_view kelime = std::string_view(h.ad).substr(bas, son - bas);
    h.kelimeler.emplace_back(kelime);
    h.kokler.emplace_back(kok(kelime));
    bas = son + 1;
  }
  for (std::size_t i = 0; i < SYN.size(); ++i) {
    // One bit per group, so the mask has room for 32 groups. "numara" sets bits 11 and 14.
    if (uye(SYN[i], h.ad)) h.esGruplari |= std::uint32_t{1} << i;
  }
  return h;
}

// The tests run from the strongest to the weakest and the first that holds decides, so moving one
// changes scores. An empty name scores 0, even against another empty one. Swapping the arguments
// gives the same result.
double baslikPuani(const HazirBaslik& a, const HazirBaslik& b) {
  if (a.ad.empty() || b.ad.empty()) return 0;
  if (a.ad == b.ad) return 1;
  if ((a.esGruplari & b.esGruplari) != 0) return 0.95;
  // Stems must agree in number and order: "dogum yeri" and "dogum yerleri" both give "dogum",
  // "yer".
  if (a.kokler == b.kokler) return 0.92;
  const auto uzunKok = [](const HazirBaslik& h) {
    return std::any_of(h.kokler.begin(), h.kokler.end(), [](const std::string& k) { return k.size() >= 3; });
  };
  // Needs a stem of three letters or more and the same first stem. Without the length demand "no"
  // and "no ek" would score 0.86; they fall through to 0.95 * 0.4 = 0.38.
  if ((altKume(a.kokler, b.kokler) || altKume(b.kokler, a.kokler)) && (uzunKok(a) || uzunKok(b)) &&
      a.kokler.front() == b.kokler.front()) {
    return 0.86;
  }
  if (a.ad.size() >= 4 && b.ad.size() >= 4 &&
      (a.ad.find(b.ad) != std::string::npos || b.ad.find(a.ad) != std::string::npos)) {
    return 0.85;
  }
  double puan = 0.95 * sim(a.ad, b.ad);
  std::vector<std::string_view> hepsi;
  std::size_t ortak = 0;
  for (const auto& k : a.kelimeler) {
    if (std::find(hepsi.begin(), hepsi.end(), k) != hepsi.end()) continue;
    hepsi.emplace_back(k);
    if (k.size() > 2 && std::find(b.kelimeler.begin(), b.kelimeler.end(), k) != b.kelimeler.end()) ++ortak;
  }
  for (const auto& k : b.kelimeler) {
    if (std::find(hepsi.begin(), hepsi.end(), k) == hepsi.end()) hepsi.emplace_back(k);
  }
  // "veli cep telefonu" and "anne cep telefonu" share 2 of 4 distinct words, so 2 * 2 >= 4 lifts
  // the score to at least 0.8. Shared words of one or two letters do not count.
  if (ortak * 2 >= hepsi.size()) puan = std::max(puan, 0.8);
  return puan;
}

// Prepares both names on each call; to score many pairs, prepare each name once and use the other
// overload.
double baslikPuani(std::string_view a, std::string_view b) {
  return baslikPuani(baslikHazirla(a), baslikHazirla(b));
}

std::string_view kodBicimi(std::string_view metin) noexcept {
  const std::size_t bas = jsBoslukAtla(metin, 0);
  std::size_t pos = bas + rakamSay(metin, bas);
  if (pos == bas) return {};
  bool grupVar = false;
  while (pos < metin.size() && metin[pos] == '.' && rakamSay(metin, pos + 1) > 0) {
    pos += 1 + rakamSay(metin, pos + 1);
    grupVar = true;
  }
  if (!grupVar) return {};
  // The end is fixed before the optional dot, so "6.1.1. Ad" gives "6.1.1". The result is a view
  // into `metin` and lives no longer than it.
  const std::size_t son = pos;
  if (pos < metin.size() && metin[pos] == '.') ++pos;
  // The engine tests the text with one space appended: the end counts.
  if (pos < metin.size()) {
    std::size_t q = pos;
    // A whole character is decoded, as white space may take several bytes.
    if (!jsBosluk(lib::text::decode_utf8(metin, q))) return {};
  }
  return metin.substr(bas, son - bas);
}

bool tarihBicimi(std::string_view metin) noexcept {
  std::size_t pos = jsBoslukAtla(metin, 0);
  for (int parca = 0; parca < 2; ++parca) {
    const std::size_t n = rakamSay(metin, pos);
    if (n < 1 || n > 2) return false;
    pos += n;
    if (pos >= metin.size() || (metin[pos] != '.' && metin[pos] != '/')) return false;
    ++pos;
  }
  // Only digit counts are checked, not calendar values, and text after the year is ignored:
  // "1.2/2024 ek" passes, while "6.1.1" fails for its one-digit last part.
  return rakamSay(metin, pos) >= 4;
}

bool siraBasligi(std::string_view anahtar) noexcept {
  return birisi(anahtar, {"s no", "sno", "s n", "sn", "sira no", "sira"});
}

// "okul/kurum" needs its slash, so this expects a key from norm; HazirBaslik::ad never holds a
// slash. A bare "il" must be the whole key, because those two letters also occur inside other
// words.
bool kimlikBasligi(std::string_view anahtar) noexcept {
  return iceriyor(anahtar, {"okul adi", "kurum adi", "okul/kurum", "birim adi"}) ||
         kelimeBasindaIceriyor(anahtar, {"il adi", "ilce adi", "mudurluk adi"}) ||
         birisi(anahtar, {"il", "ilce", "mudurluk", "il mudurlugu", "ilce mudurlugu"});
}

// A bare "kod" is not accepted here, although both synonym tables list it.
bool kodBasligi(std::string_view anahtar) noexcept {
  return iceriyor(anahtar, {"kurum kodu", "okul kodu", "birim kodu"}) ||
         kelimeBasindaIceriyor(anahtar, {"il kodu", "il plaka", "ilce kodu", "ilce plaka"}) ||
         birisi(anahtar, {"plaka", "plaka kodu", "plaka no"});
}

}  // namespace drv
