/*
 * Turns a form's replies into the rows of its file table and holds no state between calls.
 * dosyaSatirlari first counts the merged replies per sender, then fills one row per reply, and
 * asks durumMetni for the text near the end, because that text is built from the row's status,
 * sender and issue list. cevapFormulNotu adds formula errors to those issues, and bekleyenNedeni
 * reads the same list from a finished row.
 */
#include "app/workspace/alim/dosya_listesi.hpp"

#include <unordered_map>

#include "app/denetim/formul_hatasi.hpp"
#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/toplu_ozet.hpp"

namespace drv {

namespace {

// Compared as a whole string with a row's first issue, so one changed letter here makes
// bekleyenNedeni repeat the note as a reason.
constexpr std::string_view ESLESMEDI_NOTU = "Sütunlar tam eşleşmedi; kontrol edip onaylayın";

// The pointer leads into the reply's own fields and holds only while they stay unchanged.
// gonderenVar has to be asked first, since the found field is then dereferenced directly.
const lib::json::Tree* okulOf(const Cevap& c) {
  if (!gonderenVar(c)) return nullptr;
  return &*c.alanlar.find("okul");
}

std::string notlar(const std::vector<std::string>& sorunlar) {
  std::string s;
  for (const auto& n : sorunlar) s.append(s.empty() ? "" : " · ").append(n);
  return s;
}

// The status text of a file as its detail shows it.
std::string durumMetni(const DosyaSatiri& s, const Cevap& c, bool listeVar, bool formsuz, std::size_t kardes) {
  std::string m;
  if (s.durum == "BOS") {
    m = "Boş form – birleştirmeye alınmadı";
  } else if (s.durum == "OK" && listeVar && s.gonderenKod.empty()) {
    // Tested before the plain OK case: with a sender list, an OK reply without a sender code stops
    // here and gets neither the approval wording nor the same-sender warning.
    m = "Gönderen seçin – henüz sayılmıyor";
  } else if (s.durum == "OK") {
    m = bayrakAlani(c.alanlar, "onay") ? "Onaylandı, birleştirmeye alındı"
        : formsuz                      ? "Cevap alındı"
                                       : "Birleştirmeye alındı";
    // The count includes this file, so 2 means one other merged file. A reply without a sender
    // code comes in with 0.
    if (kardes >= 2) {
      m.append(" ⚠ Aynı göndericiden ").append(std::to_string(kardes)).append(" dosya var");
      if (!formsuz) m.append(", hepsi toplanıyor; fazlasını silin");
    }
  } else if (s.durum == "BOZUK") {
    m = "Onay bekliyor";
  } else if (s.durum == "MÜKERRER") {
    m = "Aynı dosya, atlandı";
  } else {
    m = "Okunamadı";
    // The reader's own words, for whoever looks under "Ayrıntı".
    if (!s.sorunlar.empty()) m.append(": ").append(s.sorunlar.front());
  }
  if (bayrakAlani(c.alanlar, "elle")) m.append(" (eşleme elle)");
  // A waiting file's issues stay out of this text; bekleyenNedeni words them.
  if (s.durum == "OK" && !s.sorunlar.empty()) m.append(" Not: ").append(notlar(s.sorunlar));
  return m;
}

}  // namespace

std::string cevapFormulNotu(const Yazi& yazi, const Cevap& cevap) {
  if (!yazi.tpl || !cevap.kaynak || !cevap.an) return {};
  const std::string& durum = metinAlani(cevap.alanlar, "durum");
  if (durum != "OK" && durum != "BOZUK") return {};
  for (const SayfaKaynak& sayfa : cevap.kaynak->sayfalar) {
    // The first sheet the analysis lies on decides the result; errors on other sheets are not
    // looked at.
    if (!cevap.an->aoa.uzerinde(sayfa.aoa, cevap.kaynak->metinler)) continue;
    // Drawn on every redraw: no map is built for the many files without errors.
    if (sayfa.hatalar.empty()) return {};
    return formulHatasiNotu(formulHatalari(sayfa, *yazi.tpl, *cevap.an, cevapHaritasi(cevap)));
  }
  return {};
}

std::vector<DosyaSatiri> dosyaSatirlari(const Calisma& calisma, const Yazi& yazi) {
  const bool listeVar = gonderenListesiVar(calisma, yazi);
  const bool formsuz = bayrakAlani(yazi.alanlar, "formsuz");
  // Merged files per sender, counted once for every row.
  std::unordered_map<std::string, std::size_t> birlesen;
  for (const Cevap& c : yazi.cevaplar) {
    const auto* okul = okulOf(c);
    // Senders without a code gather under the empty key, which the rows below do not look up.
    if (okul && metinAlani(c.alanlar, "durum") == "OK") ++birlesen[metinAlani(*okul, "kod")];
  }
  std::vector<DosyaSatiri> satirlar;
  satirlar.reserve(yazi.cevaplar.size());
  for (std::size_t i = 0; i < yazi.cevaplar.size(); ++i) {
    const Cevap& c = yazi.cevaplar[i];
    DosyaSatiri s;
    s.indeks = i;
    const lib::json::Tree& a = c.alanlar;
    s.dosya = metinAlani(a, "dosya");
    s.durum = metinAlani(a, "durum");
    s.tarih = metinAlani(a, "tarih");
    if (const auto* okul = okulOf(c)) {
      s.gonderenKod = metinAlani(*okul, "kod");
      s.gonderenAd = metinAlani(*okul, "ad");
    }
    s.bulgu = metinAlani(a, "gk");
    s.bulguYer = metinAlani(a, "gkYer");
    s.bulguEmin = bayrakAlani(a, "gkEmin");
    if (a.is_object()) {
      if (const auto sorunlar = a.find("issues"); sorunlar != a.end() && sorunlar->is_array()) {
        for (const auto& n : *sorunlar) {
          if (n.is_string()) s.sorunlar.push_back(n.get<std::string>());
        }
      }
    }
    // Goes into the row's copy, so the stored issues do not grow with each redraw. It has to come
    // before durumMetni, which appends the issues of an OK row.
    if (std::string formul = cevapFormulNotu(yazi, c); !formul.empty()) s.sorunlar.push_back(std::move(formul));
    s.rozet = durumRozeti(c, listeVar);
    s.dikkat = s.durum != "OK" || (listeVar && s.gonderenKod.empty());
    const std::size_t kardes = s.gonderenKod.empty() ? 0 : birlesen[s.gonderenKod];
    // With two OK files and one waiting file from the same sender, kardes is 2 for all three, but
    // only the two OK rows are marked.
    s.cokDosyali = s.durum == "OK" && kardes >= 2;
    s.sayfaSecilebilir = c.kaynak && !c.kaynak->sayfalar.empty() && !formsuz;
    s.eslesme = eslesmeSayisi(yazi, c);
    s.otomatikEslendi = s.durum == "OK" && a.is_object() && a.contains("oto") && a["oto"].is_object();
    s.durumMetni = durumMetni(s, c, listeVar, formsuz, kardes);
    satirlar.push_back(std::move(s));
  }
  return satirlar;
}

std::string bekleyenNedeni(const DosyaSatiri& satir) {
  if (satir.durum == "OKUNAMADI") return satir.sorunlar.empty() ? std::string() : okunamadiMetni(satir.sorunlar.front());
  std::string neden;
  std::size_t n = 0;
  for (std::size_t i = 0; i < satir.sorunlar.size() && n < 3; ++i) {
    // The skipped note does not use up one of the three places: the note followed by A, B, C, D
    // gives "Neden: A; B; C".
    if (i == 0 && satir.sorunlar[i] == ESLESMEDI_NOTU) continue;
    neden.append(neden.empty() ? "" : "; ").append(satir.sorunlar[i]);
    ++n;
  }
  return std::string("Neden: ").append(neden.empty() ? "sütun adları ya da sırası farklı" : neden);
}

}  // namespace drv
