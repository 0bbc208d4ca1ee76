#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/okuma/zip_ac.hpp"
#include "lib/bytes.hpp"

namespace drv {

// A file the user picked or dropped, a folder's files included.
struct TopluGirdi {
  std::string yol;  // below the picked or dropped folder: "Okul A/cevap.xlsx", or just "cevap.xlsx"
  lib::Bytes bayt;
  std::optional<std::string> tarih;  // its modification date, yyyy-mm-dd
};

// A file for the intake, under the name identification will read.
struct TopluDosya {
  std::string ad;
  lib::Bytes bayt;                   // the input's bytes, or what `sahip` holds
  std::optional<std::string> tarih;  // none for files out of archives
  std::shared_ptr<const std::vector<std::uint8_t>> sahip;  // content taken out of an archive
};

struct TopluSonuc {
  std::vector<TopluDosya> dosyalar;
  std::vector<std::string> atlananlar;  // one reason per file left out
};

// The bulk add's expansion, in input order: junk files dropped silently,
// archives opened (nested ones too, all within one budget), other
// unsupported types listed, files in a folder named after it. The inputs'
// bytes must outlive the result.
// `herTur` (a formless request, whose replies are only tracked) takes
// picked files of any type as they are.
TopluSonuc topluAc(const std::vector<TopluGirdi>& girdiler, bool herTur = false, const AcmaSiniri& sinir = {});

// The line shown after a batch: the count, " dosya atlandı: " and the first
// three reasons ("…" when there are more); "" when nothing was skipped.
std::string atlananMesaji(const std::vector<std::string>& atlananlar);

}  // namespace drv
