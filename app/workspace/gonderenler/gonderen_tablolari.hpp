#pragma once

#include <string_view>

#include "app/birlestirme/tablo.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

inline constexpr std::string_view GONDERENLER_SAYFASI = "Gönderenler";
inline constexpr std::string_view GELMEYENLER_SAYFASI = "Gelmeyenler";

// The sender sheets of a form's downloads. With a sender list they follow
// the list; without one (or in a simple merge) the incoming units.

// DRV_GG_TABLO: "Gönderen", "Durum", "Dosya", "Geliş tarihi" (and the note
// column with `notlu`); no rows at all when there is nobody to list.
Tablo gonderenTablosu(const Calisma& calisma, const Yazi& yazi, bool notlu);

// DRV_GELMEYEN: the listed senders that have not sent, then the sent count;
// without a list, how to load one.
Tablo gelmeyenTablosu(const Calisma& calisma, const Yazi& yazi);

// DRV_GG_SAYFALARI: the sheets "Gönderenler" and "Gelmeyenler".
struct GonderenSayfalari {
  Tablo gonderenler;
  Tablo gelmeyenler;
};
GonderenSayfalari gonderenSayfalari(const Calisma& calisma, const Yazi& yazi);

}  // namespace drv
