/*
 * Changes the sender finding of one reply: typed by hand, cleared, or searched for again. Each
 * action reaches the reply through kayit, updates the finding fields, and under a sender list
 * passes a position to gonderenKoy, which sets or clears the sender. That position is found in the
 * result of gonderenler but used to index the stored okullar array, so both must keep the same
 * order.
 */
#include "app/workspace/alim/bulgu_duzenle.hpp"

#include <optional>

#include "app/gonderen/atama.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// Checks both indexes before any field is touched and makes sure alanlar is an object. The
// reference holds only while the form and reply vectors are not resized.
Cevap& kayit(Calisma& calisma, std::size_t yazi, std::size_t cevap) {
  if (yazi >= calisma.yazilar.size() || cevap >= calisma.yazilar[yazi].cevaplar.size()) {
    throw lib::Error("Dosya bulunamadı.");
  }
  Cevap& c = calisma.yazilar[yazi].cevaplar[cevap];
  if (!c.alanlar.is_object()) c.alanlar = Tree::object();
  return c;
}

// Under a list the reply follows its finding: sender `sira` or none.
void gonderenKoy(Calisma& calisma, Cevap& cevap, std::optional<std::size_t> sira, std::string_view yer) {
  // Callers test gonderenListesiVar first, because at throws when okullar is absent.
  const Tree& okullar = calisma.alanlar.at("okullar");
  if (sira && *sira < okullar.size()) {
    cevap.alanlar["okul"] = okullar[*sira];
    cevap.alanlar["tYer"] = std::string(yer);
  } else {
    // The sender stays as an explicit null, while its place is removed altogether.
    cevap.alanlar["okul"] = nullptr;
    cevap.alanlar.erase("tYer");
  }
}

}  // namespace

void bulguYaz(Calisma& calisma, std::size_t yazi, std::size_t cevap, std::string_view ad) {
  const std::string_view temiz = jsKirp(ad);
  if (temiz.empty()) throw lib::Error("Kurum adı yazın.");
  Cevap& c = kayit(calisma, yazi, cevap);
  Tree& a = c.alanlar;
  a["gk"] = std::string(temiz);
  a["gkYer"] = "elle";
  a["gkEmin"] = true;
  // A typed name lifts the mark that bulguTemizle leaves.
  a.erase("gkElleYok");
  const Yazi& y = calisma.yazilar[yazi];
  if (!gonderenListesiVar(calisma, y)) return;
  const std::vector<Gonderen> liste = gonderenler(calisma, y);
  const std::string anahtar = norm(temiz);
  std::optional<std::size_t> sira;
  // Stops at the first equal name, so among duplicates the earliest sender wins.
  for (std::size_t i = 0; i < liste.size() && !sira; ++i) {
    if (norm(liste[i].ad) == anahtar) sira = i;
  }
  // The list match runs only when no name was equal.
  if (!sira) sira = listeEslestir(GonderenListesi(liste), temiz);
  gonderenKoy(calisma, c, sira, "elle");
}

void bulguTemizle(Calisma& calisma, std::size_t yazi, std::size_t cevap) {
  Cevap& c = kayit(calisma, yazi, cevap);
  Tree& a = c.alanlar;
  // The finding is kept as an empty text here, whereas bulguYenidenBul erases the field when it
  // finds nothing.
  a["gk"] = "";
  a.erase("gkYer");
  a.erase("gkEmin");
  a["gkElleYok"] = true;
  if (gonderenListesiVar(calisma, calisma.yazilar[yazi])) gonderenKoy(calisma, c, std::nullopt, "");
}

void bulguYenidenBul(Calisma& calisma, std::size_t yazi, std::size_t cevap) {
  Cevap& c = kayit(calisma, yazi, cevap);
  const Yazi& y = calisma.yazilar[yazi];
  const bool listeVar = gonderenListesiVar(calisma, y);
  const GonderenListesi liste(gonderenler(calisma, y));
  Atama atama;
  if (y.tpl && c.an) {
    atama = cevapAtamasi(*y.tpl, c, liste);
  } else {
    // A formless or unreadable reply has only its file name to go by.
    const std::string& dosya = metinAlani(c.alanlar, "dosya");
    try {
      if (listeVar) {
        // Only the sender is set on this path, so the old finding is erased below even when a
        // sender matches.
        atama.gonderen = tahmin(liste, dosya);
        atama.yer = YER_DOSYA_ADI;
      } else {
        atama.bulgu = kurumBul(nullptr, nullptr, dosya);
      }
    } catch (const std::exception&) {
    }
  }
  // A search that threw arrives here with an empty atama, so it is handled as nothing found.
  Tree& a = c.alanlar;
  a.erase("gkElleYok");
  if (atama.bulgu) {
    a["gk"] = atama.bulgu->ad;
    a["gkYer"] = std::string(atama.bulgu->yer);
    a["gkEmin"] = atama.bulgu->emin;
  } else {
    a.erase("gk");
    a.erase("gkYer");
    a.erase("gkEmin");
  }
  // Without a match this also clears the sender the reply had before.
  if (listeVar) gonderenKoy(calisma, c, atama.gonderen, atama.yer);
}

}  // namespace drv
