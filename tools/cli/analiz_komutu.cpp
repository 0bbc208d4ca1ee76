/*
 * Analyses one reply file, optionally against a blank form and a sender list, and prints a single
 * JSON object. The blank form is analysed first because it steers which sheet of the reply is
 * chosen. The reply's analysis is then compared with it and may be replaced by a realigned one,
 * and the sender is looked up last, with the final analysis and column map. All output is
 * collected in the writer and printed at the end, so an error thrown on the way leaves no partial
 * JSON on standard output.
 */
#include "tools/cli/analiz_komutu.hpp"

#include <iostream>
#include <optional>

#include "app/analiz/analiz.hpp"
#include "app/analiz/analiz_json.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/gonderen/atama.hpp"
#include "app/gonderen/birim.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/gonderen/okul_listesi.hpp"
#include "lib/error.hpp"
#include "lib/json/writer.hpp"
#include "tools/cli/dosya.hpp"
#include "tools/cli/secenek.hpp"

namespace cli {

namespace {

struct Secenekler {
  std::string dosya, sablon, gonderenler;
  drv::BirimTuru birim = drv::BirimTuru::okul;
};

Secenekler secenekleriOku(const std::vector<std::string>& a) {
  Secenekler s;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // An option is recognised only when a value follows it. A trailing --sablon therefore reaches
    // the last branch and is reported as not understood, and so does a second file name, because
    // dosya is already filled.
    const bool degerVar = i + 1 < a.size();
    if (a[i] == "--sablon" && degerVar) {
      s.sablon = a[++i];
    } else if (a[i] == "--gonderenler" && degerVar) {
      s.gonderenler = a[++i];
    } else if (a[i] == "--birim" && degerVar) {
      s.birim = birimSecenegi(a[++i]);
    } else if (s.dosya.empty() && !a[i].starts_with("--")) {
      s.dosya = a[i];
    } else {
      throw lib::Error("Anlaşılmayan bağımsız değişken: " + a[i]);
    }
  }
  if (s.dosya.empty()) throw lib::Error("Dosya belirtilmedi.");
  return s;
}

drv::Kaynak oku(const std::string& yol) { return drv::kaynakOku(dosyaOku(yol), dosyaAdi(yol)); }

// The sender list as the page reads it.
drv::GonderenListesi listeOku(const std::string& yol) {
  return drv::GonderenListesi(drv::okulListesiOku(dosyaOku(yol), dosyaAdi(yol)).gonderenler);
}

// Writes one complete object, so the caller must have written its key just before.
void karsilastirmaYaz(lib::json::Writer& w, const drv::Karsilastirma& k) {
  w.begin_object().key("map").begin_object();
  // JSON keys are strings, so the column number on the left of the map is converted; the right
  // side stays a value.
  for (const auto& [t, r] : k.map) w.key(std::to_string(t)).value(r);
  w.end_object();
  const auto metinler = [&](const char* ad, const std::vector<const drv::Sorun*>& sorunlar) {
    w.key(ad).begin_array();
    for (const auto* s : sorunlar) w.value(s->metin);
    w.end_array();
  };
  w.key("issues").begin_array();
  for (const auto& s : k.issues) w.value(s.metin);
  w.end_array();
  metinler("engel", k.engel());
  metinler("notlar", k.notlar());
  w.key("ok").value(k.ok).end_object();
}

}  // namespace

int analizKomutu(const std::vector<std::string>& argumanlar) {
  const Secenekler s = secenekleriOku(argumanlar);
  drv::Kaynak cevap = oku(s.dosya);
  const drv::EslesmeHafizasi hafiza;

  std::optional<drv::Kaynak> sablon;
  std::shared_ptr<const drv::Analiz> sablonAnalizi;
  if (!s.sablon.empty()) {
    sablon = oku(s.sablon);
    sablonAnalizi = drv::analyzeSrc(*sablon, sablon->sayfalar[drv::sayfaSec(*sablon)]);
  }
  const std::size_t sayfaNo =
      sablonAnalizi ? drv::sayfaSecSablon(cevap, *sablonAnalizi, hafiza) : drv::sayfaSec(cevap);
  // A reference into cevap, so cevap must stay alive and its sheet list unchanged until the sender
  // has been found.
  const drv::SayfaKaynak& sayfa = cevap.sayfalar.at(sayfaNo);
  auto analiz = drv::analyzeSrc(cevap, sayfa);

  lib::json::Writer w;
  w.begin_object().key("dosya").value(dosyaAdi(s.dosya));
  w.key("birimTuru").value(drv::birimTuruAnahtari(s.birim));
  w.key("sayfa").begin_object().key("index").value(static_cast<double>(sayfaNo));
  w.key("ad").value(sayfa.ad).end_object();

  std::optional<drv::Karsilastirma> karsilastirma;
  if (sablonAnalizi) {
    karsilastirma = drv::compare(*sablonAnalizi, *analiz, hafiza);
    // An empty result keeps the first analysis and comparison. Otherwise both are replaced
    // together, so that the column map written below belongs to the analysis written beside it.
    if (auto hizali = drv::baslikHizala(*sablonAnalizi, cevap, sayfa, *analiz, *karsilastirma, hafiza)) {
      analiz = hizali->analiz;
      karsilastirma = std::move(hizali->karsilastirma);
    }
  }
  w.key("analiz");
  drv::analizYaz(w, *analiz);
  if (karsilastirma) {
    w.key("karsilastirma");
    karsilastirmaYaz(w, *karsilastirma);
  }
  // Without a list the keys gonderen and bulgu are left out; with one, gonderen is present even
  // when nobody matched, as null.
  if (!s.gonderenler.empty()) {
    const drv::GonderenListesi liste = listeOku(s.gonderenler);
    // Without a blank form the reply's own analysis takes its place and the column map is empty.
    const drv::Analiz& karsi = sablonAnalizi ? *sablonAnalizi : *analiz;
    const drv::SutunHaritasi harita = karsilastirma ? karsilastirma->map : drv::SutunHaritasi{};
    const drv::Atama atama =
        drv::gonderenAta(karsi, sayfa, *analiz, harita, dosyaAdi(s.dosya), liste);
    w.key("gonderen");
    if (atama.gonderen) {
      const drv::Gonderen& g = liste[*atama.gonderen];
      w.begin_object().key("kod").value(g.kod).key("ad").value(g.ad);
      w.key("tYer").value(atama.yer).end_object();
    } else {
      w.null();
    }
    // Written independently of the match, so a finding can appear beside a null gonderen.
    if (atama.bulgu) {
      w.key("bulgu").begin_object().key("ad").value(atama.bulgu->ad);
      w.key("yer").value(atama.bulgu->yer).key("emin").value(atama.bulgu->emin).end_object();
    }
  }
  w.end_object();
  std::cout << w.text() << '\n';
  return 0;
}

}  // namespace cli
