#pragma once

// Checking incoming replies against the control rules: one cell, every data
// row of every reply (with the column-type check beside it), the per-unit
// summary and the short rule text of a column.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/denetim/denetim.hpp"
#include "app/denetim/tipler.hpp"
#include "app/gonderen/birim.hpp"
#include "app/kural/kayitlar.hpp"
#include "app/kural/kural.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// The value of a blank-form column in the row being checked.
using SatirOkuyucu = std::function<Deger(std::uint32_t sutun)>;
// The name of a blank-form column.
using SutunAdlandirici = std::function<std::string(std::uint32_t sutun)>;

// The messages of one cell, in the rule's order; empty when it passes. A
// value that the column's type check already rejects (sayi, tarih) gets no
// second message for not being a number or a date.
std::vector<std::string> hucreDenetle(const Kural& kural, const Deger& deger, const SatirOkuyucu& oku, Tip tip,
                                      const SutunAdlandirici& ad);

struct KuralDenetimSecenegi {
  std::size_t N = 30;  // rule errors the log lines show
};

struct KuralDenetimi {
  std::vector<HataKaydi> hatalar;  // every error, type and rule
  std::size_t kuralHata = 0;
  std::size_t turHata = 0;
  std::size_t satir = 0;       // data rows checked
  std::size_t kuralSutun = 0;  // columns with a rule
  std::vector<std::string> satirlar;
};

// Every data row of every reply: the column-type check on the checked
// columns that stand for a blank-form column, then the rules. Column names
// are the blank form's, overridden by the checked (layout) columns'; types
// are the effective ones of `tipler`. Rows with all type columns empty and
// TOTAL rows are skipped; a reply without an analysis or a map is skipped.
KuralDenetimi kuralDenetle(const std::vector<SutunTanimi>& sablonSutunlari, std::span<const DenetimCevabi> cevaplar,
                           const std::vector<SutunTanimi>& sutunlar, const KuralHaritasi& kurallar,
                           const FormTipleri& tipler, BirimTuru tur, const KuralDenetimSecenegi& secenek = {});

// Errors grouped by sender code, name and file, most errors first (ties in
// order of first appearance), each with its first 3 errors as examples.
std::vector<BirimOzeti> birimOzeti(std::span<const HataKaydi> hatalar);

// The rule's parts joined with " · " ("zorunlu · tam sayı · 0 – 100 arası");
// empty for an empty rule.
std::string ozet(const Kural& kural, const SutunAdlandirici& ad);

}  // namespace drv
