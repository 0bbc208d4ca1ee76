#pragma once

// The workbook download chain's shared parts, for its handlers only.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/sablon/sablon_xlsx.hpp"
#include "app/workspace/indirme/excel_indir.hpp"

namespace drv::excel_zinciri {

// A "Şablonu bozmadan yaz" run: the blank form is written whatever the
// output choice, a rebuilt workbook is refused, and what the writers did is
// counted for the closing message.
struct BozmadanKosusu {
  bool temizle = false;  // the blank form is the first sample file: its own rows go first
  bool yazildi = false;  // a template sheet was written
  bool reddedildi = false;
  std::string neden;     // why the last template write failed
  std::size_t temizlenen = 0;
  std::size_t toplamFormul = 0;
  std::size_t formulDegisti = 0;  // formulas replaced by incoming constants
};

// What one download carries through the chain.
struct IndirmeBaglami {
  const Calisma& calisma;
  const Yazi& yazi;
  std::vector<std::string> gunluk;
  BozmadanKosusu* bozmadan = nullptr;  // set while such a run lasts
  const HamDosyalar* ham = nullptr;  // the incoming files' own bytes, when kept
};

// The stored blank form when the download writes into it: output
// "Şablon başlığıyla" and a workbook file (.xlsx, .xlsm, or a legacy .xls
// or .ods to convert).
struct SablonKitabi {
  std::string ad;
  bool eski = false;
};
// In a "Şablonu bozmadan yaz" run (`zorla`) whatever the output choice.
std::optional<SablonKitabi> yazilacakSablon(const Yazi& yazi, bool zorla = false);

// The blank form's bytes ready to write: a legacy one converted, with the
// given sheets' positions in the converted package (`konum`).
struct HazirSablon {
  std::vector<std::uint8_t> bayt;
  std::vector<std::size_t> konum;
};
HazirSablon sablonHazirla(const Yazi& yazi, const SablonKitabi& sablon, std::span<const SablonSayfasi> sayfalar);

// The written workbook as the download hands it out, under the form's
// name (.xlsm when it keeps macros), with the message and the remark on
// replies left out for want of a sender.
ExcelIndirmesi sablonDosyasi(const IndirmeBaglami& b, std::vector<std::uint8_t> bayt, bool makrolu,
                             std::string mesaj);

// Whether the blank form is a workbook filled cell by cell: its selected
// table's rows are printed labels (with several different tables, each is
// then filled).
bool excelFormMu(const Yazi& yazi, bool zorla = false);

// The replies added up into such a form's own cells, a sheet of detail per
// sender; passes on (nothing) when the form is no such workbook or writing
// fails (with a log line).
std::optional<ExcelIndirmesi> excelForm(IndirmeBaglami& b);

// A book filled sheet by sheet from its answers; passes on (nothing) when
// the form is no book or is a row-labelled form with several senders.
std::optional<ExcelIndirmesi> kitapIndir(IndirmeBaglami& b);

// Several sheets of one layout, each written with its own replies; passes
// on (nothing) when the form has no page plan.
std::optional<ExcelIndirmesi> cokSayfa(IndirmeBaglami& b);

}  // namespace drv::excel_zinciri
