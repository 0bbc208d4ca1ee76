#pragma once

// Filling a form whose rows are printed labels (grade 5, grade 6, …) and
// whose value cells are empty: the replies' values are added up per label
// and written into the form's own cells; each sender's detail is laid out
// as a grid of its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// Detail sheets or pages at most; the other senders are summed only.
inline constexpr std::size_t MAX_OKUL_EK = 40;

// A value the form receives: a number, a text, or nothing.
struct FormDegeri {
  std::optional<double> sayi;
  std::string metin;
  // A view of this value; the text stays here.
  Deger deger() const { return sayi ? Deger(*sayi) : metin.empty() ? Deger() : Deger(metin); }
};

// A cell to write, in grid coordinates of the form's analysis.
struct FormHucresi {
  std::uint32_t r = 0;
  std::uint32_t c = 0;
  FormDegeri v;
};

// One sender's table matched against the form: its analysis and the form
// column → reply column map.
struct FormCevabi {
  const Analiz* an = nullptr;
  SutunHaritasi map;
  Gonderen okul;
  std::string dosya;
};

// Whether the analysed table is a row-labelled form: at least two columns
// besides serial numbers, 1 to 80 data rows, labels in at least 60% of
// them, and the value columns at least half empty.
bool formDoldurmaUygun(const Analiz& sablon);

// The form's cells with the replies' values combined per row: summed when
// every value reads as a number ("yok" and dashes count 0, a trailing unit
// word is dropped), "+" when any is a tick, else the distinct texts joined
// with " | ". A reply row is found by the row's label, the k-th repeat of a
// label taking the k-th in the reply (by position when the counts differ or
// the label is missing). A printed text the form keeps is not overwritten
// by texts.
std::vector<FormHucresi> formDoldurHucreleri(const Analiz& sablon, std::span<const FormCevabi> cevaplar);

// One form table with the replies made for it.
struct FormTablosu {
  const Analiz* sablon = nullptr;
  std::span<const FormCevabi> cevaplar;
};

// One sender's detail over the form's tables: per table with a reply of
// that sender (same code, else same name), a header row of the form's
// column names, a row per form row (the label, then the sender's values),
// and an empty row.
std::vector<std::vector<FormDegeri>> okulEkAoa(std::span<const FormTablosu> tablolar, const Gonderen& okul);

}  // namespace drv
