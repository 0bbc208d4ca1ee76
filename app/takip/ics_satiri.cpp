#include "app/takip/ics_satiri.hpp"

namespace drv {

namespace {

// Each piece of a folded line holds at most this many bytes; a continuation
// line adds its leading space (74 octets, within the format's 75).
constexpr std::size_t enUzunParca = 73;

bool devamBaytiMi(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string icsKacis(std::string_view metin) {
  std::string s;
  s.reserve(metin.size() + 8);
  for (std::size_t i = 0; i < metin.size(); ++i) {
    const char c = metin[i];
    switch (c) {
      case '\\': s += "\\\\"; break;
      case ';': s += "\\;"; break;
      case ',': s += "\\,"; break;
      case '\r':
        if (i + 1 < metin.size() && metin[i + 1] == '\n') ++i;
        s += "\\n";
        break;
      case '\n': s += "\\n"; break;
      default:
        if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\t') s += c;
    }
  }
  return s;
}

void icsSatirEkle(std::string& cikti, std::string_view satir) {
  const std::size_t sinir = enUzunParca;
  while (satir.size() > sinir) {
    std::size_t kes = sinir;
    // Back to the start of the character the cut would split (at most three
    // bytes back in UTF-8; malformed text is cut where it stands).
    for (int adim = 0; adim < 3 && kes > 1 && devamBaytiMi(satir[kes]); ++adim) --kes;
    if (devamBaytiMi(satir[kes])) kes = sinir;
    cikti.append(satir.substr(0, kes));
    cikti += "\r\n ";
    satir.remove_prefix(kes);
  }
  cikti.append(satir);
  cikti += "\r\n";
}

}  // namespace drv
