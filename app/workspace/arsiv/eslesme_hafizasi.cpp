/*
 * Keeps the matching memory inside the workspace's own data tree: creates its maps on demand,
 * counts them, clears them and records the columns chosen for labels. Writers go through
 * hafizaHaritasi, which repairs whatever is not a map, while the counting side only reads and
 * takes a missing or malformed part as zero.
 */
#include "app/workspace/arsiv/eslesme_hafizasi.hpp"

#include "app/metin/norm.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

constexpr const char* haritalar[] = {"cift", "rol", "form", "ogrKod"};

std::size_t girdiSayisi(const Tree& hafiza, const char* ad) {
  const auto h = hafiza.find(ad);
  return h != hafiza.end() && h->is_object() ? h->size() : 0;
}

}  // namespace

// The reference points into `calisma.alanlar`, so it must not be used after hafizaTemizle has
// replaced the memory. A value of another type found in the place of a map is discarded.
Tree& hafizaHaritasi(Calisma& calisma, const char* ad) {
  Tree& hafiza = calisma.alanlar["eslesmeHafiza"];
  if (!hafiza.is_object()) hafiza = Tree::object();
  Tree& harita = hafiza[ad];
  if (!harita.is_object()) harita = Tree::object();
  return harita;
}

HafizaSayilari hafizaSayilari(const Calisma& calisma) {
  HafizaSayilari s;
  const auto h = calisma.alanlar.find("eslesmeHafiza");
  if (h == calisma.alanlar.end() || !h->is_object()) return s;
  s.cift = girdiSayisi(*h, "cift");
  s.liste = girdiSayisi(*h, "rol") + girdiSayisi(*h, "ogrKod");
  if (const auto form = h->find("form"); form != h->end() && form->is_object()) {
    // `form` is one level deeper than the other maps, so fields are counted, not forms: two forms
    // with 3 and 2 fields add 5.
    for (const Tree& alanlar : *form) s.liste += alanlar.is_object() ? alanlar.size() : 0;
  }
  return s;
}

std::string hafizaOzeti(const HafizaSayilari& sayilar) {
  std::string metin("Eşleştirme hafızası: ");
  metin.append(std::to_string(sayilar.cift)).append(" sütun eşlemesi, ");
  metin.append(std::to_string(sayilar.liste)).append(" liste sütunu");
  if (sayilar.cift == 0 && sayilar.liste == 0) metin.append(" (henüz boş)");
  return metin;
}

std::string hafizaTemizle(Calisma& calisma) {
  Tree bos = Tree::object();
  for (const char* ad : haritalar) bos[ad] = Tree::object();
  calisma.alanlar["eslesmeHafiza"] = std::move(bos);
  return "Eşleştirme hafızası temizlendi.";
}

void etiketSutunlariKaydet(Calisma& calisma, std::string_view ad, std::string_view gorev,
                           std::string_view birim) {
  // The headings are checked in normalised form, the form used as keys, so two spellings that
  // normalise alike count as the same column. Both checks come before the first write, so a
  // refused choice leaves the memory unchanged.
  const std::string adKey = norm(ad), gorevKey = norm(gorev), birimKey = norm(birim);
  if (adKey.empty() || gorevKey.empty()) throw lib::Error("Ad Soyad ve Görev sütunlarını seçin.");
  // One heading holds one role: the same column twice would lose a role.
  if (adKey == gorevKey || (!birimKey.empty() && (birimKey == adKey || birimKey == gorevKey))) {
    throw lib::Error("Ad Soyad, Birim ve Görev için farklı sütunlar seçin.");
  }
  Tree& rol = hafizaHaritasi(calisma, "rol");
  // A heading already in the map gets its new role; the other entries stay.
  rol[adKey] = "ad";
  rol[gorevKey] = "gorev";
  if (!birimKey.empty()) rol[birimKey] = "birim";
}

}  // namespace drv
