#pragma once

#include <cstddef>
#include <string>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/arsiv/arsiv_secim.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The archive as a workbook: "Kayıtlar" (the selected person entries) and
// "İşlemler" (every operation, newest first), named "Islem_Arsivi_" + the
// open form's file-name stem + ".xlsx". `kayitSayisi` gets the number of
// person entries written.
IndirilecekDosya arsivDisaAktar(const Calisma& calisma, const ArsivSuzgeci& suzgec, const Ortam& ortam,
                                std::size_t* kayitSayisi = nullptr);

// "İşlem arşivi Excel'e aktarıldı (12 kayıt)."
std::string arsivAktarildiMesaji(std::size_t n);

}  // namespace drv
