#pragma once

// The identity book of the open form: its raw workbook template filled, row
// by row by identity, from the answers whose bytes the session holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "app/sablon/kitap/kimlik_uret.hpp"
#include "app/workspace/alim/ham_dosyalar.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "app/workspace/indirme/kitap_cevaplari.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Whether the form's raw template (an .xlsx) and its usable answers make an
// identity book. Any failure answers no.
bool sabitKimlikUygun(const Yazi& yazi, const HamDosyalar& ham);

// The book of the form (the one written ahead when its key matches). Fails
// (lib::Error) without a raw template ("çıktı yok") or as the writer fails.
KimlikKitabiSonucu sabitKimlikKitabi(const Yazi& yazi, const HamDosyalar& ham);

// An identity book the form would write and that is not written ahead yet:
// the key of its inputs and the inputs, for writing it off the page's
// thread (`sabitKimlikUret`) and handing it back with `hazirKitapKoy`.
struct KimlikIsi {
  std::string anahtar;
  std::vector<std::uint8_t> sablon;
  std::vector<KitapCevabi> cevaplar;
};
std::optional<KimlikIsi> kimlikIsi(const Yazi& yazi, const HamDosyalar& ham);

struct KimlikKitabiIndirmesi {
  IndirilecekDosya dosya;  // "Kitap_" + the form's name + ".xlsx"
  std::string mesaj;
  KimlikKitabiSonucu sonuc;  // its `out` moved into `dosya`
  ArsivIslemi arsiv;         // recorded once the file is handed out
};

// The book of a form as a download, its archive record not yet written.
// Fails as kimlikKitabiIndir does.
KimlikKitabiIndirmesi kimlikKitabiIndirmesi(const Yazi& yazi, const HamDosyalar& ham);

// The book of the open form as a download, recorded in the operation
// archive (a failure to record is ignored). Fails with the message to show
// in error style ("Kitap doldur hata: …") and records nothing.
KimlikKitabiIndirmesi kimlikKitabiIndir(Calisma& calisma, const HamDosyalar& ham, const Ortam& ortam);

// The message of a book written: sheets filled, conflicts, and the sheets
// whose report says something has no counterpart or was not written.
std::string kimlikKitabiMesaji(const KimlikKitabiSonucu& sonuc);

}  // namespace drv
