/*
 * Merges a blank form of several tables by pairing each reply workbook's tables with the form's
 * and running the ordinary merge once per form table. Accepted pairings collect under their table
 * index in an ordered map, which gives the output its order. Each merged table is then named after
 * its first column, with a number added where names clash.
 */
#include "app/birlestirme/cok_tablo.hpp"

#include <cmath>
#include <map>
#include <unordered_set>

#include "app/analiz/esle.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

std::string cokTabloAdi(std::string_view ilkSutun, std::size_t sira) {
  std::string ad(ilkSutun);
  for (char& c : ad) {
    if (c == '\\' || c == '/' || c == ':' || c == '?' || c == '*' || c == '[' || c == ']') c = ' ';
  }
  // Cut in UTF-16 units. With a suffix such as " 12" the name still fits the 31 characters Excel
  // allows for a sheet name.
  ad = lib::text::utf16_slice(jsKirp(ad), 0, 28);
  if (ad.empty()) ad = "Tablo " + std::to_string(sira);
  return ad;
}

std::vector<CokTabloSonucu> cokTabloBirlestir(const BirlesimSablonu& sablon, std::span<const BirlesimCevabi> cevaplar,
                                              const EslesmeHafizasi& hafiza, BirimTuru tur) {
  std::vector<CokTabloSonucu> sonuc;
  if (!sablon.kaynak) return sonuc;
  struct SablonTablosu {
    std::shared_ptr<const Analiz> an;
    std::vector<BirlesimCevabi> cevaplar;
  };
  std::map<std::size_t, SablonTablosu> tablolar;  // by template table index, in order
  // A workbook split per sheet is one file: its tables are paired once.
  std::unordered_set<const Kaynak*> gorulen;
  for (const BirlesimCevabi& c : cevaplar) {
    // The first reply seen for a workbook supplies the file name and sender for all its tables.
    if (!c.kaynak || !gorulen.insert(c.kaynak.get()).second) continue;
    for (TabloEslesmesi& e : tabloEslestir(*sablon.kaynak, *c.kaynak, hafiza)) {
      if (!e.tplAn || e.ri < 0 || !e.an) continue;
      SutunHaritasi map = std::move(e.map);
      if (!e.issues.empty()) {
        // Rounded up: a table of 7 columns gives 4.2, so 5 must map.
        const auto gerek = static_cast<std::size_t>(std::ceil(0.6 * static_cast<double>(e.tplAn->cols.size())));
        OtomatikEslesme oto = otomatikEsle(*e.tplAn, *e.an);
        if (oto.map.size() < gerek) continue;
        map = std::move(oto.map);
      }
      SablonTablosu& t = tablolar[e.ti];
      if (!t.an) t.an = e.tplAn;
      t.cevaplar.push_back(BirlesimCevabi{c.kaynak, e.an, std::move(map), c.dosya, c.okul});
    }
  }

  std::unordered_set<std::string> adlar;
  for (auto& [ti, t] : tablolar) {
    // With no school types asked for, merge returns just the all-senders group, which is why
    // back() is the table wanted.
    auto gruplar = merge(BirlesimSablonu{sablon.kaynak, t.an}, t.cevaplar, tur, {});
    if (gruplar.empty()) continue;
    const std::string temel = cokTabloAdi(t.an->cols.empty() ? std::string_view() : t.an->cols[0].name, ti + 1);
    std::string ad = temel;
    // Equal names become "Ad", "Ad 2", "Ad 3".
    for (int n = 2; !adlar.insert(ad).second; ++n) ad = temel + " " + std::to_string(n);
    gruplar.back().grup = std::move(ad);
    sonuc.push_back({std::move(gruplar.back()), t.an->keyCol.has_value()});
  }
  return sonuc;
}

}  // namespace drv
