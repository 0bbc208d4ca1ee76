#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/sablon/etiket/etiket_doldur.hpp"
#include "lib/bytes.hpp"

namespace drv {

// One name written: whom, the role's display name, and where
// (sheet + "!" + cell).
struct EtiketKaydi {
  std::string ad, birim, rol, yer;
};

struct EtiketUretSecenegi {
  std::string eksikAd = "Eksikler";           // the report sheet
  const EtiketUnvanlari* unvanlar = nullptr;  // none: the built-in titles only
};

// A boxed template filled from a list (DRV_ETIKET_URET): the package, the
// plans of all filled sheets joined, their names joined with ", ", one
// record per name written, and what stayed out (`plan.bosKutu`,
// `plan.yazilmayan`).
struct EtiketUretimi {
  std::vector<std::uint8_t> out;
  EtiketPlani plan;
  std::string sayfa;
  std::vector<EtiketKaydi> kayit;
  std::size_t hedef = 0;  // sheets with boxes
  std::vector<std::size_t> yazim;  // names written, per sheet of the workbook
};

inline constexpr std::string_view ETIKET_KUTU_YOK =
    "Şablonda, listenin Görev sütunundaki unvanlarla aynı yazılmış kutu yok (ör. Alan Şefi, Müdür Yardımcısı, "
    "Rehber Öğretmen). Kutudaki unvanı listedekiyle aynı yazın.";
inline constexpr std::string_view ETIKET_YAZILACAK_YOK =
    "Şablonda doldurulacak etiket yok ya da listede kişi bulunamadı. ";

// Fills every sheet of the .xlsx template that has boxes, each from the
// whole list, through the in-place cell writer, and appends the report
// sheet; the template's own cells stay as they were. Fails (lib::Error,
// Turkish) when no sheet has boxes, when nothing could be written, or when
// the package cannot be read or written.
EtiketUretimi etiketUret(std::vector<std::uint8_t> sablon, std::span<const EtiketKisi> kisiler,
                         const EtiketUretSecenegi& secenek = {});

// Whether any sheet of a workbook holds a box (DRV_ETK_VAR); false for
// bytes that do not read as a workbook.
bool etiketVar(lib::Bytes bayt, const EtiketUnvanlari& unvanlar = {});

// Per sheet of a workbook, whether it holds a box; empty for bytes that do
// not read as a workbook.
std::vector<bool> etiketliSayfalar(lib::Bytes bayt, const EtiketUnvanlari& unvanlar = {});

}  // namespace drv
