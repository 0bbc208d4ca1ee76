/*
 * Builds the paths below which the launcher keeps its data. The root functions only choose among
 * strings they are given; veriKlasoru is the one that touches the disk, creating the folder the
 * platform names.
 */
#include "launcher/core/yol.hpp"

namespace baslatici {

std::string yolBirlestir(const Sistem& sistem, std::string_view a, std::string_view b) {
  std::string yol(a);
  // Adds a separator only where one is needed: "/a" and "/a/" joined with "b" both give "/a/b",
  // and an empty first part gives plain "b".
  if (!yol.empty() && yol.back() != sistem.yolAyirici()) yol += sistem.yolAyirici();
  yol += b;
  return yol;
}

std::string veriKlasoruAltinda(const Sistem& sistem, std::string_view kok) {
  return yolBirlestir(sistem, yolBirlestir(sistem, kok, "Saymira"), "Lorvek");
}

std::string windowsVeriKoku(std::string_view localAppData, std::string_view gecici) {
  return std::string(localAppData.empty() ? gecici : localAppData);
}

std::string posixVeriKoku(std::string_view xdgDataHome, std::string_view home,
                          std::string_view gecici) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/') return std::string(xdgDataHome);
  if (!home.empty()) return std::string(home) + "/.local/share";
  return std::string(gecici);
}

std::string veriKlasoru(Sistem& sistem) {
  const std::string yol = sistem.veriKlasoruYolu();
  sistem.klasorOlustur(yol);
  return yol;
}

}  // namespace baslatici
