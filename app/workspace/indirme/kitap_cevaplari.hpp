#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/workspace/alim/ham_dosyalar.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// An answer the book writers can open: its file name and its own bytes.
struct KitapCevabi {
  std::string dosya;
  std::string h;  // the content fingerprint
  std::shared_ptr<const std::vector<std::uint8_t>> bayt;
};

// The form's answers in order whose state is neither "MÜKERRER" nor "BOS",
// whose bytes this session holds and whose name ends in ".xlsx".
std::vector<KitapCevabi> kullanilirCevaplar(const Yazi& yazi, const HamDosyalar& ham);

// Answers' bytes live for the session only: after a reload the writers
// that need them say so plainly. How many such answers lack their bytes.
std::size_t baytiEksikCevaplar(const Yazi& yazi, const HamDosyalar& ham);
inline constexpr std::string_view HAM_YOK =
    "Cevap dosyalarının içeriği bu oturumda yok (sayfa yeniden açıldı): dolu Excel dosyalarını 2. adıma yeniden "
    "ekleyin; aynı dosyalar mükerrer sayılır ama içerikleri yeniden alınır.";

}  // namespace drv
