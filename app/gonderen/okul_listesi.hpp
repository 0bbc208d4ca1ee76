#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/gonderen/gonderen.hpp"
#include "lib/bytes.hpp"

namespace drv {

// A sender list read from a file the user picked.
struct OkulListesi {
  std::vector<Gonderen> gonderenler;
  std::vector<std::string> tekrarKodlar;  // codes given to more than one sender, in order
};

// Reads the first sheet of a workbook or a delimited text: finds the header
// row (or takes a bare list of names), the code, type and name columns, and
// one sender per named row. Senders without a code get one made from their
// name, so that loading the same list again in another order gives every
// sender the code it had. Fails with lib::Error "Kurum listesi okunamadı: "
// and the reason.
OkulListesi okulListesiOku(lib::Bytes bytes, std::string_view dosyaAdi);

// The code of a sender listed without one: "K" and eight hexadecimal digits
// from its name; `sira` counts earlier senders of the same name (from 0).
std::string uretilmisKod(std::string_view ad, std::size_t sira);

// The counter beside the file field, and the warning about shared codes
// (empty when there are none).
std::string okulListesiSayaci(std::size_t sayi);
std::string tekrarKodUyarisi(const std::vector<std::string>& kodlar);

}  // namespace drv
