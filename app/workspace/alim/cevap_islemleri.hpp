#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/ortam.hpp"
#include "app/workspace/alim/geri_al.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// What the user does to a form's files after intake: approve, remove, fix a
// column map, pick a sender or a reply date. Each returns the message to
// show, or fails with lib::Error carrying it (the form then unchanged).
// Steps the user can take back go onto `geri`.

// Columns a waiting reply maps and the blank form's column count.
struct EslesmeSayisi {
  std::size_t eslesen = 0;
  std::size_t sablonSutunu = 0;
  // At least ⌈0.8 × blank-form columns⌉ mapped.
  bool guvenli() const;
};
EslesmeSayisi eslesmeSayisi(const Yazi& yazi, const Cevap& cevap);

// Approves a waiting reply ("Onayla ve ekle", "✓ Eşlemeyi onayla"): the
// confirmed column pairs are learned first (also when the approval is then
// refused for a missing sender under a list).
std::string onayla(Calisma& calisma, std::size_t yazi, std::size_t cevap, GeriAlma& geri, const Ortam& ortam);

// Every waiting reply whose mapping is safe, last first, each learned.
std::string guvenliOnayla(Calisma& calisma, std::size_t yazi, GeriAlma& geri, const Ortam& ortam);

// The selected waiting replies at once, nothing learned; one step each.
std::string seciliOnayla(Calisma& calisma, std::size_t yazi, const std::vector<std::size_t>& secili,
                         GeriAlma& geri, const Ortam& ortam);

// Removes one reply; its fingerprint goes too unless another reply has it.
std::string cevapSil(Calisma& calisma, std::size_t yazi, std::size_t cevap, GeriAlma& geri);
// The selected replies, one step each.
std::string seciliSil(Calisma& calisma, std::size_t yazi, const std::vector<std::size_t>& secili, GeriAlma& geri);

// Maps blank-form grid column `sablonSutunu` to reply grid column
// `cevapSutunu` (nothing: left empty); the map is then marked as edited.
void haritaDegistir(Calisma& calisma, std::size_t yazi, std::size_t cevap, std::uint32_t sablonSutunu,
                    std::optional<std::uint32_t> cevapSutunu);

// Attributes a reply to the sender with code `kod` ("" removes its sender).
std::string gonderenSec(Calisma& calisma, std::size_t yazi, std::size_t cevap, std::string_view kod);

// The reply date, year-month-day.
void cevapTarihiKoy(Calisma& calisma, std::size_t yazi, std::size_t cevap, std::string_view tarih);

}  // namespace drv
