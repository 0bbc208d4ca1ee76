/*
 * Writes data rows into one sheet of a template package and returns the new package. The sheet is
 * parsed once into a shared context, which the steps change in turn: clear sample values if asked,
 * count the free rows, insert the lacking ones, write the values, then adjust the sheet's range
 * and formulas. The free rows must be counted after clearing and before writing, as both change
 * which rows look occupied. The package gets the sheet back just before packing.
 */
#include "app/sablon/sablona_yaz.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/sablon/blok_yaz.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "app/sablon/yazim_baglami.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

// Bounds the scan in kapasite, whose result is therefore at most 5001.
constexpr std::uint32_t KAPASITE_SINIRI = 5000;

// Functions whose presence makes a formula row part of the totals, not an
// empty row waiting for data (a ratio formula does not).
constexpr std::string_view TOPLAYANLAR[] = {"SUM", "SUBTOTAL", "AVERAGE", "COUNT", "COUNTA",
                                             "MAX", "MIN", "PRODUCT", "AGGREGATE"};

bool kelimeHarfi(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// A name counts when it stands alone and "(" follows at once: "sum(A1:A3)" matches, while "DSUM("
// and "SUMIF(" do not. After a rejected hit the search goes on, so "DSUM(A1)+SUM(B1)" still
// matches.
bool toplayanFormul(std::string_view formul) {
  std::string buyuk(formul);
  for (char& c : buyuk) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const std::string_view ad : TOPLAYANLAR) {
    for (std::size_t i = buyuk.find(ad); i != std::string::npos; i = buyuk.find(ad, i + 1)) {
      const std::size_t son = i + ad.size();
      if ((i == 0 || !kelimeHarfi(buyuk[i - 1])) && son < buyuk.size() && buyuk[son] == '(') return true;
    }
  }
  return false;
}

// A serial number already printed in an empty row: digits, maybe followed
// by "-", "." or ")".
bool yalinSiraNo(std::string_view s) {
  const auto bas = s.find_first_not_of(' ');
  if (bas == std::string_view::npos) return false;
  s = s.substr(bas, s.find_last_not_of(' ') - bas + 1);
  // One closing mark is dropped, with the spaces before it: " 12 ." becomes "12" and passes, "3.5"
  // and a lone "-" do not.
  if (!s.empty() && (s.back() == '-' || s.back() == '.' || s.back() == ')')) {
    s.remove_suffix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  }
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool degerVar(const pugi::xml_node& c) {
  const pugi::xml_node v = xo::cocuk(c, "v");
  // An empty v element counts as no value; pugixml gives an empty string, not null, when there is
  // no text.
  return v && *v.text().get();
}

bool sayilacakHucre(const YazimBaglami& b, const pugi::xml_node& c) {
  const std::uint32_t sutun = hucreSutunu(c);
  // The set holds columns relative to ilkSut; the first test keeps the unsigned subtraction from
  // wrapping for cells to its left.
  if (sutun >= b.yazma.ilkSut && b.yazma.siraSut.contains(sutun - b.yazma.ilkSut)) {
    const std::string_view t = c.attribute("t").value();
    // A missing t means a number, so numeric cells of a serial column, formulas included, never
    // make a row occupied.
    if ((t.empty() || t == "n") && !xo::cocuk(c, "is")) return false;
    if (!formulVar(c) && yalinSiraNo(hucreMetni(c, b.paylasilan))) return false;
  }
  // A ratio or row-total formula waits in an empty row for its data; only a
  // formula that adds rows up makes its row part of what lies below.
  if (const pugi::xml_node f = xo::cocuk(c, "f")) return toplayanFormul(f.text().get());
  if (b.yazma.secenek.tam) return xo::cocuk(c, "is") || degerVar(c);
  return xo::cocuk(c, "v") || xo::cocuk(c, "is");
}

bool dolu(const YazimBaglami& b, const pugi::xml_node& satir) {
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    if (sayilacakHucre(b, c)) return true;
  }
  return false;
}

bool toplamHucresiVar(const YazimBaglami& b, const pugi::xml_node& satir) {
  for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
    if (toplamMetni(hucreMetni(c, b.paylasilan))) return true;
  }
  return false;
}

// The sample file's own data rows lose their values (not their formulas or
// styles) before its merged rows go in.
void temizle(YazimBaglami& b) {
  // Inside the table, missing and value-free rows are skipped; past veriSonu the first such row
  // ends the loop. A total label ends it anywhere. With basSatir 5, veriSonu 8, row 6 missing,
  // values through row 10 and none in 11, rows 5, 7, 8, 9 and 10 are cleared.
  for (std::uint32_t r = b.yazma.basSatir;; ++r) {
    const bool alanda = r <= b.yazma.veriSonu;  // inside the analysed table
    const pugi::xml_node satir = b.xml.satir(r);
    if (!satir && alanda) continue;
    if (!satir || toplamHucresiVar(b, satir)) break;
    bool degerli = false;
    for (pugi::xml_node c = xo::cocuk(satir, "c"); c && !degerli; c = xo::sonraki(c, "c")) {
      degerli = !formulVar(c) && (xo::cocuk(c, "v") || xo::cocuk(c, "is"));
    }
    if (!degerli && alanda) continue;
    if (!degerli) break;
    for (pugi::xml_node c = xo::cocuk(satir, "c"); c; c = xo::sonraki(c, "c")) {
      if (!formulVar(c)) hucreyiBosalt(c);
    }
    ++b.rapor.temizlenen;
  }
}

std::uint32_t kapasite(const YazimBaglami& b) {
  const std::uint32_t bas = b.yazma.basSatir;
  // If the first row exists, a missing row ends the count. If not, missing rows count as free up
  // to the sheet's last row: start 5 and an occupied last row 8 give 3, a start below the last row
  // gives 0.
  const bool bicimsiz = !b.xml.satir(bas);  // empty rows without any formatting
  std::uint32_t adet = 0;
  for (std::uint32_t r = bas; adet <= KAPASITE_SINIRI; ++r, ++adet) {
    const pugi::xml_node satir = b.xml.satir(r);
    if (!satir) {
      if (!bicimsiz || r > b.xml.sonSatir()) break;
      continue;
    }
    if (dolu(b, satir)) break;
  }
  return adet;
}

bool bosDeger(const Deger& d) {
  if (d.bos()) return true;
  if (!d.metin_mi()) return false;
  return d.metin().find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void degerleriYaz(YazimBaglami& b) {
  const std::uint32_t bas = b.yazma.basSatir;
  for (std::size_t i = 0; i < b.yazma.veri.size(); ++i) {
    const std::uint32_t r = bas + static_cast<std::uint32_t>(i);
    pugi::xml_node satir = b.xml.satirAc(r);
    // Rows are written top down, so a style copied into a new cell can pass on to the row after
    // it.
    const pugi::xml_node ust = r > 1 ? b.xml.satir(r - 1) : pugi::xml_node();
    for (const auto& [sutun, d] : b.yazma.veri[i].hucreler) {
      const std::uint32_t sayfaSutunu = sutun + b.yazma.ilkSut;
      if (bosDeger(d)) {
        // An empty value clears what the template had there but creates no cell, and a formula
        // stays.
        if (pugi::xml_node c = hucreBul(satir, sayfaSutunu); c && !formulVar(c)) hucreyiBosalt(c);
        continue;
      }
      bool yeni = false;
      pugi::xml_node c = hucreAc(b.xml, satir, r, sayfaSutunu, &yeni);
      if (yeni) {
        const pugi::xml_node ustHucre = ust ? hucreBul(ust, sayfaSutunu) : pugi::xml_node();
        if (ustHucre && ustHucre.attribute("s")) c.append_attribute("s").set_value(ustHucre.attribute("s").value());
      } else if (formulVar(c)) {
        continue;
      }
      // NaN and infinity fail this test and are written as text.
      if (d.sayi_mi() && std::isfinite(d.sayi())) {
        sayiYaz(c, d.sayi());
      } else {
        metinYaz(b.xml, c, metne(d));
      }
    }
    // spans is an optional hint about the columns used, which newly added cells could make wrong.
    satir.remove_attribute("spans");
  }
}

void boyutuBuyut(YazimBaglami& b) {
  if (b.yazma.veri.empty()) return;
  const pugi::xml_node boyut = xo::cocuk(b.xml.kok(), "dimension");
  if (!boyut) return;
  const auto aralik = lib::text::parse_range(boyut.attribute("ref").value());
  if (!aralik) return;
  std::uint32_t enSag = 0;
  for (const SatirNesnesi& s : b.yazma.veri) {
    // Takes the last cell as the rightmost, so hucreler must be in column order.
    if (!s.hucreler.empty()) enSag = std::max(enSag, s.hucreler.back().first + b.yazma.ilkSut);
  }
  lib::text::Range r = *aralik;
  // The parsed range counts rows from 0: basSatir 5 with 3 rows ends at sheet row 7, here 6. The
  // range only grows.
  const int sonSatir = static_cast<int>(b.yazma.basSatir + b.yazma.veri.size() - 1) - 1;
  r.last.row = std::max(r.last.row, sonSatir);
  r.last.column = std::max(r.last.column, static_cast<int>(enSag));
  boyut.attribute("ref").set_value(lib::text::range_address(r).c_str());
}

}  // namespace

std::vector<std::uint8_t> sablonaYaz(std::vector<std::uint8_t> bayt, const SablonYazma& yazma,
                                     SablonYazmaRaporu* rapor) {
  if (yazma.blok) return blokYaz(std::move(bayt), yazma, *yazma.blok, rapor);
  SablonYazmaRaporu yerel;
  SablonYazmaRaporu& r = rapor ? *rapor : yerel;
  if (yazma.basSatir < 1) throw lib::Error("Şablona yazılamadı: ilk veri satırı geçersiz.");
  KitapPaketi paket(std::move(bayt));
  r.makrolu = paket.makrolu();
  std::optional<SayfaGirdisi> sayfa = sayfaGirdisi(paket, yazma.sayfa);
  if (!sayfa || sayfa->parca.empty()) throw lib::Error("Şablona yazılamadı: şablonda bu sayfa yok.");
  std::string sayfaMetni = paket.gerekli(sayfa->parca, "sayfa bölümü yok.");
  std::vector<std::string> paylasilan;
  const std::string paylasilanAdi = parcaKlasoru(paket.kitapParcasi()) + "sharedStrings.xml";
  if (const std::optional<std::string> ss = paket.oku(paylasilanAdi)) paylasilan = paylasilanMetinler(*ss);
  YazimBaglami b{paket, std::move(*sayfa), SayfaXml(sayfaMetni), std::move(paylasilan), yazma, r};
  sayfaMetni.clear();
  sayfaMetni.shrink_to_fit();

  // Must run before kapasite, which would otherwise stop at the sample rows and report no room.
  if (yazma.secenek.temizle) temizle(b);
  const std::uint32_t bos = kapasite(b);
  const std::uint32_t adet = static_cast<std::uint32_t>(yazma.veri.size());
  // With 3 free rows and 5 to write, 2 are inserted; the test also keeps the unsigned difference
  // from wrapping.
  if (adet > bos) satirlariEkle(b, bos, adet - bos);
  degerleriYaz(b);
  if (yazma.secenek.temizle && adet > 0) ornekToplamlari(b, bos);
  boyutuBuyut(b);
  // Programs that do not honour recalculation on opening (LibreOffice among
  // them) would show the template's old results; without one they compute.
  formulOnbellekleriniSil(b.xml.veri());
  if (adet > 0) {
    // A failure in the totals does not stop the write; its message goes into the report and the
    // package is still produced.
    try {
      toplamFormulleri(b, bos);
    } catch (const std::exception& e) {
      r.toplamHata = e.what();
    }
  }
  // Until here the edits live in the parsed sheet alone, so this must come before paketle.
  paket.yaz(b.sayfa.parca, b.xml.metin());
  yenidenHesaplat(paket);
  return paket.paketle();
}

}  // namespace drv
