#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The operation archive `arsiv`: `ayar.saklaAy` (retention in months, 0
// keeps everything), `islem` (one entry per produced output) and `kayit`
// (one entry per person written in it).

// A person as an output names them. Nothing else about a person is kept:
// no identity number, telephone or address.
struct ArsivKisisi {
  std::string ad;     // name
  std::string rol;    // role or duty
  std::string birim;  // unit
  std::string yer;    // place, e.g. class and number
};

// One output as the archive records it, for operations that hand the
// record to their caller to write.
struct ArsivIslemi {
  std::string tur;
  std::string sablon;
  std::string ozet;
  std::vector<ArsivKisisi> kisiler;
};

// One of the archive's lists ("islem" or "kayit"), made when missing.
lib::json::Tree& arsivListesi(Calisma& calisma, const char* ad);
// The same for reading; an empty list when missing.
const lib::json::Tree& arsivListesi(const Calisma& calisma, const char* ad);

// Records one output: an operation entry (`id`: the time in base 36 and
// four random base-36 characters; `t`: the time as an ISO UTC text; `n`:
// the number of persons) and one person entry per person, all with the
// same time; then the retention rule. Returns the operation's id.
std::string arsivYaz(Calisma& calisma, std::string_view tur, std::string_view sablon, std::string_view ozet,
                     const std::vector<ArsivKisisi>& kisiler, const Ortam& ortam);

// The retention in months (24 when unset, 0: keep everything).
int saklamaAyi(const Calisma& calisma);

// The retention rule: every entry whose time sorts before now minus the
// retention is removed. Returns how many entries went.
std::size_t arsivTemizle(Calisma& calisma, const Ortam& ortam);

// Sets the retention (a whole number of months, 0 to 1200) and applies it;
// returns how many entries went.
std::size_t saklamaAyiKoy(Calisma& calisma, int ay, const Ortam& ortam);

// "3 eski kayıt saklama süresi nedeniyle silindi."
std::string eskiKayitMesaji(std::size_t n);

// Deletes the given person entries (indices into `kayit`), then the
// operations that had persons and have none left.
void kayitlariSil(Calisma& calisma, std::vector<std::size_t> indeksler);

// Deletes one person entry, named by its index and its operation's id so
// that a stale screen never deletes another entry.
void kayitSil(Calisma& calisma, std::size_t indeks, std::string_view islemId);

// Empties both lists; the retention stays.
void arsivBosalt(Calisma& calisma);

}  // namespace drv
