#pragma once

#include <string>
#include <string_view>

namespace drv {

// What the bulk add does with an incoming path: a path inside a picked or
// dropped folder, or inside an archive ("Okul A/cevap.xlsx"), "/" between
// its parts.
enum class GelenTur {
  gereksiz,       // lock files, hidden files, Thumbs.db, __MACOSX: dropped silently
  arsiv,          // .zip: opened
  form,           // a type the intake reads
  desteklenmeyen  // listed as skipped
};

GelenTur gelenTur(std::string_view yol);

// Whether a name ends with `uzanti` (lower-case ASCII, ".xlsx"), ASCII
// letter case ignored.
bool sonuylaBiter(std::string_view ad, std::string_view uzanti);

// The name a file goes on with: its folder's name, " - " and its own name
// when it sits in a folder whose normalised name its own does not already
// contain. The folder is often the sender, and identification reads names.
std::string klasorluAd(std::string_view yol);

}  // namespace drv
