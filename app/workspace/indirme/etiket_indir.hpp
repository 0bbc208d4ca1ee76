#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/sablon/etiket/etiket_uret.hpp"
#include "app/workspace/arsiv/arsiv_islemi.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// "Etiketten doldur (Excel)": a boxed blank form filled from the staff
// lists that came in as the form's replies.

inline constexpr std::size_t ETIKET_UNVAN_SINIRI = 60;

// The user's titles (`etiketRolleri`), as written.
std::vector<std::string> etiketRolleri(const Calisma& calisma);
// Adds a title (white space collapsed, at most 60 characters) and returns
// the message; lib::Error with the message to show when it is empty, a
// built-in title or already there (compared normalised), or when 60 titles
// are there already.
std::string etiketRolEkle(Calisma& calisma, std::string_view unvan);
// Removes the title at that position; another position changes nothing.
void etiketRolSil(Calisma& calisma, std::size_t sira);

// A sheet of a reply the column chooser asks about.
struct EtiketSayfasi {
  std::size_t cevap = 0;  // index in the form's replies
  std::size_t sayfa = 0;  // index in the reply source's sheets
};

// The column headings the chooser offers for that sheet; lib::Error "Bu
// sayfada seçilebilir sütun başlığı bulunamadı." with fewer than two.
std::vector<std::string> etiketSutunSecenekleri(const Yazi& yazi, const EtiketSayfasi& sayfa);

// The people of the form's replies (DRV_ETIKET_KAYNAK): every sheet of
// every reply with a source that is no duplicate, the combined sheet left
// out; each person once per role, name and unit. `unvanlar` are the titles
// in force for the run: the user's and those the lists' task columns share
// with the template (a person holding such a title is written by name
// alone).
struct EtiketKaynagi {
  std::vector<EtiketKisi> kisiler;
  std::vector<std::string> uyarilar;
  std::size_t sayfaSay = 0;  // sheets read
  std::size_t bulunan = 0;   // sheets whose list columns were found
  std::size_t cevaplar = 0;  // replies with a source
  EtiketUnvanlari unvanlar;
};
EtiketKaynagi etiketKaynak(const Calisma& calisma, const Yazi& yazi);

// Whether the form's blank form is a boxed form (DRV_ETIKET_FORMMU): an
// .xlsx whose selected sheet is mostly labelled boxes (at least 6, in 3
// columns and 2 rows, half of its filled cells). False on any failure.
bool etiketFormuMu(const Calisma& calisma, const Yazi& yazi);

// Whether any sheet of the stored .xlsx blank form has a box: when none
// has, the identity book may take the button over.
bool sablondaEtiketVar(const Calisma& calisma, const Yazi& yazi);

// What the button gives: the file, or a message (in error style when
// `hata`), or the sheet whose columns the user is to choose before the
// download runs again; the archive record for the file handed out, and
// the line for the form's log after a failure.
struct EtiketIndirmesi {
  std::optional<IndirilecekDosya> dosya;
  std::string mesaj;
  bool hata = false;
  std::optional<EtiketSayfasi> sor;
  std::optional<ArsivIslemi> arsiv;
  std::vector<std::string> gunluk;
};
EtiketIndirmesi etikettenDoldurIndir(const Calisma& calisma, const Yazi& yazi);

inline constexpr std::string_view ETIKET_FORMU_OTO =
    "Bu şablon kutulu bir form (Alan Şefi / Atölye Şefi… etiketli hücreler); liste tablo gibi birleştirilmez. "
    "\u201CEtiketten doldur\u201D çalıştırıldı.";

namespace excel_zinciri {
// The workbook download of a boxed form runs the label fill instead.
std::optional<ExcelIndirmesi> etiketFormu(IndirmeBaglami& b);
}  // namespace excel_zinciri

}  // namespace drv
