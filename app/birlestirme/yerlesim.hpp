#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/birlestirme/liste_islem.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// The combined table's column layout (`layout` of a form): an ordered list
// of blank-form columns, each optionally renamed, and added empty columns.

struct YerlesimGirdisi {
  std::optional<std::uint32_t> t;  // blank-form grid column; none: an added column
  std::optional<std::string> ad;   // display name
};
using Yerlesim = std::vector<YerlesimGirdisi>;

// A column of the combined table: a blank-form column under its display
// name, or an added column (`ek`), empty in every merge, whose `sutun.c` is
// meaningless.
struct YerlesimSutunu {
  SutunTanimi sutun;
  bool ek = false;
};

// The stored `layout` value (null or a list of {t, ad} / {ad}) and back.
// An empty list also means the default; entries that point at no possible
// column are skipped; more than YERLESIM_SINIRI entries fail (lib::Error).
std::optional<Yerlesim> yerlesimOku(const lib::json::Tree& layout);
lib::json::Tree yerlesimJson(const Yerlesim& yerlesim);

// The default order: identity columns first (code, name, district, type),
// then the rest in template order.
Yerlesim defaultLayout(const Analiz& sablon);

// The layout's columns over the blank form. Without a stored layout: the
// default order, or, with no sender list, the template columns as they are.
std::vector<YerlesimSutunu> layoutCols(const Analiz& sablon, const std::optional<Yerlesim>& yerlesim,
                                       bool gonderenListesiVar);

// The layout table's texts.
inline constexpr std::string_view YERLESIM_BASLIKLARI[] = {"Sıra", "Sütun", "Tür (denetim)", "Kural (kontrol)",
                                                           "İşlem"};
inline constexpr std::string_view EKLENEN_ISARETI = "(eklenen, boş)";
inline constexpr std::string_view YENI_BOS_SUTUN = "+ Yeni boş sütun";
inline constexpr std::string_view GERI_EKLE_BASLIGI = "Çıkarılan şablon sütununu geri ekle:";
inline constexpr std::string_view VARSAYILAN_SIRA = "Varsayılan sıraya dön";
// The name of a column added by "+ Yeni boş sütun".
inline constexpr std::string_view YENI_SUTUN_ADI = "Yeni sütun";

// The most entries a stored layout may hold: a sheet's column limit.
inline constexpr std::size_t YERLESIM_SINIRI = 16384;

// The layout the table shows and edits: the stored one, or the order
// layoutCols uses without it. Entries name no column unless renamed.
Yerlesim etkinYerlesim(const Analiz& sablon, const std::optional<Yerlesim>& yerlesim, bool gonderenListesiVar);

// One row of the layout table, for entry `i` of the layout. Entries whose
// template column is gone get no row.
struct YerlesimSatiri {
  std::size_t i = 0;
  std::string ad;                  // display name
  std::optional<std::uint32_t> t;  // template column; none for an added column
  bool ek = false;                 // shown with EKLENEN_ISARETI
  bool silinebilir = false;        // "−" is off for the last remaining entry
};
std::vector<YerlesimSatiri> yerlesimSatirlari(const Analiz& sablon, const Yerlesim& yerlesim);

// "+ Yeni boş sütun": an added column named YENI_SUTUN_ADI at the top.
Yerlesim bosSutunEkle(const Yerlesim& yerlesim);
// The template columns no entry points to, in template order.
std::vector<SutunTanimi> cikarilanSutunlar(const Analiz& sablon, const Yerlesim& yerlesim);
// Puts template column c back at the end.
Yerlesim sablonSutunuGeriEkle(const Yerlesim& yerlesim, std::uint32_t c);
// Renames entry i; a name empty once trimmed removes the entry's own name,
// so a template column shows its template name again.
Yerlesim sutunAdiVer(const Yerlesim& yerlesim, std::size_t i, std::string_view ad);
// Removes entry i unless it is the last one left.
Yerlesim sutunCikar(const Yerlesim& yerlesim, std::size_t i);
// "Varsayılan sıraya dön" stores no layout at all, so the default follows
// the template and the sender list from then on.
inline std::optional<Yerlesim> varsayilanaDon() { return std::nullopt; }

// Display names: a name found more than once gets " (n. tekrar)" after
// every occurrence, n counting from 1 in column order.
std::vector<std::string> occLabel(const std::vector<SutunTanimi>& sutunlar);
std::vector<std::string> occLabel(const std::vector<YerlesimSutunu>& sutunlar);

}  // namespace drv
