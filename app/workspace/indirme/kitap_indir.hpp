#pragma once

// The book fill of a form: whether its template is a book its answers fill
// sheet by sheet, and "Kitap doldur (tüm sayfalar)".
#include <optional>
#include <string>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "app/sablon/kitap/kitap_uret.hpp"
#include "app/workspace/alim/ham_dosyalar.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

inline constexpr const char* KITAP_HATA = "Kitap doldur hata: ";

// Whether the form is a book (`DRV_KITAP_UYGUN`): an .xlsx template of at
// least two sheets of different layouts, not formless, and an answer with
// two of its sheet names; or a mixed book. Any failure answers no.
bool kitapUygun(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket = nullptr);

// Whether the form is a mixed book (`DRV_KITAP_KARMA`): some but not all
// template sheets have label slots, the people list is not empty, and an
// answer pairs with a sheet without slots.
bool kitapKarma(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket);

// Whether the form is a row-labelled form with several senders
// (`DRV_COK_GONDEREN`), whose replies are merged rather than filled as a
// book: two or more replies "OK" or "BOZUK" that are not book answers.
bool cokGonderen(const Yazi& yazi);

// The book written and named for download: "Kitap_" + subject + ".xlsx",
// the message, and the archive record. Fails (lib::Error) with the
// reason, unprefixed.
struct KitapIndirmesi {
  IndirilecekDosya dosya;
  std::string mesaj;
  ArsivIslemi arsiv;
  KitapSonucu sonuc;
};
KitapIndirmesi kitapIndirmesi(const Yazi& yazi, const HamDosyalar& ham, const EtiketKancalari* etiket = nullptr);

// What the button "Kitap doldur (tüm sayfalar)" gives: a file, or only a
// message (in error style when `uyari`).
struct KitapDoldurma {
  std::optional<IndirilecekDosya> dosya;
  std::string mesaj;
  bool uyari = false;
};

// The button: checks the template and answers, tries a book when the form
// is none, writes the book and records it in the operation archive.
KitapDoldurma kitapDoldurAc(Calisma& calisma, const Yazi& yazi, const HamDosyalar& ham, const Ortam& ortam,
                            const EtiketKancalari* etiket = nullptr);

}  // namespace drv
