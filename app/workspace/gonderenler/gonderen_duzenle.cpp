#include "app/workspace/gonderenler/gonderen_duzenle.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// A pasted column often starts with its header.
constexpr std::array<std::string_view, 16> BASLIK_KELIMELERI{
    "ad",   "adi",       "ad soyad", "adi soyadi", "isim",    "birim",        "birim adi", "birimler",
    "kurum", "kurum adi", "okul",    "okul adi",   "gonderen", "gonderen adi", "kod",       "kurum kodu"};

bool baslikKelimesi(std::string_view anahtar) {
  return std::find(BASLIK_KELIMELERI.begin(), BASLIK_KELIMELERI.end(), anahtar) != BASLIK_KELIMELERI.end();
}

Tree& okullar(Calisma& calisma) {
  Tree& liste = calisma.alanlar["okullar"];
  if (!liste.is_array()) liste = Tree::array();
  return liste;
}

// A code may have been stored as a number by an older page: compare it as
// its text, as the list is read elsewhere.
std::string kodMetni(const Tree& okul) {
  const auto k = okul.is_object() ? okul.find("kod") : okul.end();
  if (k == okul.end()) return {};
  if (k->is_string()) return k->get<std::string>();
  if (k->is_number()) return lib::json::stringify(*k);
  return {};
}

// The list's names (normalised) and codes, for the duplicate tests.
struct ListeDizini {
  std::unordered_set<std::string> adlar;
  std::unordered_set<std::string> kodlar;
  explicit ListeDizini(const Tree& liste) {
    for (const Tree& o : liste) {
      adlar.insert(norm(metinAlani(o, "ad")));
      kodlar.insert(kodMetni(o));
    }
  }
  // "k" + the smallest free number from the list size + 1.
  std::string otomatikKodAl(std::size_t listeBoyu) {
    for (std::size_t n = listeBoyu + 1;; ++n) {
      std::string kod = std::string("k").append(std::to_string(n));
      if (kodlar.insert(kod).second) return kod;
    }
  }
};

Tree kayit(std::string ad, std::string kod, std::string tur) {
  return Tree{{"ad", std::move(ad)}, {"kod", std::move(kod)}, {"tur", std::move(tur)}};
}

// Splits "name<TAB or ;>code" into its trimmed parts.
std::pair<std::string, std::string> satirParcala(std::string_view satir) {
  const std::size_t ayrac = satir.find_first_of("\t;");
  std::string_view ad = jsKirp(satir.substr(0, ayrac));
  std::string_view kod;
  if (ayrac != std::string_view::npos) {
    std::string_view kalan = satir.substr(ayrac + 1);
    kod = jsKirp(kalan.substr(0, kalan.find_first_of("\t;")));
  }
  if (ad.empty()) ad = kod;  // a lone code names the sender too
  return {std::string(ad), std::string(kod)};
}

bool ayniGonderen(const Tree& okul, const Tree& silinen) {
  return okul.is_object() && kodMetni(okul) == kodMetni(silinen) &&
         metinAlani(okul, "ad") == metinAlani(silinen, "ad");
}

// Removes sender `sira`, its replies losing their sender; its name.
std::string cikar(Calisma& calisma, std::size_t sira) {
  Tree& liste = okullar(calisma);
  const Tree silinen = liste.at(sira);
  liste.erase(sira);
  for (Yazi& y : calisma.yazilar) {
    for (Cevap& c : y.cevaplar) {
      if (!c.alanlar.is_object()) continue;
      const auto okul = c.alanlar.find("okul");
      if (okul != c.alanlar.end() && ayniGonderen(*okul, silinen)) *okul = nullptr;
    }
  }
  return metinAlani(silinen, "ad");
}

struct Bulunan {
  std::size_t gonderen;
  std::string yer;
};

// A reply's sender from its finding's list match, else its file name.
// Identification never fails loudly: a step that throws yields nothing.
std::optional<Bulunan> yenidenBul(const GonderenListesi& liste, const Tree& a) {
  try {
    if (const std::string& bulgu = metinAlani(a, "gk"); !bulgu.empty()) {
      if (const auto g = listeEslestir(liste, bulgu)) return Bulunan{*g, metinAlani(a, "gkYer")};
    }
    const std::string& dosya = metinAlani(a, "dosya");
    if (const auto g = tahmin(liste, dosya)) return Bulunan{*g, std::string(YER_DOSYA_ADI)};
    if (const auto t = dosyaAdiTani(liste, dosya)) return Bulunan{t->gonderen, std::string(t->yer)};
  } catch (const lib::Error&) {
  }
  return std::nullopt;
}

}  // namespace

std::string listeyeYapistir(Calisma& calisma, std::string_view metin) {
  if (metin.size() > YAPISTIR_EN_FAZLA_BAYT) {
    throw lib::Error("Yapıştırılan metin çok uzun (en fazla 4 MB). Listeyi parça parça ekleyin.");
  }
  Tree& liste = okullar(calisma);
  ListeDizini dizin(liste);
  std::size_t eklenen = 0, zatenVar = 0;
  std::size_t bas = 0;
  while (bas <= metin.size()) {
    const std::size_t son = std::min(metin.find('\n', bas), metin.size());
    auto [ad, kod] = satirParcala(metin.substr(bas, son - bas));
    bas = son + 1;
    std::string anahtar = norm(ad);
    if (anahtar.empty() || baslikKelimesi(anahtar)) continue;
    if (!dizin.adlar.insert(std::move(anahtar)).second) {
      ++zatenVar;
      continue;
    }
    if (kod.empty() || !dizin.kodlar.insert(kod).second) kod = dizin.otomatikKodAl(liste.size());
    std::string tur(turTahmin(ad).value_or(""));
    liste.push_back(kayit(std::move(ad), std::move(kod), std::move(tur)));
    ++eklenen;
  }
  if (eklenen == 0) {
    throw lib::Error(zatenVar > 0 ? "Bu adlar listede zaten var." : "Eklenecek ad yok. Her satıra bir ad yazın.");
  }
  if (!calisma.yazilar.empty()) gonderensizleriYenidenDene(calisma, aktifIndeks(calisma));
  std::string mesaj = std::to_string(eklenen).append(" kayıt gönderen listesine eklendi");
  if (zatenVar > 0) mesaj.append(" (").append(std::to_string(zatenVar)).append(" tanesi zaten vardı)");
  return mesaj.append(".");
}

std::string listeyeEkle(Calisma& calisma, std::string_view ad, std::optional<CevapYeri> dosya) {
  const std::string isim(jsKirp(ad));
  if (norm(isim).empty()) throw lib::Error("Kurum adı yazın.");
  Cevap* cevap = nullptr;
  if (dosya) {
    if (dosya->yazi >= calisma.yazilar.size() || dosya->cevap >= calisma.yazilar[dosya->yazi].cevaplar.size()) {
      throw lib::Error("Dosya bulunamadı.");
    }
    cevap = &calisma.yazilar[dosya->yazi].cevaplar[dosya->cevap];
  }
  Tree& liste = okullar(calisma);
  ListeDizini dizin(liste);
  if (dizin.adlar.contains(norm(isim))) throw lib::Error("Bu kurum listede zaten var.");
  liste.push_back(kayit(isim, dizin.otomatikKodAl(liste.size()), ""));
  if (cevap) {
    cevap->alanlar["okul"] = liste.back();
    cevap->alanlar["tYer"] = "elle";
  }
  return std::string(isim).append(" listeye eklendi.");
}

std::string listedenCikar(Calisma& calisma, std::size_t sira, GeriAlma& geri) {
  const Tree& liste = okullar(calisma);
  if (sira >= liste.size()) throw lib::Error("Gönderen listede bulunamadı.");
  geri.gonderenlerAdimi(calisma, std::string(metinAlani(liste[sira], "ad")).append(" çıkarma"));
  return cikar(calisma, sira).append(" listeden çıkarıldı.");
}

std::string seciliCikar(Calisma& calisma, const std::vector<std::size_t>& secili, GeriAlma& geri) {
  const std::size_t boy = okullar(calisma).size();
  std::vector<std::size_t> siralar;
  for (const std::size_t s : secili) {
    if (s < boy) siralar.push_back(s);
  }
  if (siralar.empty()) throw lib::Error("Önce listeden çıkarılacakları kutucuklardan seçin.");
  // From the back, so the indexes still to go keep their places.
  std::sort(siralar.begin(), siralar.end(), std::greater<>());
  siralar.erase(std::unique(siralar.begin(), siralar.end()), siralar.end());
  for (const std::size_t s : siralar) {
    geri.gonderenlerAdimi(calisma, std::string(metinAlani(okullar(calisma)[s], "ad")).append(" çıkarma"));
    cikar(calisma, s);
  }
  return std::to_string(siralar.size())
      .append(" kayıt gönderen listesinden çıkarıldı. Ctrl+Z her basışta birini geri getirir.");
}

std::string listeSayisiSatiri(const Calisma& calisma) {
  const auto liste = calisma.alanlar.find("okullar");
  const std::size_t n = liste != calisma.alanlar.end() && liste->is_array() ? liste->size() : 0;
  return std::to_string(n).append(" kayıt yüklü (okul / kurum / birim)");
}

std::size_t gonderensizleriYenidenDene(Calisma& calisma, std::size_t yaziNo) {
  Yazi& yazi = calisma.yazilar.at(yaziNo);
  if (!gonderenListesiVar(calisma, yazi)) return 0;
  const GonderenListesi liste(gonderenler(calisma, yazi));
  const Tree& kayitlar = calisma.alanlar.at("okullar");
  std::size_t bulunan = 0;
  for (Cevap& cevap : yazi.cevaplar) {
    Tree& a = cevap.alanlar;
    if (!a.is_object() || gonderenVar(cevap) || bayrakAlani(a, "gkElleYok")) continue;
    const std::string& durum = metinAlani(a, "durum");
    if (durum == "MÜKERRER" || durum == "BOS") continue;
    std::optional<Bulunan> t = yenidenBul(liste, a);
    if (!t || t->gonderen >= kayitlar.size()) continue;
    a["okul"] = kayitlar[t->gonderen];
    a["tYer"] = std::move(t->yer);
    ++bulunan;
  }
  return bulunan;
}

}  // namespace drv
