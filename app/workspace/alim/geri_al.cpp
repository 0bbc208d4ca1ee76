/*
 * Keeps snapshots taken before a change and puts them back, newest first. Each of the three step
 * methods copies the fields its kind of change touches and hands them to koy; geriAl pops the last
 * step, finds its target again and moves the saved values in. Callers must record before they
 * change anything, since a step holds nothing but the old state.
 */
#include "app/workspace/alim/geri_al.hpp"

#include <utility>

namespace drv {

using lib::json::Tree;

namespace {

// A missing field is saved as null, the same as one that holds null.
Tree alanOf(const Tree& kayit, const char* ad) {
  if (!kayit.is_object()) return nullptr;
  const auto a = kayit.find(ad);
  return a == kayit.end() ? Tree(nullptr) : *a;
}

}  // namespace

GeriAlma::Adim GeriAlma::yeniAdim(Tur tur, std::string ad, std::string yaziId) {
  Adim a;
  a.tur = tur;
  a.ad = std::move(ad);
  a.yaziId = std::move(yaziId);
  return a;
}

void GeriAlma::koy(Adim adim) {
  adimlar_.push_back(std::move(adim));
  // Steps arrive one at a time, so dropping one is enough: the 61st pushes out the first.
  if (adimlar_.size() > EN_FAZLA) adimlar_.pop_front();
}

Yazi* GeriAlma::yaziBul(Calisma& calisma, const std::string& id) {
  for (Yazi& y : calisma.yazilar) {
    if (metinAlani(y.alanlar, "id") == id) return &y;
  }
  return nullptr;
}

void GeriAlma::cevaplarAdimi(const Yazi& yazi, std::string ad) {
  Adim a = yeniAdim(Tur::cevaplar, std::move(ad), metinAlani(yazi.alanlar, "id"));
  a.cevaplar = yazi.cevaplar;
  a.hashes = alanOf(yazi.alanlar, "hashes");
  koy(std::move(a));
}

void GeriAlma::durumAdimi(const Yazi& yazi, std::size_t cevap, std::string ad) {
  Adim a = yeniAdim(Tur::durum, std::move(ad), metinAlani(yazi.alanlar, "id"));
  // An index past the end throws here, before koy, so no half-filled step is recorded.
  const Cevap& c = yazi.cevaplar.at(cevap);
  a.cevap = cevap;
  a.dosya = metinAlani(c.alanlar, "dosya");
  a.durum = alanOf(c.alanlar, "durum");
  a.onay = alanOf(c.alanlar, "onay");
  koy(std::move(a));
}

void GeriAlma::gonderenlerAdimi(const Calisma& calisma, std::string ad) {
  Adim a = yeniAdim(Tur::gonderenler, std::move(ad), {});
  a.okullar = alanOf(calisma.alanlar, "okullar");
  for (const Yazi& y : calisma.yazilar) {
    std::vector<Tree> okullar;
    okullar.reserve(y.cevaplar.size());
    for (const Cevap& c : y.cevaplar) okullar.push_back(alanOf(c.alanlar, "okul"));
    a.gonderenler.push_back(std::move(okullar));
  }
  koy(std::move(a));
}

std::string GeriAlma::geriAl(Calisma& calisma) {
  if (adimlar_.empty()) return "Geri alınacak işlem yok.";
  Adim a = std::move(adimlar_.back());
  // Popped before the attempt, so bitti offers another undo only when older steps remain. A failed
  // undo uses up its step too.
  adimlar_.pop_back();
  const auto bitti = [&] {
    std::string m = std::string("Geri alındı: ").append(a.ad).append(".");
    if (!adimlar_.empty()) m.append(" (Ctrl+Z ile bir öncekini de geri alabilirsiniz)");
    return m;
  };
  if (a.tur == Tur::gonderenler) {
    calisma.alanlar["okullar"] = std::move(a.okullar);
    // Forms added or emptied since keep what they have now.
    for (std::size_t i = 0; i < calisma.yazilar.size() && i < a.gonderenler.size(); ++i) {
      std::vector<Cevap>& cevaplar = calisma.yazilar[i].cevaplar;
      // Senders are matched by position alone, and a different reply count means the positions no
      // longer line up. The sender list itself is already restored by then.
      if (cevaplar.size() != a.gonderenler[i].size()) continue;
      for (std::size_t j = 0; j < cevaplar.size(); ++j) {
        if (cevaplar[j].alanlar.is_object()) cevaplar[j].alanlar["okul"] = std::move(a.gonderenler[i][j]);
      }
    }
    return bitti();
  }
  Yazi* y = yaziBul(calisma, a.yaziId);
  if (y == nullptr) return std::string("Geri alınamadı: ").append(a.ad).append(" (form silinmiş).");
  if (a.tur == Tur::cevaplar) {
    // The whole list is replaced, so replies added after the snapshot go, and the fingerprints
    // must go back with it to match.
    y->cevaplar = std::move(a.cevaplar);
    y->alanlar["hashes"] = std::move(a.hashes);
    return bitti();
  }
  // The reply may have moved since: found by index and file name.
  if (a.cevap < y->cevaplar.size() && metinAlani(y->cevaplar[a.cevap].alanlar, "dosya") == a.dosya) {
    Tree& c = y->cevaplar[a.cevap].alanlar;
    c["durum"] = std::move(a.durum);
    // Null stands for a reply without this field, so it is erased rather than left behind as null.
    if (a.onay.is_null()) {
      c.erase("onay");
    } else {
      c["onay"] = std::move(a.onay);
    }
    return bitti();
  }
  return std::string("Geri alınamadı: ").append(a.ad).append(" (dosya bulunamadı).");
}

}  // namespace drv
