#pragma once

// One template sheet of an identity book and what the answers bring it.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/sablon/kitap/kimlik_bul.hpp"
#include "app/sablon/kitap/kimlik_plani.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

class KimlikSayfasi {
 public:
  explicit KimlikSayfasi(const SayfaGorunumu& sablon);

  // Gathers the answer sheet that stands for this one, from file `dosya`.
  void cevapEkle(const SayfaGorunumu& cevap, const std::string& dosya);

  const SayfaGorunumu& sablon() const noexcept { return sablon_; }
  bool kimlikli() const noexcept { return kimlik_.has_value(); }
  bool eslesti() const noexcept { return !kaynaklar_.empty(); }
  const KimlikPlani& plan() const noexcept { return plan_; }
  const std::vector<KimlikCakismasi>& cakismalar() const noexcept { return cakismalar_; }
  const std::vector<std::string>& yerler() const noexcept { return yerler_; }
  // Columns whose values were held back for a header that differs.
  bool sutunYazilmadi() const noexcept { return !farkliBaslik_.empty(); }

  // The report note: the sources, the conflicts, held-back columns and
  // identities found on more than one row of an answer.
  std::string not_() const;

 private:
  void kimlikle(const SayfaGorunumu& cevap, const std::string& dosya);
  void konumla(const SayfaGorunumu& cevap, const std::string& dosya);
  // Plans answer cell (ra, c) into template cell (rt, c) when it is to be
  // written there.
  void planla(const GorunumHucresi* h, std::uint32_t rt, std::uint32_t c, const std::string& id,
              const std::string& kaynak);

  const SayfaGorunumu& sablon_;
  std::optional<KimlikKaydi> kimlik_;
  KimlikPlani plan_;
  std::vector<KimlikCakismasi> cakismalar_;
  std::vector<std::string> kaynaklar_;
  std::vector<std::string> yerler_;
  std::vector<std::string> farkliBaslik_;
  std::vector<std::string> yinelenen_;
};

}  // namespace drv
