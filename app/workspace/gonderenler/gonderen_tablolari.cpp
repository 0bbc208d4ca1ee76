/*
 * Builds the sender tables of a form's downloads as rows of cells, only reading the workspace.
 * With a sender list, the rows follow that list, and a sender's state is looked up by code in the
 * map from yaziDurumlari. Without one, they come from the units that actually arrived.
 * gonderenTablosu chooses between the two, gelmeyenTablosu needs the list and otherwise explains
 * how to load it, and gonderenSayfalari calls both and fills in a message when nobody is listed.
 */
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/birlestirme/takip.hpp"
#include "app/gonderen/birim.hpp"
#include "app/workspace/alim/dosya_listesi.hpp"
#include "app/workspace/gonderenler/gelen_birimler.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// The separator depends on whether the result is still empty, so a leading empty part leaves no
// stray separator: {"", "a"} joined with ", " gives "a".
std::string birlesik(const std::vector<std::string>& parcalar, std::string_view ayrac) {
  std::string s;
  for (const std::string& p : parcalar) s.append(s.empty() ? "" : ayrac).append(p);
  return s;
}

// Distinct file names of the replies, in their order.
std::vector<std::string> dosyalar(const Yazi& yazi, const std::vector<std::size_t>& cevaplar) {
  std::vector<std::string> d;
  for (const std::size_t i : cevaplar) {
    const std::string& ad = metinAlani(yazi.cevaplar[i].alanlar, "dosya");
    if (std::find(d.begin(), d.end(), ad) == d.end()) d.push_back(ad);
  }
  return d;
}

// The distinct column notes of the merged replies, " ; " between them.
std::string notlar(const Yazi& yazi, const std::vector<std::size_t>& cevaplar) {
  std::vector<std::string> n;
  for (const std::size_t i : cevaplar) {
    const Tree& a = yazi.cevaplar[i].alanlar;
    // Replies that were not merged add no notes, although their file names still appear in the
    // sender's row.
    if (metinAlani(a, "durum") != "OK") continue;
    const auto sorunlar = a.find("issues");
    if (sorunlar != a.end() && sorunlar->is_array()) {
      for (const Tree& s : *sorunlar) {
        if (s.is_string() && std::find(n.begin(), n.end(), s.get<std::string>()) == n.end()) n.push_back(s.get<std::string>());
      }
    }
    // The formula note is worked out from the reply instead of being stored in "issues", so it is
    // added even when that field is missing or not an array.
    if (std::string formul = cevapFormulNotu(yazi, yazi.cevaplar[i]); !formul.empty()) n.push_back(std::move(formul));
  }
  return birlesik(n, " ; ");
}

// A sender that sent something not yet merged: waiting for approval, or
// for a file that can be read.
std::string_view bekleyenDurumu(const GonderenDurumu& d) {
  // Call this only for a sender found in the state map that is not DURUM_VERDI: whatever is not
  // DURUM_OKUNAMADI is reported as waiting for approval.
  return d.durum == DURUM_OKUNAMADI ? "Dosya okunamadı, yeniden isteyin" : "Onay bekliyor";
}

// The header's width has to match the rows of both builders: four cells, plus a fifth under the
// same `notlu` flag that makes them append a note.
void baslikKoy(Tablo& t, bool notlu) {
  t.satirlar.push_back({Deger("Gönderen"), Deger("Durum"), Deger("Dosya"), Deger("Geliş tarihi")});
  if (notlu) t.satirlar.back().push_back(Deger("Not (şablona göre eksik / fazla sütun)"));
}

// Writes a row for each listed sender in list order, including those with no reply.
Tablo listeyeGore(const Calisma& calisma, const Yazi& yazi, bool notlu) {
  Tablo t;
  baslikKoy(t, notlu);
  const DurumHaritasi durumlar = yaziDurumlari(calisma, yazi);
  // Reply indexes grouped by sender code. Several parts can belong to one reply, so an index
  // already present is not added again; otherwise its notes would be gathered repeatedly. Parts
  // without a sender or code cannot be matched to the list and are left out.
  std::unordered_map<std::string, std::vector<std::size_t>> kodaGore;
  for (const GelenParca& p : gelenParcalar(calisma, yazi)) {
    if (!p.gonderen || p.gonderen->kod.empty()) continue;
    std::vector<std::size_t>& c = kodaGore[p.gonderen->kod];
    if (std::find(c.begin(), c.end(), p.cevap) == c.end()) c.push_back(p.cevap);
  }
  // A lasting empty list for senders without replies, so that `cevaplar` below can be a reference
  // in both cases without copying or dangling.
  static const std::vector<std::size_t> hic;
  for (const Gonderen& g : gonderenler(calisma, yazi)) {
    const auto d = durumlar.find(g.kod);
    // A code missing from the map means nothing came; a code that is present is either merged or
    // still waiting.
    std::string_view durum = "Göndermedi";
    if (d != durumlar.end()) durum = d->second.durum == DURUM_VERDI ? "Gönderdi" : bekleyenDurumu(d->second);
    const auto c = kodaGore.find(g.kod);
    const std::vector<std::size_t>& cevaplar = c != kodaGore.end() ? c->second : hic;
    t.satirlar.push_back({t.metin(g.ad), Deger(durum), t.metin(birlesik(dosyalar(yazi, cevaplar), ", ")),
                          t.metin(d != durumlar.end() ? gunAyYilMetni(d->second.tarih) : std::string())});
    if (notlu) t.satirlar.back().push_back(t.metin(notlar(yazi, cevaplar)));
  }
  return t;
}

// The header is added only with the first unit that is not excluded, so the table stays without
// rows when there is none. A unit appears here because something came from it, hence the fixed
// "Gönderdi".
Tablo birimlereGore(const Calisma& calisma, const Yazi& yazi, bool notlu) {
  Tablo t;
  for (const GelenBirim& b : gelenBirimler(calisma, yazi)) {
    if (b.haric) continue;
    if (t.satirlar.empty()) baslikKoy(t, notlu);
    t.satirlar.push_back({t.metin(b.ad), Deger("Gönderdi"), t.metin(birlesik(b.dosyalar, ", ")),
                          t.metin(gunAyYilMetni(ilkCevapTarihi(b, yazi)))});
    if (notlu) t.satirlar.back().push_back(t.metin(notlar(yazi, b.cevaplar)));
  }
  return t;
}

}  // namespace

Tablo gonderenTablosu(const Calisma& calisma, const Yazi& yazi, bool notlu) {
  return gonderenListesiVar(calisma, yazi) ? listeyeGore(calisma, yazi, notlu) : birimlereGore(calisma, yazi, notlu);
}

Tablo gelmeyenTablosu(const Calisma& calisma, const Yazi& yazi) {
  Tablo t;
  if (!gonderenListesiVar(calisma, yazi)) {
    for (const char* satir : {"Göndermeyen listesi için önce gönderen listesini (okul / kurum / birim) yükleyin.",
                              "Nasıl: Kurum Bilgileri bölümünde Excel/CSV seçin ya da \"Gönderen listesi\"ne ad ekleyin "
                              "(+ Listeye ekle / yapıştır).",
                              "Liste yüklendikten sonra burada kimlerin göndermediği görünür."}) {
      t.satirlar.push_back({Deger(satir)});
    }
    return t;
  }
  t.satirlar.push_back({Deger("Sıra"), Deger(etiket(Etiket::gonderen, yaziBirimTuru(yazi))), Deger("Kod"), Deger("Durum")});
  const DurumHaritasi durumlar = yaziDurumlari(calisma, yazi);
  const std::vector<Gonderen> liste = gonderenler(calisma, yazi);
  // Numbers the rows written, not positions in the list. If the second of three senders has sent,
  // the others get 1 and 2 and the closing line reads "1 / 3 gönderdi".
  int sira = 0;
  std::size_t gonderen = 0;
  for (const Gonderen& g : liste) {
    const auto d = durumlar.find(g.kod);
    if (d != durumlar.end() && d->second.durum == DURUM_VERDI) {
      ++gonderen;
      continue;
    }
    // Automatic codes are internal keys, so the code cell is left blank for them.
    t.satirlar.push_back({Deger(++sira), t.metin(g.ad), t.metin(otomatikKod(g.kod) ? std::string() : g.kod),
                          Deger(d != durumlar.end() ? bekleyenDurumu(d->second) : "Göndermedi")});
  }
  if (sira == 0) t.satirlar.push_back({Deger("Listedeki herkes gönderdi.")});
  t.satirlar.emplace_back();
  t.satirlar.push_back({t.metin(std::to_string(gonderen).append(" / ").append(std::to_string(liste.size())).append(" gönderdi"))});
  return t;
}

GonderenSayfalari gonderenSayfalari(const Calisma& calisma, const Yazi& yazi) {
  GonderenSayfalari s{gonderenTablosu(calisma, yazi, true), gelmeyenTablosu(calisma, yazi)};
  // A header alone is one row, so fewer than two rows covers both the list's header without
  // senders and the completely empty table of birimlereGore. The sheet then gets its own header
  // and a message.
  if (s.gonderenler.satirlar.size() < 2) {
    s.gonderenler = Tablo();
    s.gonderenler.satirlar.push_back({Deger("Gönderen"), Deger("Durum"), Deger("Dosya"), Deger("Geliş tarihi"), Deger("Not")});
    s.gonderenler.satirlar.push_back({Deger("Bu birleştirmede gönderen dosya yok.")});
  }
  return s;
}

}  // namespace drv
