/*
 * Edits the workspace's sender list, kept as records under "okullar": pasting, loading from a
 * file, adding one name and removing. Replies hold a copy of their sender's record, not an index,
 * so removal and replacement go through the replies of every form to clear or renew those copies.
 * Pasting and loading then give replies without a sender another try through
 * gonderensizleriYenidenDene. Loading and removing record an undo step, and this must come before
 * the list changes.
 */
#include "app/workspace/gonderenler/gonderen_duzenle.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "app/denetim/tipler.hpp"
#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/gonderen/okul_listesi.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/alim/birim_onerisi.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "lib/error.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// A pasted column often starts with its header.
constexpr std::array<std::string_view, 16> BASLIK_KELIMELERI{
    "ad",   "adi",       "ad soyad", "adi soyadi", "isim",    "birim",        "birim adi", "birimler",
    "kurum", "kurum adi", "okul",    "okul adi",   "gonderen", "gonderen adi", "kod",       "kurum kodu"};

// Expects text already passed through norm, and matches the whole label, not a part of it.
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
  // Anything but an object gets its own end() here, so it reads as having no code.
  const auto k = okul.is_object() ? okul.find("kod") : okul.end();
  if (k == okul.end()) return {};
  if (k->is_string()) return k->get<std::string>();
  if (k->is_number()) return lib::json::stringify(*k);
  return {};
}

// The list's names (normalised) and codes, for the duplicate tests.
struct ListeDizini {
  // A picture of the list when built. Code that goes on adding must also insert each new name and
  // code here, or later duplicates in the same run pass unseen.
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
    // With two records coded k1 and k3, the search starts at k3, finds it used and gives k4. The
    // code is entered as it is handed out, so the next call gives another.
    for (std::size_t n = listeBoyu + 1;; ++n) {
      std::string kod = std::string("k").append(std::to_string(n));
      if (kodlar.insert(kod).second) return kod;
    }
  }
};

Tree kayit(std::string ad, std::string kod, std::string tur) {
  return Tree{{"ad", std::move(ad)}, {"kod", std::move(kod)}, {"tur", std::move(tur)}};
}

// The trimmed parts of a pasted line, split at tabs or semicolons.
std::vector<std::string_view> parcalar(std::string_view satir) {
  // Empty parts are kept so that columns hold their places: "A;;B" gives three parts, the middle
  // one empty. An empty line gives one empty part.
  std::vector<std::string_view> sonuc;
  for (std::size_t bas = 0;;) {
    const std::size_t son = satir.find_first_of("\t;", bas);
    sonuc.push_back(jsKirp(satir.substr(bas, son == std::string_view::npos ? std::string_view::npos : son - bas)));
    if (son == std::string_view::npos) return sonuc;
    bas = son + 1;
  }
}

// Columns a pasted header line names: it must hold a name label and a code
// label ("Kurum Kodu<TAB>Okul Adı<TAB>Türü").
struct YapistirSutunlari {
  // The defaults are the layout without a header: name first, code second, no type column.
  std::size_t ad = 0;
  std::optional<std::size_t> kod = 1;
  std::optional<std::size_t> tur;
  bool basliktan = false;
};

// Takes the first column that fits each role: "Kurum Kodu", "Okul Adı", "Türü" give code 0, name
// 1, type 2. Code labels are kept out of the name role because the word list holds them too. A
// lone "Okul Adı" is not a header line here, as it has no code column; listeyeYapistir drops it by
// its word.
std::optional<YapistirSutunlari> baslikSatiri(const std::vector<std::string_view>& p) {
  std::optional<std::size_t> ad, kod, tur;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::string k = norm(p[i]);
    if (!kod && (k == "kod" || k.ends_with(" kodu") || k.ends_with(" kod") || k == "plaka" || k == "plaka kodu")) {
      kod = i;
    } else if (!tur && (k == "tur" || k == "turu" || k.ends_with(" turu") || k == "tipi")) {
      tur = i;
    } else if (!ad && baslikKelimesi(k) && k != "kod" && k != "kurum kodu") {
      ad = i;
    }
  }
  if (!ad || !kod) return std::nullopt;
  return YapistirSutunlari{*ad, kod, tur, true};
}

// A line's sender. Without a header, the first part is the name and the
// second the code, unless the line came from a sheet whose code column is
// first: a first part in the unit type's code shape before one that is not.
Gonderen satirGonderen(const std::vector<std::string_view>& p, const YapistirSutunlari& s, BirimTuru birim) {
  const auto parca = [&](std::optional<std::size_t> i) { return i && *i < p.size() ? p[*i] : std::string_view(); };
  std::string_view ad = parca(s.ad), kod = parca(s.kod);
  // The swap needs exactly this one-sided evidence: when both parts or neither look like a code,
  // the given order stands. A header has already settled the columns, so no swap is made then.
  if (!s.basliktan && !ad.empty() && !kod.empty() && kodGecerli(Deger(ad), birim) && !kodGecerli(Deger(kod), birim)) {
    std::swap(ad, kod);
  }
  if (ad.empty()) ad = kod;  // a lone code names the sender too
  // The type column is tried first, then the name; if neither tells, the type stays empty.
  std::string tur(turTahmin(parca(s.tur)).value_or(turTahmin(ad).value_or("")));
  return Gonderen{std::string(kod), std::string(ad), std::move(tur)};
}

// Entries with a blank name are counted in neither number.
struct Eklenenler {
  std::size_t eklenen = 0;
  std::size_t zatenVar = 0;
};

// Adds senders not yet listed (by normalised name); a missing or used code
// becomes the next free automatic one.
Eklenenler gonderenleriEkle(Tree& liste, std::vector<Gonderen> yeni) {
  ListeDizini dizin(liste);
  Eklenenler e;
  for (Gonderen& g : yeni) {
    std::string anahtar = norm(g.ad);
    if (anahtar.empty()) continue;
    // The insert tests and records in one step, so a name repeated within the batch counts as
    // already there: adding A, A, B to a list holding B gives one added and two present.
    if (!dizin.adlar.insert(std::move(anahtar)).second) {
      ++e.zatenVar;
      continue;
    }
    // The empty test comes first so that an empty code is not entered as used. Of two new senders
    // sharing a code, the first keeps it and the second gets an automatic one.
    if (g.kod.empty() || !dizin.kodlar.insert(g.kod).second) g.kod = dizin.otomatikKodAl(liste.size());
    liste.push_back(kayit(std::move(g.ad), std::move(g.kod), std::move(g.tur)));
    ++e.eklenen;
  }
  return e;
}

// Both code and name must agree, so a different sender that shares the code, or has none either,
// keeps its replies.
bool ayniGonderen(const Tree& okul, const Tree& silinen) {
  return okul.is_object() && kodMetni(okul) == kodMetni(silinen) &&
         metinAlani(okul, "ad") == metinAlani(silinen, "ad");
}

// Removes sender `sira`, its replies losing their sender; its name.
std::string cikar(Calisma& calisma, std::size_t sira) {
  Tree& liste = okullar(calisma);
  // Copied before the erase, because the record is still needed to find its replies and to return
  // its name.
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

// The list replaced: a reply keeps its sender only when the new list has
// one with the same code, and then takes that record.
void listeyiDegistir(Calisma& calisma, const std::vector<Gonderen>& yeni) {
  Tree liste = Tree::array();
  std::unordered_map<std::string, std::size_t> kodlar;
  for (const Gonderen& g : yeni) {
    // emplace keeps the first record for a repeated code, so replies with that code go to the
    // earlier one. The size before the push is the record's index.
    kodlar.emplace(g.kod, liste.size());
    liste.push_back(kayit(g.ad, g.kod, g.tur));
  }
  for (Yazi& y : calisma.yazilar) {
    for (Cevap& c : y.cevaplar) {
      if (!c.alanlar.is_object()) continue;
      const auto okul = c.alanlar.find("okul");
      if (okul == c.alanlar.end() || okul->is_null()) continue;
      const auto k = kodlar.find(kodMetni(*okul));
      *okul = k == kodlar.end() ? Tree(nullptr) : liste[k->second];
    }
  }
  // Moved in last, since the loop above still copies records out of it.
  calisma.alanlar["okullar"] = std::move(liste);
}

// The index counts in the GonderenListesi and is also used on "okullar", so both must be in the
// same order.
struct Bulunan {
  std::size_t gonderen;
  std::string yer;
};

// A reply's sender from its finding's list match, else the whole evidence
// chain of its table, title area and names when it was read, else its file
// name. Identification never fails loudly: a step that throws yields nothing.
std::optional<Bulunan> yenidenBul(const GonderenListesi& liste, const Analiz* sablon, const Cevap& cevap) {
  const Tree& a = cevap.alanlar;
  try {
    // A finding that matches the list ends the search and keeps its recorded place; one that does
    // not match falls through to the next step.
    if (const std::string& bulgu = metinAlani(a, "gk"); !bulgu.empty()) {
      if (const auto g = listeEslestir(liste, bulgu)) return Bulunan{*g, metinAlani(a, "gkYer")};
    }
    if (sablon && cevap.an) {
      const Atama atama = cevapAtamasi(*sablon, cevap, liste);
      if (atama.gonderen) return Bulunan{*atama.gonderen, std::string(atama.yer)};
      // For a read reply the chain's answer is final, even when it is nothing: the file name steps
      // below are for replies without an analysis or forms without a template.
      return std::nullopt;
    }
    const std::string& dosya = metinAlani(a, "dosya");
    if (const auto g = tahmin(liste, dosya)) return Bulunan{*g, std::string(YER_DOSYA_ADI)};
    if (const auto t = dosyaAdiTani(liste, dosya)) return Bulunan{t->gonderen, std::string(t->yer)};
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

std::string listeyeYapistir(Calisma& calisma, std::string_view metin) {
  // Checked before any parsing, so an oversized text costs nothing and changes nothing.
  if (metin.size() > YAPISTIR_EN_FAZLA_BAYT) {
    throw lib::Error("Yapıştırılan metin çok uzun (en fazla 4 MB). Listeyi parça parça ekleyin.");
  }
  // The open form's unit type decides what counts as a code when a line has its columns swapped;
  // without forms it is okul.
  const BirimTuru birim = calisma.yazilar.empty() ? BirimTuru::okul : yaziBirimTuru(calisma.yazilar[aktifIndeks(calisma)]);
  YapistirSutunlari sutunlar;
  std::vector<Gonderen> yeni;
  // A last line without a line break ends at the text's size. For "A\nB", size 3, the lines are
  // 0–1 and 2–3, then bas is 4 and the loop stops. Empty text gives one blank line, whose sender
  // is dropped later for having no name.
  for (std::size_t bas = 0; bas <= metin.size();) {
    const std::size_t son = std::min(metin.find('\n', bas), metin.size());
    const std::vector<std::string_view> p = parcalar(metin.substr(bas, son - bas));
    bas = son + 1;
    if (const auto baslik = baslikSatiri(p)) {
      // A header may stand anywhere and rules the lines below it until another one comes, so
      // several pasted tables can follow each other.
      sutunlar = *baslik;
      continue;
    }
    Gonderen g = satirGonderen(p, sutunlar, birim);
    // Catches a one-column header such as "Okul", which would otherwise become a sender.
    if (baslikKelimesi(norm(g.ad))) continue;
    yeni.push_back(std::move(g));
  }
  const Eklenenler e = gonderenleriEkle(okullar(calisma), std::move(yeni));
  if (e.eklenen == 0) {
    throw lib::Error(e.zatenVar > 0 ? "Bu adlar listede zaten var." : "Eklenecek ad yok. Her satıra bir ad yazın.");
  }
  // Only the open form is tried again here, whereas listeYukle goes through every form.
  if (!calisma.yazilar.empty()) gonderensizleriYenidenDene(calisma, aktifIndeks(calisma));
  std::string mesaj = std::to_string(e.eklenen).append(" kayıt gönderen listesine eklendi");
  if (e.zatenVar > 0) mesaj.append(" (").append(std::to_string(e.zatenVar)).append(" tanesi zaten vardı)");
  return mesaj.append(".");
}

ListeYukleme listeYukle(Calisma& calisma, lib::Bytes bytes, std::string_view dosyaAdi, bool ekle, GeriAlma& geri) {
  // Read first: if the file is refused with an exception, neither the undo step nor the list has
  // been touched.
  OkulListesi okunan = okulListesiOku(bytes, dosyaAdi);
  geri.gonderenlerAdimi(calisma, "Kurum listesi yükleme");
  ListeYukleme sonuc;
  if (ekle) {
    const Eklenenler e = gonderenleriEkle(okullar(calisma), std::move(okunan.gonderenler));
    sonuc.mesaj = std::to_string(e.eklenen).append(" kayıt gönderen listesine eklendi");
    if (e.zatenVar > 0) sonuc.mesaj.append(" (").append(std::to_string(e.zatenVar)).append(" tanesi zaten vardı)");
    sonuc.mesaj.append(".");
  } else {
    listeyiDegistir(calisma, okunan.gonderenler);
    sonuc.mesaj = okulListesiSayaci(okunan.gonderenler.size());
    // Repeated codes are reported only when replacing, since adding gives a repeated code a new
    // automatic one.
    sonuc.uyari = tekrarKodUyarisi(okunan.tekrarKodlar);
  }
  sonuc.sayac = okulListesiSayaci(okullar(calisma).size());
  // Runs after the list is final, so replies that lost their sender in a replacement can be
  // matched to a new record.
  for (std::size_t y = 0; y < calisma.yazilar.size(); ++y) gonderensizleriYenidenDene(calisma, y);
  if (!calisma.yazilar.empty()) {
    if (auto birim = birimTuruOner(calisma, calisma.yazilar[aktifIndeks(calisma)])) sonuc.birim = std::move(*birim);
  }
  return sonuc;
}

// Both the name and the reply's place are checked before the list grows, so a bad index does not
// leave a sender added without its file. The new record gets an automatic code and no type.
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
    // The reply gets a copy of the finished record, code included, because cikar later finds
    // replies by code and name.
    cevap->alanlar["okul"] = liste.back();
    cevap->alanlar["tYer"] = "elle";
  }
  return std::string(isim).append(" listeye eklendi.");
}

std::string listedenCikar(Calisma& calisma, std::size_t sira, GeriAlma& geri) {
  const Tree& liste = okullar(calisma);
  if (sira >= liste.size()) throw lib::Error("Gönderen listede bulunamadı.");
  // The name for the undo label has to be read while the record is still in the list.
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
  // Choices 1, 4, 1, 9 on a list of six become 4, 1. A repeated index left in would remove the
  // sender that had just slid into that place.
  siralar.erase(std::unique(siralar.begin(), siralar.end()), siralar.end());
  for (const std::size_t s : siralar) {
    // One step per sender, taken just before its removal, is what lets each undo bring back a
    // single one.
    geri.gonderenlerAdimi(calisma, std::string(metinAlani(okullar(calisma)[s], "ad")).append(" çıkarma"));
    cikar(calisma, s);
  }
  return std::to_string(siralar.size())
      .append(" kayıt gönderen listesinden çıkarıldı. Ctrl+Z her basışta birini geri getirir.");
}

std::string listeSayisiSatiri(const Calisma& calisma) {
  const auto liste = calisma.alanlar.find("okullar");
  // Reads without creating the list, so a workspace that has none counts 0.
  const std::size_t n = liste != calisma.alanlar.end() && liste->is_array() ? liste->size() : 0;
  return std::to_string(n).append(" kayıt yüklü (okul / kurum / birim)");
}

// Gives a sender to replies that have none and returns how many were found. Replies that already
// have one, that carry the gkElleYok flag, or that are marked MÜKERRER or BOS are left alone.
// Without a sender list for the form it returns 0 at once.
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
    std::optional<Bulunan> t = yenidenBul(liste, yazi.tpl.get(), cevap);
    // The bound check covers a match whose index has no record in "okullar"; such a reply stays
    // without a sender.
    if (!t || t->gonderen >= kayitlar.size()) continue;
    a["okul"] = kayitlar[t->gonderen];
    a["tYer"] = std::move(t->yer);
    ++bulunan;
  }
  return bulunan;
}

}  // namespace drv
