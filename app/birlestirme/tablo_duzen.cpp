/*
 * Applies hand edits to a copy of a table and returns the copy. Copying duplicates the rows but
 * shares the stored texts, so existing values stay valid, and a new text must be added through the
 * copy that will show it. Rows may differ in length, so the column edits handle each row by its
 * own size. Typed text becomes a value in `duzenDegeri`, which `hucreDuzenle` calls after checking
 * that the text differs from what the cell shows.
 */
#include "app/birlestirme/tablo_duzen.hpp"

#include <algorithm>
#include <utility>

#include "app/birlestirme/liste_islem.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

using Satir = std::vector<Deger>;

// The other index of a swap, when it lies within [0, sinir).
std::optional<std::size_t> komsu(DuzenIslemi islem, std::size_t i, std::size_t sinir) {
  if (i >= sinir) return std::nullopt;
  if (islem == DuzenIslemi::geri) return i == 0 ? std::nullopt : std::optional<std::size_t>(i - 1);
  return i + 1 < sinir ? std::optional<std::size_t>(i + 1) : std::nullopt;
}

// The kind is compared first, so the number 5 and the text "5" differ.
bool ayni(const Deger& a, const Deger& b) {
  if (a.tur() != b.tur()) return false;
  switch (a.tur()) {
    case Deger::Tur::bos:
      return true;
    case Deger::Tur::sayi:
      return a.sayi() == b.sayi();
    case Deger::Tur::metin:
      return a.metin() == b.metin();
    case Deger::Tur::mantiksal:
      return a.mantik() == b.mantik();
  }
  return false;
}

}  // namespace

Tablo tblRow(const Tablo& tablo, DuzenIslemi islem, std::size_t i) {
  Tablo yeni = tablo;
  auto& satirlar = yeni.satirlar;
  switch (islem) {
    case DuzenIslemi::ekle:
      if (i < satirlar.size()) satirlar = insertAt(satirlar, i + 1, Satir(tablo.genislik()));
      break;
    case DuzenIslemi::sil:
      // With a single row left the removal is skipped and the copy comes back unchanged.
      if (satirlar.size() > 1) satirlar = removeAt(satirlar, i);
      break;
    case DuzenIslemi::geri:
    case DuzenIslemi::ileri:
      satirlar = move(satirlar, i, islem == DuzenIslemi::geri ? -1 : 1);
      break;
  }
  return yeni;
}

Tablo tblCol(const Tablo& tablo, DuzenIslemi islem, std::size_t i) {
  Tablo yeni = tablo;
  auto& satirlar = yeni.satirlar;
  const std::size_t genislik = tablo.genislik();
  switch (islem) {
    case DuzenIslemi::ekle: {
      if (i >= genislik || satirlar.empty()) break;
      // Rows that end before the new column hold it empty already.
      for (std::size_t r = 1; r < satirlar.size(); ++r) {
        // With i = 1, a row of three cells gets a blank at index 2, while a row of two cells is
        // left as it is.
        if (satirlar[r].size() > i + 1)
          satirlar[r].insert(satirlar[r].begin() + static_cast<std::ptrdiff_t>(i + 1), Deger());
      }
      Satir& baslik = satirlar.front();
      // The heading is padded to exactly i + 1 cells, so the new title lands at index i + 1 even
      // when the heading is shorter than the body rows.
      if (baslik.size() < i + 1) baslik.resize(i + 1);
      baslik.insert(baslik.begin() + static_cast<std::ptrdiff_t>(i + 1), yeni.metin(std::string(YENI_SUTUN_BASLIGI)));
      break;
    }
    case DuzenIslemi::sil:
      for (Satir& s : satirlar) {
        if (i < s.size()) s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
      }
      break;
    case DuzenIslemi::geri:
    case DuzenIslemi::ileri: {
      const auto j = komsu(islem, i, genislik);
      if (!j) break;
      // Moving column 2 back gives j = 1 and uc = 3: a row of two cells grows to three, and its
      // last value then moves to column 2.
      const std::size_t uc = std::max(i, *j) + 1;
      for (Satir& s : satirlar) {
        if (s.size() <= std::min(i, *j)) continue;  // empty in both columns
        if (s.size() < uc) s.resize(uc);
        std::swap(s[i], s[*j]);
      }
      break;
    }
  }
  return yeni;
}

Deger duzenDegeri(std::string_view girdi, Tablo& tablo) {
  const std::string_view metin = jsKirp(girdi);
  if (metin.empty()) return {};
  // A lone "0" is one character long and "0,5" has no digit second, so both are still offered to
  // `num`.
  const bool sifirla = metin.size() > 1 && metin[0] == '0' && metin[1] >= '0' && metin[1] <= '9';
  if (!sifirla) {
    if (const auto n = num(Deger(metin))) return Deger(*n);
  }
  return tablo.metin(std::string(metin));
}

std::optional<Tablo> hucreDuzenle(const Tablo& tablo, std::size_t r, std::size_t c, std::string_view girdi) {
  if (r >= tablo.satirlar.size()) return std::nullopt;
  const Satir& satir = tablo.satirlar[r];
  const Deger eski = c < satir.size() ? satir[c] : Deger();
  // Comparing the shown text first means that confirming a cell without typing keeps its kind: a
  // text "12" does not turn into a number.
  if (jsKirp(girdi) == jsKirp(metne(eski))) return std::nullopt;
  Tablo yeni = tablo;
  // The value is built against the copy, so the returned table holds the text it views.
  const Deger d = duzenDegeri(girdi, yeni);
  if (ayni(d, eski)) return std::nullopt;
  Satir& hedef = yeni.satirlar[r];
  if (hedef.size() <= c) hedef.resize(c + 1);
  hedef[c] = d;
  return yeni;
}

std::string_view onizlemeDurumu(bool formsuz, bool tabloVar, bool elleDuzenlendi) {
  if (tabloVar) {
    return elleDuzenlendi ? "Bu sayfa elle düzenlendi (yeni cevaplar eklenince otomatik güncellenmez)."
                          : "Hesaplanmış tablo";
  }
  return formsuz ? "Formsuz yazı: yalnızca Takip sayfası indirilir." : "Şablon yüklenmedi.";
}

}  // namespace drv
