#include "app/workspace/indirme/excel_indir.hpp"

#include <algorithm>
#include <optional>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/sablon/sablon_xlsx.hpp"
#include "app/sablon/sablona_yaz.hpp"
#include "app/workspace/indirme/bozmadan.hpp"
#include "app/workspace/indirme/etiket_indir.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/indirme/sablon_verisi.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {

namespace excel_zinciri {

std::optional<SablonKitabi> yazilacakSablon(const Yazi& yazi, bool zorla) {
  const auto cikti = yazi.alanlar.find("cikti");
  const std::string_view secenek =
      cikti == yazi.alanlar.end() ? std::string_view() : std::string_view(metinAlani(*cikti, "excel"));
  if (!zorla && excelModu(secenek, yazi.tplKaynak.get()) != ExcelModu::sablon) return std::nullopt;
  const std::string& ad = metinAlani(yazi.alanlar, "tplHamAd");
  const bool eski = sonuylaBiter(ad, ".xls") || sonuylaBiter(ad, ".ods");
  if (!eski && !sonuylaBiter(ad, ".xlsx") && !sonuylaBiter(ad, ".xlsm")) return std::nullopt;
  return SablonKitabi{ad, eski};
}

HazirSablon sablonHazirla(const Yazi& yazi, const SablonKitabi& sablon, std::span<const SablonSayfasi> sayfalar) {
  HazirSablon h{lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam")), {}};
  if (!sablon.eski) return h;
  // A legacy template is written as the .xlsx it converts to, its cells at
  // their own addresses.
  XlsxSablon xlsx = sablonXlsx(h.bayt, sablon.ad, sayfalar);
  return {std::move(xlsx.paket), std::move(xlsx.konum)};
}

ExcelIndirmesi sablonDosyasi(const IndirmeBaglami& b, std::vector<std::uint8_t> bayt, bool makrolu,
                             std::string mesaj) {
  std::string ad = asciiAd(birlesikExcelAdi(dosyaAdi(metinAlani(b.yazi.alanlar, "konu"))));
  // A workbook with macros must keep them and the extension that allows them.
  if (makrolu && ad.ends_with(".xlsx")) ad.back() = 'm';
  if (const std::string not_ = kurumsuzNotu(b.calisma, b.yazi); !not_.empty()) mesaj += " " + not_;
  if (b.bozmadan != nullptr) b.bozmadan->yazildi = true;
  ExcelIndirmesi sonuc;
  sonuc.dosya = {std::move(ad), std::move(bayt)};
  sonuc.yazan = ExcelYazan::sablon;
  sonuc.mesaj = std::move(mesaj);
  return sonuc;
}

}  // namespace excel_zinciri

namespace {

using namespace excel_zinciri;

using Isleyici = std::optional<ExcelIndirmesi> (*)(IndirmeBaglami&);

// Nothing merged yet: no reply is approved.
std::optional<ExcelIndirmesi> birlesecekYok(IndirmeBaglami& b) {
  if (bayrakAlani(b.yazi.alanlar, "formsuz")) return std::nullopt;
  for (const Cevap& c : b.yazi.cevaplar) {
    if (metinAlani(c.alanlar, "durum") == "OK") return std::nullopt;
  }
  throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
}

// The user's own blank-form workbook with the merged rows in its data rows.
std::optional<ExcelIndirmesi> tekSayfa(IndirmeBaglami& b) {
  const std::optional<SablonKitabi> sablon = yazilacakSablon(b.yazi, b.bozmadan != nullptr);
  if (!sablon) return std::nullopt;
  std::optional<SablonVerisi> veri = sablonVerisi(b.calisma, b.yazi);
  if (!veri) return std::nullopt;
  if (veri->satirlar.empty()) throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
  try {
    SablonYazma yazma;
    yazma.sayfa = veri->sayfa;
    yazma.basSatir = veri->basSatir;
    yazma.ilkSut = veri->ilkSut;
    yazma.veri = veri->satirlar;
    yazma.siraSut = veri->siraSut;
    yazma.blok = veri->blok ? &*veri->blok : nullptr;
    const SablonSayfasi istenen{veri->sayfa, b.yazi.tpl.get()};
    HazirSablon hazir = sablonHazirla(b.yazi, *sablon, {&istenen, 1});
    if (!sablon->eski) {
      // The reader leaves empty sheets out: the package's sheet goes by name.
      const std::vector<std::string> adlar = kitapSayfaAdlari(hazir.bayt);
      const auto k = std::find(adlar.begin(), adlar.end(), b.yazi.tplKaynak->sayfalar.at(veri->sayfa).ad);
      if (k != adlar.end()) yazma.sayfa = static_cast<std::size_t>(k - adlar.begin());
    } else {
      yazma.sayfa = hazir.konum.front();
      // The legacy readers give formulas as their cached results: a ratio's
      // 0 in every empty row would make the rows look taken and the TOTAL
      // row would keep its old 0. The data rows are emptied and the TOTAL
      // row gets its sums back, as for a sample file.
      yazma.secenek.temizle = true;
    }
    if (b.bozmadan != nullptr) {
      yazma.secenek.tam = true;
      // A filled sample as the blank form: its own rows are emptied first.
      yazma.secenek.temizle = yazma.secenek.temizle || b.bozmadan->temizle;
    }
    SablonYazmaRaporu rapor;
    std::vector<std::uint8_t> bayt = sablonaYaz(std::move(hazir.bayt), yazma, &rapor);
    if (b.bozmadan != nullptr) {
      b.bozmadan->temizlenen += rapor.temizlenen;
      b.bozmadan->toplamFormul += rapor.toplamFormul;
    }
    return sablonDosyasi(b, std::move(bayt), rapor.makrolu,
                         std::to_string(veri->satirlar.size()) + std::string(SABLONA_YAZILDI));
  } catch (const std::exception& e) {
    if (b.bozmadan != nullptr) b.bozmadan->neden = e.what();
    b.gunluk.push_back(std::string(SABLONA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
}

std::optional<ExcelIndirmesi> birlesik(IndirmeBaglami& b) {
  // A rebuilt workbook is what "Şablonu bozmadan yaz" promises never to give.
  if (b.bozmadan != nullptr) {
    b.bozmadan->reddedildi = true;
    return std::nullopt;
  }
  ExcelIndirmesi sonuc;
  sonuc.dosya = birlesikKitapIndir(b.calisma, b.yazi);
  const std::string not_ = kurumsuzNotu(b.calisma, b.yazi);
  sonuc.mesaj = sonuc.dosya.ad + " indirildi." + (not_.empty() ? "" : " " + not_);
  return sonuc;
}

// In the order they are asked; writers of other shapes join here.
constexpr Isleyici ZINCIR[] = {kitapIndir, excelForm, etiketFormu, birlesecekYok, cokSayfa, tekSayfa, birlesik};

}  // namespace

ExcelIndirmesi excelIndir(const Calisma& calisma, const Yazi& yazi, const HamDosyalar* ham) {
  IndirmeBaglami b{calisma, yazi, {}};
  b.ham = ham;
  // The first link, "Şablonu bozmadan yaz", runs the others under its context.
  return bozmadanIndir(b, [](IndirmeBaglami& baglam) -> ExcelIndirmesi {
    for (const Isleyici& isleyici : ZINCIR) {
      if (std::optional<ExcelIndirmesi> sonuc = isleyici(baglam)) {
        sonuc->gunluk = std::move(baglam.gunluk);
        baglam.gunluk.clear();
        return std::move(*sonuc);
      }
    }
    throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
  });
}

}  // namespace drv
