#pragma once

// "Şablonu bozmadan yaz": every workbook download writes into a copy of the
// blank form (or of the first sample file that became it), data cells only,
// and refuses rather than hand out a rebuilt workbook.
#include <functional>
#include <string>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"

namespace drv {


// Sets the option on the workspace and returns the message to show.
std::string bozmadanSec(Calisma& calisma, bool acik);
bool bozmadanAcik(const Calisma& calisma);

// A data sheet with instruction or notes sheets beside it: the blank form
// has several sheets and, in every merged reply, each sheet named like one
// of the form's other sheets holds only what the form holds there. Such a
// form is written by the table writers, not filled as a book.
bool digerSayfalarSabit(const Yazi& yazi);

// The sender and tracking sheets as a workbook of their own
// ("Takip_<konu>.xlsx"), for a run whose copy could not take them.
IndirilecekDosya takipDosyasi(const Calisma& calisma, const Yazi& yazi);

namespace excel_zinciri {

// The outermost link of the workbook chain: with the option on it runs the
// rest of the chain (`zincir`) under a run context, adds the tracking
// sheets to the written copy and words the outcome; a run that wrote
// nothing fails with the reason. With the option off it only runs `zincir`.
ExcelIndirmesi bozmadanIndir(IndirmeBaglami& b, const std::function<ExcelIndirmesi(IndirmeBaglami&)>& zincir);

}  // namespace excel_zinciri

}  // namespace drv
