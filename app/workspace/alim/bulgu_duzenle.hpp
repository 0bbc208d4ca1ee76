#pragma once

#include <cstddef>
#include <string_view>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The finding field of a file row (`gk`: the sender name found in a reply,
// `gkYer` where, `gkEmin` how sure). Under a sender list each change also
// sets or clears the reply's sender; without one only the finding changes.

// A name typed by the user: the finding, place "elle", certain. Under a list
// the sender of that exact normalised name, else the list match, else none.
// An empty name is refused: "Kurum adı yazın.".
void bulguYaz(Calisma& calisma, std::size_t yazi, std::size_t cevap, std::string_view ad);

// "−": the finding emptied and marked as cleared, so later attribution
// passes leave the file alone; under a list the sender goes too.
void bulguTemizle(Calisma& calisma, std::size_t yazi, std::size_t cevap);

// "Oto": the finding sought again as the intake does and, under a list,
// matched again.
void bulguYenidenBul(Calisma& calisma, std::size_t yazi, std::size_t cevap);

}  // namespace drv
