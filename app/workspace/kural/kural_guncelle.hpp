#pragma once

// Keeping a form's rules in step with its template workbook: remembered
// rules by column name, then the workbook's validations and row totals,
// with hand-written rules always winning; and writing the memory back.
#include <optional>
#include <string>

#include "app/kural/excel_kurallari.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

struct KuralGuncellemesi {
  ExcelKurallari excel;
  std::size_t hafizadan = 0;  // remembered rules put on columns now
};

// Reads the rules again when the template state changed since the last
// reading (always when `zorla`); nothing for a form that cannot have rules
// or whose state is unchanged. Sets `kurallar`, `kuralAnah`, `kuralNot` and
// `hafizaUyg`; the caller saves.
std::optional<KuralGuncellemesi> kuralExcelGuncelle(Calisma& calisma, Yazi& yazi, bool zorla);

// "Excel kurallarını yeniden oku": the message to show.
std::string kuralExcelYenile(Calisma& calisma, Yazi& yazi);

// The form's hand-written rules by column name under the template's
// signature; the signature's entry goes when there are none.
void hafizaYaz(Calisma& calisma, const Yazi& yazi);

inline constexpr const char* SABLON_ONCE = "Önce boş şablonu yükleyin.";

}  // namespace drv
