/*
 * Decides which listed sender a reply belongs to, and cuts a combined sheet into one part per
 * source sheet. gonderenAta tries its sources in a fixed order and returns at the first that names
 * a sender, so a later step runs only when the earlier ones gave none. sayfaBol works all or
 * nothing: it first collects an analysis and a finding for each source sheet, and builds the parts
 * only once two different names have turned up.
 */
#include "app/gonderen/atama.hpp"

#include <exception>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

// An empty text passes too, which is how genelSayfaAdi accepts a bare "Sayfa" with no number.
bool rakamlar(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool genelSayfaAdi(std::string_view ad) {
  const std::string anahtar = norm(ad);
  for (const std::string_view kelime : {"sayfa", "sheet", "tablo", "form", "faaliyet"}) {
    if (!anahtar.starts_with(kelime)) continue;
    // For "sheet 2" the rest is " 2"; one space goes and "2" is all digits, so the name is
    // generic. "formlar" leaves "lar", and the loop goes on to the next word.
    std::string_view kalan = std::string_view(anahtar).substr(kelime.size());
    if (kalan.starts_with(' ')) kalan.remove_prefix(1);
    if (rakamlar(kalan)) return true;
  }
  return false;
}

Atama gonderenAta(const Analiz& sablon, const SayfaKaynak& sayfa,
                  const Analiz& cevapAnalizi, const SutunHaritasi& harita,
                  std::string_view dosyaAdi, const GonderenListesi& liste,
                  const KurumBulSecenegi& secenek, bool bulguKullanilmaz) {
  Atama atama;
  // Identification never fails loudly: a step that throws yields nothing.
  try {
    if (const auto t = identify(sablon, cevapAnalizi, harita, liste)) {
      atama.gonderen = t->gonderen;
      atama.yer = t->yer;
      return atama;
    }
  } catch (const lib::Error&) {
  }
  try {
    if (const auto g = tahmin(liste, dosyaAdi)) {
      atama.gonderen = *g;
      atama.yer = YER_DOSYA_ADI;
      return atama;
    }
    if (const auto t = dosyaAdiTani(liste, dosyaAdi)) {
      atama.gonderen = t->gonderen;
      atama.yer = t->yer;
      return atama;
    }
  } catch (const lib::Error&) {
  }
  // With an empty list nothing can be matched, so the finder is not run and bulgu stays empty.
  if (liste.size() == 0) return atama;
  try {
    // The finding is stored before bulguKullanilmaz is looked at, so the caller still receives it
    // when it may not decide the sender.
    atama.bulgu = kurumBul(sablon, cevapAnalizi, dosyaAdi, secenek);
    if (atama.bulgu && !bulguKullanilmaz) {
      // A code labelled beside the name is surer than the name.
      std::optional<std::size_t> g = kodEslestir(liste, atama.bulgu->kod);
      if (!g) g = listeEslestir(liste, atama.bulgu->ad);
      if (g) {
        atama.gonderen = *g;
        atama.yer = atama.bulgu->yer;
        return atama;
      }
    }
  } catch (const lib::Error&) {
  }
  if (!genelSayfaAdi(sayfa.ad)) {
    if (const auto g = listeEslestir(liste, sayfa.ad)) {
      atama.gonderen = *g;
      atama.yer = YER_SAYFA_ADI;
    }
  }
  return atama;
}

std::vector<SayfaBolumu> sayfaBol(const Kaynak& cevap, std::size_t secilenSayfa, const Analiz& sablon,
                                  const AnalizSecenegi& secenek, std::string_view cevapBulgusu,
                                  const GonderenListesi* liste, const EslesmeHafizasi& hafiza,
                                  bool ilkOrnek) {
  try {
    if (secilenSayfa >= cevap.sayfalar.size()) return {};
    const SayfaKaynak& birlesik = cevap.sayfalar[secilenSayfa];
    if (!birlesik.birlesik || birlesik.kaynaklar.size() < 2) return {};

    struct Parca {
      std::size_t sayfa;
      std::shared_ptr<const Analiz> analiz;
      std::optional<Bulgu> bulgu;
    };
    std::vector<Parca> parcalar;
    std::unordered_set<std::string> adlar;
    for (const std::size_t i : birlesik.kaynaklar) {
      // A source index that is out of range or points back at the combined sheet gives up the
      // whole split, since skipping it would drop a sheet from the result.
      if (i >= cevap.sayfalar.size() || i == secilenSayfa) return {};
      auto analiz = analyzeSrc(cevap, cevap.sayfalar[i], secenek);  // a failure keeps the reply whole
      if (!analiz) return {};
      auto bulgu = kurumBul(&sablon, analiz.get(), {}, KurumBulSecenegi{ilkOrnek, true});
      if (bulgu) {
        // Keys are collected instead of raw names, so "İlk Okulu" and "İlkokulu" spellings of one
        // sender count once and cause no split by themselves.
        if (std::string k = listeAnahtari(bulgu->ad); !k.empty()) adlar.insert(std::move(k));
      }
      parcalar.push_back(Parca{i, std::move(analiz), std::move(bulgu)});
    }
    if (adlar.size() < 2) return {};

    std::vector<SayfaBolumu> sonuc;
    sonuc.reserve(parcalar.size());
    for (auto& p : parcalar) {
      SayfaBolumu b;
      b.sayfa = p.sayfa;
      // The comparison reads the analysis, so it has to come before the pointer is moved into the
      // part.
      b.harita = compare(sablon, *p.analiz, hafiza).map;
      b.analiz = std::move(p.analiz);
      b.bulgu = p.bulgu ? p.bulgu->ad : std::string(cevapBulgusu);
      // A sheet that took over the reply's finding gets no list match; only a name read on the
      // sheet itself is looked up.
      if (p.bulgu && liste) {
        try {
          b.gonderen = listeEslestir(*liste, p.bulgu->ad);
        } catch (const std::exception&) {
        }
      }
      sonuc.push_back(std::move(b));
    }
    return sonuc;
  } catch (const std::exception&) {
    return {};
  }
}


}  // namespace drv
