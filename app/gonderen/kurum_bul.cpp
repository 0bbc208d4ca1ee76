/*
 * Looks for the name of a reply's sender without the sender list, trying four places in a fixed
 * order: a labelled cell above the header, a sender column in the data, an institution name in a
 * title cell, and last the file name. Before that, the texts of the blank form are gathered as
 * normalised keys, and a finding that matches them is refused, so printed text is not taken for an
 * answer. The first step that yields something ends the search. Each step runs guarded: one that
 * throws counts as having found nothing, and the next is tried.
 */
#include "app/gonderen/gonderen.hpp"

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/gonderen/etiketli_hucre.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf16.hpp"

namespace drv {
namespace {

constexpr std::size_t kEtiketSatiri = 15;  // rows above the header searched for labels

std::size_t uzunluk(std::string_view metin) noexcept { return lib::text::utf16_length(metin); }

// --- Sender finder ------------------------------------------------------------

// Blank-form texts that are no finding: an unfilled copy must find nothing.
struct HaricMetinler {
  std::unordered_set<std::string> baslik;  // the blank form's title area
  // Stays empty when the blank form is the first sample file, as only the rows above its header
  // are read then.
  std::unordered_set<std::string> tum;     // all its other texts

  bool baslikta(const std::string& anahtar) const { return baslik.count(anahtar) > 0; }
  // For findings from a column, a title or the file name. The label step asks `baslikta` alone, so
  // a labelled value that also occurs lower in the blank form is still accepted.
  bool haric(const std::string& anahtar) const { return baslikta(anahtar) || tum.count(anahtar) > 0; }
};

// Both sets hold `norm` keys, so lookups must pass normalised text. Without a blank form they stay
// empty and exclude nothing.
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
      // Texts under four UTF-16 units are not kept, so a short word printed on the form excludes
      // nothing.
      if (!v.metin_mi() || uzunluk(jsKirp(v.metin())) < 4) continue;
      if (baslikta) {
        std::string anahtar = norm(v.metin());
        // The key is copied here before the next line moves it away; the two inserts cannot be
        // swapped.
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

// Compared with the whole normalised cell: a cell reading just "okul" is a label, one reading
// "okul listesi" is not.
constexpr std::array<std::string_view, 6> YALNIZ_ETIKETLER{"okul adi", "kurum adi", "birim adi",
                                                           "gonderen", "okul",      "kurum"};

template <std::size_t N>
bool icinde(const std::array<std::string_view, N>& liste, std::string_view anahtar) {
  return std::find(liste.begin(), liste.end(), anahtar) != liste.end();
}

// The value of a label standing alone in its cell: the next cell to the
// right, past the cells a merged label covers (they hold copies of it).
std::optional<std::string_view> sagdakiDeger(const AnalizIzgarasi& aoa, std::size_t r, std::size_t c) {
  // With a label in column 2 merged over columns 2 to 4, this passes 3 and 4 and stops at 5. Just
  // that one cell is tried; if it is empty or not text, there is no value.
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
  // The smallest of three bounds: a header at row 4 leaves rows 0 to 3, a header at row 40 still
  // stops after 15 rows, and a short grid is not overrun.
  const std::size_t satirlar = std::min({cevap.h, kEtiketSatiri, aoa.satirSayisi()});
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi()) continue;
      const EtiketliHucre h = etiketliHucre(v.metin());
      std::optional<std::string_view> deger;
      // A value of one character after the label does not count; the cell is then still tested as
      // a label standing alone.
      if (h.adEtiketi && uzunluk(h.ad) >= 2) deger = h.ad;
      if (!deger && icinde(YALNIZ_ETIKETLER, norm(v.metin()))) deger = sagdakiDeger(aoa, r, c);
      // A refused value does not end the search; the scan goes on with the next cell, row by row.
      if (deger && adOlabilir(*deger) && !haric.baslikta(norm(*deger))) {
        return Bulgu{std::string(*deger), YER_BASLIK, true, std::string(h.kod)};
      }
    }
  }
  return std::nullopt;
}

// Whole-word search that goes on after a partial hit: for "okul" in "okullar okul" the hit at 0
// fails because a letter follows, and the one at 8 ends the text and counts.
bool kelimesiVar(std::string_view anahtar, std::string_view kelime) noexcept {
  for (std::size_t p = anahtar.find(kelime); p != std::string_view::npos; p = anahtar.find(kelime, p + 1)) {
    const bool bas = p == 0 || anahtar[p - 1] == ' ';
    const bool son = p + kelime.size() == anahtar.size() || anahtar[p + kelime.size()] == ' ';
    if (bas && son) return true;
  }
  return false;
}

// Two passes over the headers. The first wants a sender word and no forbidden piece; the second,
// reached only when no column passed, takes "okul adi" and the like regardless. So "okul adi ve
// turu" fails the first pass through "tur" but is found by the second.
std::optional<std::uint32_t> gonderenSutunu(const Analiz& cevap) {
  static constexpr std::array<std::string_view, 6> kelimeler{"okul",     "kurum",  "birim",
                                                             "mudurluk", "okulun", "kurumun"};
  static constexpr std::array<std::string_view, 13> yasak{"kod",     "no",    "numara",  "tur",     "sayi",
                                                          "sayisi",  "tarih", "tc",      "telefon", "adres",
                                                          "ogrenci", "veli",  "ogretmen"};
  for (const auto& s : cevap.cols) {
    const bool var = std::any_of(kelimeler.begin(), kelimeler.end(),
                                 [&](std::string_view k) { return kelimesiVar(s.norm, k); });
    // Forbidden words match inside longer ones, unlike the sender words: "okul kodu" is refused
    // through "kod".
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

// The most frequent name in the column wins, and the finding is sure only when the column holds a
// single distinct name. Names A, B, B give B with 2 against 1, not sure.
std::optional<Bulgu> gonderenSutunuBul(const Analiz& cevap, const HaricMetinler& haric) {
  const auto sutun = gonderenSutunu(cevap);
  if (!sutun) return std::nullopt;
  std::vector<std::pair<std::string, std::size_t>> sayim;  // in order of first sight
  // Maps a name to its index in `sayim`, which keeps the order of first sight that the tie-break
  // below relies on.
  std::unordered_map<std::string, std::size_t> yer;
  const auto& aoa = cevap.aoa;
  for (std::size_t r = cevap.start; r < aoa.satirSayisi(); ++r) {
    const Deger v = aoa.deger(r, *sutun);
    if (v.bos() || num(v)) continue;
    const std::string metin = metne(v);
    const std::string_view kirpik = jsKirp(metin);
    if (kirpik.empty() || !adOlabilir(kirpik)) continue;
    const std::string anahtar = norm(kirpik);
    // Skips the total row and texts printed on the blank form, which would otherwise be counted as
    // senders.
    if (anahtar == "toplam" || haric.haric(anahtar)) continue;
    // The index passed in is the one the next line fills, so `it->second` is valid for new and
    // known names alike. Counting goes by trimmed spelling, not by key: two spellings of one name
    // are two entries and make the finding unsure.
    const auto [it, yeni] = yer.emplace(std::string(kirpik), sayim.size());
    if (yeni) sayim.emplace_back(std::string(kirpik), 0);
    ++sayim[it->second].second;
  }
  if (sayim.empty()) return std::nullopt;
  std::size_t en = 0;
  for (std::size_t i = 1; i < sayim.size(); ++i) {
    // Strictly greater, so on a tie the name seen first stays.
    if (sayim[i].second > sayim[en].second) en = i;
  }
  return Bulgu{sayim[en].first, YER_SUTUN, sayim.size() == 1, {}};
}

std::optional<Bulgu> baslikSatiriBul(const Analiz& cevap, const HaricMetinler& haric) {
  const auto& aoa = cevap.aoa;
  const std::size_t satirlar = std::min({cevap.h, kEtiketSatiri, aoa.satirSayisi()});
  for (std::size_t r = 0; r < satirlar; ++r) {
    for (std::size_t c = 0; c < aoa.sutunSayisi(); ++c) {
      const Deger v = aoa.deger(r, c);
      if (!v.metin_mi()) continue;
      // Cells with a name label were already judged by the label step; a value refused there must
      // not come back through this one.
      if (etiketliHucre(v.metin()).adEtiketi) continue;
      const auto kesit = kurumAdiKes(v.metin());
      if (!kesit || kesit->empty()) continue;
      // The whole cell is checked as well as the cut: a printed title is keyed by its full text,
      // which a name cut out of it would not match.
      if (haric.haric(norm(*kesit)) || haric.haric(norm(v.metin()))) continue;
      return Bulgu{*kesit, YER_BASLIK, true, {}};
    }
  }
  return std::nullopt;
}

// The file name without folders and without an extension of 2-5 letters or digits.
std::string_view dosyaGovdesi(std::string_view ad) noexcept {
  if (const std::size_t p = ad.find_last_of("/\\"); p != std::string_view::npos) ad = ad.substr(p + 1);
  // Only the last dot counts: "okul.son.xlsx" gives "okul.son". An ending of another length or
  // with other characters stays, as in "okul.2024-25".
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
  // Separators become spaces in this copy so that the cutter sees words: "Ataturk_Ilkokulu" is
  // read as "Ataturk Ilkokulu". When nothing is cut, the untouched body is cleaned instead.
  std::string satir(govde);
  std::replace_if(
      satir.begin(), satir.end(), [](char c) { return c == '_' || c == '-' || c == '.'; }, ' ');
  const auto kesit = kurumAdiKes(satir);
  const bool kesildi = kesit && !kesit->empty();
  std::string ad = dosyaAdiTemizle(kesildi ? std::string_view(*kesit) : govde);
  if (jsKirp(ad).empty() || !adOlabilir(ad) || haric.haric(norm(ad))) return std::nullopt;
  // Sure only when an institution name was cut out; a merely cleaned file name is a guess.
  return Bulgu{std::move(ad), YER_DOSYA_ADI, kesildi, {}};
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
    // If this throws, the assignment never happens and `haric` stays empty: the steps still run,
    // with nothing excluded.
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
  // Applied to the finding of whichever step won, after the exclusion checks, which therefore saw
  // the text before the colon too. It runs outside the guard, so an exception here reaches the
  // caller.
  if (bulgu) bulgu->ad = ikiNoktaSonrasi(bulgu->ad);
  return bulgu;
}

}  // namespace drv
