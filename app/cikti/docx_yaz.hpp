#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/cikti/dosya_adi.hpp"
#include "app/cikti/sablon_parca.hpp"
#include "lib/zip/writer.hpp"

namespace drv {

inline constexpr std::string_view GELENLER_GELMEYENLER = "Gelenler / Gelmeyenler";

// "N Word dosyası hazırlandı."
std::string wordHazirMesaji(std::size_t sayi);

// One part of a Word output: a heading, its table, and the blank form's
// frame around it when there is one.
struct WordParcasi {
  std::string ad;
  Tablo tablo;
  const SablonParca* parca = nullptr;
};

// The tracking table as a Word part: "Takip", its empty rows left out.
WordParcasi takipParcasi(const Tablo& takip);

// A Word document of the parts, each after the first on a new page. Dates,
// times and percentages read as they were shown in their files.
std::vector<std::uint8_t> docxBytes(
    const std::vector<WordParcasi>& parcalar,
    lib::zip::DosDateTime zaman = lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0));

// The form's Word option: "tek" (one file) or "ayri" (one per part).
enum class WordModu : unsigned char { tek, ayri };
WordModu wordModu(std::string_view secenek);

// The Word files of a form's output, named after its base name.
std::vector<IndirilecekDosya> wordDosyalari(
    const std::vector<WordParcasi>& parcalar, WordModu mod, std::string_view taban,
    lib::zip::DosDateTime zaman = lib::zip::dos_date_time(1980, 1, 1, 0, 0, 0));

}  // namespace drv
