/*
 * Supplies a book writer with hooks that tell which sheets take labels, why there may be nobody to
 * label, and how to fill them. The template's label sheets and the people are read on first use
 * and kept for later calls.
 */
#include "app/workspace/indirme/kitap_etiket.hpp"

#include <exception>

#include "lib/text/base64.hpp"

namespace drv {

namespace {

constexpr const char* ETIKET_EKSIKLERI = "Etiket eksikleri";

}  // namespace

// The hooks capture this, so they work only while the object stays alive at its address.
KitapEtiketi::KitapEtiketi(const Calisma& calisma, const Yazi& yazi) : calisma_(calisma), yazi_(yazi) {
  kancalar_.etiketli = [this](std::size_t i) {
    const std::vector<bool>& e = etiketli();
    return i < e.size() && e[i];
  };
  kancalar_.kisiYok = [this]() -> std::optional<std::string> {
    const EtiketKaynagi& k = kaynak();
    // nullopt means there are people; otherwise the answer is the first warning, or an empty
    // string without one.
    if (!k.kisiler.empty()) return std::nullopt;
    return k.uyarilar.empty() ? std::string() : k.uyarilar.front();
  };
  kancalar_.doldur = [this](std::vector<std::uint8_t> paket) -> std::variant<EtiketDolumu, std::string> {
    const EtiketKaynagi& k = kaynak();
    EtiketUretSecenegi secenek;
    secenek.eksikAd = ETIKET_EKSIKLERI;
    // Points into the kept kaynak_, which stays in place during the call.
    secenek.unvanlar = &k.unvanlar;
    try {
      EtiketUretimi u = etiketUret(std::move(paket), k.kisiler, secenek);
      return EtiketDolumu{std::move(u.out), std::move(u.yazim)};
    } catch (const std::exception& e) {
      // A failure is handed back as the text alternative instead of thrown.
      return std::string(e.what());
    }
  };
}

// Read when a book first asks: most downloads never do.
const std::vector<bool>& KitapEtiketi::etiketli() const {
  // If reading the template throws, nothing is kept and the next call tries again.
  if (!etiketli_) {
    // The user's titles make boxes too; titles the lists bring come with the people.
    etiketli_ = etiketliSayfalar(lib::text::base64_decode(metinAlani(yazi_.alanlar, "tplHam")),
                                 EtiketUnvanlari(etiketRolleri(calisma_)));
  }
  return *etiketli_;
}

const EtiketKaynagi& KitapEtiketi::kaynak() const {
  if (!kaynak_) kaynak_ = etiketKaynak(calisma_, yazi_);
  return *kaynak_;
}

}  // namespace drv
