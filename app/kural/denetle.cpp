/*
 * Runs the control rules over replies and turns what fails into error records, log lines and
 * per-unit summaries. kuralDenetle first prepares the checked columns and a HazirKural for each
 * rule in use, then goes through the rows, skipping blank and TOTAL rows, and sends each cell
 * through the type check and hucreMesajlari. hucreDenetle puts a single cell through the same
 * hucreMesajlari, so both report alike. birimOzeti works afterwards on the collected records, and
 * ozet describes a rule without checking anything.
 */
#include "app/kural/denetle.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "app/kural/deger_oku.hpp"
#include "app/kural/toplam_satiri.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

namespace {

// ESIT_FARK absorbs binary rounding when single numbers are compared; TOPLAM_FARK is wider because
// sums gather the rounding of their parts.
constexpr double ESIT_FARK = 0.000000001;
constexpr double TOPLAM_FARK = 0.005;
constexpr std::size_t LISTE_ORNEGI = 6;
constexpr std::size_t BIRIM_ORNEGI = 3;
// Starts the message of a failed sum and is also how kuralDenetle recognises that message later,
// so both must use this constant.
constexpr std::string_view TOPLAM_TUTMUYOR = "toplam tutmuyor";

// A condition can be present without being in force; such a one is treated like a missing one.
bool yururlukte(const std::optional<Kosul>& k) noexcept { return k && k->yururlukte(); }

std::string duzSayi(double x) { return lib::text::js_number_to_string(x); }

std::string tarihKosulu(const Kosul& k) {
  return "tarih " + opYazi(k, [](double x) { return seriTarih(x); });
}

std::string adlarToplami(const std::vector<std::uint32_t>& sutunlar, const SutunAdlandirici& ad) {
  std::string metin;
  for (std::size_t i = 0; i < sutunlar.size(); ++i) {
    if (i > 0) metin += " + ";
    metin += ad(sutunlar[i]);
  }
  return metin;
}

// A rule made ready for many cells: the allowed values' compare forms and
// numbers are worked out once, and the fixed message texts written once.
struct HazirKural {
  // Not owned: the rule must outlive this object.
  const Kural* kural = nullptr;
  std::unordered_set<std::string> listeBicimleri;
  std::vector<double> listeSayilari;  // sorted
  std::string listeMesaji;
  std::string esitAdlari;

  HazirKural(const Kural& k, const SutunAdlandirici& ad) : kural(&k) {
    for (const std::string& v : k.liste) {
      listeBicimleri.insert(karsilastirmaBicimi(Deger(v)));
      // An allowed value that does not read as a number stays in the text set alone.
      if (const std::optional<double> n = kuralSayisi(Deger(v))) listeSayilari.push_back(*n);
    }
    std::sort(listeSayilari.begin(), listeSayilari.end());
    if (!k.liste.empty()) {
      listeMesaji = "izin verilen değerlerden biri değil (";
      for (std::size_t i = 0; i < k.liste.size() && i < LISTE_ORNEGI; ++i) {
        if (i > 0) listeMesaji += ", ";
        listeMesaji += k.liste[i];
      }
      if (k.liste.size() > LISTE_ORNEGI) listeMesaji += ", …";
      listeMesaji += ")";
    }
    if (!k.esit.empty()) esitAdlari = adlarToplami(k.esit, ad);
  }

  // Text is compared first, then the number, so a numeric cell 1234.56 matches the allowed text
  // "1.234,56" although their written forms differ.
  bool listede(const Deger& deger) const {
    if (listeBicimleri.count(karsilastirmaBicimi(deger)) != 0) return true;
    const std::optional<double> n = kuralSayisi(deger);
    if (!n) return false;
    // The search starts a tolerance below the number, so an allowed value slightly smaller is
    // found too. Testing the first hit is enough, since those after it are no smaller.
    const auto it = std::lower_bound(listeSayilari.begin(), listeSayilari.end(), *n - ESIT_FARK);
    return it != listeSayilari.end() && std::fabs(*it - *n) < ESIT_FARK;
  }
};

// The cell check over a prepared rule; `oku` gives another column's value.
template <typename Okuyucu>
void hucreMesajlari(const HazirKural& hazir, const Deger& deger, const Okuyucu& oku, Tip tip,
                    std::vector<std::string>& mesajlar) {
  const Kural& k = *hazir.kural;
  if (kuralBos(k)) return;
  // An empty cell gets the "required" message at most; the other parts of the rule apply to filled
  // cells.
  if (bosMu(deger)) {
    if (k.zorunlu) mesajlar.emplace_back("boş bırakılmış (zorunlu)");
    return;
  }
  // Both parts share one reading and can both complain: 2.5 under "whole number, at least 3" gives
  // two messages.
  if (k.tam || yururlukte(k.sayi)) {
    if (const std::optional<double> n = kuralSayisi(deger)) {
      if (k.tam && std::fabs(*n - std::round(*n)) > ESIT_FARK) mesajlar.emplace_back("tam sayı olmalı");
      if (yururlukte(k.sayi) && !opTest(*k.sayi, *n)) mesajlar.push_back(opYazi(*k.sayi) + " olmalı");
    } else if (tip != Tip::sayi) {
      mesajlar.emplace_back("sayı olmalı");
    }
  }
  if (yururlukte(k.tarih)) {
    if (const std::optional<double> seri = tarihSeri(deger)) {
      // The time of day is dropped before the comparison, so 45292.75 still meets an upper limit
      // of 45292.
      if (!opTest(*k.tarih, std::floor(*seri))) mesajlar.push_back(tarihKosulu(*k.tarih) + " olmalı");
    } else if (tip != Tip::tarih) {
      mesajlar.emplace_back("tarih olmalı (gg.aa.yyyy)");
    }
  }
  if (yururlukte(k.uzunluk)) {
    const std::string metin = metne(deger);
    // Length is counted in UTF-16 units after trimming, so a character outside the basic plane,
    // such as an emoji, counts as two.
    const std::size_t uzunluk = lib::text::utf16_length(jsKirp(metin));
    if (!opTest(*k.uzunluk, static_cast<double>(uzunluk))) {
      mesajlar.push_back("uzunluk " + opYazi(*k.uzunluk, duzSayi) + " karakter olmalı (" + std::to_string(uzunluk) +
                         ")");
    }
  }
  if (!k.liste.empty() && !hazir.listede(deger)) mesajlar.push_back(hazir.listeMesaji);
  if (!k.esit.empty()) {
    // A total that does not read as a number gets no sum message.
    if (const std::optional<double> n = kuralSayisi(deger)) {
      double toplam = 0;
      bool sayiVar = false;
      for (std::uint32_t sutun : k.esit) {
        // Parts that are empty or not numbers are left out of the sum; if no part is a number,
        // nothing is compared.
        if (const std::optional<double> v = kuralSayisi(oku(sutun))) {
          toplam += *v;
          sayiVar = true;
        }
      }
      // Parts 100 and 50.25 accept a written 150.25, while 150.26 is 0.01 away and is reported
      // with both figures.
      if (sayiVar && std::fabs(toplam - *n) > TOPLAM_FARK) {
        mesajlar.push_back(std::string(TOPLAM_TUTMUYOR) + ": " + hazir.esitAdlari + " = " + fmt(toplam) + ", yazılan " +
                           fmt(*n));
      }
    }
  }
}

// One checked column of a run.
struct DenetlenenSutun {
  std::string ad;
  Tip tip = Tip::serbest;
  // Set for a checked column that also stands in the blank form. Such columns get the type check,
  // and they alone decide whether a row counts as filled.
  bool turSutunu = false;
  bool tarihSutunu = false;  // numbers are shown as dates
  // Points into the run's list of prepared rules; null when the column has no rule.
  const HazirKural* kural = nullptr;
};

// A number outside the serial range is shown as written, even in a date column.
std::string gosterilenDeger(const Deger& deger, bool tarihSutunu) {
  if (tarihSutunu && deger.sayi_mi()) {
    if (const std::optional<double> seri = tarihSeri(deger)) return seriTarih(*seri);
  }
  return metne(deger);
}

// A unit is its sender (code and name), or its file when it has none.
std::string birimAnahtari(const DenetimCevabi& cevap) {
  // The prefixes keep a file apart from a sender of the same name, and the \x1f between code and
  // name keeps "1" + "23" apart from "12" + "3".
  if (cevap.gonderenKod.empty() && cevap.gonderenAd.empty()) return "d\x1f" + std::string(cevap.dosya);
  return "g\x1f" + std::string(cevap.gonderenKod) + "\x1f" + std::string(cevap.gonderenAd);
}

}  // namespace

// Prepares the rule anew on each call, which suits single cells; kuralDenetle prepares each rule
// once for all rows.
std::vector<std::string> hucreDenetle(const Kural& kural, const Deger& deger, const SatirOkuyucu& oku, Tip tip,
                                      const SutunAdlandirici& ad) {
  std::vector<std::string> mesajlar;
  if (kuralBos(kural)) return mesajlar;
  const HazirKural hazir(kural, ad);
  hucreMesajlari(hazir, deger, oku, tip, mesajlar);
  return mesajlar;
}

KuralDenetimi kuralDenetle(const std::vector<SutunTanimi>& sablonSutunlari, std::span<const DenetimCevabi> cevaplar,
                           const std::vector<SutunTanimi>& sutunlar, const KuralHaritasi& kurallar,
                           const FormTipleri& tipler, BirimTuru tur, const KuralDenetimSecenegi& secenek) {
  std::map<std::uint32_t, std::string> adlar;
  for (const SutunTanimi& s : sablonSutunlari) adlar[s.c] = s.name;
  for (const SutunTanimi& s : sutunlar) adlar[s.c] = s.name;
  const SutunAdlandirici ad = [&](std::uint32_t c) {
    const auto it = adlar.find(c);
    return it != adlar.end() ? it->second : lib::text::column_name(static_cast<int>(c));
  };
  const FormTipleri etkin = etkinTipler(sutunlar, tipler, cevaplar);

  std::set<std::uint32_t> sablonda;
  for (const SutunTanimi& s : sablonSutunlari) sablonda.insert(s.c);
  std::vector<HazirKural> hazirlar;
  // The columns keep pointers into this vector, so it must not reallocate while it is filled. Each
  // rule adds one element at most, so this capacity is enough.
  hazirlar.reserve(kurallar.size());
  std::map<std::uint32_t, DenetlenenSutun> denetlenen;  // in column order
  // Creates the entry or refreshes its name, type and date flag. turSutunu and kural are left
  // alone, so a column already added for its type keeps that mark when its rule is added.
  const auto sutunEkle = [&](std::uint32_t c) -> DenetlenenSutun& {
    DenetlenenSutun& d = denetlenen[c];
    d.ad = ad(c);
    d.tip = tipi(etkin, c);
    d.tarihSutunu = d.tip == Tip::tarih;
    return d;
  };
  KuralDenetimi sonuc;
  for (const SutunTanimi& s : sutunlar) {
    if (sablonda.count(s.c) != 0) sutunEkle(s.c).turSutunu = true;
  }
  for (const auto& [c, kural] : kurallar) {
    // Empty rules and rules for columns that neither list names are dropped and not counted.
    if (kuralBos(kural) || adlar.count(c) == 0) continue;
    ++sonuc.kuralSutun;
    hazirlar.emplace_back(kural, ad);
    DenetlenenSutun& d = sutunEkle(c);
    d.kural = &hazirlar.back();
    // Must come after sutunEkle, which resets the flag from the type alone. A date condition makes
    // numbers show as dates even where the type is not a date.
    d.tarihSutunu = d.tarihSutunu || (kural.tarih && kural.tarih->yururlukte());
  }

  // Runs parallel to `denetlenen` in map order and is refilled for each row; both loops over the
  // columns must step through it in the same way.
  std::vector<Deger> degerler(denetlenen.size());
  std::vector<Deger> satirHucreleri;
  std::vector<std::string> mesajlar;
  std::vector<std::string> kuralSatirlari;
  std::unordered_set<std::string> hataliBirimler;
  for (const DenetimCevabi& cevap : cevaplar) {
    if (cevap.an == nullptr || cevap.map == nullptr) continue;
    const Analiz& an = *cevap.an;
    const std::string_view gunlukAdi = cevap.dosya.empty() ? cevap.gonderenAd : cevap.dosya;
    const std::string birim = birimAnahtari(cevap);
    const std::size_t son = denetimSonu(cevap);
    for (std::size_t r = an.start; r < son; ++r) {
      // Goes from blank-form column to the reply's own column through its map; a column without a
      // mapping reads as a default Deger.
      const auto oku = [&](std::uint32_t sutun) {
        const auto it = cevap.map->find(sutun);
        return it == cevap.map->end() ? Deger() : an.aoa.deger(r, it->second);
      };
      bool dolu = false;
      std::size_t i = 0;
      // Does not stop at the first filled cell, because the checks below need the value of each
      // column.
      for (const auto& [c, d] : denetlenen) {
        degerler[i] = oku(c);
        dolu = dolu || (d.turSutunu && !bosMu(degerler[i]));
        ++i;
      }
      // A row filled only in columns that have a rule but no type check is still skipped here.
      if (!dolu) continue;
      satirHucreleri.clear();
      // The TOTAL test gets the reply's whole row, not just the checked columns, because the label
      // may stand in a column that is not checked.
      for (std::size_t c = 0; c < an.aoa.satirGenisligi(r); ++c) satirHucreleri.push_back(an.aoa.deger(r, c));
      if (kuralToplamSatiri(satirHucreleri)) continue;
      ++sonuc.satir;

      i = 0;
      // Not a structured binding: clang 14 (the WebAssembly build) cannot
      // capture one in the lambda below.
      for (const auto& sutun : denetlenen) {
        const auto& d = sutun.second;
        const Deger& deger = degerler[i++];
        // Also marks the unit as faulty, so it may be called for real errors only. The row is
        // stored 1-based, as a spreadsheet shows it.
        const auto kayit = [&](std::string sorun, const char* kind) {
          hataliBirimler.insert(birim);
          return HataKaydi{std::string(cevap.gonderenAd),
                           std::string(cevap.gonderenKod),
                           std::string(cevap.dosya),
                           r + 1,
                           d.ad,
                           gosterilenDeger(deger, d.tarihSutunu),
                           std::move(sorun),
                           kind};
        };
        if (d.turSutunu) {
          std::string hata = denetle(d.tip, deger, tur);
          if (!hata.empty()) {
            ++sonuc.turHata;
            sonuc.hatalar.push_back(kayit(std::move(hata), "Tür"));
          }
        }
        if (d.kural == nullptr) continue;
        mesajlar.clear();
        hucreMesajlari(*d.kural, deger, oku, d.tip, mesajlar);
        for (std::string& m : mesajlar) {
          HataKaydi h = kayit(std::move(m), "Kural");
          // The count goes up for each error, but a log line is written for the first N alone;
          // `hatalar` receives them all.
          if (++sonuc.kuralHata <= secenek.N) {
            std::string satir = "  " + std::string(gunlukAdi) + " satır " + std::to_string(h.satir) + ", \"" + h.sutun +
                                "\": " + h.sorun;
            // A failed sum already states the written number, so the value is not appended again.
            if (!h.deger.empty() && !h.sorun.starts_with(TOPLAM_TUTMUYOR)) satir += " (" + h.deger + ")";
            kuralSatirlari.push_back(std::move(satir));
          }
          // Must stay last, since the log line above still reads the record.
          sonuc.hatalar.push_back(std::move(h));
        }
      }
    }
  }

  // Built after the rows because its counts are known only now, yet it goes in front of the
  // collected error lines.
  std::string baslik = "Kontrol kuralları: " + std::to_string(sonuc.kuralSutun) +
                       " sütunda kural; denetlenen veri satırı " + std::to_string(sonuc.satir) + ", kural hatası " +
                       std::to_string(sonuc.kuralHata);
  if (sonuc.turHata > 0) baslik += " (ayrıca tür hatası " + std::to_string(sonuc.turHata) + ")";
  sonuc.satirlar.push_back(std::move(baslik));
  for (std::string& s : kuralSatirlari) sonuc.satirlar.push_back(std::move(s));
  // With N = 30 and 42 rule errors the line names the remaining 12.
  if (sonuc.kuralHata > secenek.N) {
    sonuc.satirlar.push_back("  … ve " + std::to_string(sonuc.kuralHata - secenek.N) +
                             " kural hatası daha (tamamı \"Hata listesini indir\" ile)");
  }
  if (!hataliBirimler.empty()) {
    sonuc.satirlar.push_back("Hatalı " + std::string(etiket(Etiket::sayim, tur)) +
                             " sayısı: " + std::to_string(hataliBirimler.size()));
  }
  return sonuc;
}

std::vector<BirimOzeti> birimOzeti(std::span<const HataKaydi> hatalar) {
  std::vector<BirimOzeti> ozetler;
  // The keys are views into `hatalar`, which stays put during the call; views into `ozetler` could
  // dangle when that vector grows.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::size_t> sira;
  for (const HataKaydi& h : hatalar) {
    // The current size is the index the new summary is about to get, so the map finds it again
    // before the sort changes the order.
    const auto [it, yeni] = sira.try_emplace({h.kod, h.birim, h.dosya}, ozetler.size());
    if (yeni) ozetler.push_back({h.birim, h.kod, h.dosya, 0, {}});
    BirimOzeti& o = ozetler[it->second];
    ++o.hata;
    if (o.ornek.size() < BIRIM_ORNEGI) {
      o.ornek.push_back("satır " + std::to_string(h.satir) + " \"" + h.sutun + "\": " + h.sorun);
    }
  }
  std::stable_sort(ozetler.begin(), ozetler.end(),
                   [](const BirimOzeti& a, const BirimOzeti& b) { return a.hata > b.hata; });
  return ozetler;
}

// Lists the parts in the order in which hucreMesajlari tests them.
std::string ozet(const Kural& k, const SutunAdlandirici& ad) {
  if (kuralBos(k)) return {};
  std::vector<std::string> parcalar;
  if (k.zorunlu) parcalar.emplace_back("zorunlu");
  if (k.tam) parcalar.emplace_back("tam sayı");
  if (yururlukte(k.sayi)) parcalar.push_back(opYazi(*k.sayi));
  if (yururlukte(k.tarih)) parcalar.push_back(tarihKosulu(*k.tarih));
  if (yururlukte(k.uzunluk)) parcalar.push_back(opYazi(*k.uzunluk) + " karakter");
  if (!k.liste.empty()) parcalar.push_back("liste (" + std::to_string(k.liste.size()) + ")");
  if (!k.esit.empty()) parcalar.push_back("= " + adlarToplami(k.esit, ad));
  std::string metin;
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (i > 0) metin += " · ";
    metin += parcalar[i];
  }
  return metin;
}

}  // namespace drv
