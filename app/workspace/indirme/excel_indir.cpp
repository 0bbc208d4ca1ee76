#include "app/workspace/indirme/excel_indir.hpp"

#include <optional>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/sablon/sablon_xlsx.hpp"
#include "app/sablon/sablona_yaz.hpp"
#include "app/workspace/indirme/indir.hpp"
#include "app/workspace/indirme/sablon_verisi.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {

namespace {

// What one download carries through the chain.
struct IndirmeBaglami {
  const Calisma& calisma;
  const Yazi& yazi;
  std::vector<std::string> gunluk;
};

using Isleyici = std::optional<ExcelIndirmesi> (*)(IndirmeBaglami&);

bool sablonCiktisi(const Yazi& yazi) {
  const auto cikti = yazi.alanlar.find("cikti");
  const std::string_view secenek =
      cikti == yazi.alanlar.end() ? std::string_view() : std::string_view(metinAlani(*cikti, "excel"));
  return excelModu(secenek, yazi.tplKaynak.get()) == ExcelModu::sablon;
}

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
  if (!sablonCiktisi(b.yazi)) return std::nullopt;
  const std::string& sablonAdi = metinAlani(b.yazi.alanlar, "tplHamAd");
  const bool eski = sonuylaBiter(sablonAdi, ".xls") || sonuylaBiter(sablonAdi, ".ods");
  if (!eski && !sonuylaBiter(sablonAdi, ".xlsx") && !sonuylaBiter(sablonAdi, ".xlsm")) return std::nullopt;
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
    std::vector<std::uint8_t> sablon = lib::text::base64_decode(metinAlani(b.yazi.alanlar, "tplHam"));
    if (eski) {
      // A legacy template is written as the .xlsx it converts to, its cells
      // at their own addresses.
      const SablonSayfasi istenen{veri->sayfa, b.yazi.tpl.get()};
      XlsxSablon xlsx = sablonXlsx(sablon, sablonAdi, {&istenen, 1});
      sablon = std::move(xlsx.paket);
      yazma.sayfa = xlsx.konum.front();
      // The legacy readers give formulas as their cached results: a ratio's
      // 0 in every empty row would make the rows look taken and the TOTAL
      // row would keep its old 0. The data rows are emptied and the TOTAL
      // row gets its sums back, as for a sample file.
      yazma.secenek.temizle = true;
    }
    SablonYazmaRaporu rapor;
    std::vector<std::uint8_t> bayt = sablonaYaz(std::move(sablon), yazma, &rapor);
    std::string ad = asciiAd(birlesikExcelAdi(dosyaAdi(metinAlani(b.yazi.alanlar, "konu"))));
    // A workbook with macros must keep them and the extension that allows them.
    if (rapor.makrolu && ad.ends_with(".xlsx")) ad.back() = 'm';
    const std::string not_ = kurumsuzNotu(b.calisma, b.yazi);
    ExcelIndirmesi sonuc{{std::move(ad), std::move(bayt)}, ExcelYazan::sablon,
                         std::to_string(veri->satirlar.size()) + std::string(SABLONA_YAZILDI) +
                             (not_.empty() ? "" : " " + not_),
                         {}};
    return sonuc;
  } catch (const std::exception& e) {
    b.gunluk.push_back(std::string(SABLONA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
}

std::optional<ExcelIndirmesi> birlesik(IndirmeBaglami& b) {
  ExcelIndirmesi sonuc;
  sonuc.dosya = birlesikKitapIndir(b.calisma, b.yazi);
  const std::string not_ = kurumsuzNotu(b.calisma, b.yazi);
  sonuc.mesaj = sonuc.dosya.ad + " indirildi." + (not_.empty() ? "" : " " + not_);
  return sonuc;
}

// In the order they are asked; writers of other shapes join here.
constexpr Isleyici ZINCIR[] = {birlesecekYok, tekSayfa, birlesik};

}  // namespace

ExcelIndirmesi excelIndir(const Calisma& calisma, const Yazi& yazi) {
  IndirmeBaglami b{calisma, yazi, {}};
  for (const Isleyici& isleyici : ZINCIR) {
    if (std::optional<ExcelIndirmesi> sonuc = isleyici(b)) {
      sonuc->gunluk = std::move(b.gunluk);
      return std::move(*sonuc);
    }
  }
  throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));
}

}  // namespace drv
