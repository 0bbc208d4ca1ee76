#pragma once

// "Önceki dönem icmalini yükle": a previous period's combined workbook read
// into a snapshot that the outlier check compares with.
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/bytes.hpp"

namespace drv {

// The message to show. Fails (lib::Error) with the message when a template
// or the sender list is missing, the file does not read, or nothing in it
// matches. Keeps the snapshot, chooses it as the previous period and logs;
// the caller saves.
std::string oncekiDonemYukle(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                             const Ortam& ortam);

}  // namespace drv
