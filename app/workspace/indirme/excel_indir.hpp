#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/workspace/alim/ham_dosyalar.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

inline constexpr std::string_view SABLONA_YAZILDI =
    " satır şablonun kendisine yazıldı (biçim, formül ve diğer sayfalar korundu).";
inline constexpr std::string_view SABLONA_YAZILAMADI = "Şablona yazılamadı, eski yöntemle indiriliyor: ";

// Who served a workbook download.
enum class ExcelYazan { sablon, birlesik };

// What "Birleşik Excel'i indir" hands out: the file, who wrote it, the
// message to show, and lines for the form's log (a template write that
// failed and fell back).
struct ExcelIndirmesi {
  IndirilecekDosya dosya;
  ExcelYazan yazan = ExcelYazan::birlesik;
  std::string mesaj;
  bool uyari = false;  // the message warns: shown in error style
  std::vector<std::string> gunluk;
  // The file carries its tracking sheets already: the sender sheets are not
  // appended on its way out; or they could not be added and go as a file
  // of their own.
  bool gonderenSayfasiz = false;
  bool takipAyri = false;
  // An output made for people, for the operation archive, which the caller records.
  std::optional<ArsivIslemi> arsiv;
};

// The workbook download: a chain of writers asked in order, each serving
// the download or passing it on: nothing to merge (fails with the message),
// the user's own blank-form workbook filled with the merged rows (the
// default output "Şablon başlığıyla"), and the combined workbook. A
// template write that fails falls back to the combined workbook with a log
// line; the user always gets a file. Fails (lib::Error) with the message
// to show when there is nothing to download. The incoming files' own bytes
// (`ham`, nothing when the caller keeps none) let a book be filled from
// its answers first.
ExcelIndirmesi excelIndir(const Calisma& calisma, const Yazi& yazi, const HamDosyalar* ham = nullptr);

}  // namespace drv
