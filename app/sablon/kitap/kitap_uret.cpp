/*
 * Fills a template book from the answer files and appends a report sheet. The template is read
 * once into views that decide what to write, while the package bytes in k.out are passed from step
 * to step and changed. Labelled sheets are filled first when hooks are given, then each remaining
 * sheet gets a table plan or, failing that, a cell plan. Answer sheets left over, unreadable files
 * and a failed label step become report rows. Recalculation and the report sheet come last, on the
 * reopened package.
 */
#include "app/sablon/kitap/kitap_uret.hpp"

#include <optional>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "app/sablon/kitap/kitap_plan.hpp"
#include "app/sablon/kitap/kitap_tablo.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

// The order of the values must match the header row pushed in kitapUret; kitapMesaji reads the
// second one as the status.
std::vector<RaporHucresi> satir(std::string sayfa, std::string durum, std::size_t yazilan, std::size_t farkli,
                                std::size_t yersiz, std::string not_) {
  return {std::move(sayfa), std::move(durum), static_cast<double>(yazilan), static_cast<double>(farkli),
          static_cast<double>(yersiz), std::move(not_)};
}

// Step 2 of a mixed book: the labelled sheets filled, or why not.
struct EtiketAdimi {
  bool doldu = false;
  std::vector<std::size_t> yazim;
  std::string neden;
};

// An empty neden with doldu false means there was nothing to do, and no report row follows. On
// failure out is left as it was, since it is replaced only after a successful fill.
EtiketAdimi etiketleriDoldur(const EtiketKancalari* etiket, std::size_t sayfaSayisi, std::vector<std::uint8_t>& out) {
  EtiketAdimi a;
  if (!etiket) return a;
  bool var = false;
  for (std::size_t i = 0; i < sayfaSayisi && !var; ++i) var = etiket->etiketli(i);
  if (!var) return a;
  if (const std::optional<std::string> uyari = etiket->kisiYok()) {
    a.neden = uyari->empty() ? std::string(KISI_LISTESI_YOK) : *uyari;
    return a;
  }
  std::variant<EtiketDolumu, std::string> sonuc;
  try {
    // Passes a copy, so out still holds the running package if the hook throws or returns a
    // reason.
    sonuc = etiket->doldur(out);
  } catch (const std::exception& e) {
    // a label fill that cannot run leaves the other sheets to fill
    sonuc = std::string(e.what());
  }
  if (auto* neden = std::get_if<std::string>(&sonuc)) {
    a.neden = std::move(*neden);
    return a;
  }
  EtiketDolumu& d = std::get<EtiketDolumu>(sonuc);
  out = std::move(d.out);
  a.yazim = std::move(d.yazim);
  // Pads a short count list with zeros, so the caller can index it by any template sheet.
  a.yazim.resize(sayfaSayisi, 0);
  a.doldu = true;
  return a;
}

// The written sheets' formulas recalculate over the new values.
void tazele(KitapPaketi& paket, const std::vector<std::size_t>& yazilan) {
  for (const std::size_t i : yazilan) {
    const std::optional<SayfaGirdisi> g = sayfaGirdisi(paket, i);
    // Sheets without a part in the package have no formulas to clear.
    if (!g || g->parca.empty() || !paket.var(g->parca)) continue;
    SayfaXml xml(paket.gerekli(g->parca, "sayfa bölümü yok."));
    // Removes the stored formula results, which were computed before the new values went in.
    formulSonuclariniSil(xml);
    paket.yaz(g->parca, xml.metin());
  }
  yenidenHesaplat(paket);
}

}  // namespace

KitapSonucu kitapUret(lib::Bytes sablonBayt, std::span<const KitapGirdisi> girdiler, const EtiketKancalari* etiket) {
  const std::vector<SayfaGorunumu> sablon = kitapGorunumu(sablonBayt);
  KitapSonucu k;
  k.toplamSayfa = sablon.size();
  k.out.assign(sablonBayt.begin(), sablonBayt.end());
  k.rapor.push_back({std::string("Sayfa"), std::string("Durum"), std::string("Yazılan hücre"),
                     std::string("Şablonda dolu, cevapta farklı (şablon korundu)"),
                     std::string("Cevapta olup şablonda yeri olmayan"), std::string("Not")});
  std::vector<OkunanCevap> cevaplar;
  std::vector<std::vector<RaporHucresi>> okunamayan;
  for (const KitapGirdisi& g : girdiler) {
    try {
      cevaplar.push_back({g.dosya, kitapGorunumu(g.bayt)});
    } catch (const lib::Error& e) {
      // The status contains the phrase kitapMesaji searches for, so an unreadable file is included
      // in its problem count.
      okunamayan.push_back(satir(g.dosya, "cevap okunamadı (yazılmadı)", 0, 0, 0, e.what()));
    }
  }
  // Must run before the loop: its outcome decides whether labelled sheets skip the ordinary plans,
  // and the loop writes into the package it returns.
  const EtiketAdimi etiketler = etiketleriDoldur(etiket, sablon.size(), k.out);

  KullanilanSayfalar kullanilan;
  std::vector<std::size_t> yazilan;
  for (std::size_t i = 0; i < sablon.size(); ++i) {
    const SayfaGorunumu& s = sablon[i];
    // doldu is true only when the hooks exist, so etiket is not null here.
    if (etiketler.doldu && etiket->etiketli(i)) {
      const std::size_t n = etiketler.yazim[i];
      k.rapor.push_back(satir(s.ad, n > 0 ? "etiketten dolduruldu (kişi listesi)" : "etiketli ama listeden yazılacak kişi yok",
                              n, 0, 0,
                              "Kutular kişi listesinden dolduruldu; boş kalan kutular “Etiket eksikleri” sayfasında"));
      k.topYaz += n;
      k.dolan += n > 0 ? 1 : 0;
      continue;
    }
    std::optional<SayfaPlani> plan;
    if (const std::optional<TabloBasliklari> t = tabloCoz(s)) plan = tabloPlani(s, *t, cevaplar, kullanilan);
    // Reached both when the sheet is no bare table and when tabloPlani declined it.
    if (!plan) plan = hucrePlani(s, cevaplar, kullanilan);
    if (!plan->hucreler.empty()) {
      try {
        // The package is moved in and handed back. A failure ends the whole book, so the
        // moved-from k.out is not used again.
        k.out = hucreleriYaz(std::move(k.out), i, plan->hucreler);
      } catch (const std::exception&) {
        throw lib::Error("Şablona yazılamadı (" + s.ad + ").");
      }
      k.topYaz += plan->hucreler.size();
      ++k.dolan;
      yazilan.push_back(i);
    }
    k.rapor.push_back(satir(s.ad, plan->durum, plan->hucreler.size(), plan->farkli, plan->yersiz, plan->not_));
  }

  std::unordered_set<std::string> sablonAdlari;
  for (const SayfaGorunumu& s : sablon) sablonAdlari.insert(norm(s.ad));
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    for (std::size_t j = 0; j < cevaplar[i].sayfalar.size(); ++j) {
      const std::string& ad = cevaplar[i].sayfalar[j].ad;
      // A sheet whose name the template does have is not listed here, even if no plan used it.
      if (kullanilan.contains({i, j}) || sablonAdlari.contains(norm(ad))) continue;
      k.rapor.push_back(satir(ad,
                              etiketler.doldu ? "kişi listesi olarak okundu (etiketli sayfa için)"
                                              : "şablonda bu adlı sayfa yok (yazılmadı)",
                              0, 0, 0, "Kaynak: " + cevaplar[i].dosya));
    }
  }
  // Added after the sheets so that the report follows template order first and lists file problems
  // at the end.
  for (auto& r : okunamayan) k.rapor.push_back(std::move(r));
  if (!etiketler.neden.empty()) {
    k.rapor.push_back(satir("(etiketli sayfa)", "etiketler doldurulamadı", 0, 0, 0, etiketler.neden));
  }
  KitapPaketi paket(std::move(k.out));
  if (!yazilan.empty()) tazele(paket, yazilan);
  // The texts in degerler are views into k.rapor, so no report row may be added or changed until
  // the sheet is appended.
  const std::vector<std::vector<Deger>> degerler = raporDegerleri(k.rapor);
  sayfalarEkle(paket, {EklenecekSayfa{"Eksikler", degerler, {26, 38, 16, 30, 30, 56}}});
  // k.out was moved into the package above and is valid again only from here.
  k.out = paket.paketle();
  return k;
}

}  // namespace drv
