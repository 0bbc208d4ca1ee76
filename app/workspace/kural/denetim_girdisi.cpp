/*
 * Collects a form's merged replies, columns and types into one object for the checks. The merged
 * replies are held first and the check's view of them points into that member, so the two must
 * live and die together. The types in effect are worked out last, from everything gathered before.
 */
#include "app/workspace/kural/denetim_girdisi.hpp"

#include <charconv>

#include "app/workspace/indirme/hesapla.hpp"

namespace drv {

FormTipleri formTipleri(const Yazi& yazi) {
  FormTipleri out;
  const auto tipler = yazi.alanlar.find("tipler");
  if (tipler == yazi.alanlar.end() || !tipler->is_object()) return out;
  for (const auto& [anahtar, deger] : tipler->items()) {
    std::uint32_t sutun = 0;
    const auto [son, hata] = std::from_chars(anahtar.data(), anahtar.data() + anahtar.size(), sutun);
    // The whole key must be a number that fits: "12" is column 12, while "12a" stops early and is
    // skipped.
    if (hata != std::errc() || son != anahtar.data() + anahtar.size() || !deger.is_string()) continue;
    // Unknown types and `serbest` are left out, so a column absent from the result has no
    // particular type.
    if (const std::optional<Tip> tip = tipOku(deger.get_ref<const std::string&>()); tip && *tip != Tip::serbest) {
      out[sutun] = *tip;
    }
  }
  return out;
}

DenetimGirdisi::DenetimGirdisi(const Calisma& calisma, const Yazi& yazi)
    : alinan_(birlesimCevaplari(calisma, yazi)), tipler_(formTipleri(yazi)) {
  const bool sabitSatir = yazi.tpl && yazi.tpl->keyCol.has_value();
  cevaplar_.reserve(alinan_.cevaplar.size());
  for (const BirlesimCevabi& c : alinan_.cevaplar) {
    // Takes addresses inside `alinan_`, which is why the loop goes by reference and that list must
    // not change afterwards.
    cevaplar_.push_back({c.an.get(), &c.map, c.dosya, c.okul.kod, c.okul.ad, sabitSatir});
  }
  for (const YerlesimSutunu& s : yerlesimSutunlari(calisma, yazi)) {
    sutunlar_.push_back(s.sutun);
    if (!s.ek) sablonSutunlari_.push_back(s.sutun);
  }
  // Needs both the blank-form columns and the replies, so it must follow the two loops.
  etkin_ = drv::etkinTipler(sablonSutunlari_, tipler_, cevaplar_);
}

}  // namespace drv
