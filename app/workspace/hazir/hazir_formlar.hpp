#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Ready-made blank forms: the built-in ones and the user's own, their
// workbook, installing one as a form's blank form, and the editor's steps.
// A refused step is lib::Error with the message to show.

inline constexpr std::string_view KENDI_SABLONLARIM = "Kendi şablonlarım";
inline constexpr std::size_t HAZIR_VARSAYILAN_SATIR = 10;
inline constexpr std::size_t HAZIR_EN_FAZLA_SATIR = 500;
// A form is typed in by hand; a stored entry with thousands of columns
// would only make a workbook nobody can fill.
inline constexpr std::size_t HAZIR_EN_FAZLA_SUTUN = 500;

struct HazirForm {
  std::string grup;
  std::string id;
  std::string ad;
  std::string baslik;
  std::vector<std::string> cols;
  std::size_t satir = HAZIR_VARSAYILAN_SATIR;  // empty rows, 0–500
  bool kurum = true;                           // institution form: asks for the sending unit
};

// The built-in forms in their order.
const std::vector<HazirForm>& yerlesikHazirFormlar();

// The list as offered: the user's own forms (entries of `ozelSablonlar`
// carrying `cols`) first, then the built-in ones.
std::vector<HazirForm> hazirFormlar(const Calisma& calisma);

// The workbook of a ready-made form (sheet "Form": title, sender line,
// header, the empty rows), styled like the combined workbook.
std::vector<std::uint8_t> hazirFormBaytlari(const HazirForm& form);

// Whether a first column numbers the rows ("S.NO", "Sıra No", "No" …).
bool siraNoSutunu(std::string_view ad);

// The name a form is downloaded under, before the ASCII rule: characters
// that file systems refuse become spaces, then ".xlsx".
std::string hazirFormDosyaAdi(std::string_view ad);

// "Boş formu indir (göndermek için)".
IndirilecekDosya hazirFormIndir(const HazirForm& form);

// "Bu formu kullan": the form (null: nothing chosen) becomes the open form's
// blank form, its bytes stored as the blank form's own file.
std::string hazirFormKullan(Calisma& calisma, const HazirForm* secili, const Ortam& ortam);

// The editor, over the copy being edited.
void sutunAdiKoy(HazirForm& form, std::size_t sutun, std::string_view ad);  // empty names ignored
void sutunTasi(HazirForm& form, std::size_t sutun, bool yukari);
void sutunSil(HazirForm& form, std::size_t sutun);
void sutunEkle(HazirForm& form);
void satirSayisiKoy(HazirForm& form, std::int64_t satir);  // kept within 0–500

// "Kendi şablonum olarak kaydet": stored among the user's forms, replacing
// an own form of the same normalised name. Returns the message.
std::string kendiSablonumKaydet(Calisma& calisma, const HazirForm& form, std::string_view ad,
                                const Ortam& ortam);

// Deletes an own form by its id. "Şablon silindi."
std::string kendiSablonumSil(Calisma& calisma, std::string_view id);

}  // namespace drv
