#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Form and workspace operations on the record; each returns the message to
// show. A refused operation is a lib::Error with its message.

// Appends a fresh form and opens it.
void yeniYazi(Calisma& calisma, const Ortam& ortam);

// A new form named by the user; the one untouched form of a fresh
// workspace is reused instead of adding a second.
void adliYeniYazi(Calisma& calisma, std::string_view ad, const Ortam& ortam);

// Deletes the open form; the previous one opens. "Form silindi."
std::string yaziSil(Calisma& calisma, const Ortam& ortam);

// Deletes a form from its card; the open form stays open (the next one
// when it was the deleted one). "<name> silindi."
std::string formSil(Calisma& calisma, std::size_t indeks, const Ortam& ortam);

// Removes the open form's template and what was built on it; replies stay.
std::string tplKaldir(Calisma& calisma);

// Back to one fresh form; with `kurumDa` also without senders and
// institution. The archive is emptied (its retention kept) either way.
std::string herSeyiSifirla(Calisma& calisma, bool kurumDa, const Ortam& ortam);

// Stores the user's institution (name required; code, province and district
// optional), all trimmed.
std::string kurumKaydet(Calisma& calisma, std::string_view ad, std::string_view kod,
                        std::string_view il, std::string_view ilce);

// The sheet and header row last used for a template file of this name,
// when that sheet still exists; and remembering them.
struct SablonSecimi {
  std::size_t sayfa = 0;
  std::optional<std::size_t> h;  // null: found automatically
};
std::optional<SablonSecimi> sablonSecimi(const Calisma& calisma, std::string_view dosyaAdi,
                                         std::size_t sayfaSayisi);
void sablonSeciminiHatirla(Calisma& calisma, std::string_view dosyaAdi,
                           const SablonSecimi& secim);

}  // namespace drv
