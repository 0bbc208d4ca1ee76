/*
 * Turns a finished book result into what gets reported: the grid as cell values, a Turkish message
 * and a short summary. All three functions only read their input. The message has no stored
 * problem count; it derives one by searching the grid's status texts, so the wording of those
 * statuses is part of this contract.
 */
#include "app/sablon/kitap/kitap_sonucu.hpp"

namespace drv {

std::vector<std::vector<Deger>> raporDegerleri(const RaporIzgarasi& rapor) {
  std::vector<std::vector<Deger>> out;
  out.reserve(rapor.size());
  for (const auto& satir : rapor) {
    auto& s = out.emplace_back();
    for (const RaporHucresi& h : satir) {
      if (const auto* m = std::get_if<std::string>(&h)) s.emplace_back(std::string_view(*m));
      else s.emplace_back(std::get<double>(h));
    }
  }
  return out;
}

std::string kitapMesaji(const KitapSonucu& k) {
  std::size_t eksik = 0;
  // Row 0 is the header. A row counts once even if its status holds both phrases, and rewording a
  // status elsewhere changes this count.
  for (std::size_t i = 1; i < k.rapor.size(); ++i) {
    const auto* durum = k.rapor[i].size() > 1 ? std::get_if<std::string>(&k.rapor[i][1]) : nullptr;
    if (durum && (durum->find("karşılığı yok") != std::string::npos || durum->find("yazılmadı") != std::string::npos)) {
      ++eksik;
    }
  }
  std::string m = "Kitap doldur: şablonun " + std::to_string(k.toplamSayfa) + " sayfasından " +
                  std::to_string(k.dolan) + " tanesi dolduruldu (" + std::to_string(k.topYaz) +
                  " hücre). Şablonun dolu hücreleri ve biçimi korundu.";
  if (eksik > 0) return m + " " + std::to_string(eksik) + " sayfa için eksik/uyumsuzluk var; ayrıntı “Eksikler” sayfasında.";
  return m + " Ayrıntı “Eksikler” sayfasında.";
}

std::string kitapOzeti(const KitapSonucu& k) {
  return std::to_string(k.dolan) + "/" + std::to_string(k.toplamSayfa) + " sayfa, " + std::to_string(k.topYaz) +
         " hücre";
}

}  // namespace drv
