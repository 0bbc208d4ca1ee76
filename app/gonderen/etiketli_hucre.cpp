#include "app/gonderen/etiketli_hucre.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

enum class Tur { ad, kod, diger };

struct Etiket {
  std::string_view anahtar;  // normalised words
  Tur tur;
};

// Labels seen in the title rows of replies. The other labels only end the
// value before them ("İlçe: Çankaya", "Tarih: …").
constexpr std::array<Etiket, 40> ETIKETLER{{
    {"okul adi", Tur::ad},      {"kurum adi", Tur::ad},        {"birim adi", Tur::ad},
    {"gonderen adi", Tur::ad},  {"okuladi", Tur::ad},          {"kurumadi", Tur::ad},
    {"birimadi", Tur::ad},      {"gonderenadi", Tur::ad},      {"okul", Tur::ad},
    {"kurum", Tur::ad},         {"birim", Tur::ad},            {"kurum kodu", Tur::kod},
    {"okul kodu", Tur::kod},    {"birim kodu", Tur::kod},      {"kurum kod", Tur::kod},
    {"okul kod", Tur::kod},     {"kurumkodu", Tur::kod},       {"okulkodu", Tur::kod},
    {"mebbis kodu", Tur::kod},  {"kod", Tur::kod},             {"kodu", Tur::kod},
    {"il", Tur::diger},         {"ilce", Tur::diger},          {"tarih", Tur::diger},
    {"telefon", Tur::diger},    {"tel", Tur::diger},           {"adres", Tur::diger},
    {"e posta", Tur::diger},    {"eposta", Tur::diger},        {"mudur", Tur::diger},
    {"okul muduru", Tur::diger}, {"kurum muduru", Tur::diger}, {"mudur adi", Tur::diger},
    {"yetkili", Tur::diger},    {"donem", Tur::diger},         {"ogretim yili", Tur::diger},
    {"egitim ogretim yili", Tur::diger}, {"sinif", Tur::diger}, {"sube", Tur::diger},
    {"ilce adi", Tur::diger},
}};
constexpr std::size_t kEnUzunEtiket = 3;  // words

std::optional<Tur> etiketTuru(std::string_view anahtar) {
  for (const Etiket& e : ETIKETLER) {
    if (e.anahtar == anahtar) return e.tur;
  }
  return std::nullopt;
}

// Letters and digits of any script make words; punctuation and spaces of
// the common blocks break them.
bool kelimeHarfi(char32_t c) noexcept {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (c < 0xC0 || c == 0xD7 || c == 0xF7 || c == 0xFEFF) return false;
  if (c >= 0x2000 && c <= 0x206F) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xFF00 && c <= 0xFF0F) return false;
  if (c >= 0xFF1A && c <= 0xFF20) return false;
  return true;
}

struct Kelime {
  std::size_t bas = 0, son = 0;  // bytes
  std::string anahtar;
};

std::vector<Kelime> kelimeler(std::string_view s) {
  std::vector<Kelime> sonuc;
  std::size_t p = 0;
  std::optional<std::size_t> bas;
  while (p < s.size()) {
    const std::size_t once = p;
    const char32_t c = lib::text::decode_utf8(s, p);
    if (kelimeHarfi(c)) {
      if (!bas) bas = once;
    } else if (bas) {
      sonuc.push_back({*bas, once, norm(s.substr(*bas, once - *bas))});
      bas.reset();
    }
  }
  if (bas) sonuc.push_back({*bas, s.size(), norm(s.substr(*bas))});
  return sonuc;
}

struct Bulunan {
  Tur tur;
  std::size_t bas;        // the label's first byte
  std::size_t degerBas;   // the first byte after its separator
};

// The label starting at word `i` (the longest), when a separator follows it.
// At the start of the cell any separator counts; later a "-" needs a space
// before it, so that "Tarih-Kültür" inside a name ends nothing.
std::optional<Bulunan> etiketBul(std::string_view s, const std::vector<Kelime>& k, std::size_t i, bool ilk) {
  for (std::size_t n = std::min(kEnUzunEtiket, k.size() - i); n >= 1; --n) {
    std::string anahtar = k[i].anahtar;
    for (std::size_t j = i + 1; j < i + n; ++j) anahtar.append(" ").append(k[j].anahtar);
    const auto tur = etiketTuru(anahtar);
    if (!tur) continue;
    const std::size_t son = k[i + n - 1].son;
    const std::size_t p = jsBoslukAtla(s, son);
    if (p >= s.size()) continue;
    if (s[p] == ':' || s[p] == '=' || (s[p] == '-' && (ilk || p > son))) return Bulunan{*tur, k[i].bas, p + 1};
    if (s.compare(p, 3, "\xEF\xBC\x9A") == 0) return Bulunan{*tur, k[i].bas, p + 3};
  }
  return std::nullopt;
}

// Trimmed of spaces and of the commas or bars that join labelled values.
std::string_view kirp(std::string_view s) noexcept {
  for (;;) {
    s = jsKirp(s);
    if (!s.empty() && (s.back() == ',' || s.back() == ';' || s.back() == '|' || s.back() == '/')) {
      s.remove_suffix(1);
      continue;
    }
    return s;
  }
}

}  // namespace

EtiketliHucre etiketliHucre(std::string_view metin) {
  EtiketliHucre h;
  const std::vector<Kelime> k = kelimeler(metin);
  if (k.empty()) return h;
  std::vector<Bulunan> etiketler;
  const auto ilk = etiketBul(metin, k, 0, true);
  if (!ilk) return h;
  etiketler.push_back(*ilk);
  for (std::size_t i = 1; i < k.size(); ++i) {
    if (k[i].bas < etiketler.back().degerBas) continue;
    if (auto e = etiketBul(metin, k, i, false)) etiketler.push_back(*e);
  }
  for (std::size_t j = 0; j < etiketler.size(); ++j) {
    const std::size_t son = j + 1 < etiketler.size() ? etiketler[j + 1].bas : metin.size();
    const std::string_view deger = kirp(metin.substr(etiketler[j].degerBas, son - etiketler[j].degerBas));
    if (etiketler[j].tur == Tur::ad && !h.adEtiketi) {
      h.adEtiketi = true;
      h.ad = deger;
    } else if (etiketler[j].tur == Tur::kod && h.kod.empty()) {
      h.kod = deger;
    }
  }
  return h;
}

}  // namespace drv
