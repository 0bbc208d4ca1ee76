#pragma once

#include <cstddef>
#include <string>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The counts of a form's files by status, as the batch summary shows them.
struct TopluOzet {
  std::size_t toplam = 0;
  std::size_t birlesti = 0;     // OK with a sender, or OK when there is no list
  std::size_t eslesmedi = 0;    // OK without a sender under a list
  std::size_t ciftGonderen = 0; // senders with two or more merged files
  std::size_t bozuk = 0;
  std::size_t okunamadi = 0;
  std::size_t mukerrer = 0;
  std::size_t bos = 0;
  std::size_t atlanan = 0;      // unsupported files the caller skipped
  bool listeVar = false;
};

TopluOzet topluOzet(const Calisma& calisma, const Yazi& yazi, std::size_t atlanan = 0);

// "Toplu yükleme özeti: 12 dosya · 10 birleşti (10 okul eşleşti) · 1 şablon
// bozuk (onay bekliyor) · 1 aynı dosya atlandı"
std::string topluOzetSatiri(const TopluOzet& ozet, std::string_view sayim);

// The compact status of a file: "Birleşti", "Onay bekliyor", …
std::string durumRozeti(const Cevap& cevap, bool listeVar);

}  // namespace drv
