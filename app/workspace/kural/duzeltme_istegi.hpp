#pragma once

// "Düzeltme isteği": per unit with errors a ready letter counting its own
// points, its workbook of what to correct, all of them as one ZIP, and the
// archive record of every sending action. Nothing is sent from here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/kural/duzeltme.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kural/kural_denetimi.hpp"

namespace drv {

// The dialog's fields.
struct DuzeltmeAyari {
  std::string form;      // "Form / konu"
  std::string sonTarih;  // yyyy-mm-dd
  std::string kurum;     // "İmza / kurum"
  std::string sablon;    // "Mesaj şablonu"; empty: the default letter
  bool aykiriDa = true;  // outliers added as "lütfen kontrol edin"
};

// The fields as the dialog opens: the subject, today + 3 days, the
// institution's name, the stored letter and tick.
DuzeltmeAyari duzeltmeVarsayilani(const Calisma& calisma, const Yazi& yazi, const Ortam& ortam);

// Keeps the letter (only when it is not the default) and the tick.
void duzeltmeAyariniSakla(Calisma& calisma, const DuzeltmeAyari& ayar);

// The units to write to, with their letters (identity numbers, IBANs and
// telephone numbers masked).
struct DuzeltmeSatiri {
  std::string ad;    // the name, or "(adsız)"
  std::string kod;   // an official code only
  std::string ozet;  // "3 hata, 1 uyarı"
  std::string metin;
};
struct DuzeltmeGorunumu {
  std::vector<DuzeltmeSatiri> alicilar;
  std::string sayim;  // "(4 okul)"
  std::string bos;    // the text shown without units
  std::string tumu;   // every letter under its unit's line, for one copy
};
DuzeltmeGorunumu duzeltmeGorunumu(const KuralDenetimSonucu& denetim, const DuzeltmeAyari& ayar, BirimTuru tur);

// A unit's workbook, and every unit's workbook with all letters as a ZIP.
IndirilecekDosya duzeltmeExceli(const KuralDenetimSonucu& denetim, const DuzeltmeAyari& ayar, std::size_t alici);
IndirilecekDosya duzeltmeZipi(const KuralDenetimSonucu& denetim, const DuzeltmeAyari& ayar, const Ortam& ortam);

// What was done, for the operation archive and the work log.
enum class DuzeltmeEylemi { kopya, eposta, whatsapp, excel, tumuKopya, zip };

// Records the action on one unit (`alici`) or on all; gives the summary.
std::string duzeltmeKaydet(Calisma& calisma, Yazi& yazi, const KuralDenetimSonucu& denetim,
                           const DuzeltmeAyari& ayar, DuzeltmeEylemi eylem, std::size_t alici, const Ortam& ortam);

}  // namespace drv
