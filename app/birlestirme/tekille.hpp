#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/birlestirme/tablo.hpp"

namespace drv {

// A cell where the same person's copies disagreed: the first value was kept.
struct Cakisma {
  std::size_t satir = 0;  // table row (0 is the header)
  std::size_t sutun = 0;  // table column
  std::string diger;      // the other file's value, as text
  std::string kaynak;     // the other file's source name
};
// Conflicts per group key (DRV_CAT).
using Cakismalar = std::map<std::string, std::vector<Cakisma>>;

// Joins the rows of the same person coming from different sources into the
// first one, on a list table (first header cell `sutunEtiketi`). The person
// is keyed by an identity number, else school number with name, else a
// unique number column of at least five digits. Blank cells take the other
// copy's value; differing ones keep the first and are returned. Rows from
// one source never join each other, nor do rows of sources in
// `bolunmusAdlar` (senders split out of one workbook). A TOTAL row is
// recomputed over the joined rows.
std::vector<Cakisma> tekille(Tablo& tablo, std::string_view sutunEtiketi,
                             const std::unordered_set<std::string>& bolunmusAdlar);

// The output panel's option, its explanation, and the preview's tooltip.
inline constexpr std::string_view TEKIL_SECENEGI = "Aynı kişileri birleştir";
inline constexpr std::string_view TEKIL_ACIKLAMASI =
    "Aynı kişi (T.C. kimlik no, okul/öğrenci no + ad soyad ya da benzersiz numara) birden çok dosyada varsa tek "
    "satır olur; boş hücreler diğer kopyadan doldurulur.";
std::string cakismaIpucu(const Cakisma& cakisma);

// The output panel's summary: the all-senders group's conflicts, or every
// group's when there is no such group (a group without conflicts is present
// with an empty list); "" when there are none.
std::string cakismaOzeti(const Cakismalar& cakismalar);

}  // namespace drv
