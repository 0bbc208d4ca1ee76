#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace drv {

// The titles a boxed form is filled by: the three built-in chief titles
// ("alan", "atolye", "laboratuvar") and the extra ones the user defined or
// a run took from the list (role code "o_" + canonical title, "_" for
// spaces).

// A title as canonical words: abbreviations spelled out, so "Md. Yrd." and
// "Müdür Yardımcısı" are the same title (DRV_UNVAN_KANON).
std::string unvanKanon(std::string_view metin);

// An extra title: as written, its canonical form, its role code; `oto`
// when a run took it from the list's task column.
struct EkUnvan {
  std::string ad;
  std::string n;
  std::string kod;
  bool oto = false;
};

// The titles in force for one fill; no state beyond what it is given.
class EtiketUnvanlari {
 public:
  EtiketUnvanlari() = default;
  // The user's titles first, then the automatic ones; a later title with
  // a canonical form already present (or a built-in one) is dropped.
  EtiketUnvanlari(const std::vector<std::string>& kullanici, const std::vector<std::string>& oto = {});

  const std::vector<EkUnvan>& ek() const noexcept { return ek_; }
  // A cell text that is a label alone → its role code; "" otherwise.
  std::string rolKodu(std::string_view hucre) const;
  // A list row's task → its role code; "" otherwise.
  std::string rolKoduGorev(std::string_view gorev) const;
  // "Alan Şefi", or the extra title as written; the code itself otherwise.
  std::string ad(std::string_view kod) const;
  // Whether the role belongs to an automatic title (not a user one).
  bool otomatik(std::string_view kod) const;
  // Roles never filled (ETIKET_ROL_ATLA): empty, so every role is filled.
  bool atlanir(std::string_view kod) const { return atla_.contains(std::string(kod)); }

 private:
  void ekle(std::string ad, bool oto);
  std::vector<EkUnvan> ek_;
  std::unordered_set<std::string> atla_;
};

// Whether a normalised text holds `kelime` as a whole word.
bool kelimeVar(std::string_view n, std::string_view kelime);

// The built-in title a normalised text names alone ("alan sefi" → "alan").
std::string yerlesikRol(std::string_view n);

}  // namespace drv
