/*
 * Sorts incoming paths by what should happen to them and builds the name a file goes on with.
 * gelenTur and klasorluAd both split the path with parcalar first, so doubled slashes and "."
 * parts make no difference to them. gelenTur then looks at the whole path, klasorluAd at its last
 * two parts.
 */
#include "app/okuma/gelen_ad.hpp"

#include <vector>

#include "app/metin/norm.hpp"

namespace drv {

namespace {

// The path's parts, empty ones and "." left out.
std::vector<std::string_view> parcalar(std::string_view yol) {
  std::vector<std::string_view> sonuc;
  while (!yol.empty()) {
    const std::size_t bolu = yol.find('/');
    const std::string_view parca = yol.substr(0, bolu);
    if (!parca.empty() && parca != ".") sonuc.push_back(parca);
    if (bolu == std::string_view::npos) break;
    yol.remove_prefix(bolu + 1);
  }
  return sonuc;
}

char kucuk(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// With equal lengths the suffix test covers the whole name. `b` must be lower case, since only `a`
// is folded.
bool esitKucuk(std::string_view a, std::string_view b) { return a.size() == b.size() && sonuylaBiter(a, b); }

// Office lock files (~$), hidden files and folders (a leading dot, which
// also covers .DS_Store and LibreOffice's .~lock), Windows thumbnails and
// the resource forks macOS puts into archives.
bool gereksizParca(std::string_view p) {
  return p.starts_with("~$") || (p.starts_with(".") && p != "..") || esitKucuk(p, "thumbs.db") ||
         p.starts_with("__MACOSX");
}

}  // namespace

bool sonuylaBiter(std::string_view ad, std::string_view uzanti) {
  if (ad.size() < uzanti.size()) return false;
  const std::string_view son = ad.substr(ad.size() - uzanti.size());
  for (std::size_t i = 0; i < son.size(); ++i) {
    if (kucuk(son[i]) != uzanti[i]) return false;
  }
  return true;
}

GelenTur gelenTur(std::string_view yol) {
  const std::vector<std::string_view> p = parcalar(yol);
  if (p.empty()) return GelenTur::gereksiz;
  // Junk in any part wins over the extension: "__MACOSX/a.xlsx" is dropped, not read as a form.
  for (const std::string_view parca : p) {
    if (gereksizParca(parca)) return GelenTur::gereksiz;
  }
  const std::string_view ad = p.back();
  if (sonuylaBiter(ad, ".zip")) return GelenTur::arsiv;
  for (const char* uzanti : {".xlsx", ".xlsm", ".xls", ".ods", ".docx", ".doc", ".csv"}) {
    if (sonuylaBiter(ad, uzanti)) return GelenTur::form;
  }
  return GelenTur::desteklenmeyen;
}

std::string klasorluAd(std::string_view yol) {
  const std::vector<std::string_view> p = parcalar(yol);
  if (p.empty()) return std::string(yol);
  std::string ad(p.back());
  if (p.size() < 2 || p[p.size() - 2] == "..") return ad;
  const std::string_view klasor = p[p.size() - 2];
  // Both sides are normalised before the search, so a difference that norm removes does not put
  // the folder's name in twice.
  if (norm(ad).find(norm(klasor)) != std::string::npos) return ad;
  return std::string(klasor).append(" - ").append(ad);
}

}  // namespace drv
