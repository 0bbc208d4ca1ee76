#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

// Header pairs the user confirmed: "template key→file key" with a count.
// The workspace owns and stores it; the engine reads it through the context.
struct EslesmeHafizasi {
  std::unordered_map<std::string, int> cift;
  static std::string anahtar(std::string_view sablonAnahtari, std::string_view dosyaAnahtari);
};

enum class SorunTuru : std::uint8_t { sira, ad, eksik, fazla, yanlisDosya, tabloYok };

// One difference between a reply's columns and the blank form's.
struct Sorun {
  SorunTuru tur;
  std::string metin;
  bool engel() const noexcept { return tur == SorunTuru::ad || tur == SorunTuru::yanlisDosya; }
};

// Template grid column → reply grid column.
using SutunHaritasi = std::map<std::uint32_t, std::uint32_t>;

struct Karsilastirma {
  std::vector<Sorun> issues;  // in order of discovery
  SutunHaritasi map;
  bool ok = true;             // no blocking issue
  std::vector<const Sorun*> engel() const;
  std::vector<const Sorun*> notlar() const;
};

// Matches a reply's columns against the blank form's and names every difference.
Karsilastirma compare(const Analiz& sablon, const Analiz& cevap, const EslesmeHafizasi& hafiza);

struct Hizalama {
  std::shared_ptr<const Analiz> analiz;
  Karsilastirma karsilastirma;
};

// A better header row for a reply whose comparison has rename or missing
// issues, with its comparison; nothing when none is better.
std::optional<Hizalama> baslikHizala(const Analiz& sablon, const Kaynak& kaynak,
                                     const SayfaKaynak& sayfa, const Analiz& cevap,
                                     const Karsilastirma& karsilastirma,
                                     const EslesmeHafizasi& hafiza);

// The reply sheet to use against the blank form. May empty the combined
// sheet's extra columns: that sheet's grid is rebuilt in place and its
// cached analysis dropped, so analyses of it held elsewhere are stale.
std::size_t sayfaSecSablon(Kaynak& cevap, const Analiz& sablon, const EslesmeHafizasi& hafiza);

// One pairing per blank-form table. Table indices count the sheets without
// the combined one (sayfaListesi); `rp` and `an` are null when `ri` is -1.
struct TabloEslesmesi {
  std::size_t ti = 0;
  const SayfaKaynak* tp = nullptr;
  std::shared_ptr<const Analiz> tplAn;
  long ri = -1;
  const SayfaKaynak* rp = nullptr;
  std::shared_ptr<const Analiz> an;
  SutunHaritasi map;
  std::vector<Sorun> issues;
  bool ok = false;
};

// Pairs every blank-form table with the reply table that fits it best. A
// pairing is ok only without a blocking issue.
std::vector<TabloEslesmesi> tabloEslestir(const Kaynak& sablon, const Kaynak& cevap,
                                          const EslesmeHafizasi& hafiza);

}  // namespace drv
