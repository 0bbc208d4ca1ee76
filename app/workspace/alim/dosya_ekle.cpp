/*
 * Turns incoming files into reply records with a status, sheet, column map and sender. ekle
 * fingerprints a file, settles duplicates, then has oku read it and, where there is a table form,
 * compare it with the blank; a file that cannot be read still becomes a record. bitir follows the
 * batch and tries the automatic mapping on replies left waiting, starting at ilkYeni_. yenidenOku
 * repeats the reading of one stored reply with the user's sheet and header row. A reply's analysis
 * and map describe the same sheet, so code that changes one has to keep the other in step.
 */
#include "app/workspace/alim/dosya_ekle.hpp"

#include <algorithm>
#include <cmath>

#include "app/analiz/esle.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/gonderen/atama.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/alim/basit_mod.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "lib/error.hpp"
#include "lib/text/sha256.hpp"

namespace drv {

using lib::json::Tree;

namespace {

constexpr std::string_view BOS_KOPYA_SORUNU =
    "Boş form / şablon kopyası: birleştirmeye alınmadı (doldurulmuş cevap değil)";
constexpr std::string_view OKUNAMADI_EKI = " – Sayfa / eşleme ile sayfa ve başlık satırını elle seçebilirsiniz.";

Tree metinler(const std::vector<std::string>& liste) {
  Tree a = Tree::array();
  for (const auto& m : liste) a.push_back(m);
  return a;
}

std::string birlestir(const std::vector<std::string>& parcalar) {
  std::string s;
  for (const auto& p : parcalar) s.append(s.empty() ? "" : ", ").append(p);
  return s;
}

// A blank form that is a sample file holds data itself: a reply repeating
// it is still a reply.
bool ornekSablon(const Yazi& yazi) {
  // The sample is recognised by name: the blank form must carry the name recorded for the first
  // sample. An empty name does not count, or two unset fields would match.
  const std::string& ornek = metinAlani(yazi.alanlar, "ilkOrnekAd");
  return !ornek.empty() && ornek == metinAlani(yazi.alanlar, "tplAd");
}

// The row-number columns the unfilled-copy test leaves out.
bool siraNoBasligi(std::string_view anahtar) { return siraBasligi(anahtar) || anahtar == "no"; }

// The record's fields in the order the page writes them.
Tree yeniKayit(std::string_view dosya, std::string_view tarih) {
  // The status starts as "OKUNAMADI" and is raised only by a reading step that succeeds.
  return Tree{{"h", nullptr}, {"dosya", dosya}, {"tarih", tarih}, {"durum", "OKUNAMADI"}, {"okul", nullptr},
              {"kaynak", nullptr}, {"sayfa", 0}, {"hs", nullptr}, {"an", nullptr}, {"map", Tree::object()},
              {"issues", Tree::array()}};
}

}  // namespace

bool kopyaAdi(std::string_view dosyaAdi) {
  // Without a dot rfind gives npos, which min cuts to the full length, so the whole name is kept.
  std::string_view kok = dosyaAdi.substr(0, std::min(dosyaAdi.rfind('.'), dosyaAdi.size()));
  while (!kok.empty() && kok.back() == ' ') kok.remove_suffix(1);
  // A counter "(2)" at the end of the name.
  if (kok.size() >= 3 && kok.back() == ')') {
    // In "Liste (12)" i moves from the bracket at 9 back to 7, and the character before it is "(",
    // so the name is marked. The test i + 1 < size demands at least one digit, so "Liste ()" is
    // not a counter.
    std::size_t i = kok.size() - 1;
    while (i > 0 && kok[i - 1] >= '0' && kok[i - 1] <= '9') --i;
    if (i + 1 < kok.size() && i > 0 && kok[i - 1] == '(') return true;
  }
  // The added spaces let a marker match at the very start or end of the name while still requiring
  // a whole word: "kopyalama" does not match " kopya ".
  const std::string anahtar = std::string(" ").append(norm(kok)).append(" ");
  for (const std::string_view kelime : {" kopya ", " kopyasi ", " copy "}) {
    if (anahtar.find(kelime) != std::string::npos) return true;
  }
  return false;
}

std::string okunamadiMetni(std::string_view sorun) {
  const bool hasarli = sorun.find("bozuk") != std::string_view::npos ||
                       sorun.find("yarıda kesilmiş") != std::string_view::npos;
  return hasarli ? std::string("Dosya bozuk ya da yarım inmiş; gönderenden yeniden isteyin.") : std::string(sorun);
}

bool bosKopya(const Analiz& sablon, const Analiz& cevap, const SutunHaritasi& harita) {
  std::size_t dolu = 0, ayni = 0;
  // A value typed where the blank form has none is an answer: even one
  // makes a reply. The tolerance below is for pre-filled cells edited.
  for (std::size_t r = cevap.start; r < cevap.aoa.satirSayisi(); ++r) {
    // Rows are paired by their distance from each sheet's own first data row. With the blank
    // starting at 3 and the reply at 5, reply row 7 is compared with blank row 5.
    const std::size_t sr = sablon.start + (r - cevap.start);
    for (const SutunTanimi& sutun : sablon.cols) {
      if (siraNoBasligi(sutun.norm)) continue;
      const auto eslesen = harita.find(sutun.c);
      // A template column without a partner in the map says nothing either way, so it counts
      // neither as filled nor as equal.
      if (eslesen == harita.end()) continue;
      const Deger v = cevap.aoa.deger(r, eslesen->second);
      if (bosMu(v)) continue;
      ++dolu;
      const Deger s = sablon.aoa.deger(sr, sutun.c);
      if (bosMu(s)) return false;
      if (boslukTekle(metne(s)) == boslukTekle(metne(v))) ++ayni;
    }
  }
  // Nothing filled in is a copy, and so are 3 equal values out of 3. With 10 filled and 9 equal, 9
  // >= 9.0 and 10 <= 10 still make a copy; with 9 filled and 8 equal, 8 < 8.1 makes a reply. With
  // 20 filled and 18 equal the share is enough, but two differences break the last condition.
  return dolu == 0 || (dolu >= 3 && static_cast<double>(ayni) >= 0.9 * static_cast<double>(dolu) && dolu <= ayni + 1);
}

DosyaAlimi::DosyaAlimi(Calisma& calisma, std::size_t yaziIndeksi)
    : calisma_(calisma),
      yaziIndeksi_(yaziIndeksi),
      ilkYeni_(0),
      liste_(gonderenler(calisma, calisma.yazilar.at(yaziIndeksi))),
      hafiza_(eslesmeHafizasi(calisma)) {
  const Yazi& y = yazi();
  if (!y.tpl && !bayrakAlani(y.alanlar, "formsuz") && !ilkOrnekBekliyor(y) && !kitapCevabiAlir(y)) {
    throw lib::Error("Önce boş formu (şablonu) yükleyin.");
  }
  // Replies from here on belong to this batch. Both the twin search and bitir start at this index,
  // so earlier replies are neither replaced nor remapped.
  ilkYeni_ = y.cevaplar.size();
}

// Looked up by index on each call, so no reference is held between calls that a change to
// calisma_.yazilar could leave dangling.
Yazi& DosyaAlimi::yazi() { return calisma_.yazilar.at(yaziIndeksi_); }

void DosyaAlimi::gonderenKoy(Cevap& cevap, std::size_t gonderen, std::string_view yer) {
  // gonderen is a position in "okullar", so the indices that tahmin and gonderenAta return for
  // liste_ must follow the same order.
  cevap.alanlar["okul"] = calisma_.alanlar.at("okullar").at(gonderen);
  cevap.alanlar["tYer"] = std::string(yer);
}

void DosyaAlimi::dosyaAdindan(Cevap& cevap, std::string_view dosyaAdi) {
  if (liste_.size() == 0) return;
  if (const auto g = tahmin(liste_, dosyaAdi)) gonderenKoy(cevap, *g, YER_DOSYA_ADI);
}

// A marked twin of this batch that a file without a marker replaces.
std::optional<std::size_t> DosyaAlimi::yerineGecilecek(const std::string& h, std::string_view yeniAd) {
  if (kopyaAdi(yeniAd)) return std::nullopt;
  const Yazi& y = yazi();
  for (std::size_t i = ilkYeni_; i < y.cevaplar.size(); ++i) {
    const Tree& a = y.cevaplar[i].alanlar;
    // The first record with this fingerprint decides. If "Liste (1).xlsx" came first and
    // "Liste.xlsx" follows in the same batch, its index is returned; if the kept record has no
    // marker, the newcomer is the duplicate.
    if (metinAlani(a, "h") == h) {
      if (kopyaAdi(metinAlani(a, "dosya"))) return i;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string DosyaAlimi::oku(Cevap& cevap, const GelenDosya& dosya, const std::string& h, const std::string& tarih) {
  cevap.alanlar = yeniKayit(dosya.ad, tarih);
  // Set after yeniKayit, which replaces all the fields and leaves "h" null. tekSil relies on it to
  // release the fingerprint.
  cevap.alanlar["h"] = h;
  // A formless form has nothing to compare with, so the content is not opened: the file counts at
  // once and only its name can tell the sender.
  if (bayrakAlani(yazi().alanlar, "formsuz")) {
    cevap.alanlar["durum"] = "OK";
    dosyaAdindan(cevap, dosya.ad);
    return std::string(dosya.ad).append(": cevap alındı");
  }
  if (kitapCevabiAlir(yazi())) return kitapCevabi(cevap, dosya);
  return okuVeKarsilastir(cevap, dosya);
}

std::string DosyaAlimi::ekle(const GelenDosya& dosya, const Ortam& ortam) {
  Yazi& y = yazi();
  if (ilkOrnekBekliyor(y)) {
    try {
      // On success the same file carries on below and is also added as a reply. ornekSablon then
      // keeps the unfilled-copy test from rejecting it for equalling the blank form.
      ilkOrnekAl(calisma_, y, dosya.bayt, dosya.ad, ortam);
    } catch (const lib::Error& e) {
      return e.what();  // nothing added; the next file is tried as sample
    }
  }
  Cevap cevap;
  const std::string tarih = kitapCevabiAlir(y) ? yerelTarih(ortam) : dosya.tarih.value_or(yerelTarih(ortam));
  const std::string h = lib::text::sha256_hex(dosya.bayt);
  // Tested before the fingerprint is stored, so a refused file leaves no trace and can be offered
  // again.
  if (kitapCevabiAlir(y) && !kitapDosyasi(y, dosya.ad, h)) return "Önce boş formu (şablonu) yükleyin.";
  const auto mukerrer = [&](std::string ad, std::string gunu) {
    Cevap kayit;
    // The record gets no "h": the fingerprint stays tied to the reply that was kept, and removing
    // this line later does not release it.
    kayit.alanlar = Tree{{"dosya", ad}, {"tarih", std::move(gunu)}, {"durum", "MÜKERRER"}};
    y.cevaplar.push_back(std::move(kayit));
    return ad.append(": aynı dosya, atlandı");
  };
  Tree& hashes = y.alanlar["hashes"];
  if (!hashes.is_array()) hashes = Tree::array();
  for (const Tree& var : hashes) {
    if (!var.is_string() || var.get_ref<const std::string&>() != h) continue;
    const std::optional<std::size_t> yer = yerineGecilecek(h, dosya.ad);
    if (!yer) return mukerrer(dosya.ad, tarih);
    // The original takes its copy's place; the copy becomes the duplicate.
    std::string satir = oku(cevap, dosya, h, tarih);
    gunlugeYaz(y.alanlar, satir, ortam);
    // After the swap cevap holds the former copy, whose name and date go into the duplicate record
    // appended at the end. The new reply keeps the twin's index.
    std::swap(y.cevaplar[*yer], cevap);
    const Tree& eski = cevap.alanlar;
    gunlugeYaz(y.alanlar, mukerrer(metinAlani(eski, "dosya"), metinAlani(eski, "tarih")), ortam);
    return satir;
  }
  // Stored before reading, so a file that turns out unreadable is remembered too and counts as a
  // duplicate when it is added again unchanged.
  hashes.push_back(h);
  std::string satir = oku(cevap, dosya, h, tarih);
  gunlugeYaz(y.alanlar, satir, ortam);
  y.cevaplar.push_back(std::move(cevap));
  return satir;
}

std::string DosyaAlimi::okuVeKarsilastir(Cevap& cevap, const GelenDosya& dosya) {
  // Needs a blank form. oku gets here only after the formless and book-answer branches, and the
  // constructor and the sample step in ekle cover the rest.
  const Analiz& sablon = *yazi().tpl;
  Tree& a = cevap.alanlar;
  const auto okunamadi = [&](std::string sorun) {
    a["durum"] = "OKUNAMADI";
    a["issues"] = Tree::array({sorun});
    return std::string(dosya.ad).append(": ").append(sorun);
  };
  Kaynak okunan;
  std::size_t sayfa = 0;
  std::string sorun;
  try {
    okunan = kaynakOku(dosya.bayt, dosya.ad);
    if (okunan.sayfalar.empty()) sorun = "Dosyada tablo bulunamadı.";
    else sayfa = sayfaSecSablon(okunan, sablon, hafiza_);
  } catch (const lib::Error& e) {
    sorun = e.what();
  }
  if (!sorun.empty()) {
    // A damaged reply still came from someone: its name tells who, so the
    // tracking waits for that sender instead of calling it missing.
    dosyaAdindan(cevap, dosya.ad);
    return okunamadi(std::move(sorun));
  }
  // Kept before the analysis is tried: if no header is found, the reply still has its sheets and
  // yenidenOku can work on them. A file that failed above has no source, and yenidenOku refuses
  // it.
  cevap.kaynak = std::make_shared<const Kaynak>(std::move(okunan));
  a["sayfa"] = sayfa;
  const SayfaKaynak& sk = cevap.kaynak->sayfalar[sayfa];
  std::shared_ptr<const Analiz> an;
  try {
    an = analyzeSrc(*cevap.kaynak, sk);
  } catch (const lib::Error& e) {
    std::string satir = okunamadi(std::string(e.what()).append(OKUNAMADI_EKI));
    dosyaAdindan(cevap, dosya.ad);
    return satir;
  }
  Karsilastirma k = compare(sablon, *an, hafiza_);
  // When an aligned header is found, analysis and comparison are replaced as a pair, because the
  // map's column numbers refer to the analysis they were made from.
  if (auto hiza = baslikHizala(sablon, *cevap.kaynak, sk, *an, k, hafiza_)) {
    an = hiza->analiz;
    k = std::move(hiza->karsilastirma);
  }
  cevap.an = an;
  haritaKoy(cevap, k.map);
  Tree sorunlar = Tree::array();
  for (const Sorun& s : k.issues) sorunlar.push_back(s.metin);
  a["issues"] = std::move(sorunlar);
  std::string_view sonuc = "birleştirmeye alındı";
  a["durum"] = "OK";
  // A mismatch is decided first, so only a reply that fits the blank form is tested for being an
  // unfilled copy.
  if (!k.ok) {
    a["durum"] = "BOZUK";
    sonuc = "şablon bozuk, onay bekliyor";
  } else if (!ornekSablon(yazi()) && bosKopya(sablon, *an, k.map)) {
    a["durum"] = "BOS";
    a["issues"] = Tree::array({BOS_KOPYA_SORUNU});
    sonuc = "boş form atlandı";
  }
  // A waiting reply is attributed already, but an unfilled copy gets no sender.
  if (a["durum"] != "BOS") ata(cevap);
  return std::string(dosya.ad)
      .append(": ")
      .append(cevap.kaynak->tur == KaynakTuru::docx ? "Word tablosu" : "Excel")
      .append(" okundu, ")
      .append(sonuc);
}

Atama cevapAtamasi(const Analiz& sablon, const Cevap& cevap, const GonderenListesi& liste) {
  Atama sonuc;
  if (!cevap.kaynak || !cevap.an) return sonuc;
  const std::string& dosyaAdi = metinAlani(cevap.alanlar, "dosya");
  try {
    // An unset sheet reads as the first one. An index outside the source throws from at() and ends
    // in the catch below as an empty result.
    const SayfaKaynak& sk = cevap.kaynak->sayfalar.at(indeksAlani(cevap.alanlar, "sayfa").value_or(0));
    sonuc = gonderenAta(sablon, sk, *cevap.an, cevapHaritasi(cevap), dosyaAdi, liste);
    // The search for an institution name is a fallback for forms without a sender list, and it
    // runs only when gonderenAta reported no finding.
    if (!sonuc.bulgu && liste.size() == 0) sonuc.bulgu = kurumBul(sablon, *cevap.an, dosyaAdi);
  } catch (const std::exception&) {
    return {};  // identification never fails loudly
  }
  return sonuc;
}

void DosyaAlimi::ata(Cevap& cevap) {
  const Atama atama = cevapAtamasi(*yazi().tpl, cevap, liste_);
  // Without a match "okul" keeps its value, so a failed attribution does not erase a sender set
  // before.
  if (atama.gonderen) gonderenKoy(cevap, *atama.gonderen, atama.yer);
  if (atama.bulgu) {
    cevap.alanlar["gk"] = atama.bulgu->ad;
    cevap.alanlar["gkYer"] = std::string(atama.bulgu->yer);
    cevap.alanlar["gkEmin"] = atama.bulgu->emin;
  }
}

// The automatic mapping of a waiting file (after a header search when the
// mapping leaves columns over); its log lines.
std::vector<std::string> DosyaAlimi::otomatikEsleVeUygula(Cevap& cevap) {
  Tree& a = cevap.alanlar;
  const Analiz& sablon = *yazi().tpl;
  const std::string dosya = metinAlani(a, "dosya");
  std::vector<std::string> satirlar;
  OtomatikEslesme e = otomatikEsle(sablon, *cevap.an);
  // A header row chosen by the user is not searched again. Otherwise one template column not
  // found, or one reply column left over, is enough to start the search.
  if (!bayrakAlani(a, "hsElle") && (!e.eksik.empty() || !e.fazla.empty())) {
    // A sheet chosen by hand limits the header search to that sheet; without one no limit is
    // passed.
    const std::optional<std::size_t> yalniz =
        bayrakAlani(a, "sayfaElle") ? std::optional<std::size_t>(a["sayfa"].get<std::size_t>()) : std::nullopt;
    if (auto aday = baslikAra(*cevap.kaynak, sablon, *cevap.an, yalniz)) {
      cevap.an = aday->analiz;
      a["sayfa"] = aday->sayfa;
      a["hs"] = aday->baslikSatiri;
      e = std::move(aday->eslesme);
      satirlar.push_back(std::string(dosya).append(": başlık ").append(std::to_string(aday->baslikSatiri + 1))
                             .append(". satırda bulundu (şablonla en iyi eşleşme)"));
    }
  }
  const std::size_t m = e.eslesen, t = e.sablonSutunu;
  const bool listeVar = liste_.size() > 0;
  // At least two columns and half of the template: of 5 columns 3 are enough (6 >= 5), 2 are not
  // (4 < 5).
  const bool yeterli = m >= 2 && 2 * m >= t;
  // One missing or extra column is enough to ask the user. A sender list raises the bar further:
  // with 10 of 10 matched and a lowest score of 0.80 the map is applied without a list but held
  // back with one.
  const bool oneri = !yeterli ||
                     (listeVar && (static_cast<double>(m) < std::ceil(0.8 * static_cast<double>(t)) || e.enDusukPuan < 0.85)) ||
                     !e.eksik.empty() || !e.fazla.empty();
  if (!oneri) {
    haritaKoy(cevap, e.map);
    a["durum"] = "OK";
    a["issues"] = Tree::array();
    a["oto"] = Tree{{"eksik", metinler(e.eksik)}, {"fazla", metinler(e.fazla)}, {"eslesen", m}, {"sablonSutunu", t}};
    // The new map may lead to a sender the first reading could not find; one already set is kept.
    if (a["okul"].is_null()) ata(cevap);
    satirlar.push_back(std::string(dosya).append(": sütunlar başlık adlarından otomatik eşlendi (")
                           .append(std::to_string(m)).append("/").append(std::to_string(t)).append(")"));
  } else if (m > 0 && m > cevapHaritasi(cevap).size()) {
    // Reached only when the proposal maps more columns than the present map: with 3 pairs in
    // place, 3 matches change nothing and 4 replace them. The status is left alone, so the reply
    // goes on waiting.
    haritaKoy(cevap, e.map);
    // Has to be the first entry, worded as in cevap_islemleri.cpp: approval removes only a
    // matching front entry and leaves the column notes after it.
    Tree sorunlar = Tree::array({"Sütunlar tam eşleşmedi; kontrol edip onaylayın"});
    if (!e.eksik.empty()) sorunlar.push_back(std::string("Dosyada bulunamadı (boş kalır): ").append(birlestir(e.eksik)));
    if (!e.fazla.empty()) sorunlar.push_back(std::string("Şablonda karşılığı yok (alınmaz): ").append(birlestir(e.fazla)));
    a["issues"] = std::move(sorunlar);
    satirlar.push_back(std::string(dosya).append(": sütunlar tam eşleşmedi, onay bekliyor"));
  }
  return satirlar;
}

std::vector<std::string> DosyaAlimi::bitir(const Ortam& ortam) {
  std::vector<std::string> satirlar;
  Yazi& y = yazi();
  if (kitapCevabiEklendi_) {
    // Cleared so that a later call does not repeat the message unless another book answer was
    // added.
    kitapCevabiEklendi_ = false;
    gunlugeYaz(y.alanlar, KITAP_CEVABI_MESAJI, ortam);
    satirlar.emplace_back(KITAP_CEVABI_MESAJI);
  }
  if (!y.tpl) return satirlar;
  for (std::size_t i = ilkYeni_; i < y.cevaplar.size(); ++i) {
    Cevap& cevap = y.cevaplar[i];
    // Unreadable files have no analysis to map, and a map edited by hand must not be overwritten.
    if (!cevap.an || metinAlani(cevap.alanlar, "durum") != "BOZUK" || bayrakAlani(cevap.alanlar, "elle")) continue;
    try {
      for (std::string& satir : otomatikEsleVeUygula(cevap)) {
        gunlugeYaz(y.alanlar, satir, ortam);
        satirlar.push_back(std::move(satir));
      }
    } catch (const lib::Error&) {
      // a failed mapping leaves the file as it was
    }
  }
  // Closes the batch: the next call handles only files added after this point, and a later
  // original no longer replaces a copy from this one.
  ilkYeni_ = y.cevaplar.size();
  return satirlar;
}

std::string DosyaAlimi::yenidenOku(std::size_t indeks, std::optional<std::size_t> sayfa,
                                   std::optional<std::size_t> baslikSatiri, const Ortam& ortam) {
  Yazi& y = yazi();
  if (!y.tpl) throw lib::Error("Önce boş formu (şablonu) yükleyin.");
  Cevap& cevap = y.cevaplar.at(indeks);
  if (!cevap.kaynak || cevap.kaynak->sayfalar.empty()) throw lib::Error("Bu dosyada seçilecek sayfa yok.");
  Tree& a = cevap.alanlar;
  const std::string dosya = metinAlani(a, "dosya");
  // Unset reads as npos, which no chosen index equals.
  constexpr std::size_t yok = static_cast<std::size_t>(-1);
  const std::size_t eskiSayfa = a.contains("sayfa") && a["sayfa"].is_number_unsigned() ? a["sayfa"].get<std::size_t>() : yok;
  const std::size_t eskiHs = a.contains("hs") && a["hs"].is_number_unsigned() ? a["hs"].get<std::size_t>() : yok;
  const bool ayniSayfa = !sayfa || *sayfa == eskiSayfa;
  // No chosen row equals only an unset "hs". If row 4 is stored and the call asks for the
  // automatic choice, the values differ and the file is read again, even after hand mapping.
  const bool ayniSatir = baslikSatiri.value_or(yok) == eskiHs;
  if (bayrakAlani(a, "elle") && ayniSayfa && ayniSatir) {
    return std::string(dosya).append(": seçim değişmedi; elle yaptığınız sütun eşlemesi korundu.");
  }
  const Analiz& sablon = *y.tpl;
  // Source, sheet and analysis stay in locals until the comparison is done; an error before that
  // leaves the reply's old state intact.
  std::shared_ptr<const Kaynak> kaynak = cevap.kaynak;
  std::size_t s = 0;
  std::shared_ptr<const Analiz> an;
  try {
    if (sayfa) {
      if (*sayfa >= kaynak->sayfalar.size()) throw lib::Error("Sayfa bulunamadı.");
      s = *sayfa;
    } else {
      // The automatic choice may rebuild the combined sheet: work on a copy.
      auto kopya = std::make_shared<Kaynak>(*kaynak);
      s = sayfaSecSablon(*kopya, sablon, hafiza_);
      kaynak = std::move(kopya);
    }
    AnalizSecenegi secenek;
    secenek.baslikSatiri = baslikSatiri;
    an = analyzeSrc(*kaynak, kaynak->sayfalar[s], secenek);
  } catch (const lib::Error& e) {
    throw lib::Error(std::string("Uygulanamadı: ").append(e.what()).append(" – başka bir sayfa ya da başlık satırı seçin."));
  }
  const Karsilastirma k = compare(sablon, *an, hafiza_);
  cevap.kaynak = std::move(kaynak);
  cevap.an = an;
  a["sayfa"] = s;
  a["hs"] = baslikSatiri ? Tree(*baslikSatiri) : Tree(nullptr);
  // Both flags have to be set before otomatikEsleVeUygula runs, since they decide whether it may
  // search for a header and on which sheets.
  a["hsElle"] = baslikSatiri.has_value();
  a["sayfaElle"] = sayfa.has_value();
  a["onay"] = false;
  a["elle"] = false;
  // The automatic-match summary described the previous map; it is written again only if the
  // automatic mapping is applied below.
  a.erase("oto");
  haritaKoy(cevap, k.map);
  Tree sorunlar = Tree::array();
  for (const Sorun& sr : k.issues) sorunlar.push_back(sr.metin);
  a["issues"] = std::move(sorunlar);
  a["durum"] = k.ok ? "OK" : "BOZUK";
  if (!gonderenVar(cevap)) ata(cevap);
  if (!k.ok) {
    try {
      for (const std::string& satir : otomatikEsleVeUygula(cevap)) gunlugeYaz(y.alanlar, satir, ortam);
    } catch (const lib::Error&) {
      // a failed mapping leaves the file as it was read
    }
  }
  // Read back from the record and not from k.ok, because the automatic mapping may have turned a
  // waiting reply into "OK".
  const std::string_view sonuc = metinAlani(a, "durum") == "OK" ? "birleştirmeye alındı" : "onay bekliyor";
  const std::size_t satir = an->h + 1;
  gunlugeYaz(y.alanlar,
             std::string(dosya).append(": ").append(cevap.kaynak->sayfalar[s].ad).append(", başlık ")
                 .append(std::to_string(satir)).append(". satır uygulandı → ").append(sonuc),
             ortam);
  return std::string(dosya).append(": başlık ").append(std::to_string(satir)).append(". satır")
      .append(baslikSatiri ? "" : " (otomatik)").append(" uygulandı → ").append(sonuc).append(".");
}

}  // namespace drv
