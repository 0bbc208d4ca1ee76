#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace drv {

// Small list edits behind the layout table and the preview editor. Each
// works on a copy, so a stored list is replaced, never changed in place.

// Swaps entry i with its neighbour one step earlier (yon < 0) or later
// (yon > 0); a neighbour outside the list leaves it unchanged.
template <class T>
std::vector<T> move(const std::vector<T>& liste, std::size_t i, int yon) {
  std::vector<T> yeni = liste;
  if (i >= yeni.size() || yon == 0) return yeni;
  if (yon < 0 ? i == 0 : i + 1 >= yeni.size()) return yeni;
  const std::size_t j = yon < 0 ? i - 1 : i + 1;
  std::swap(yeni[i], yeni[j]);
  return yeni;
}

// The index a wanted position (from 1) lands on: clamped to 1..length.
// Meaningless for an empty list.
inline std::size_t siraHedefi(std::size_t uzunluk, long long sira) noexcept {
  if (uzunluk == 0 || sira <= 1) return 0;
  if (static_cast<unsigned long long>(sira) >= uzunluk) return uzunluk - 1;
  return static_cast<std::size_t>(sira) - 1;
}

// Swaps entry i with the one at the wanted position (from 1, clamped).
template <class T>
std::vector<T> setSira(const std::vector<T>& liste, std::size_t i, long long sira) {
  std::vector<T> yeni = liste;
  if (i >= yeni.size()) return yeni;
  std::swap(yeni[i], yeni[siraHedefi(yeni.size(), sira)]);
  return yeni;
}

template <class T>
std::vector<T> removeAt(const std::vector<T>& liste, std::size_t i) {
  std::vector<T> yeni = liste;
  if (i < yeni.size()) yeni.erase(yeni.begin() + static_cast<std::ptrdiff_t>(i));
  return yeni;
}

// Inserts so that the new entry has index i (the end when i is beyond it).
template <class T>
std::vector<T> insertAt(const std::vector<T>& liste, std::size_t i, T oge) {
  std::vector<T> yeni = liste;
  yeni.insert(yeni.begin() + static_cast<std::ptrdiff_t>(i < yeni.size() ? i : yeni.size()), std::move(oge));
  return yeni;
}

// A change to a list, as izle needs to know it.
struct ListeDegisikligi {
  enum class Tur { sonrasinaEkle, sil, takas };
  Tur tur;
  std::size_t i;
  std::size_t j = 0;  // the other index of a swap
};

// Where the highlighted entry sits after the change: it follows its entry
// through an insert after i, a swap, and a removal of another entry; a
// removal of the entry itself clears it.
inline std::optional<std::size_t> izle(std::optional<std::size_t> secili, const ListeDegisikligi& d) {
  if (!secili) return secili;
  const std::size_t s = *secili;
  switch (d.tur) {
    case ListeDegisikligi::Tur::sonrasinaEkle:
      return s > d.i ? s + 1 : s;
    case ListeDegisikligi::Tur::sil:
      if (s == d.i) return std::nullopt;
      return s > d.i ? s - 1 : s;
    case ListeDegisikligi::Tur::takas:
      if (s == d.i) return d.j;
      if (s == d.j) return d.i;
      return s;
  }
  return s;
}

}  // namespace drv
