/*
 * Finds the header row of a sheet whose rows are named by a column of unique keys. kimlikBul
 * offers the top rows in turn to satirDene, which recognises headers through kimlikTuru and
 * adBasligi, then reads the column below through anahtar and maps each key to its row. The first
 * row that passes every test wins, and a failed one only passes the search on to the next.
 */
#include "app/sablon/kitap/kimlik_bul.hpp"

#include <array>
#include <cmath>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

constexpr std::uint32_t BASLIK_ARAMA = 12;
constexpr std::size_t EN_AZ_KIMLIK = 3;

struct Tur {
  std::string_view bitisik;  // the normalised header without spaces
  std::string_view kind;
};

// A header is compared whole with its spaces removed: "okul no" matches "okulno", but "okul no 2"
// matches nothing.
constexpr Tur TURLER[] = {
    {"okulno", "okulno"}, {"okulnumarasi", "okulno"}, {"ogrencino", "ogrencino"}, {"ogrencinumarasi", "ogrencino"},
    {"tc", "kimlik"},     {"tcno", "kimlik"},         {"tckimlik", "kimlik"},     {"tckimlikno", "kimlik"},
    {"kimlik", "kimlik"}, {"kimlikno", "kimlik"},     {"sicil", "kimlik"},        {"sicilno", "kimlik"},
    {"kod", "kod"}};

constexpr std::array<std::string_view, 8> AD_BASLIKLARI{"ad",      "adi",       "soyad", "soyadi",
                                                        "adsoyad", "adisoyadi", "isim",  "adivesoyadi"};

std::string bitisik(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    if (ch != ' ') out.push_back(ch);
  }
  return out;
}

std::optional<KimlikKaydi> satirDene(const SayfaGorunumu& sayfa, std::uint32_t hr) {
  KimlikKaydi k;
  k.hr = hr;
  bool kimlikVar = false;
  std::size_t baslik = 0;
  const auto& satir = sayfa.satirlar[hr];
  for (std::uint32_t c = 0; c < satir.size(); ++c) {
    if (satir[c].tur != GorunumHucresi::Tur::metin) continue;
    const std::string n = norm(satir[c].metin);
    if (n.size() < 2) continue;
    ++baslik;
    // The first identity header sets the key column, whereas adC below is overwritten and ends at
    // the last name header.
    if (const std::string_view tur = kimlikTuru(n); !kimlikVar && !tur.empty()) {
      kimlikVar = true;
      k.keyC = c;
      k.kind = tur;
    }
    if (adBasligi(n)) k.adC = c;
  }
  // A lone heading such as a title is not enough, and a code column counts only beside a name
  // column.
  if (!kimlikVar || baslik < 2 || (k.kind == "kod" && !k.adC)) return std::nullopt;
  for (std::uint32_t r = hr + 1; r < sayfa.satirlar.size(); ++r) {
    const GorunumHucresi* h = sayfa.hucre(r, k.keyC);
    if (!h) continue;
    std::string a = anahtar(*h);
    if (a.empty()) continue;
    // A repeated key rejects the whole header row, since it could no longer name one row; the
    // number 1001 and the text "1001" count as a repeat.
    if (!k.rows.emplace(std::move(a), r).second) return std::nullopt;
  }
  if (k.rows.size() < EN_AZ_KIMLIK) return std::nullopt;
  k.n = k.rows.size();
  if (sayfa.kullanilan) {
    for (std::uint32_t c = sayfa.kullanilan->c1; c <= sayfa.kullanilan->c2; ++c) {
      if (c != k.keyC) k.dataCols.push_back(c);
    }
  }
  return k;
}

}  // namespace

std::string anahtar(const Deger& d) {
  switch (d.tur()) {
    case Deger::Tur::bos: return {};
    // 1001.0000004 * 1e6 + 0.5 is 1001000000.9, which is floored and divided back to 1001.
    // Infinity and NaN skip the rounding.
    case Deger::Tur::sayi:
      // Math.round: halves go up.
      if (std::isfinite(d.sayi())) return metne(Deger(std::floor(d.sayi() * 1e6 + 0.5) / 1e6));
      return metne(d);
    case Deger::Tur::metin:
    case Deger::Tur::mantiksal: break;
  }
  return boslukTekle(metne(d));
}

std::string anahtar(const GorunumHucresi& hucre) { return anahtar(hucre.deger()); }

std::string_view kimlikTuru(std::string_view normBaslik) {
  const std::string b = bitisik(normBaslik);
  for (const Tur& t : TURLER) {
    // The returned view points into the static table, so it outlives the argument.
    if (t.bitisik == b) return t.kind;
  }
  return {};
}

bool adBasligi(std::string_view normBaslik) {
  const std::string b = bitisik(normBaslik);
  for (const std::string_view a : AD_BASLIKLARI) {
    if (a == b) return true;
  }
  return false;
}

std::optional<KimlikKaydi> kimlikBul(const SayfaGorunumu& sayfa) {
  const std::uint32_t son = std::min<std::uint32_t>(BASLIK_ARAMA, static_cast<std::uint32_t>(sayfa.satirlar.size()));
  for (std::uint32_t hr = 0; hr < son; ++hr) {
    if (std::optional<KimlikKaydi> k = satirDene(sayfa, hr)) return k;
  }
  return std::nullopt;
}

}  // namespace drv
