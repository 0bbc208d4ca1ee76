/*
 * Picks out of a sheet's error list the cells that lie in a reply's data, and words them as a
 * note. formulHatalari marks the data rows and the mapped columns, keeps the errors where both
 * marks meet, and turns each into a sheet address with a Turkish error code. formulHatasiNotu then
 * joins that result into one text.
 */
#include "app/denetim/formul_hatasi.hpp"

#include <algorithm>
#include <string_view>

#include "app/denetim/veri_sonu.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

constexpr std::size_t kAdlananHata = 5;

// Files keep the English codes; the user's spreadsheet shows these.
std::string turkceHata(std::string_view kod) {
  static constexpr std::pair<std::string_view, std::string_view> kTablo[] = {
      {"#DIV/0!", "#SAYI/0!"}, {"#VALUE!", "#DEĞER!"}, {"#REF!", "#BAŞV!"}, {"#NAME?", "#AD?"},
      {"#NUM!", "#SAYI!"},     {"#N/A", "#YOK"},       {"#NULL!", "#BOŞ!"},
  };
  for (const auto& [ingilizce, turkce] : kTablo) {
    if (kod == ingilizce) return std::string(turkce);
  }
  return std::string(kod);
}

}  // namespace

std::string hucreAdresi(std::uint32_t satir, std::uint32_t sutun) {
  return lib::text::cell_address({static_cast<int>(satir), static_cast<int>(sutun)});
}

std::vector<FormulHatasi> formulHatalari(const SayfaKaynak& sayfa, const Analiz& sablon, const Analiz& cevap,
                                         const SutunHaritasi& harita) {
  std::vector<FormulHatasi> sonuc;
  if (sayfa.hatalar.empty()) return sonuc;

  std::optional<std::uint32_t> kodSutunu;
  if (sablon.keyCol) {
    if (const auto it = harita.find(*sablon.keyCol); it != harita.end()) kodSutunu = it->second;
  }
  const std::size_t satirlar = cevap.aoa.satirSayisi();
  std::vector<char> veriSatiri(satirlar, 0);
  // With a mapped key column the rows rowKeys finds count. A key column the map lacks falls back
  // to every row from start, and a form without a key column stops at veriSonu.
  if (kodSutunu) {
    for (const auto& [kod, r] : rowKeys(cevap, *kodSutunu)) veriSatiri[r] = 1;
  } else {
    const std::size_t son = sablon.keyCol ? satirlar : veriSonu(cevap);
    for (std::size_t r = cevap.start; r < son; ++r) veriSatiri[r] = 1;
  }
  std::vector<char> veriSutunu;
  for (const auto& [t, c] : harita) {
    // The key column gets no mark, so an error in it is not listed.
    if (kodSutunu && c == *kodSutunu) continue;
    if (veriSutunu.size() <= c) veriSutunu.resize(std::size_t{c} + 1, 0);
    veriSutunu[c] = 1;
  }

  std::vector<const lib::workbook::ErrorCell*> bulunan;
  for (const auto& h : sayfa.hatalar) {
    // The size tests come first because an error can lie outside both mark vectors.
    if (h.row < satirlar && veriSatiri[h.row] && h.column < veriSutunu.size() && veriSutunu[h.column]) {
      bulunan.push_back(&h);
    }
  }
  std::sort(bulunan.begin(), bulunan.end(), [](const auto* a, const auto* b) {
    return a->row != b->row ? a->row < b->row : a->column < b->column;
  });
  sonuc.reserve(bulunan.size());
  // Adding the grid's origin turns grid positions into sheet positions: grid row 2 with kokSatir 3
  // is zero-based sheet row 5.
  for (const auto* h : bulunan) {
    sonuc.push_back({hucreAdresi(h->row + sayfa.kokSatir, h->column + sayfa.kokSutun), turkceHata(h->text)});
  }
  return sonuc;
}

std::string formulHatasiNotu(std::span<const FormulHatasi> hatalar) {
  if (hatalar.empty()) return {};
  std::string not_ = "Formül hatası: ";
  const std::size_t n = std::min(hatalar.size(), kAdlananHata);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) not_ += ", ";
    not_ += hatalar[i].adres + " (" + hatalar[i].deger + ")";
  }
  // Seven errors name five cells and end with " … ve 2 hücre daha".
  if (hatalar.size() > n) not_ += " … ve " + std::to_string(hatalar.size() - n) + " hücre daha";
  return not_;
}

}  // namespace drv
