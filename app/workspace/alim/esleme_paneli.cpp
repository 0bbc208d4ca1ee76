/*
 * Builds the panel's data for a reply or for the blank form without changing either. Both start
 * with sayfalarVeSatir and add the choice stored in their own fields; the reply's panel goes on to
 * columns and map when both analyses exist. Entry i of harita belongs to entry i of sablon, so the
 * two must be filled in the same order.
 */
#include "app/workspace/alim/esleme_paneli.hpp"

#include "app/birlestirme/yerlesim.hpp"

namespace drv {

namespace {

void sayfalarVeSatir(EslemePaneli& p, const Kaynak* kaynak, const Analiz* an) {
  if (kaynak) {
    p.word = kaynak->tur == KaynakTuru::docx;
    for (const SayfaKaynak& s : kaynak->sayfalar) p.sayfalar.push_back(s.ad);
  }
  // A negative oto means no row was found. It is tested before the cast, which would turn -1 into
  // a huge index.
  if (an && an->oto >= 0) p.otomatikSatir = static_cast<std::size_t>(an->oto);
}

}  // namespace

EslemePaneli sablonPaneli(const Yazi& yazi) {
  EslemePaneli p;
  sayfalarVeSatir(p, yazi.tplKaynak.get(), yazi.tpl.get());
  const auto secim = yazi.alanlar.find("tplSecim");
  if (secim != yazi.alanlar.end()) {
    p.sayfa = indeksAlani(*secim, "sayfa").value_or(0);
    p.baslikSatiri = indeksAlani(*secim, "h");
  }
  return p;
}

EslemePaneli eslemePaneli(const Yazi& yazi, const Cevap& cevap) {
  EslemePaneli p;
  sayfalarVeSatir(p, cevap.kaynak.get(), cevap.an.get());
  p.sayfa = indeksAlani(cevap.alanlar, "sayfa").value_or(0);
  p.baslikSatiri = indeksAlani(cevap.alanlar, "hs");
  if (!yazi.tpl || !cevap.an) return p;
  const std::vector<std::string> sablonAdlari = occLabel(yazi.tpl->cols);
  for (std::size_t i = 0; i < yazi.tpl->cols.size(); ++i) p.sablon.push_back({yazi.tpl->cols[i].c, sablonAdlari[i]});
  const std::vector<std::string> dosyaAdlari = occLabel(cevap.an->cols);
  for (std::size_t i = 0; i < cevap.an->cols.size(); ++i) {
    // The number is the place in the list counted from 1, not the column index c.
    p.dosya.push_back({cevap.an->cols[i].c, std::to_string(i + 1).append(". ").append(dosyaAdlari[i])});
  }
  const SutunHaritasi harita = cevapHaritasi(cevap);
  for (const auto& s : p.sablon) {
    const auto e = harita.find(s.c);
    p.harita.push_back(e == harita.end() ? std::nullopt : std::optional<std::uint32_t>(e->second));
  }
  return p;
}

}  // namespace drv
