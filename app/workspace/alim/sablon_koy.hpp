#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/formlar.hpp"
#include "lib/bytes.hpp"

namespace drv {

// Sets a form's blank form from its file: the remembered sheet and header
// row for that file name (or the default sheet, header found automatically),
// its analysis, source and bytes stored on the form, the choice remembered,
// every column without a type given its guess. Returns the blank-form line
// ("form.xlsx: Başlık 3. satırda bulundu, 12 sütun"). A file that cannot be
// a blank form is lib::Error with the message to show; the form is then
// unchanged, except that an .xlsx file on a form without a blank form is
// kept as its own file, for a book its answers fill sheet by sheet.
std::string sablonKoy(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                      const Ortam& ortam);

// The same with a sheet and header row the user chose.
std::string sablonKoy(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                      const SablonSecimi& secim, const Ortam& ortam);

// The blank form read again from its own stored bytes with a sheet and
// header row the user chose (nothing: the automatic choice); the choice is
// remembered for the file name. Returns "Şablon için seçim uygulandı ve
// hatırlanacak."
std::string sablonSecimUygula(Calisma& calisma, Yazi& yazi, std::optional<std::size_t> sayfa,
                              std::optional<std::size_t> baslikSatiri, const Ortam& ortam);

// Every blank-form column without a type gets the guess of its header and
// the blank form's sample data.
void eksikTipleriTahminEt(Yazi& yazi);

}  // namespace drv
