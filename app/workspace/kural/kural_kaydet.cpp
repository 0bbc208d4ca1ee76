/*
 * Applies what the user does in the rule dialog to the form's rules and lists them by column.
 * Saving and removing follow the same path: load the rule map from the form, change one column,
 * put the map back, then call hafizaYaz. That last call reads the rules from the form, so it must
 * come after formKurallariniKoy or the memory would keep the old state.
 */
#include "app/workspace/kural/kural_kaydet.hpp"

#include "app/kural/denetle.hpp"
#include "app/workspace/kural/kural_guncelle.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

void sablonGerekli(const Yazi& yazi) {
  if (!yazi.tpl) throw lib::Error(SABLON_ONCE);
}

// Removes the column's rule; an automatic one leaves a removal marker.
void kaldir(KuralHaritasi& kurallar, std::uint32_t sutun) {
  const auto k = kurallar.find(sutun);
  if (k == kurallar.end()) return;
  // Erasing an ex rule would let the next reading of the workbook bring it back, so an entry with
  // yok set takes its place. Other rules are simply erased.
  if (k->second.ex) {
    k->second = Kural{};
    k->second.yok = true;
  } else {
    kurallar.erase(k);
  }
}

std::string tirnakli(const std::string& ad) { return "\"" + ad + "\""; }

}  // namespace

std::string kuralOzeti(const KuralSutunAdlari& adlar, const Kural& kural) {
  return ozet(kural, [&](std::uint32_t c) { return adlar(c); });
}

KuralKaydi kuralKaydet(Calisma& calisma, Yazi& yazi, std::uint32_t sutun, const KuralFormu& form) {
  sablonGerekli(yazi);
  KuralHaritasi kurallar = formKurallari(yazi);
  const auto eski = kurallar.find(sutun);
  // The old rule is passed by pointer into the map, so the form must be read before the map
  // changes.
  KuralFormuOkuma okuma = kuralFormuOku(form, eski == kurallar.end() ? nullptr : &eski->second);
  // Returns before any write, so a rejected form leaves both the rules and the memory as they
  // were.
  if (!okuma.hatalar.empty()) return {{}, std::move(okuma.hatalar)};
  const KuralSutunAdlari adlar(calisma, yazi);
  const std::string ad = tirnakli(adlar(sutun));
  std::string mesaj;
  if (kuralBos(okuma.kural)) {
    kaldir(kurallar, sutun);
    mesaj = ad + " kuralı kaydedildi (boş kural kaldırıldı).";
  } else {
    // The summary is made before the rule is moved into the map on the next line.
    mesaj = ad + " kuralı kaydedildi: " + kuralOzeti(adlar, okuma.kural) + ".";
    kurallar[sutun] = std::move(okuma.kural);
  }
  formKurallariniKoy(yazi, kurallar);
  hafizaYaz(calisma, yazi);
  return {std::move(mesaj), {}};
}

// A column without a rule is no error: the map is written back unchanged and the same message is
// returned.
std::string kuralKaldir(Calisma& calisma, Yazi& yazi, std::uint32_t sutun) {
  sablonGerekli(yazi);
  KuralHaritasi kurallar = formKurallari(yazi);
  kaldir(kurallar, sutun);
  formKurallariniKoy(yazi, kurallar);
  hafizaYaz(calisma, yazi);
  return tirnakli(KuralSutunAdlari(calisma, yazi)(sutun)) + " sütununun kuralı kaldırıldı.";
}

std::vector<KuralSatiri> kuralListesi(const Calisma& calisma, const Yazi& yazi) {
  std::vector<KuralSatiri> out;
  if (!yazi.tpl) return out;
  const KuralHaritasi kurallar = formKurallari(yazi);
  const KuralSutunAdlari adlar(calisma, yazi);
  for (const SutunTanimi& s : yazi.tpl->cols) {
    // Each template column gets a row, in template order; without a rule only its number and name
    // are filled.
    KuralSatiri satir{s.c, adlar(s.c), {}, false, {}};
    if (const auto k = kurallar.find(s.c); k != kurallar.end() && !kuralBos(k->second)) {
      satir.ozet = kuralOzeti(adlar, k->second);
      satir.ex = k->second.ex;
      satir.mesaj = k->second.mesaj;
    }
    out.push_back(std::move(satir));
  }
  return out;
}

}  // namespace drv
