/*
 * Runs the workbook download in the mode that writes answers into a copy of the template, and
 * words its outcome. bozmadanIndir hangs a BozmadanKosusu on the shared context, calls the rest of
 * the chain and then reads the run's flags to tell a written copy from another link's download or
 * a failure. With a sender list, a written copy also gets the tracking tables; if adding them
 * fails, the result is flagged so that they are known to be separate, which is the file
 * takipDosyasi builds. digerSayfalarSabit is a test of its own on the template's other sheets.
 */
#include "app/workspace/indirme/bozmadan.hpp"

#include <exception>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "app/workspace/gonderenler/gonderen_tablolari.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/indirme/hesapla.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

namespace {

constexpr std::string_view UYGUN_DEGIL =
    "Şablonu bozmadan yaz açık ama Excel şablonu / örnek dosya yok (ya da .docx); normal çıktı verildi.";

// One tracking table with its sheet name and column widths.
struct TakipTablosu {
  // Only a view, so the text behind it must outlive the table.
  std::string_view ad;
  Tablo tablo;
  std::vector<double> gen;
};

// The sender and tracking tables; those without a row under their header
// are left out, and none at all fails.
std::vector<TakipTablosu> takipTablolari(const Calisma& calisma, const Yazi& yazi) {
  GonderenSayfalari gg = gonderenSayfalari(calisma, yazi);
  std::vector<TakipTablosu> out;
  const auto ekle = [&](std::string_view ad, Tablo t, std::vector<double> gen) {
    if (t.satirlar.size() >= 2) out.push_back({ad, std::move(t), std::move(gen)});
  };
  ekle(GONDERENLER_SAYFASI, std::move(gg.gonderenler), {22, 16, 60, 14, 44});
  ekle(GELMEYENLER_SAYFASI, std::move(gg.gelmeyenler), {8, 40, 12, 16});
  ekle(TAKIP_SAYFASI, yaziTakip(calisma, yazi), {12, 40, 10, 16, 14, 8});
  // takipDosyasi lets this error through to its caller, while bozmadanIndir catches it and keeps
  // the copy without the extra sheets.
  if (out.empty()) throw lib::Error("takip listesi boş");
  return out;
}

std::vector<std::uint8_t> takipSayfalariEkle(const Calisma& calisma, const Yazi& yazi, lib::Bytes paket) {
  const std::vector<TakipTablosu> tablolar = takipTablolari(calisma, yazi);
  std::vector<EklenecekSayfa> ekler;
  for (const TakipTablosu& t : tablolar) {
    EklenecekSayfa s;
    s.ad = std::string(t.ad);
    s.aoa = t.tablo.satirlar;
    s.gen = t.gen;
    s.onEk = "tk";
    ekler.push_back(std::move(s));
  }
  return sayfalarEkle(paket, ekler);
}

// A sheet's cell by its position on the sheet; empty outside its grid.
Deger sayfaDegeri(const Kaynak& k, const SayfaKaynak& s, std::size_t r, std::size_t c) {
  // The grid need not begin at the sheet's first cell. With kokSatir 2 and kokSutun 1, sheet
  // position (4, 3) is grid cell (2, 2), and position (1, 3) lies outside.
  if (r < s.kokSatir || c < s.kokSutun) return {};
  const std::size_t gr = r - s.kokSatir, gc = c - s.kokSutun;
  if (gr >= s.aoa.row_count()) return {};
  return deger(s.aoa.at(gr, gc), k.metinler);
}

// The check runs one way: each filled cell of the reply must be in the template with the same
// text. A cell that the reply left empty does not count as a difference.
bool ayniIcerik(const Kaynak& sablon, const SayfaKaynak& ts, const Kaynak& cevap, const SayfaKaynak& cs) {
  for (std::size_t r = 0; r < cs.aoa.row_count(); ++r) {
    const auto hucreler = cs.aoa.row(r);
    for (std::size_t c = 0; c < hucreler.size(); ++c) {
      const Deger v = deger(hucreler[c], cevap.metinler);
      if (bosMu(v)) continue;
      // The two grids can begin at different cells, so the reply's indexes are turned into sheet
      // positions first.
      const Deger t = sayfaDegeri(sablon, ts, r + cs.kokSatir, c + cs.kokSutun);
      if (bosMu(t) || jsKirp(metne(v)) != jsKirp(metne(t))) return false;
    }
  }
  return true;
}

bool ornekSablon(const Yazi& yazi) {
  const std::string& ornek = metinAlani(yazi.alanlar, "ilkOrnekAd");
  // Two missing names would also be equal, hence the test for an empty one.
  return !ornek.empty() && ornek == metinAlani(yazi.alanlar, "tplAd");
}

}  // namespace

IndirilecekDosya takipDosyasi(const Calisma& calisma, const Yazi& yazi) {
  if (!gonderenListesiVar(calisma, yazi)) throw lib::Error("gönderen listesi yok");
  lib::workbook::OutputWorkbook kitap;
  for (const TakipTablosu& t : takipTablolari(calisma, yazi)) {
    lib::workbook::OutputSheet& s = kitap.sheets.emplace_back();
    s.name = std::string(t.ad);
    for (const std::vector<Deger>& satir : t.tablo.satirlar) {
      std::vector<lib::workbook::OutputCell>& hucreler = s.rows.emplace_back();
      for (const Deger& d : satir) {
        // Numbers stay numbers in the workbook. An empty value still takes a cell, or the values
        // after it would slide one column to the left.
        hucreler.push_back(d.sayi_mi() ? lib::workbook::OutputCell::of_number(d.sayi())
                           : d.bos()   ? lib::workbook::OutputCell{}
                                       : lib::workbook::OutputCell::of_text(metne(d)));
      }
    }
    for (double g : t.gen) s.column_widths.emplace_back(g);
  }
  return {asciiAd("Takip_" + dosyaAdi(metinAlani(yazi.alanlar, "konu")) + ".xlsx"), lib::workbook::write_xlsx(kitap)};
}

bool digerSayfalarSabit(const Yazi& yazi) {
  try {
    if (!yazi.tplKaynak) return false;
    const Kaynak& sablon = *yazi.tplKaynak;
    std::size_t sayfa = 0;
    // Each plain sheet adds 1, and sheets flagged `birlesik` or `yanYana` add 0. Three sheets with
    // one of them flagged give 2, which is just enough to go on.
    for (const SayfaKaynak& s : sablon.sayfalar) sayfa += !s.birlesik && !s.yanYana;
    if (sayfa < 2) return false;
    const std::size_t secili = sablonSayfasi(yazi);
    for (std::size_t i = 0; i < sablon.sayfalar.size(); ++i) {
      const SayfaKaynak& ts = sablon.sayfalar[i];
      // The selected sheet is where answers are expected, so its differences say nothing.
      if (i == secili || ts.birlesik || ts.yanYana) continue;
      const std::string ad = norm(ts.ad);
      for (const Cevap& c : yazi.cevaplar) {
        if (!c.kaynak || metinAlani(c.alanlar, "durum") != "OK") continue;
        for (const SayfaKaynak& cs : c.kaynak->sayfalar) {
          // Names are compared in normalised form, and only the first sheet that matches is
          // checked. A reply without such a sheet does not spoil the result.
          if (cs.birlesik || norm(cs.ad) != ad) continue;
          if (!ayniIcerik(sablon, ts, *c.kaynak, cs)) return false;
          break;
        }
      }
    }
    return true;
  } catch (const std::exception&) {
    // A failure while reading counts as "not fixed", so the caller gets an answer instead of an
    // exception.
    return false;
  }
}

bool bozmadanAcik(const Calisma& calisma) { return bayrakAlani(calisma.alanlar, "bozmadan"); }

std::string bozmadanSec(Calisma& calisma, bool acik) {
  calisma.alanlar["bozmadan"] = acik;
  return acik ? "Şablonu bozmadan yaz: AÇIK \u2013 birleşik Excel, şablonun (ya da ilk örnek dosyanın) kopyasına yazılacak."
              : "Şablonu bozmadan yaz: kapalı.";
}

namespace excel_zinciri {

ExcelIndirmesi bozmadanIndir(IndirmeBaglami& b, const std::function<ExcelIndirmesi(IndirmeBaglami&)>& zincir) {
  if (!bozmadanAcik(b.calisma)) return zincir(b);
  const std::string& ham = metinAlani(b.yazi.alanlar, "tplHamAd");
  if (bayrakAlani(b.yazi.alanlar, "formsuz") || metinAlani(b.yazi.alanlar, "tplHam").empty() ||
      sonuylaBiter(ham, ".docx")) {
    // The run context is not set on this path, so the chain gives its normal output, with the
    // reason put before its message.
    ExcelIndirmesi sonuc = zincir(b);
    sonuc.mesaj = std::string(UYGUN_DEGIL) + (sonuc.mesaj.empty() ? "" : " " + sonuc.mesaj);
    return sonuc;
  }

  // Lives on this function's stack while the context holds a plain pointer to it.
  BozmadanKosusu kosu;
  kosu.temizle = ornekSablon(b.yazi);
  b.bozmadan = &kosu;
  std::optional<ExcelIndirmesi> sonuc;
  std::string hata;
  try {
    sonuc = zincir(b);
  } catch (const std::exception& e) {
    // The error is kept as text because the pointer must still be cleared, and the run's flags
    // decide below what is reported.
    hata = e.what();
  }
  // Has to happen on success and failure alike, or the context would point to a dead object after
  // the return.
  b.bozmadan = nullptr;

  // Both are needed: a link may have written the copy and then thrown, which leaves no file to
  // hand out.
  if (kosu.yazildi && sonuc) {
    const bool liste = gonderenListesiVar(b.calisma, b.yazi);
    bool eklendi = false;
    if (liste) {
      try {
        // The new bytes are assigned only after the call has succeeded, so a throw leaves the
        // written copy as it was.
        sonuc->dosya.bytes = takipSayfalariEkle(b.calisma, b.yazi, sonuc->dosya.bytes);
        eklendi = true;
      } catch (const std::exception& e) {
        b.gunluk.push_back(std::string("Takip sayfaları eklenemedi: ") + e.what());
      }
    }
    sonuc->gonderenSayfasiz = true;
    // True only when there is a list and its sheets did not get into the file; without a list
    // nothing is announced.
    sonuc->takipAyri = liste && !eklendi;
    std::string m = "Şablonu bozmadan yazıldı: şablonun kopyasına yalnız veri hücreleri yazıldı";
    if (kosu.temizlenen > 0) m += " (örnek dosyanın " + std::to_string(kosu.temizlenen) + " eski satırı önce boşaltıldı)";
    if (kosu.toplamFormul > 0) m += "; sabit toplamlar formüle çevrildi";
    // Formulas the answers overwrote are said, never claimed as kept.
    if (kosu.formulDegisti > 0) {
      m += "; " + std::to_string(kosu.formulDegisti) + " formül gelen sabit değerle değiştirildi";
    }
    if (!liste) {
      m += ".";
    } else if (eklendi) {
      m += ". Gönderenler / Gelmeyenler / Takip aynı dosyada ek sayfalarda (ilk sayfa: doldurulmuş tablo).";
    } else {
      m += ". Gönderen/gelmeyen listesi ayrı \"Takip\" dosyasında.";
    }
    sonuc->mesaj = std::move(m);
    // The chain handed its own lines over with the result.
    sonuc->gunluk.insert(sonuc->gunluk.end(), b.gunluk.begin(), b.gunluk.end());
    return std::move(*sonuc);
  }
  // Another link (the book, the labels) served the download with its own
  // message; nothing merged is said as it is.
  if (sonuc && !kosu.reddedildi) return std::move(*sonuc);
  if (!kosu.reddedildi && kosu.neden.empty() && hata == BIRLESECEK_SATIR_YOK) throw lib::Error(hata);
  // The chain's closing "nothing merged" only follows the refusal.
  if (hata == BIRLESECEK_SATIR_YOK) hata.clear();
  // The run's own reason comes first, then the caught error, then a general text. A result that
  // arrived despite a refusal is dropped here, as this path always throws.
  std::string neden = !kosu.neden.empty() ? kosu.neden
                      : !hata.empty()     ? hata
                                          : "bu şablon yapısı (kimlik sütunlu / sabit satırlı vb.) desteklenmiyor";
  throw lib::Error("Şablonu bozmadan yazılamadı: " + neden +
                   ". Hiçbir dosya indirilmedi; seçeneği kapatırsanız normal çıktı alınır.");
}

}  // namespace excel_zinciri

}  // namespace drv
