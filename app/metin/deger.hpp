#pragma once

#include <string>
#include <string_view>

#include "lib/text/js_number.hpp"
#include "lib/workbook/cell.hpp"

namespace drv {

// A cell value as the engine's rules see it: null, a number, a text or a
// boolean. A view: a text refers to storage the caller keeps alive.
class Deger {
 public:
  enum class Tur : unsigned char { bos, sayi, metin, mantiksal };

  Deger() = default;
  Deger(std::nullptr_t) {}
  Deger(double sayi, lib::workbook::NumberKind sayiTuru = lib::workbook::NumberKind::general)
      : tur_(Tur::sayi), sayiTuru_(sayiTuru), sayi_(sayi) {}
  Deger(int sayi) : tur_(Tur::sayi), sayi_(sayi) {}
  Deger(std::string_view metin) : tur_(Tur::metin), metin_(metin) {}
  Deger(const char* metin) : tur_(Tur::metin), metin_(metin) {}
  Deger(const std::string& metin) : tur_(Tur::metin), metin_(metin) {}
  static Deger mantiksal(bool deger) {
    Deger d;
    d.tur_ = Tur::mantiksal;
    d.mantik_ = deger;
    return d;
  }

  Tur tur() const noexcept { return tur_; }
  bool bos() const noexcept { return tur_ == Tur::bos; }
  bool sayi_mi() const noexcept { return tur_ == Tur::sayi; }
  bool metin_mi() const noexcept { return tur_ == Tur::metin; }
  bool mantiksal_mi() const noexcept { return tur_ == Tur::mantiksal; }
  double sayi() const noexcept { return sayi_; }
  // What the number's format in its file said (a date, a time, a
  // percentage), so outputs can write it as such.
  lib::workbook::NumberKind sayiTuru() const noexcept { return sayiTuru_; }
  std::string_view metin() const noexcept { return metin_; }
  bool mantik() const noexcept { return mantik_; }

 private:
  Tur tur_ = Tur::bos;
  lib::workbook::NumberKind sayiTuru_ = lib::workbook::NumberKind::general;
  double sayi_ = 0;
  std::string_view metin_;
  bool mantik_ = false;
};

// The value of a grid cell; its text stays in the pool.
inline Deger deger(const lib::workbook::Cell& hucre, const lib::workbook::TextPool& metinler) {
  switch (hucre.kind) {
    case lib::workbook::CellKind::number: return Deger(hucre.number, hucre.number_kind);
    case lib::workbook::CellKind::text: return Deger(metinler.get(hucre.text));
    case lib::workbook::CellKind::boolean: return Deger::mantiksal(hucre.boolean);
    case lib::workbook::CellKind::empty: break;
  }
  return {};
}

// The text JavaScript's String(value) gives; null gives "".
inline std::string metne(const Deger& d) {
  switch (d.tur()) {
    case Deger::Tur::sayi: return lib::text::js_number_to_string(d.sayi());
    case Deger::Tur::metin: return std::string(d.metin());
    case Deger::Tur::mantiksal: return d.mantik() ? "true" : "false";
    case Deger::Tur::bos: break;
  }
  return {};
}

}  // namespace drv
