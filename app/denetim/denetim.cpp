/*
 * Checks the replies to a form cell by cell against the column types and words the findings as
 * report lines. Free columns that in practice hold numbers are first promoted to number columns,
 * and the promoted types then drive both the cell checks and the choice of columns to total. The
 * full check covers the replies' data rows, while the preview check works on a finished table with
 * a header row and may skip total rows. Both use the same counting rule for promotion. The
 * functions keep no state between calls.
 */
#include "app/denetim/denetim.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/denetim/veri_sonu.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/js_number.hpp"

namespace drv {

namespace {

std::string sayiMetni(std::size_t n) { return std::to_string(n); }

// Calls f(value) for every value of a blank-form column in the replies' data
// rows; columns a reply does not map are skipped.
template <typename F>
void sutunDegerleri(std::span<const DenetimCevabi> cevaplar, std::uint32_t sutun, F&& f) {
  for (const DenetimCevabi& cevap : cevaplar) {
    // A reply without an analysis or a column map is passed over, here and in the full check
    // alike.
    if (cevap.an == nullptr || cevap.map == nullptr) continue;
    const auto it = cevap.map->find(sutun);
    if (it == cevap.map->end()) continue;
    const std::size_t son = denetimSonu(cevap);
    for (std::size_t r = cevap.an->start; r < son; ++r) f(cevap.an->aoa.deger(r, it->second));
  }
}

// Numbers, placeholders and other values among the non-blank ones.
struct Sayim {
  std::size_t sayi = 0;
  std::size_t jeton = 0;
  std::size_t diger = 0;
  void ekle(const Deger& d) {
    if (bosMu(d)) return;
    // The order decides: a value that reads as a number counts as one even if it would also pass
    // as a placeholder.
    if (sayiOku(d)) {
      ++sayi;
    } else if (bosJeton(d)) {
      ++jeton;
    } else {
      ++diger;
    }
  }
  // Numbers with "yok" or "-" for the missing ones: still a number column.
  bool jetonluSayi() const { return sayi >= 3 && jeton >= 1 && diger == 0; }
};

bool toplamSatiri(const std::vector<Deger>& satir) {
  if (satir.empty()) return false;
  // Only the first cell is looked at, and it must equal one of these words in full after norm.
  const std::string k = norm(satir[0]);
  return k == "toplam" || k == "genel toplam" || k == "ara toplam";
}

Deger hucre(const std::vector<Deger>& satir, std::size_t c) { return c < satir.size() ? satir[c] : Deger(); }

// Hides binary noise in sums: 0.30000000000000004 becomes 0.3. Halves go up, towards plus
// infinity.
double dortBasamak(double x) { return std::floor(x * 1e4 + 0.5) / 1e4; }

}  // namespace

// The end is exclusive. Forms with fixed rows are read to the last row of the sheet, others to
// where veriSonu puts the end of the data. Without an analysis the result is 0.
std::size_t denetimSonu(const DenetimCevabi& cevap) {
  if (cevap.an == nullptr) return 0;
  return cevap.sabitSatir ? cevap.an->aoa.satirSayisi() : veriSonu(*cevap.an);
}

FormTipleri etkinTipler(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& tipler,
                        std::span<const DenetimCevabi> cevaplar) {
  FormTipleri etkin = tipler;
  for (const SutunTanimi& s : sutunlar) {
    // The given types are tested, not the copy being changed. A type that is already set is never
    // overridden, and columns whose name marks them as non-numeric stay free.
    if (tipi(tipler, s.c) != Tip::serbest || sayiDisiAnahtar(s.norm)) continue;
    Sayim sayim;
    sutunDegerleri(cevaplar, s.c, [&](const Deger& d) { sayim.ekle(d); });
    if (sayim.jetonluSayi()) etkin[s.c] = Tip::sayi;
  }
  return etkin;
}

OnizlemeDenetimi onizlemeDenetle(std::span<const std::vector<Deger>> tablo, const std::vector<SutunTanimi>& sutunlar,
                                 const FormTipleri& tipler, BirimTuru tur) {
  OnizlemeDenetimi sonuc;
  if (tablo.empty()) return sonuc;
  const std::vector<Deger>& baslik = tablo[0];
  std::size_t genislik = 0;
  // The widest row sets the width, so cells beyond a short header still have a type when they are
  // checked below.
  for (const auto& satir : tablo) genislik = std::max(genislik, satir.size());
  sonuc.sutunTipleri.assign(genislik, Tip::serbest);
  for (std::size_t c = 0; c < genislik; ++c) {
    const std::string ad = metne(hucre(baslik, c));
    for (const SutunTanimi& s : sutunlar) {
      // The header text must equal the column's name exactly; the first match wins, and an
      // unmatched column stays free.
      if (s.name == ad) {
        sonuc.sutunTipleri[c] = tipi(tipler, s.c);
        break;
      }
    }
    // The first column holds the senders, never numbers.
    if (sonuc.sutunTipleri[c] != Tip::serbest || c == 0) continue;
    Sayim sayim;
    for (std::size_t r = 1; r < tablo.size(); ++r) {
      // A total row would add a number to the count and could tip a column over the limit of
      // three.
      if (!toplamSatiri(tablo[r])) sayim.ekle(hucre(tablo[r], c));
    }
    if (sayim.jetonluSayi()) sonuc.sutunTipleri[c] = Tip::sayi;
  }
  for (std::size_t r = 1; r < tablo.size(); ++r) {
    if (toplamSatiri(tablo[r])) continue;
    for (std::size_t c = 0; c < tablo[r].size(); ++c) {
      std::string hata = denetle(sonuc.sutunTipleri[c], tablo[r][c], tur);
      // Row and column are positions in tablo, with the header as row 0.
      if (!hata.empty()) sonuc.hatalar.push_back({r, c, std::move(hata)});
    }
  }
  return sonuc;
}

std::string gecersizHucreMetni(std::size_t sayi) { return sayiMetni(sayi) + " geçersiz hücre (kırmızı)"; }

double numToplami(std::span<const Deger> degerler) {
  double toplam = 0;
  for (const Deger& d : degerler) {
    // Values that num cannot read add nothing, so an empty span gives 0.
    if (const std::optional<double> n = num(d)) toplam += *n;
  }
  return toplam;
}

std::string grupToplamSatiri(const GrupToplami& grup, const std::vector<SutunTanimi>& sayisalSutunlar,
                             BirimTuru tur) {
  std::string satir = grupAd(grup.grup, tur);
  satir += " (" + sayiMetni(grup.cevapSayisi) + " ";
  satir += etiket(Etiket::sayim, tur);
  satir += "): ";
  if (sayisalSutunlar.empty()) return satir + "sayısal sütun yok";
  for (std::size_t i = 0; i < sayisalSutunlar.size(); ++i) {
    if (i > 0) satir += ", ";
    satir += sayisalSutunlar[i].name;
    satir += '=';
    // Totals match the columns by position; a column without a total is shown as 0.
    const double toplam = i < grup.toplamlar.size() ? grup.toplamlar[i] : 0.0;
    satir += lib::text::js_number_to_string(dortBasamak(toplam));
  }
  return satir;
}

std::string cokDosyaUyarisi(std::string_view ad, std::string_view kod, const std::vector<std::string_view>& dosyalar,
                            BirimTuru tur) {
  std::string satir = "  Uyarı: aynı ";
  satir += etiket(Etiket::sayim, tur);
  satir += " birden çok dosyada (hepsi toplanıyor): ";
  satir += ad;
  satir += " (";
  satir += kod;
  satir += ") – ";
  for (std::size_t i = 0; i < dosyalar.size(); ++i) {
    if (i > 0) satir += ", ";
    satir += dosyalar[i];
  }
  return satir;
}

// Number columns are taken as they are. Free ones must earn it by their values, and columns of any
// other type are left out.
std::vector<SutunTanimi> sayisalSutunlar(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& etkin,
                                         std::span<const DenetimCevabi> cevaplar) {
  std::vector<SutunTanimi> sonuc;
  for (const SutunTanimi& s : sutunlar) {
    const Tip t = tipi(etkin, s.c);
    bool sayisal = t == Tip::sayi;
    if (t == Tip::serbest) {
      const std::string_view k = s.norm;
      // "kod" and "sira" count anywhere in the name, the short forms only as the whole name. Codes
      // and row numbers read as numbers, but their sum means nothing.
      const bool kodSira = k.find("kod") != std::string_view::npos || k.find("sira") != std::string_view::npos ||
                           k == "s no" || k == "sno" || k == "s n" || k == "sn";
      if (!kodSira) {
        // Blanks are left out of the share: of 10 filled values 8 numbers are enough, 7 are not.
        // Placeholders that are not blank count against the column.
        std::size_t dolu = 0, okunan = 0;
        sutunDegerleri(cevaplar, s.c, [&](const Deger& d) {
          if (bosMu(d)) return;
          ++dolu;
          if (sayiOku(d)) ++okunan;
        });
        // A column with no value at all has nothing to sum.
        sayisal = dolu > 0 && static_cast<double>(okunan) >= 0.8 * static_cast<double>(dolu);
      }
    }
    if (sayisal) sonuc.push_back(s);
  }
  return sonuc;
}

DenetimRaporu denetleHepsi(std::span<const DenetimCevabi> cevaplar, const std::vector<SutunTanimi>& sutunlar,
                           const FormTipleri& tipler, BirimTuru tur, std::size_t sinir,
                           const GrupToplayici& toplayici) {
  const FormTipleri etkin = etkinTipler(sutunlar, tipler, cevaplar);
  DenetimRaporu rapor;
  std::vector<std::string> liste;
  // One buffer serves all rows. Every slot is written again for each row, with a blank for an
  // unmapped column, so no value carries over.
  std::vector<Deger> satir(sutunlar.size());
  for (const DenetimCevabi& cevap : cevaplar) {
    if (cevap.an == nullptr || cevap.map == nullptr) continue;
    const std::string_view etiketAdi = cevap.dosya.empty() ? cevap.gonderenAd : cevap.dosya;
    const std::size_t son = denetimSonu(cevap);
    for (std::size_t r = cevap.an->start; r < son; ++r) {
      bool dolu = false;
      for (std::size_t i = 0; i < sutunlar.size(); ++i) {
        const auto it = cevap.map->find(sutunlar[i].c);
        satir[i] = it == cevap.map->end() ? Deger() : cevap.an->aoa.deger(r, it->second);
        dolu = dolu || !bosMu(satir[i]);
      }
      // A row that is blank in all the form's columns is neither counted nor checked.
      if (!dolu) continue;
      ++rapor.satir;
      for (std::size_t i = 0; i < sutunlar.size(); ++i) {
        const std::string hata = denetle(tipi(etkin, sutunlar[i].c), satir[i], tur);
        if (hata.empty()) continue;
        // Errors past the limit are still counted but not worded. With a limit of 50 and 53
        // errors, 50 lines follow and the closing line speaks of 3 more.
        if (++rapor.hata > sinir) continue;
        std::string m(etiketAdi);
        // Rows count from 0 here and from 1 in the message.
        m += " satır " + sayiMetni(r + 1) + ", \"" + sutunlar[i].name + "\": " + hata + " (" + metne(satir[i]) + ")";
        liste.push_back(std::move(m));
      }
    }
  }

  rapor.satirlar.push_back("Denetlenen dosya: " + sayiMetni(cevaplar.size()) + ", veri satırı: " +
                           sayiMetni(rapor.satir) + ", hatalı hücre: " + sayiMetni(rapor.hata));
  for (const std::string& m : liste) rapor.satirlar.push_back("  " + m);
  if (rapor.hata > liste.size()) {
    rapor.satirlar.push_back("  … ve " + sayiMetni(rapor.hata - liste.size()) + " hata daha");
  }

  // Without a collector the report has no totals. The collector gets the chosen columns, and its
  // totals must come back in that same order.
  if (toplayici) {
    const std::vector<SutunTanimi> sayisal = sayisalSutunlar(sutunlar, etkin, cevaplar);
    for (const GrupToplami& g : toplayici(sayisal)) {
      // Only school groups are kept empty, and only for schools.
      if (tur != BirimTuru::okul && g.grup != TUM_GONDERENLER && g.cevapSayisi == 0) continue;
      rapor.satirlar.push_back(grupToplamSatiri(g, sayisal, tur));
    }
  }

  // Senders in order of their first file; a split workbook is one file.
  struct GonderenDosyalari {
    // These are views into the replies' own texts, which outlive this local list.
    std::string_view kod, ad;
    std::vector<std::string_view> dosyalar;
  };
  std::vector<GonderenDosyalari> gonderenler;
  for (const DenetimCevabi& cevap : cevaplar) {
    if (cevap.gonderenKod.empty() && cevap.gonderenAd.empty()) continue;
    // The code names the sender; a sender without one goes by its name.
    auto it = std::find_if(gonderenler.begin(), gonderenler.end(), [&](const GonderenDosyalari& g) {
      // A sender with a code never matches one without, even under the same name; two without a
      // code match by name.
      return cevap.gonderenKod.empty() ? g.kod.empty() && g.ad == cevap.gonderenAd : g.kod == cevap.gonderenKod;
    });
    if (it == gonderenler.end()) {
      gonderenler.push_back({cevap.gonderenKod, cevap.gonderenAd, {}});
      it = gonderenler.end() - 1;
    }
    // A linear search keeps the files in their first order and lists each name once per sender.
    if (std::find(it->dosyalar.begin(), it->dosyalar.end(), cevap.dosya) == it->dosyalar.end()) {
      it->dosyalar.push_back(cevap.dosya);
    }
  }
  for (const GonderenDosyalari& g : gonderenler) {
    if (g.dosyalar.size() > 1) rapor.satirlar.push_back(cokDosyaUyarisi(g.ad, g.kod, g.dosyalar, tur));
  }
  return rapor;
}

std::string denetimGunlukBasligi(std::size_t toplam, std::size_t birlesen, std::size_t bekleyen,
                                 std::size_t mukerrer, std::size_t okunamayan) {
  // The total is the caller's figure; it is not added up from the other four.
  return "— Hepsini denetle — toplam alınan dosya: " + sayiMetni(toplam) + " (birleşen " + sayiMetni(birlesen) +
         ", onay bekleyen " + sayiMetni(bekleyen) + ", mükerrer " + sayiMetni(mukerrer) + ", okunamayan " +
         sayiMetni(okunamayan) + ")";
}

std::string denetimBittiMesaji(std::size_t hata) {
  return "Denetim bitti: " + sayiMetni(hata) + " hatalı hücre. Ayrıntı \"Denetim ve kayıt\" bölümünde.";
}

}  // namespace drv
