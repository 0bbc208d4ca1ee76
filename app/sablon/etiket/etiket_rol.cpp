/*
 * Maps titles to role codes, for box labels and for the tasks of a list. Texts are normalised
 * first, then tested against the built-in chief titles and the extra ones; extra titles are stored
 * in canonical form, so abbreviations and full words meet. A label must equal a title as a whole,
 * while a task need only contain one. The extra titles are gathered in the constructor, and
 * lookups do not change them.
 */
#include "app/sablon/etiket/etiket_rol.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// Matched against whole words. No long form is listed as a short one, so a single lookup per word
// is enough.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> KISALTMALAR = {{
    {"ogr", "ogretmen"}, {"ogrt", "ogretmen"}, {"ogretmeni", "ogretmen"},
    {"md", "mudur"}, {"mdr", "mudur"}, {"mud", "mudur"}, {"muduru", "mudur"},
    {"yrd", "yardimcisi"}, {"yard", "yardimcisi"}, {"yardimci", "yardimcisi"},
    {"bsk", "baskani"}, {"bskn", "baskani"}, {"baskan", "baskani"},
    {"sef", "sefi"}, {"uye", "uyesi"},
}};

bool icerir(std::string_view n, std::string_view parca) { return n.find(parca) != std::string_view::npos; }

}  // namespace

bool kelimeVar(std::string_view n, std::string_view kelime) {
  // A hit inside a longer word does not end the search: in "kadro ad" the "ad" at 1 fails and the
  // one at 6 passes.
  for (std::size_t i = n.find(kelime); i != std::string_view::npos; i = n.find(kelime, i + 1)) {
    const bool bas = i == 0 || n[i - 1] == ' ';
    const bool son = i + kelime.size() == n.size() || n[i + kelime.size()] == ' ';
    if (bas && son) return true;
  }
  return false;
}

std::string unvanKanon(std::string_view metin) {
  const std::string n = norm(metin);
  std::string out;
  std::size_t i = 0;
  while (i < n.size()) {
    std::size_t son = n.find(' ', i);
    if (son == std::string::npos) son = n.size();
    std::string_view kelime(n.data() + i, son - i);
    // Each word is replaced on its own and the order is kept, so "md yrd" becomes "mudur
    // yardimcisi".
    for (const auto& [kisa, uzun] : KISALTMALAR) {
      if (kelime == kisa) {
        kelime = uzun;
        break;
      }
    }
    if (!out.empty()) out += ' ';
    out += kelime;
    i = son + 1;
  }
  return out;
}

std::string yerlesikRol(std::string_view n) {
  if (n == "alan sefi" || n == "alansefi" || n == "alan sefligi" || n == "alansefligi" || n == "alan sefigi") {
    return "alan";
  }
  if (n == "atolye sefi" || n == "atolyesefi") return "atolye";
  // The whole rest must be the chief word, joined or spaced: "lab sefi" and "labsefi" match, "lab
  // sefi yardimcisi" does not.
  for (std::string_view bas : {"laboratuvar", "laboratuar", "lab"}) {
    if (n.starts_with(bas)) {
      const std::string_view kalan = n.substr(bas.size());
      if (kalan == " sefi" || kalan == "sefi") return "laboratuvar";
    }
  }
  return {};
}

EtiketUnvanlari::EtiketUnvanlari(const std::vector<std::string>& kullanici, const std::vector<std::string>& oto) {
  // User titles go in first because ekle keeps the earlier of two equal forms, so a title given in
  // both lists is not marked automatic.
  for (const std::string& u : kullanici) ekle(u, false);
  for (const std::string& u : oto) ekle(u, true);
}

void EtiketUnvanlari::ekle(std::string ad, bool oto) {
  ad = boslukTekle(ad);
  std::string n = unvanKanon(ad);
  // The built-in test runs on the canonical form, so "alan sef" is dropped as well: it becomes
  // "alan sefi".
  if (n.empty() || !yerlesikRol(n).empty()) return;
  for (const EkUnvan& u : ek_) {
    if (u.n == n) return;
  }
  std::string kod = "o_" + n;
  std::replace(kod.begin(), kod.end(), ' ', '_');
  ek_.push_back({std::move(ad), std::move(n), std::move(kod), oto});
}

std::string EtiketUnvanlari::rolKodu(std::string_view hucre) const {
  const std::string n = norm(boslukTekle(hucre));
  if (n.empty()) return {};
  if (std::string rol = yerlesikRol(n); !rol.empty()) return rol;
  if (ek_.empty()) return {};
  const std::string kanon = unvanKanon(n);
  for (const EkUnvan& u : ek_) {
    // Equality, not containment, keeps a sentence that merely mentions a title from becoming a
    // box.
    if (u.n == n || u.n == kanon) return u.kod;
  }
  return {};
}

std::string EtiketUnvanlari::rolKoduGorev(std::string_view gorev) const {
  const std::string n = norm(gorev);
  if (n.empty()) return {};
  // The checks run from laboratory to workshop to field, so a task naming both "atolye" and "alan"
  // gives "atolye". A chief of none of these goes on to the extra titles.
  if (icerir(n, "sef")) {
    if (icerir(n, "laboratuvar") || icerir(n, "laboratuar") || kelimeVar(n, "lab")) return "laboratuvar";
    if (icerir(n, "atolye")) return "atolye";
    if (icerir(n, "alan")) return "alan";
  }
  const std::string kanon = unvanKanon(n);
  const EkUnvan* en = nullptr;
  for (const EkUnvan& u : ek_) {
    if (u.n == n || u.n == kanon || icerir(n, u.n) || icerir(kanon, u.n)) {
      // The longest title wins, as the more exact one. "mudur yardimcisi" contains both "mudur" (5
      // characters) and itself (16), and gets the second. On equal length the earlier stays, which
      // puts user titles before automatic ones.
      if (!en || u.n.size() > en->n.size()) en = &u;
    }
  }
  return en ? en->kod : std::string();
}

std::string EtiketUnvanlari::ad(std::string_view kod) const {
  if (kod == "alan") return "Alan Şefi";
  if (kod == "atolye") return "Atölye Şefi";
  if (kod == "laboratuvar") return "Laboratuvar Şefi";
  for (const EkUnvan& u : ek_) {
    if (u.kod == kod) return u.ad;
  }
  return std::string(kod);
}

bool EtiketUnvanlari::otomatik(std::string_view kod) const {
  for (const EkUnvan& u : ek_) {
    if (u.kod == kod) return u.oto;
  }
  // Built-in and unknown codes end here too.
  return false;
}

}  // namespace drv
