/*
 * Finds the TOTAL row under the written data and puts SUM formulas into it. Both entry points
 * search a short span of rows for a label that toplamMetni accepts, then let toplamSutunlari
 * choose the grid columns. ornekToplamlari only turns plain numbers already there into formulas,
 * while toplamFormulleri also creates cells and writes the computed sum. The row number goes into
 * the formula text, so rows must already be in their final place. Both count their formulas in
 * b.rapor.
 */
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "app/sablon/toplam_sutun.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "app/sablon/yazim_baglami.hpp"
#include "lib/workbook/xlsx_writer_text.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

// The label may stand in any column; a row counts as soon as one cell's text passes toplamMetni.
bool toplamSatiri(const YazimBaglami& b, const pugi::xml_node& satir) {
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    if (toplamMetni(hucreMetni(c, b.paylasilan))) return true;
  }
  return false;
}

// The first row from `ilk` to `son` holding a TOTAL cell.
std::optional<std::uint32_t> toplamSatiriBul(const YazimBaglami& b, std::uint32_t ilk, std::uint32_t son) {
  for (std::uint32_t r = ilk; r <= son; ++r) {
    if (const pugi::xml_node s = b.xml.satir(r); s && toplamSatiri(b, s)) return r;
  }
  return std::nullopt;
}

std::string toplamFormulu(std::uint32_t sutun, std::uint32_t bas, std::uint32_t toplamSatir) {
  // The range ends on the row above the TOTAL: bas 5 and toplamSatir 12 sum rows 5 to 11.
  const std::string harf = lib::text::column_name(static_cast<int>(sutun));
  return "SUM(" + harf + std::to_string(bas) + ":" + harf + std::to_string(toplamSatir - 1) + ")";
}

// The grid columns a TOTAL row sums, judged by the rows and the headers
// on the row above the first data row.
std::vector<std::uint32_t> toplanacaklar(const YazimBaglami& b) {
  const std::uint32_t bas = b.yazma.basSatir;
  // Data starting on row 1 has no header row, so each column is then judged with an empty name.
  // Grid columns become sheet columns by adding ilkSut.
  const pugi::xml_node baslik = bas > 1 ? b.xml.satir(bas - 1) : pugi::xml_node();
  const auto ad = [&](std::uint32_t sutun) {
    const pugi::xml_node c = baslik ? hucreBul(baslik, sutun + b.yazma.ilkSut) : pugi::xml_node();
    return c ? hucreMetni(c, b.paylasilan) : std::string();
  };
  return toplamSutunlari(b.yazma.veri, b.yazma.siraSut, ad);
}

void formulKoy(const YazimBaglami& b, pugi::xml_node hucre, const std::string& formul) {
  // Prepended because SpreadsheetML wants the formula before the cached value.
  pugi::xml_node f = hucre.prepend_child(b.xml.ad("f").c_str());
  f.text().set(formul.c_str());
}

}  // namespace

bool toplamMetni(std::string_view metin) {
  const auto bosluk = [&] {
    while (!metin.empty() && (metin.front() == ' ' || metin.front() == '\t' || metin.front() == '\n')) {
      metin.remove_prefix(1);
    }
  };
  // Matches a prefix, folding ASCII capitals only, and consumes it on success: "TOPLAM:" passes as
  // well as "toplam".
  const auto kelime = [&](std::string_view aranan) {
    if (metin.size() < aranan.size()) return false;
    for (std::size_t i = 0; i < aranan.size(); ++i) {
      char c = metin[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != aranan[i]) return false;
    }
    metin.remove_prefix(aranan.size());
    return true;
  };
  bosluk();
  if (kelime("toplam")) return true;
  if (!kelime("genel")) return false;
  const std::size_t once = metin.size();
  bosluk();
  // At least one blank must have gone after "genel": "Genel Toplam" passes, "GenelToplam" does
  // not.
  return metin.size() < once && kelime("toplam");
}

void ornekToplamlari(YazimBaglami& b, std::uint32_t kapasite) {
  const auto& veri = b.yazma.veri;
  const std::uint32_t bas = b.yazma.basSatir;
  const std::uint32_t ilk = bas + std::max(static_cast<std::uint32_t>(veri.size()), kapasite);
  // Four rows are looked at: with bas 5, 3 data rows and kapasite 10, rows 15 to 18.
  const std::optional<std::uint32_t> toplam = toplamSatiriBul(b, ilk, ilk + 3);
  if (!toplam) return;
  // The columns any TOTAL row sums; a ratio's or a code's old figure stays.
  std::unordered_set<std::uint32_t> sayili;
  for (const std::uint32_t sutun : toplanacaklar(b)) sayili.insert(sutun + b.yazma.ilkSut);
  for (pugi::xml_node c = xo::cocuk(b.xml.satir(*toplam), "c"); c; c = xo::sonraki(c, "c")) {
    const std::string_view t = c.attribute("t").value();
    const pugi::xml_node v = xo::cocuk(c, "v");
    const std::uint32_t sutun = hucreSutunu(c);
    // Only a non-empty plain number in a summed column is replaced; text, existing formulas and
    // blank styled cells stay.
    if (formulVar(c) || !(t.empty() || t == "n") || !v || !*v.text().get() || !sayili.contains(sutun)) continue;
    formulKoy(b, c, toplamFormulu(sutun, bas, *toplam));
    ++b.rapor.toplamFormul;
  }
}

void toplamFormulleri(YazimBaglami& b, std::uint32_t kapasite) {
  const auto& veri = b.yazma.veri;
  const std::uint32_t bas = b.yazma.basSatir;
  const std::uint32_t adet = static_cast<std::uint32_t>(veri.size());
  // Starts right below the data, so a TOTAL inside the unused capacity is found too: bas 5, 3 rows
  // and kapasite 10 search rows 8 to 18.
  const std::optional<std::uint32_t> toplam = toplamSatiriBul(b, bas + adet, bas + std::max(adet, kapasite) + 3);
  if (!toplam) return;
  pugi::xml_node satir = b.xml.satir(*toplam);
  const pugi::xml_node ust = b.xml.satir(*toplam - 1);
  // Only the rows placed above the TOTAL row add to its cached sums.
  const std::size_t ustteki = std::min<std::size_t>(veri.size(), *toplam - bas);
  const std::vector<std::uint32_t> sutunlar = toplanacaklar(b);
  // Each column's sum over the rows placed above the TOTAL row, in one pass.
  std::unordered_map<std::uint32_t, double> toplamlar;
  for (std::size_t i = 0; i < ustteki; ++i) {
    for (const auto& [s, d] : veri[i].hucreler) {
      if (d.sayi_mi() && std::isfinite(d.sayi())) toplamlar[s] += d.sayi();
    }
  }
  for (const std::uint32_t sutun : sutunlar) {
    const std::uint32_t sayfaSutunu = sutun + b.yazma.ilkSut;
    bool yeni = false;
    pugi::xml_node c = hucreAc(b.xml, satir, *toplam, sayfaSutunu, &yeni);
    if (yeni) {
      const pugi::xml_node ustHucre = ust ? hucreBul(ust, sayfaSutunu) : pugi::xml_node();
      // A created cell has no style yet; it takes that of the cell above.
      if (ustHucre && ustHucre.attribute("s")) c.append_attribute("s").set_value(ustHucre.attribute("s").value());
    } else if (formulVar(c)) {
      // The form's own formula wins over ours.
      continue;
    }
    // Six decimals drop binary noise: 0.1 + 0.2 is stored as 0.3.
    const double toplamDeger = std::round(toplamlar[sutun] * 1e6) / 1e6;
    sayiYaz(c, toplamDeger);
    formulKoy(b, c, toplamFormulu(sayfaSutunu, bas, *toplam));
    ++b.rapor.toplamFormul;
  }
  // New cells may lie outside the column span noted here; the attribute is optional.
  satir.remove_attribute("spans");
}

}  // namespace drv
