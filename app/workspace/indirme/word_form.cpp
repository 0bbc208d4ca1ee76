/*
 * Fills a form's own .docx template with the summed answers of its row-labelled tables and adds
 * extra pages about the senders. wordFormu gets the tables from parcalar, lets formCevaplari
 * attach the replies, and turns each suitable table into a write request. ekSayfalar then builds
 * the added pages from the same parts, and docxSablonaYaz writes both into the decoded template.
 * Failures end up as lines in `gunluk` and an empty result, so the caller sees no exception from
 * this work.
 */
#include "app/workspace/indirme/word_form.hpp"

#include <exception>

#include "app/analiz/karsilastir.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/sablon/word_formu.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/form_cevaplari.hpp"
#include "lib/text/base64.hpp"

namespace drv {

namespace {

constexpr std::string_view FORMA_YAZILAMADI = "Word formuna yazılamadı: ";
constexpr std::string_view GONDERMEYENLER = "Göndermeyenler";

std::vector<std::vector<FormDegeri>> formDegerleri(const Tablo& t) {
  std::vector<std::vector<FormDegeri>> out(t.satirlar.size());
  for (std::size_t r = 0; r < t.satirlar.size(); ++r) {
    for (const Deger& d : t.satirlar[r]) {
      // A number stays numeric with no text, and any other value is passed as text with no number.
      out[r].push_back(d.sayi_mi() ? FormDegeri{d.sayi(), {}} : FormDegeri{std::nullopt, metne(d)});
    }
  }
  return out;
}

// Every table of the form (the combined sheet left out); nothing when a
// table's place in the document is unknown.
std::optional<std::vector<FormParcasi>> parcalar(const Yazi& yazi) {
  const Kaynak& kaynak = *yazi.tplKaynak;
  const std::vector<const SayfaKaynak*> liste = sayfaListesi(kaynak);
  std::vector<FormParcasi> out;
  for (const SayfaKaynak* s : liste) {
    // One table without a known place rejects the whole form, since a partly filled document would
    // look complete.
    if (!s->belgeTablosu) return std::nullopt;
    // The index comes from pointer distance, so the listed sheets must be elements of
    // kaynak.sayfalar itself and not copies.
    const auto konum = static_cast<std::size_t>(s - kaynak.sayfalar.data());
    // A single table is the merge's own: its replies map onto its analysis.
    std::shared_ptr<const Analiz> an =
        liste.size() == 1 && konum == sablonSayfasi(yazi) ? yazi.tpl : analyzeSrc(kaynak, *s);
    out.push_back({s->ad, konum, s, std::move(an), {}});
  }
  return out;
}

std::vector<WordEkSayfa> ekSayfalar(const Calisma& calisma, const Yazi& yazi, const std::vector<FormParcasi>& p,
                                    std::vector<std::string>& gunluk) {
  std::vector<FormTablosu> tablolar;
  for (const FormParcasi& parca : p) tablolar.push_back({parca.an.get(), parca.cevaplar});
  const std::vector<Gonderici> kimler = gondericiler(p);
  std::vector<WordEkSayfa> out;
  // At most MAX_OKUL_EK senders get a page of their own. With three more than that, a single
  // closing page carries a note for the remaining 3.
  for (std::size_t i = 0; i < kimler.size() && i < MAX_OKUL_EK; ++i) {
    out.push_back({gonderenAdi(kimler[i].okul), okulEkAoa(tablolar, kimler[i].okul)});
  }
  if (kimler.size() > MAX_OKUL_EK) out.push_back({"Diğer okullar", digerOkullarNotu(kimler.size() - MAX_OKUL_EK)});
  if (gonderenListesiVar(calisma, yazi)) {
    try {
      // Both sender pages are computed before either is added. A failure is logged and costs just
      // these pages, while the filled form and the pages above are kept.
      const GonderenSayfalari gg = gonderenSayfalari(calisma, yazi);
      out.push_back({std::string(GONDERENLER_SAYFASI), formDegerleri(gg.gonderenler)});
      out.push_back({std::string(GONDERMEYENLER), formDegerleri(gg.gelmeyenler)});
    } catch (const std::exception& e) {
      gunluk.push_back(std::string("GG eklenemedi: ") + e.what());
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> wordFormu(const Calisma& calisma, const Yazi& yazi,
                                                   std::vector<std::string>& gunluk) {
  if (!yazi.tpl || !yazi.tplKaynak || bayrakAlani(yazi.alanlar, "formsuz")) return std::nullopt;
  if (!sonuylaBiter(metinAlani(yazi.alanlar, "tplHamAd"), ".docx")) return std::nullopt;
  try {
    std::optional<std::vector<FormParcasi>> p = parcalar(yazi);
    if (!p) {
      gunluk.push_back(std::string(FORMA_YAZILAMADI) +
                       "tabloların belgedeki yeri bilinmiyor; boş formu yeniden yükleyin.");
      return std::nullopt;
    }
    // Declared outside the loop so the analyses it holds stay alive while the parts' replies are
    // read, up to the final write.
    std::vector<std::shared_ptr<const Analiz>> tut;
    formCevaplari(calisma, yazi, *p, tut);
    std::vector<WordDoldurma> istekler;
    for (FormParcasi& parca : *p) {
      // Only a row-labelled table is summed cell by cell: the rows of a
      // list belong to different senders.
      if (parca.cevaplar.empty() || !formDoldurmaUygun(*parca.an)) continue;
      std::vector<FormHucresi> hucreler = formDoldurHucreleri(*parca.an, parca.cevaplar);
      if (hucreler.empty()) continue;
      for (FormHucresi& h : hucreler) {
        // Cells come numbered within the analysed grid, while the request addresses the document's
        // table. With kokSatir 1, grid row 2 becomes table row 3; columns shift the same way by
        // kokSutun.
        h.r += parca.sayfa->kokSatir;
        h.c += parca.sayfa->kokSutun;
      }
      istekler.push_back({*parca.sayfa->belgeTablosu, std::move(hucreler)});
      parca.yazildi = true;
    }
    // Extra pages alone do not justify a document: if no table received a cell, nothing is
    // returned and nothing is logged.
    if (istekler.empty()) return std::nullopt;
    const std::vector<WordEkSayfa> ekler = ekSayfalar(calisma, yazi, *p, gunluk);
    const std::vector<std::uint8_t> sablon = lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam"));
    return docxSablonaYaz(sablon, istekler, ekler);
  } catch (const std::exception& e) {
    gunluk.push_back(std::string(FORMA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
}

}  // namespace drv
