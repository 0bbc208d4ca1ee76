#pragma once

// What a check of a form reads: its merged replies as the checks see them,
// the checked (layout) columns and the column types.
#include <vector>

#include "app/denetim/denetim.hpp"
#include "app/denetim/tipler.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The form's stored column types (`tipler`: column index as text → type key).
FormTipleri formTipleri(const Yazi& yazi);

// The replies view the records they are made from, so the inputs stay put:
// neither copied nor moved.
class DenetimGirdisi {
 public:
  DenetimGirdisi(const Calisma& calisma, const Yazi& yazi);
  DenetimGirdisi(const DenetimGirdisi&) = delete;
  DenetimGirdisi& operator=(const DenetimGirdisi&) = delete;

  const std::vector<DenetimCevabi>& cevaplar() const noexcept { return cevaplar_; }
  // The layout's columns; `sablonSutunlari` are those standing for a
  // blank-form column.
  const std::vector<SutunTanimi>& sutunlar() const noexcept { return sutunlar_; }
  const std::vector<SutunTanimi>& sablonSutunlari() const noexcept { return sablonSutunlari_; }
  const FormTipleri& tipler() const noexcept { return tipler_; }  // as stored
  const FormTipleri& etkinTipler() const noexcept { return etkin_; }

 private:
  AlinanCevaplar alinan_;
  std::vector<DenetimCevabi> cevaplar_;
  std::vector<SutunTanimi> sutunlar_, sablonSutunlari_;
  FormTipleri tipler_, etkin_;
};

}  // namespace drv
