/*
 * Works out which units sent something to a form and lets the user add, hide and restore them.
 * gelenParcalar turns the replies into pieces, one per sender section of a workbook or one for the
 * whole reply; gelenBirimler joins the pieces and the hand-added names into units; the table, the
 * status and the date are read from those. Units are not stored but rebuilt on each call, and the
 * user's edits persist only as the form's gkElle (names) and gkHaric (keys) lists.
 */
#include "app/workspace/gonderenler/gelen_birimler.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/gonderen/atama.hpp"
#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"
#include "lib/text/js_number.hpp"

namespace drv {

using lib::json::Tree;

namespace {

constexpr std::string_view YER_LISTE = "liste";
constexpr std::string_view YER_ELLE = "elle";
constexpr double BIRLESME_ESIGI = 0.92;

bool takipDisi(const std::string& durum) { return durum == "MÜKERRER" || durum == "BOS"; }

template <class T>
void tekEkle(std::vector<T>& liste, const T& deger) {
  if (std::find(liste.begin(), liste.end(), deger) == liste.end()) liste.push_back(deger);
}

// A list field of a form, made a list when missing. Taking one field may
// move the others: use the reference before taking the next.
Tree& formListesi(Calisma& calisma, std::size_t yazi, const char* alan) {
  if (yazi >= calisma.yazilar.size()) throw lib::Error("Form bulunamadı.");
  Tree& liste = calisma.yazilar[yazi].alanlar[alan];
  if (!liste.is_array()) liste = Tree::array();
  return liste;
}

// Removes every entry equal to the text. It walks from the end so that an erase does not shift
// entries still to be checked.
void metniCikar(Tree& liste, std::string_view metin) {
  for (std::size_t i = liste.size(); i-- > 0;) {
    if (liste[i].is_string() && liste[i].get_ref<const std::string&>() == metin) liste.erase(i);
  }
}

// Joins names into units: equal keys through a map, near keys (sim ≥ 0.92
// and the same numbers) by a scan of the units of similar length only.
class Birlestirici {
 public:
  explicit Birlestirici(std::vector<GelenBirim>& birimler) : birimler_(birimler) {}

  // Finds or makes the unit for a name; a name with an empty key gives null. The first unit close
  // enough wins, and the new spelling's key is put in the map too, so its next use skips the scan.
  // The pointer holds only until the next call, since a new unit may make the vector move; that is
  // why the map keeps indexes.
  GelenBirim* birim(const std::string& ad) {
    std::string anahtar = listeAnahtari(ad);
    if (anahtar.empty()) return nullptr;
    if (const auto it = dizin_.find(anahtar); it != dizin_.end()) return &birimler_[it->second];
    std::size_t hedef = birimler_.size();
    for (std::size_t i = 0; i < birimler_.size(); ++i) {
      const std::string& b = birimler_[i].anahtar;
      // For keys of 20 and 22 bytes, 0.92 × 22 is 20.24, so the pair is skipped; 24 and 25 bytes
      // pass, as 0.92 × 25 is 23.
      const double kisa = static_cast<double>(std::min(b.size(), anahtar.size()));
      const double uzun = static_cast<double>(std::max(b.size(), anahtar.size()));
      // sim can reach the threshold only when the lengths are that close.
      if (kisa < BIRLESME_ESIGI * uzun) continue;
      if (sim(b, anahtar, BIRLESME_ESIGI) >= BIRLESME_ESIGI && !rakamFarkliAnahtar(b, anahtar)) {
        hedef = i;
        break;
      }
    }
    if (hedef == birimler_.size()) {
      GelenBirim yeni;
      yeni.ad = ad;
      yeni.anahtar = anahtar;
      birimler_.push_back(std::move(yeni));
    }
    dizin_.emplace(std::move(anahtar), hedef);
    return &birimler_[hedef];
  }

 private:
  std::vector<GelenBirim>& birimler_;
  std::unordered_map<std::string, std::size_t> dizin_;
};

}  // namespace

std::size_t veriSatirlari(const Analiz& an) {
  std::size_t n = 0;
  for (std::size_t r = an.start; r < an.aoa.satirSayisi(); ++r) {
    bool dolu = false, toplam = false;
    for (std::size_t c = 0; c < an.aoa.satirGenisligi(r) && !toplam; ++c) {
      const Deger v = an.aoa.deger(r, c);
      if (bosMu(v)) continue;
      dolu = true;
      if (v.metin_mi()) {
        const std::string k = norm(v);
        // The whole cell must read so; a longer text that merely contains the word leaves the row
        // counted. One such cell is enough to drop the row, whatever its other cells hold.
        toplam = k == "toplam" || k == "genel toplam";
      }
    }
    if (dolu && !toplam) ++n;
  }
  return n;
}

// Pieces come in reply order. A reply is split only when the form has a template and the reply has
// both its source and its analysis; otherwise, or when the split fails or finds no sections, it
// counts as one piece with its own finding.
std::vector<GelenParca> gelenParcalar(const Calisma& calisma, const Yazi& yazi) {
  const bool listeVar = gonderenListesiVar(calisma, yazi);
  const GonderenListesi liste(gonderenler(calisma, yazi));
  const EslesmeHafizasi hafiza = eslesmeHafizasi(calisma);
  const bool ilkOrnek = !metinAlani(yazi.alanlar, "ilkOrnekAd").empty();
  std::vector<GelenParca> parcalar;
  for (std::size_t i = 0; i < yazi.cevaplar.size(); ++i) {
    const Cevap& c = yazi.cevaplar[i];
    const Tree& a = c.alanlar;
    if (!a.is_object() || takipDisi(metinAlani(a, "durum"))) continue;
    const std::string& bulgu = metinAlani(a, "gk");
    const std::optional<Gonderen> okul = listeVar && a.is_object() ? kayitliGonderen(a.value("okul", Tree())) : std::nullopt;
    std::vector<SayfaBolumu> bolumler;
    if (yazi.tpl && c.kaynak && c.an) {
      AnalizSecenegi secenek;
      secenek.baslikSatiri = indeksAlani(a, "hs");
      try {
        bolumler = sayfaBol(*c.kaynak, indeksAlani(a, "sayfa").value_or(0), *yazi.tpl, secenek, bulgu,
                            listeVar ? &liste : nullptr, hafiza, ilkOrnek);
      } catch (const lib::Error&) {
        bolumler.clear();  // the reply stays whole
      }
    }
    if (bolumler.empty()) {
      const std::string& yer = metinAlani(a, "gkYer");
      // "liste" stands in when the reply has no finding or no place recorded for it.
      parcalar.push_back({i, okul, bulgu, bulgu.empty() || yer.empty() ? std::string(YER_LISTE) : yer,
                          c.an ? veriSatirlari(*c.an) : 0});
      continue;
    }
    for (const SayfaBolumu& p : bolumler) {
      std::optional<Gonderen> g;
      if (p.gonderen) {
        g = liste[*p.gonderen];
      } else if (p.bulgu == bulgu) {
        // The test above compares findings, so a section that found a different, unlisted name
        // does not inherit the reply's sender and goes by its own finding.
        g = okul;  // the sheet named nobody of its own: it stays the reply's
      }
      parcalar.push_back({i, std::move(g), p.bulgu, std::string(p.yer), p.analiz ? veriSatirlari(*p.analiz) : 0});
    }
  }
  return parcalar;
}

// The listed sender's name is preferred over the finding, and a piece with neither makes no unit.
// Hand-added names come after the replies, so a name that matches a sender with files joins that
// unit instead of opening a second one, and the unit keeps the name and key seen first.
std::vector<GelenBirim> gelenBirimler(const Calisma& calisma, const Yazi& yazi) {
  std::vector<GelenBirim> birimler;
  Birlestirici birlestir(birimler);
  for (const GelenParca& p : gelenParcalar(calisma, yazi)) {
    GelenBirim* b = birlestir.birim(p.gonderen ? p.gonderen->ad : p.bulgu);
    if (b == nullptr) continue;
    tekEkle(b->dosyalar, metinAlani(yazi.cevaplar[p.cevap].alanlar, "dosya"));
    tekEkle(b->cevaplar, p.cevap);
    tekEkle(b->yerler, p.yer);
    // Rows add up per piece, while file names and reply indexes are kept once: two sections of 10
    // and 15 rows from one file give 25 rows and one file.
    b->satir += p.satir;
  }
  if (const auto elle = yazi.alanlar.find("gkElle"); elle != yazi.alanlar.end() && elle->is_array()) {
    for (const Tree& ad : *elle) {
      if (!ad.is_string()) continue;
      GelenBirim* b = birlestir.birim(ad.get<std::string>());
      if (b == nullptr) continue;
      tekEkle(b->yerler, std::string(YER_ELLE));
      b->elleAdlar.push_back(ad.get<std::string>());
    }
  }
  std::unordered_set<std::string> haric;
  if (const auto h = yazi.alanlar.find("gkHaric"); h != yazi.alanlar.end() && h->is_array()) {
    for (const Tree& k : *h) {
      if (k.is_string()) haric.insert(k.get<std::string>());
    }
  }
  // Hiding is by exact key and comes last, once all joining is done. Hidden units stay in the
  // result with the flag set, so callers must filter them.
  for (GelenBirim& b : birimler) b.haric = haric.contains(b.anahtar);
  return birimler;
}

// One merged file settles it. Otherwise a file awaiting approval outranks an unreadable one, so
// BOZUK and OKUNAMADI together give "Onay bekliyor". The unit must have been built from this same
// form, because its reply indexes are looked up here.
std::string_view birimDurumu(const GelenBirim& birim, const Yazi& yazi) {
  if (birim.cevaplar.empty()) return "Elle eklendi";
  bool bekliyor = false, okunamadi = false;
  for (const std::size_t i : birim.cevaplar) {
    const std::string& durum = metinAlani(yazi.cevaplar.at(i).alanlar, "durum");
    if (durum == "OK") return "Birleşti";
    bekliyor = bekliyor || durum == "BOZUK";
    okunamadi = okunamadi || durum == "OKUNAMADI";
  }
  return bekliyor ? "Onay bekliyor" : okunamadi ? "Okunamadı" : "Bekliyor";
}

std::string ilkCevapTarihi(const GelenBirim& birim, const Yazi& yazi) {
  std::string ilk;
  for (const std::size_t i : birim.cevaplar) {
    const std::string& t = metinAlani(yazi.cevaplar.at(i).alanlar, "tarih");
    // Comparing as text gives date order because the year comes first and the parts have fixed
    // width: "2026-03-09" sorts before "2026-12-01".
    if (!t.empty() && (ilk.empty() || t < ilk)) ilk = t;
  }
  return ilk;
}

std::string gunAyYilMetni(std::string_view tarih) {
  // The parse also guards the cuts below: "2026-12-15" becomes "15.12.2026", while empty or other
  // text goes back as it came.
  if (!lib::text::parse_iso_date(tarih)) return std::string(tarih);
  return std::string(tarih.substr(8, 2)).append(".").append(tarih.substr(5, 2)).append(".").append(tarih.substr(0, 4));
}

Tablo gelenBirimTablosu(const Calisma& calisma, const Yazi& yazi) {
  Tablo t;
  t.satirlar.push_back({Deger("Sıra"), Deger("Gönderen"), Deger("Dosya adı"), Deger("Satır sayısı"),
                        Deger("Bulunduğu yer"), Deger("Durum"), Deger("Cevap tarihi")});
  const auto birlesik = [](const std::vector<std::string>& parcalar) {
    std::string s;
    for (const std::string& p : parcalar) s.append(s.empty() ? "" : ", ").append(p);
    return s;
  };
  int sira = 0;
  for (const GelenBirim& b : gelenBirimler(calisma, yazi)) {
    // Skipped before the counter moves, so the numbers of the rows shown run on without gaps.
    if (b.haric) continue;
    t.satirlar.push_back({Deger(++sira), t.metin(b.ad), t.metin(birlesik(b.dosyalar)),
                          Deger(static_cast<double>(b.satir)), t.metin(birlesik(b.yerler)),
                          Deger(birimDurumu(b, yazi)), t.metin(gunAyYilMetni(ilkCevapTarihi(b, yazi)))});
  }
  return t;
}

std::string gelenBirimEkle(Calisma& calisma, std::size_t yazi, std::string_view ad) {
  const std::string isim(jsKirp(ad));
  if (listeAnahtari(isim).empty()) throw lib::Error("Kurum adı yazın.");
  metniCikar(formListesi(calisma, yazi, "gkHaric"), listeAnahtari(isim));
  Tree& elle = formListesi(calisma, yazi, "gkElle");
  // Taking out the same text first keeps a repeated add from storing it twice; the name moves to
  // the end of the list.
  metniCikar(elle, isim);
  elle.push_back(isim);
  return std::string(isim).append(" Gönderenler listesine eklendi.");
}

// The key is looked up in freshly built units. Without files, every hand-added spelling that
// joined the unit is removed, as one left behind would bring it back. With files, the key is put
// in gkHaric and the hand-added names stay; hiding a hidden unit again adds no second key.
std::string gelenBirimCikar(Calisma& calisma, std::size_t yazi, std::string_view anahtar) {
  if (yazi >= calisma.yazilar.size()) throw lib::Error("Form bulunamadı.");
  const std::vector<GelenBirim> birimler = gelenBirimler(calisma, calisma.yazilar[yazi]);
  const auto b = std::find_if(birimler.begin(), birimler.end(), [&](const GelenBirim& x) { return x.anahtar == anahtar; });
  if (b == birimler.end()) throw lib::Error("Gönderen bulunamadı.");
  if (b->cevaplar.empty()) {
    Tree& elle = formListesi(calisma, yazi, "gkElle");
    for (const std::string& ad : b->elleAdlar) metniCikar(elle, ad);
  } else if (!b->haric) {
    formListesi(calisma, yazi, "gkHaric").push_back(b->anahtar);
  }
  return "Gönderen, Gönderenler sayfasından çıkarıldı (dosyalar silinmedi).";
}

std::string gelenBirimGeriAl(Calisma& calisma, std::size_t yazi, std::string_view anahtar) {
  Tree& haric = formListesi(calisma, yazi, "gkHaric");
  const std::size_t once = haric.size();
  metniCikar(haric, anahtar);
  // An unchanged length means the key was not hidden, which is reported as an unknown sender.
  if (haric.size() == once) throw lib::Error("Gönderen bulunamadı.");
  return "Gönderen, Gönderenler sayfasına geri alındı.";
}

}  // namespace drv
