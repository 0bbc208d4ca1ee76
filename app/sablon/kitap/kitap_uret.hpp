#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/sablon/kitap/kitap_sonucu.hpp"
#include "lib/bytes.hpp"

namespace drv {

inline constexpr const char* KISI_LISTESI_YOK =
    "Kişi listesi (Ad / Birim / Görev sütunlu) bulunamadı; 2. adıma listeyi ekleyin.";

// An answer file: its name and bytes (kept alive by the caller).
struct KitapGirdisi {
  std::string dosya;
  lib::Bytes bayt;
};

// The labelled sheets' fill: the package with every labelled sheet filled
// and the number of label writes per template sheet.
struct EtiketDolumu {
  std::vector<std::uint8_t> out;
  std::vector<std::size_t> yazim;
};

// Label filling as the caller provides it, so a book can hold sheets of
// labelled boxes filled from the people list.
struct EtiketKancalari {
  // Whether template sheet i has label slots.
  std::function<bool(std::size_t)> etiketli;
  // The people list's first warning when it is empty, else nothing.
  std::function<std::optional<std::string>()> kisiYok;
  // Fills every labelled sheet into the running package; a text is the
  // reason it could not.
  std::function<std::variant<EtiketDolumu, std::string>(std::vector<std::uint8_t>)> doldur;
};

// Fills every template sheet from the answers' sheets of the same name or
// layout, writing only into the template's empty cells, and appends the
// report sheet "Eksikler". Fails (Turkish lib::Error) when the template
// cannot be read or a sheet cannot be written; answers that cannot be read
// are reported and skipped.
KitapSonucu kitapUret(lib::Bytes sablon, std::span<const KitapGirdisi> cevaplar,
                      const EtiketKancalari* etiket = nullptr);

}  // namespace drv
