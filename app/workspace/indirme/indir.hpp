#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/cikti/dosya_adi.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/bytes.hpp"

namespace drv {

// A form's combined outputs as the download buttons hand them out. Each
// fails with lib::Error carrying the message to show when there is nothing
// to write; `not` gets the remark to show beside a written file (merged
// files left out for want of a sender).

// The combined workbook ("Birlesik_<subject>.xlsx"): the tables in force,
// framed by the blank form's title and bottom rows in "sablon" mode, then
// the tracking sheet when there is a sender list.
IndirilecekDosya birlesikKitapIndir(const Calisma& calisma, const Yazi& yazi, std::string* not_ = nullptr);

// The remark beside a combined file when approved replies were left out
// for want of a sender; empty when none were.
std::string kurumsuzNotu(const Calisma& calisma, const Yazi& yazi);

// The common download step's sender sheets: a copy of workbook `paket` with
// "Gönderenler" and "Gelmeyenler" appended, as every workbook the user
// takes away carries them.
std::vector<std::uint8_t> gonderenSayfalariEkle(const Calisma& calisma, const Yazi& yazi, lib::Bytes paket);

// The Word output: the sender's own Word form filled in (whatever the
// choice), else one file, or one per part when the form's choice is "ayri".
// Why the form could not be filled goes to `gunluk`.
std::vector<IndirilecekDosya> wordIndir(const Calisma& calisma, const Yazi& yazi,
                                        std::vector<std::string>* gunluk = nullptr);

}  // namespace drv
