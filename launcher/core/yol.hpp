#pragma once

#include <string>
#include <string_view>

#include "launcher/core/sistem.hpp"

namespace baslatici {

std::string yolBirlestir(const Sistem& sistem, std::string_view a, std::string_view b);

// The data folder below a root: Saymira, then Lorvek.
std::string veriKlasoruAltinda(const Sistem& sistem, std::string_view kok);

// Windows: LOCALAPPDATA, or the temporary folder when that is empty.
std::string windowsVeriKoku(std::string_view localAppData, std::string_view gecici);

// Linux: XDG_DATA_HOME, else ~/.local/share, else the temporary folder.
std::string posixVeriKoku(std::string_view xdgDataHome, std::string_view home,
                          std::string_view gecici);

// dataDir: the launcher's data folder, created with its parents.
std::string veriKlasoru(Sistem& sistem);

}  // namespace baslatici
