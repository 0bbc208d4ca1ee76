/*
 * Rewrites the row-number column of a table in two passes over its rows. The first finds the
 * column by its normalised heading, checks that its filled cells are numbers and counts their
 * trailing marks; it changes nothing, so a refusal leaves the table as it was. The second writes
 * 1, 2, 3 … with the winning mark. Both passes skip total rows.
 */
#include "app/birlestirme/sira_no.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// Digits with at most one trailing mark (- . )), spaces allowed around: the
// mark, '\0' for none; nothing when the text is not such a number.
std::optional<char> numaraIsareti(std::string_view m) {
  m = jsKirp(m);
  std::size_t i = 0;
  while (i < m.size() && m[i] >= '0' && m[i] <= '9') ++i;
  if (i == 0) return std::nullopt;
  // "12 ." gives '.', and "12" gives '\0'; "1.2" gives nothing, because two characters remain
  // after the first digits.
  std::string_view kalan = jsKirp(m.substr(i));
  if (kalan.empty()) return '\0';
  if (kalan.size() == 1 && (kalan[0] == '-' || kalan[0] == '.' || kalan[0] == ')')) return kalan[0];
  return std::nullopt;
}

Deger hucre(const std::vector<Deger>& satir, std::size_t c) { return c < satir.size() ? satir[c] : Deger(); }

}  // namespace

bool siraNoYenile(Tablo& tablo) {
  if (tablo.satirlar.empty()) return false;
  const auto& baslik = tablo.satirlar[0];
  std::optional<std::size_t> sutun;
  for (std::size_t c = 0; c < baslik.size() && !sutun; ++c) {
    if (siraNoAnahtari(norm(baslik[c]))) sutun = c;
  }
  if (!sutun) return false;

  // Marks in order of first sight, with their counts.
  std::array<std::pair<char, std::size_t>, 3> isaretler{};
  std::size_t isaretSayisi = 0;
  for (std::size_t r = 1; r < tablo.satirlar.size(); ++r) {
    const auto& satir = tablo.satirlar[r];
    if (toplamSatiri(satir)) continue;
    const Deger v = hucre(satir, *sutun);
    if (bosMu(v) || v.sayi_mi()) continue;
    const std::optional<char> isaret = v.metin_mi() ? numaraIsareti(v.metin()) : std::nullopt;
    if (!isaret) {
      // A text of another shape still passes when `num` reads it, but casts no vote for a mark.
      // Anything else ends the run before a cell is written.
      if (num(v)) continue;
      return false;
    }
    if (*isaret == '\0') continue;
    std::size_t k = 0;
    while (k < isaretSayisi && isaretler[k].first != *isaret) ++k;
    if (k == isaretSayisi) isaretler[isaretSayisi++] = {*isaret, 0};
    ++isaretler[k].second;
  }
  std::string sonEk;
  std::size_t enCok = 0;
  for (std::size_t k = 0; k < isaretSayisi; ++k) {
    // Strictly greater, so on a tie the mark seen first wins: "1." and "2)" give ".".
    if (isaretler[k].second > enCok) {
      enCok = isaretler[k].second;
      sonEk.assign(1, isaretler[k].first);
    }
  }

  // The two columns after the first, the row-number column aside, tell a
  // continuation line.
  std::vector<std::size_t> yanlar;
  // With the row numbers in column 1, these are columns 2 and 3.
  for (std::size_t c = 1; c < tablo.genislik() && yanlar.size() < 2; ++c) {
    if (c != *sutun) yanlar.push_back(c);
  }
  std::size_t no = 0;
  bool ilk = true;
  for (std::size_t r = 1; r < tablo.satirlar.size(); ++r) {
    auto& satir = tablo.satirlar[r];
    if (toplamSatiri(satir)) continue;
    const bool devam = !ilk && bosMu(hucre(satir, *sutun)) &&
                       std::all_of(yanlar.begin(), yanlar.end(), [&](std::size_t c) { return bosMu(hucre(satir, c)); });
    // The first row that is not a total gets a number even when blank, as it has no row above to
    // continue.
    ilk = false;
    if (devam) continue;
    ++no;
    if (satir.size() <= *sutun) satir.resize(*sutun + 1);
    satir[*sutun] = sonEk.empty() ? Deger(static_cast<double>(no)) : tablo.metin(std::to_string(no) + sonEk);
  }
  return true;
}

}  // namespace drv
