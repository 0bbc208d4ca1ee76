/*
 * Turns a stored rule record into a TekrarKurali and works out which days it falls on. A value of
 * the wrong kind is dropped or leaves its field at the default. ayinGunleri resolves the stored
 * day entries against a concrete month, and donemEtiketi uses that result to decide whether a
 * label needs the day. gunleriOku parses typed text into the same day encoding, with ayinSonu for
 * the last day.
 */
#include "app/takip/tekrar_kurali.hpp"

#include <algorithm>
#include <cmath>

namespace drv {

namespace {

using lib::json::Tree;

// A whole number from a JSON number or a text of digits.
std::optional<long long> tamSayi(const Tree& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    // The bound is tested before the cast, so the conversion cannot overflow. 5.0 is accepted, 5.5
    // is not.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<long long>(d);
    return std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  // Nine digits at most keeps text within the same range as numbers, and the sum below cannot
  // overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Folds ASCII letters only; the bytes of multi-byte UTF-8 letters pass through unchanged.
char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sonMu(std::string_view s) {
  std::string k;
  // Blanks are dropped wherever they stand, so "Ay Sonu" is compared as "aysonu".
  for (char c : s)
    if (c != ' ' && c != '\t') k += kucuk(c);
  return k == "son" || k == "sonu" || k == "aysonu";
}

std::string metin(const Tree& kayit, const char* alan) {
  const auto it = kayit.find(alan);
  return it != kayit.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool bayrak(const Tree& kayit, const char* alan) {
  const auto it = kayit.find(alan);
  return it != kayit.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

TekrarKurali tekrarKuraliOku(const Tree& kayit) {
  TekrarKurali k;
  if (!kayit.is_object()) return k;
  k.alanlar = kayit;
  k.id = metin(kayit, "id");
  k.ad = metin(kayit, "ad");
  k.konu = metin(kayit, "konu");
  k.basit = bayrak(kayit, "basit");
  k.durdu = bayrak(kayit, "durdu");
  if (const auto it = kayit.find("gunler"); it != kayit.end() && it->is_array()) {
    for (const Tree& g : *it) {
      if (g.is_string() && sonMu(g.get_ref<const std::string&>())) {
        k.gunler.push_back(ayinSonu);
      } else if (const auto n = tamSayi(g); n && *n >= 1) {
        // An entry of 40 is stored as 31, which ayinGunleri later fits to the month. Zero has been
        // filtered out by the test above, because it would read as ayinSonu.
        k.gunler.push_back(static_cast<int>(std::min<long long>(*n, 31)));
      }
    }
  }
  if (const auto it = kayit.find("aylar"); it != kayit.end() && it->is_array()) {
    unsigned bitler = 0;
    for (const Tree& a : *it)
      if (const auto n = tamSayi(a); n && *n >= 1 && *n <= 12) bitler |= 1u << *n;
    // Set even when no entry was valid: an empty array gives mask 0, which makes no month active,
    // whereas a missing field leaves every month active.
    k.aylar = bitler;
  }
  if (const auto it = kayit.find("hatirlat"); it != kayit.end()) {
    // Out-of-range numbers are pulled in, 45 to 30 and -2 to 0; an unreadable value leaves the
    // field unset.
    if (const auto n = tamSayi(*it)) k.hatirlat = static_cast<int>(std::clamp<long long>(*n, 0, 30));
  }
  k.bas = tarihOku(metin(kayit, "bas"));
  if (const auto it = kayit.find("atla"); it != kayit.end() && it->is_array()) {
    for (const Tree& a : *it)
      if (a.is_string())
        if (const auto t = tarihOku(a.get_ref<const std::string&>())) k.atla.push_back(gunSayisi(*t));
    // silinmisDonem uses a binary search, which needs ascending order.
    std::sort(k.atla.begin(), k.atla.end());
  }
  return k;
}

bool ayEtkin(const TekrarKurali& kural, int ay) {
  // Months 1 and 3 give the mask 10 (binary 1010); shifting it right by 3 leaves 1, so March is
  // active.
  return !kural.aylar || (*kural.aylar >> ay & 1u) != 0;
}

std::vector<int> ayinGunleri(const TekrarKurali& kural, std::int64_t yil, int ay) {
  const int son = aydakiGunSayisi(yil, ay);
  std::vector<int> gunler;
  gunler.reserve(kural.gunler.size());
  // In February 2026 the entries 30, 31 and ayinSonu all become 28. Sorting must come before
  // unique, which merges only neighbours, and a single 28 remains.
  for (int g : kural.gunler) gunler.push_back(g == ayinSonu ? son : std::min(g, son));
  std::sort(gunler.begin(), gunler.end());
  gunler.erase(std::unique(gunler.begin(), gunler.end()), gunler.end());
  return gunler;
}

bool silinmisDonem(const TekrarKurali& kural, const Tarih& tarih) {
  return std::binary_search(kural.atla.begin(), kural.atla.end(), gunSayisi(tarih));
}

std::vector<int> gunleriOku(std::string_view metin) {
  std::vector<std::string> parcalar;
  std::string parca;
  for (char c : metin) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!parca.empty()) parcalar.push_back(std::move(parca));
      // A moved-from string has an unspecified value, so it is cleared before it collects the next
      // piece.
      parca.clear();
    } else {
      parca += kucuk(c);
    }
  }
  if (!parca.empty()) parcalar.push_back(std::move(parca));
  std::vector<int> gunler;
  auto ekle = [&](int g) {
    if (std::find(gunler.begin(), gunler.end(), g) == gunler.end()) gunler.push_back(g);
  };
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    const std::string& p = parcalar[i];
    // "ay sonu" split at its space: "ay" followed by "sonu".
    if (p == "ay" && i + 1 < parcalar.size() && parcalar[i + 1] == "sonu") {
      ekle(ayinSonu);
      ++i;
    } else if (sonMu(p)) {
      ekle(ayinSonu);
    } else if (!p.empty() && p.size() <= 2 &&
               std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // At most two characters, all digits, reach this call, so stoi cannot throw. A typed 0 is
      // ignored and never mistaken for ayinSonu.
      const int n = std::stoi(p);
      if (n >= 1 && n <= 31) ekle(n);
    }
  }
  return gunler;
}

const char* ayAdi(int ay) {
  static const char* const adlar[12] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
  return adlar[(ay - 1) % 12];
}

const char* kisaAyAdi(int ay) {
  static const char* const adlar[12] = {"Oca", "Şub", "Mar", "Nis", "May", "Haz",
                                        "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
  return adlar[(ay - 1) % 12];
}

std::string donemEtiketi(const TekrarKurali& kural, const Tarih& sonTarih) {
  std::string e = ayAdi(sonTarih.month);
  e += ' ';
  e += std::to_string(sonTarih.year);
  // The count is taken after clamping: days 30 and 31 give two labels in July but merge into one
  // day in June, whose label then has no day.
  if (ayinGunleri(kural, sonTarih.year, sonTarih.month).size() > 1) {
    e += " – ";
    e += std::to_string(sonTarih.day);
  }
  return e;
}

}  // namespace drv
