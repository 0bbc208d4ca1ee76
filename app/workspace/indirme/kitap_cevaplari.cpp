/*
 * Picks a form's .xlsx answers through one shared filter, so that the answers collected with their
 * bytes and those counted as lacking them add up to the same filtered set.
 */
#include "app/workspace/indirme/kitap_cevaplari.hpp"

#include "app/okuma/gelen_ad.hpp"

namespace drv {

namespace {

template <typename F>
void xlsxCevaplar(const Yazi& yazi, F&& f) {
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& durum = metinAlani(c.alanlar, "durum");
    if (durum == "MÜKERRER" || durum == "BOS") continue;
    const std::string& dosya = metinAlani(c.alanlar, "dosya");
    if (sonuylaBiter(dosya, ".xlsx")) f(dosya, metinAlani(c.alanlar, "h"));
  }
}

}  // namespace

std::vector<KitapCevabi> kullanilirCevaplar(const Yazi& yazi, const HamDosyalar& ham) {
  std::vector<KitapCevabi> out;
  const std::string& yaziId = metinAlani(yazi.alanlar, "id");
  xlsxCevaplar(yazi, [&](const std::string& dosya, const std::string& h) {
    // The list takes a share in the bytes, so they stay alive with it even if ham lets them go.
    if (auto bayt = ham.bul(yaziId, h)) out.push_back({dosya, h, std::move(bayt)});
  });
  return out;
}

std::size_t baytiEksikCevaplar(const Yazi& yazi, const HamDosyalar& ham) {
  std::size_t n = 0;
  const std::string& yaziId = metinAlani(yazi.alanlar, "id");
  // A lookup that finds nothing adds 1, one that succeeds adds 0.
  xlsxCevaplar(yazi, [&](const std::string&, const std::string& h) { n += !ham.bul(yaziId, h); });
  return n;
}

}  // namespace drv
