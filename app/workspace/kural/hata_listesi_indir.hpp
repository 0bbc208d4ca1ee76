#pragma once

// "Hata listesini indir": every error and outlier of a fresh check in one
// workbook.
#include <optional>
#include <string>

#include "app/cikti/dosya_adi.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

struct HataListesiIndirmesi {
  std::optional<IndirilecekDosya> dosya;  // none when nothing was found
  std::string mesaj;
};

// Fails (lib::Error) for a form without a template, or a formless one.
// Writes the work log line; the caller saves.
HataListesiIndirmesi hataListesiIndir(Calisma& calisma, Yazi& yazi, const Ortam& ortam);

}  // namespace drv
