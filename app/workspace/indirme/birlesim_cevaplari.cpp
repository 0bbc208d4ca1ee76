/*
 * Breaks a form's replies into pieces that carry one sender each and feeds two results from them:
 * the input of the merge and the status per sender. Both entry functions build one Baglam and pass
 * the replies they accept to parcalar, which returns a reply whole or one piece per section found
 * by sayfaBol. The merge accepts only "OK" replies with a source and an analysis, while the status
 * map also accepts two other statuses and needs neither. Whether a sender list is in force decides
 * if senders come from records or are made up from a name.
 */
#include "app/workspace/indirme/birlesim_cevaplari.hpp"

#include "app/gonderen/atama.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// The file name without its extension, as /\.[^.]+$/ cuts it.
std::string uzantisiz(const std::string& dosya) {
  // Only the last dot counts, so "a.b.xlsx" gives "a.b". A name ending in a dot stays whole, and
  // ".xlsx" gives an empty string, which vekil treats as no name.
  const std::size_t nokta = dosya.rfind('.');
  return nokta == std::string::npos || nokta + 1 == dosya.size() ? dosya : dosya.substr(0, nokta);
}

// Built once per run and shared by all its replies. `sablon` is a plain pointer into the form's
// `tpl`, so the form must outlive this; when null, no reply is split.
struct Baglam {
  bool listeVar;
  GonderenListesi liste;
  EslesmeHafizasi hafiza;
  const Analiz* sablon;
  bool ilkOrnek;
};

// A reply, or one sheet of a reply split per sender, with its sender.
struct Parca {
  std::shared_ptr<const Analiz> an;
  SutunHaritasi map;
  std::optional<Gonderen> okul;
  bool bolundu = false;
};

std::vector<Parca> parcalar(const Baglam& b, const Cevap& cevap) {
  const Tree& a = cevap.alanlar;
  const std::string& bulgu = metinAlani(a, "gk");
  const std::optional<Gonderen> okul = b.listeVar ? kayitliGonderen(a.value("okul", Tree())) : std::nullopt;
  // The sender used when no list is in force. It has no code, only a name: the finding if there is
  // one, otherwise the file name. With neither there is no sender, and the merge drops the piece.
  const auto vekil = [&](const std::string& ad) -> std::optional<Gonderen> {
    std::string isim = ad.empty() ? uzantisiz(metinAlani(a, "dosya")) : ad;
    if (isim.empty()) return std::nullopt;
    return Gonderen{"", std::move(isim), ""};
  };

  std::vector<SayfaBolumu> bolumler;
  if (b.sablon && cevap.kaynak && cevap.an) {
    AnalizSecenegi secenek;
    secenek.baslikSatiri = indeksAlani(a, "hs");
    bolumler = sayfaBol(*cevap.kaynak, indeksAlani(a, "sayfa").value_or(0), *b.sablon, secenek, bulgu,
                        b.listeVar ? &b.liste : nullptr, b.hafiza, b.ilkOrnek);
  }
  std::vector<Parca> sonuc;
  // No sections means the reply was not split or could not be. It still yields one piece, whose
  // `an` may be null, so callers have to check it.
  if (bolumler.empty()) {
    sonuc.push_back({cevap.an, cevapHaritasi(cevap), b.listeVar ? okul : vekil(bulgu), false});
    return sonuc;
  }
  for (SayfaBolumu& p : bolumler) {
    std::optional<Gonderen> g;
    if (!b.listeVar) {
      g = vekil(p.bulgu);
    } else if (p.gonderen) {
      // `p.gonderen` is a position in the list handed to sayfaBol above, so it must be looked up
      // in that same list.
      g = b.liste[*p.gonderen];
    } else if (p.bulgu == bulgu) {
      // The sheet named nobody of its own: it stays the reply's.
      g = okul;
    }
    sonuc.push_back({std::move(p.analiz), std::move(p.harita), std::move(g), true});
  }
  return sonuc;
}

Baglam baglam(const Calisma& calisma, const Yazi& yazi) {
  return Baglam{gonderenListesiVar(calisma, yazi), GonderenListesi(gonderenler(calisma, yazi)),
                eslesmeHafizasi(calisma), yazi.tpl.get(), !metinAlani(yazi.alanlar, "ilkOrnekAd").empty()};
}

}  // namespace

std::optional<Gonderen> kayitliGonderen(const Tree& okul) {
  if (!okul.is_object()) return std::nullopt;
  Gonderen g{metinYaDaSayiAlani(okul, "kod"), metinAlani(okul, "ad"), metinAlani(okul, "tur")};
  if (g.kod.empty() && g.ad.empty()) return std::nullopt;
  return g;
}

bool gonderenListesiVar(const Calisma& calisma, const Yazi& yazi) {
  // The simple-merge flag wins even when the workspace holds a filled list.
  if (bayrakAlani(yazi.alanlar, "basit")) return false;
  const auto okullar = calisma.alanlar.find("okullar");
  return okullar != calisma.alanlar.end() && okullar->is_array() && !okullar->empty();
}

std::string gonderenEtiketi(const Gonderen& g) {
  // An automatic code or one equal to the name would tell the reader nothing, so the name stands
  // alone. The code is still used when the name is empty.
  if (g.kod.empty() || otomatikKod(g.kod) || g.kod == g.ad) return g.ad.empty() ? g.kod : g.ad;
  if (g.ad.empty()) return g.kod;
  return std::string(g.ad).append(" (").append(g.kod).append(")");
}

std::vector<Gonderen> gonderenler(const Calisma& calisma, const Yazi& yazi) {
  std::vector<Gonderen> liste;
  if (!gonderenListesiVar(calisma, yazi)) return liste;
  const Tree& okullar = calisma.alanlar.at("okullar");
  liste.reserve(okullar.size());
  // Records without code and name are kept here, unlike in kayitliGonderen, so positions match the
  // stored array.
  for (const Tree& o : okullar) liste.push_back({metinYaDaSayiAlani(o, "kod"), metinAlani(o, "ad"), metinAlani(o, "tur")});
  return liste;
}

AlinanCevaplar birlesimCevaplari(const Calisma& calisma, const Yazi& yazi) {
  AlinanCevaplar alinan;
  const Baglam b = baglam(calisma, yazi);
  for (const Cevap& c : yazi.cevaplar) {
    if (metinAlani(c.alanlar, "durum") != "OK" || !c.kaynak || !c.an) continue;
    for (Parca& p : parcalar(b, c)) {
      if (!p.okul || !p.an) continue;
      // The name has to be noted before the push below moves the sender out of the piece.
      if (p.bolundu) alinan.bolunmusAdlar.insert(p.okul->ad);
      alinan.cevaplar.push_back({c.kaynak, std::move(p.an), std::move(p.map), metinAlani(c.alanlar, "dosya"),
                                 std::move(*p.okul)});
    }
  }
  return alinan;
}

DurumHaritasi yaziDurumlari(const Calisma& calisma, const Yazi& yazi) {
  const Baglam b = baglam(calisma, yazi);
  if (!b.listeVar) return {};
  std::vector<DurumCevabi> girdiler;
  std::vector<std::vector<Parca>> hepsi;  // keeps the codes the entries view
  hepsi.reserve(yazi.cevaplar.size());
  for (const Cevap& c : yazi.cevaplar) {
    const std::string& durum = metinAlani(c.alanlar, "durum");
    if (durum != "OK" && durum != "BOZUK" && durum != "OKUNAMADI") continue;
    // The pieces are stored before any entry is made from them, because a vector local to this
    // pass would be gone when durumMap reads the entries.
    hepsi.push_back(parcalar(b, c));
    for (const Parca& p : hepsi.back()) {
      if (p.okul && !p.okul->kod.empty()) girdiler.push_back({p.okul->kod, durum, metinAlani(c.alanlar, "tarih")});
    }
  }
  return durumMap(girdiler);
}

}  // namespace drv
