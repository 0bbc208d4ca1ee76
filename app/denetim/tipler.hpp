#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// Letters as the code rules count them: ASCII and the Turkish ones.
bool harfMi(char32_t c) noexcept;

// A column type of a blank form; serbest is a column without one.
enum class Tip : std::uint8_t { serbest, sayi, tarih, tc, telefon, kurum, ay, yil, saat };

// The types in the order the type list shows them.
inline constexpr std::array<Tip, 8> TIPLER{Tip::sayi, Tip::tarih, Tip::tc,  Tip::telefon,
                                           Tip::kurum, Tip::ay,   Tip::yil, Tip::saat};

// "sayi", "tarih", … ; "" for serbest.
std::string_view tipAnahtari(Tip tip) noexcept;
// "" gives serbest; an unknown key gives nothing.
std::optional<Tip> tipOku(std::string_view anahtar) noexcept;
// "Sayı", "TC kimlik no", …; kurum is named by the unit type's code label,
// serbest "(serbest)".
std::string_view tipAdi(Tip tip, BirimTuru tur) noexcept;
// The type list of the layout table: ("", "(serbest)") then every type.
std::vector<std::pair<std::string_view, std::string_view>> tipSecenekleri(BirimTuru tur);

// A form's column types: blank-form grid column → type. A column without an
// entry, or with serbest, is free.
using FormTipleri = std::map<std::uint32_t, Tip>;
Tip tipi(const FormTipleri& tipler, std::uint32_t sutun) noexcept;

// The first rule of the identity number a value breaks, every non-digit
// dropped first: 11 digits, no leading 0, then the 10th and the 11th check
// digits.
enum class TcSorunu : std::uint8_t { yok, haneSayisi, sifirIleBaslar, onuncuHane, onbirinciHane };
TcSorunu tcSorunu(const Deger& deger);
// The identity number check rule: tcSorunu finds nothing.
bool vTc(const Deger& deger);
// A day serial from 1 up to the end of year 9999, or a real calendar date
// written day.month.year (a weekday may follow) or year-month-day.
bool vTarih(const Deger& deger);
// A sender code valid for the unit type; an empty cell counts as valid.
bool kodGecerli(const Deger& deger, BirimTuru tur);
// Ten digits starting 5 (mobile) or 2-4 (landline), after one 0 or an
// international +90 / 0090.
bool vTelefon(const Deger& deger);
bool vAy(const Deger& deger);
bool vYil(const Deger& deger);
bool vSaat(const Deger& deger);

// "" for an empty value, a free column or a valid value; otherwise the type's
// name followed by " geçersiz".
std::string denetle(Tip tip, const Deger& deger, BirimTuru tur);

// True when the header names a quantity (a unit, a percentage, an amount).
bool sayiAdi(std::string_view ad);
// True when the key holds a word that marks codes, numbers, names or other
// non-quantities (such columns are never widened to sayi).
bool sayiDisiAnahtar(std::string_view anahtar);
// True when the blank form's own sample values under the header are numbers.
bool sayiVeriTahmin(const SutunTanimi& sutun, const Analiz& sablon);
// The type a column's header (and, given a blank form, its sample data)
// suggests; serbest when none.
Tip tipTahmin(const SutunTanimi& sutun, BirimTuru tur, const Analiz* sablon = nullptr);

}  // namespace drv
