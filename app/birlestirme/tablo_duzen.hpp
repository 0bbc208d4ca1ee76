#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/birlestirme/tablo.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// Hand edits of a combined table in the preview. Each gives a new table;
// the one edited is left as it was.

enum class DuzenIslemi {
  ekle,   // insert after the index
  sil,    // remove the index
  geri,   // swap with the neighbour one step earlier
  ileri,  // swap with the neighbour one step later
};

// Rows: an empty row as wide as the widest row; never removes the only row.
Tablo tblRow(const Tablo& tablo, DuzenIslemi islem, std::size_t i);
// Columns: a new column headed YENI_SUTUN_BASLIGI; removal from every row;
// a swap pads short rows as far as it reaches.
Tablo tblCol(const Tablo& tablo, DuzenIslemi islem, std::size_t i);

inline constexpr std::string_view YENI_SUTUN_BASLIGI = "Yeni sütun";

// What a confirmed cell edit stores: null when empty, a number when `num`
// reads one and the text does not begin with 0 and a digit (codes such as
// "0312" stay texts), else the text, trimmed. The table keeps the text.
Deger duzenDegeri(std::string_view girdi, Tablo& tablo);

// The table with cell (r, c) set from the typed text, or nothing when the
// value is unchanged (the same value, or the text the cell already shows)
// or the row does not exist.
std::optional<Tablo> hucreDuzenle(const Tablo& tablo, std::size_t r, std::size_t c, std::string_view girdi);

// The preview's texts.
inline constexpr std::string_view HESAPLANMISA_DON = "Hesaplanmış tabloya dön";
inline constexpr std::string_view ELLE_DUZEN_SILINDI =
    "Elle düzenlemeler bu sayfa için silindi; tablo yeniden hesaplandı.";
inline constexpr std::string_view ELLE_DUZEN_NOTU =
    "Not: elle düzenlenmiş sayfalar yeni değişiklikleri almaz; \"Hesaplanmış tabloya dön\" ile yenileyin.";

// The preview's status line: a hand-edited or computed table; without
// tables, a formless request or a form without a blank form.
std::string_view onizlemeDurumu(bool formsuz, bool tabloVar, bool elleDuzenlendi);

}  // namespace drv
