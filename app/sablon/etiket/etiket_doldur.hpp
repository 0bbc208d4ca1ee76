#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/sablon/etiket/etiket_kaynak.hpp"
#include "app/sablon/etiket/etiket_slot.hpp"

namespace drv {

// One name to write: the receiving cell (grid coordinates of the plan's
// sheet), its text, whether it wraps, and whom it names.
struct EtiketYazmasi {
  std::uint32_t r = 0, c = 0;
  std::string v;
  bool wrap = false;
  std::string rol;
  std::string baglam;
  std::string ad, birim;
  std::string sayfa;  // set once plans of several sheets are joined
};

// Per role: its boxes, its people, names written, boxes left empty and
// people beyond the boxes.
struct EtiketRolOzeti {
  std::string rol;
  std::size_t slot = 0, kisi = 0, yazilan = 0, bosKalan = 0, fazla = 0;
};

struct EtiketYazilmayan {
  std::string ad, birim, rol, neden;
  std::string sayfa;
};

// The plan of one sheet (`etikettenDoldur`), or of several joined.
struct EtiketPlani {
  std::vector<EtiketYazmasi> yazmalar;
  std::vector<std::string> uyarilar;
  std::vector<EtiketRolOzeti> ozet;  // roles in order of first appearance
  std::vector<EtiketSlotu> slotlar;
  std::vector<EtiketSlotu> bosKutu;
  std::vector<EtiketYazilmayan> yazilmayan;
};

// The text a box receives: the person's text beside a colon label or in a
// one-line label; in a label of several lines, the name on the blank line
// above the title (or as a new line right above it), the title last.
std::string etiketKutuMetni(const EtiketSlotu& slot, const std::string& yazi);

// Assigns the people to the grid's boxes: within a role, each person with
// a unit to the block whose heading matches it (never another block's
// box), the rest in order; what does not fit is reported, never forced.
EtiketPlani etikettenDoldur(const EtiketIzgarasi& izgara, std::span<const EtiketKisi> kisiler,
                            const EtiketUnvanlari& unvanlar);

}  // namespace drv
