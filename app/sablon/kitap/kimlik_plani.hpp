#pragma once

// The cells one template sheet of an identity book receives, gathered over
// every answer before anything is written: the first value of a cell stays,
// and a later different value is kept as a conflict instead.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/sablon/hucre_yaz.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"

namespace drv {

// Two answers (or two rows of one answer) bringing different values for
// one cell.
struct KimlikCakismasi {
  std::string sayfa;
  std::uint32_t r = 0;
  std::uint32_t c = 0;
  std::string id;  // identity key; empty on sheets without identity
  std::string ilk;
  GorunumHucresi ilkv;
  std::string diger;
  GorunumHucresi digerv;
};

class KimlikPlani {
 public:
  struct Hucre {
    std::uint32_t r = 0;
    std::uint32_t c = 0;
    GorunumHucresi v;
    std::string kaynak;
    bool formulDegistir = false;
  };

  // Plans a cell; true when it was new. A cell planned already keeps its
  // value, and a value of another key is recorded in `cakismalar`.
  bool ekle(Hucre h, std::string_view id, std::string_view sayfa, std::vector<KimlikCakismasi>& cakismalar);

  bool bos() const noexcept { return hucreler_.empty(); }
  std::size_t boyut() const noexcept { return hucreler_.size(); }

  // The cell records in sheet order; they view the texts held here.
  std::vector<HucreKaydi> kayitlar() const;

 private:
  std::vector<Hucre> hucreler_;
  std::unordered_map<std::uint64_t, std::size_t> dizin_;
};

}  // namespace drv
