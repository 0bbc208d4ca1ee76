#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drv {

// A file the page downloads (or a script writes).
struct IndirilecekDosya {
  std::string ad;  // already as it is saved (ASCII)
  std::vector<std::uint8_t> bytes;
};

// A form's subject as the base of its download names: runs of anything but
// ASCII letters, digits, "_" and Turkish letters become "_", at most 60
// characters; an empty subject gives "form".
std::string dosyaAdi(std::string_view konu);

// "Birlesik_" + base + ".xlsx".
std::string birlesikExcelAdi(std::string_view taban);
// "Birlesik_" + base + ".docx", or with a part's name (spaces and slashes
// as "_") before the extension when each part gets a file of its own.
std::string birlesikWordAdi(std::string_view taban, std::string_view parcaAdi = {});

// The ASCII letter a Turkish (or circumflexed) letter is written as; 0 for
// any other character.
char asciiKarsilik(char32_t c);

// Every download name as it is saved (DRV_ASCII): the extension (ASCII
// letters and digits after the last dot) stays; in the rest Turkish letters
// lose their marks, runs of anything but ASCII letters, digits, "_", "."
// and "-" become one "_", "_" runs collapse, "_" at either end goes, an
// empty rest becomes "dosya", and the rest is cut to 80 characters.
std::string asciiAd(std::string_view ad);

}  // namespace drv
