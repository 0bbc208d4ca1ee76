/*
 * Turns the results of a check into workbooks in memory and names the files they are downloaded
 * as. Small helpers make cells, header rows and a sheet that starts with its first row and column
 * widths; the builders then append data rows, whose cells must follow the order of the headings.
 * duzeltmeDosyalari builds on duzeltmeKitabi: it writes one workbook per recipient and adds a text
 * file with all the letters.
 */
#include "app/kural/hata_listesi.hpp"

#include <cstdint>
#include <initializer_list>

#include "app/cikti/dosya_adi.hpp"
#include "app/gonderen/gonderen.hpp"
#include "lib/zip/writer.hpp"

namespace drv {

namespace {

using lib::workbook::OutputCell;
using lib::workbook::OutputSheet;
using Satir = std::vector<OutputCell>;

OutputCell metin(std::string s) { return OutputCell::of_text(std::move(s)); }
OutputCell sayi(double x) { return OutputCell::of_number(x); }

// `baslik` becomes the first row, so data starts at zero-based row 1. The widths apply to the
// columns from the left, one for each.
OutputSheet sayfa(std::string_view ad, Satir baslik, std::initializer_list<double> genislikler) {
  OutputSheet s;
  s.name = ad;
  s.rows.push_back(std::move(baslik));
  s.column_widths.assign(genislikler.begin(), genislikler.end());
  return s;
}

Satir basliklar(std::initializer_list<std::string_view> adlar) {
  Satir satir;
  for (std::string_view ad : adlar) satir.push_back(metin(std::string(ad)));
  return satir;
}

// An empty code, or one that otomatikKod recognises, is not official. This keeps such codes out of
// titles and file names.
bool resmiKod(std::string_view kod) { return !kod.empty() && !otomatikKod(kod); }

}  // namespace

lib::workbook::OutputWorkbook hataListesiKitabi(std::span<const HataKaydi> hatalar,
                                                std::span<const BirimOzeti> ozetler,
                                                std::span<const Aykiri> aykirilar, BirimTuru tur) {
  const std::string birimBasligi(etiket(Etiket::ad, tur));
  lib::workbook::OutputWorkbook kitap;

  OutputSheet hata = sayfa(HATALAR_SAYFASI,
                           basliklar({birimBasligi, "Kod", "Dosya", "Satır", "Sütun", "Değer", "Sorun", "Denetim"}),
                           {34, 10, 26, 6, 22, 18, 60, 8});
  for (const HataKaydi& h : hatalar) {
    hata.rows.push_back({metin(h.birim), metin(h.kod), metin(h.dosya), sayi(static_cast<double>(h.satir)),
                         metin(h.sutun), metin(h.deger), metin(h.sorun), metin(h.tur)});
  }
  // The range is zero-based and includes both ends: three errors give rows 0 to 3 and columns 0 to
  // 7. The header row keeps the subtraction from going below zero, and the range must be set after
  // the loop, once the row count is final.
  hata.auto_filter = lib::workbook::Range{0, 0, static_cast<std::uint32_t>(hata.rows.size() - 1), 7};
  kitap.sheets.push_back(std::move(hata));

  OutputSheet ozet = sayfa(BIRIM_OZETI_SAYFASI,
                           basliklar({birimBasligi, "Kod", "Dosya", "Hata sayısı", "İlk sorunlar"}),
                           {34, 10, 26, 11, 90});
  for (const BirimOzeti& o : ozetler) {
    std::string ornekler;
    // The separator is added only once there is text before it: "x" and "y" give "x | y".
    for (const std::string& ornek : o.ornek) ornekler += (ornekler.empty() ? "" : " | ") + ornek;
    ozet.rows.push_back({metin(o.birim), metin(o.kod), metin(o.dosya), sayi(static_cast<double>(o.hata)),
                         metin(std::move(ornekler))});
  }
  kitap.sheets.push_back(std::move(ozet));

  // Without outliers the sheet is left out altogether, while the two sheets above are there even
  // with no data rows.
  if (!aykirilar.empty()) {
    OutputSheet aykiri =
        sayfa(AYKIRI_SAYFASI,
              basliklar({birimBasligi, "Kod", "Sütun", "Değer", "Karşılaştırılan", "Açıklama", "Tür"}),
              {34, 10, 22, 10, 14, 60, 14});
    for (const Aykiri& a : aykirilar) {
      aykiri.rows.push_back({metin(a.birim), metin(a.kod), metin(a.sutun), sayi(a.deger), sayi(a.karsi),
                             metin(a.sorun), metin(a.tur)});
    }
    kitap.sheets.push_back(std::move(aykiri));
  }
  return kitap;
}

std::string hataListesiAdi(std::string_view taban) {
  return asciiAd(std::string("Hata_listesi_").append(taban).append(".xlsx"));
}

lib::workbook::OutputWorkbook duzeltmeKitabi(const DuzeltmeAlicisi& alici, const GizlemeSorusu& gizle) {
  std::string baslik = aliciAdi(alici);
  if (resmiKod(alici.kod)) baslik.append(" (").append(alici.kod).append(")");
  baslik += " – düzeltilecekler";
  // The title takes the first row, where sayfa normally gets the headings, so the real headings
  // follow in the third row after an empty one.
  OutputSheet s = sayfa(DUZELTILECEKLER_SAYFASI, {metin(std::move(baslik))}, {7, 24, 18, 70, 26});
  s.rows.emplace_back();
  s.rows.push_back(basliklar({"Satır", "Sütun", "Değer", "Sorun", "Dosya"}));
  for (const HataKaydi& h : alici.hatalar) {
    // The value passes through gonderilecekDeger with `gizle`, because this workbook goes to the
    // recipient.
    s.rows.push_back({sayi(static_cast<double>(h.satir)), metin(h.sutun), metin(gonderilecekDeger(h.deger, gizle)),
                      metin(h.sorun), metin(h.dosya)});
  }
  for (const Aykiri& a : alici.aykirilar) {
    // An outlier concerns a unit's total rather than one cell of a file, so its row number and
    // file stay empty.
    s.rows.push_back({OutputCell(), metin(a.sutun), sayi(a.deger), metin(a.sorun + " – lütfen kontrol edin"),
                      OutputCell()});
  }
  lib::workbook::OutputWorkbook kitap;
  kitap.sheets.push_back(std::move(s));
  return kitap;
}

std::string duzeltmeExcelAdi(const DuzeltmeAlicisi& alici) {
  return std::string("Duzeltme_").append(guvenliAd(alici.birim)).append(".xlsx");
}

std::vector<IndirilecekDosya> duzeltmeDosyalari(std::span<const DuzeltmeAlicisi> alicilar,
                                                const DuzeltmeIstegi& istek, lib::zip::DosDateTime zaman) {
  // One name per recipient in the same order, then the text file's name last. The loops below pair
  // names and recipients by position, so nothing may be skipped or reordered.
  std::vector<std::string> adlar;
  for (const DuzeltmeAlicisi& a : alicilar) {
    std::string ad = std::string("Duzeltme_").append(guvenliAd(a.birim));
    if (resmiKod(a.kod)) ad.append("_").append(guvenliAd(a.kod));
    adlar.push_back(ad + ".xlsx");
  }
  // Added before the names are made unique, so the text file is checked against the workbooks too.
  adlar.emplace_back(DUZELTME_METINLERI);
  // Repeated names get "_2", "_3", … as in every archive we write.
  adlar = lib::zip::archive_names(adlar);

  std::vector<IndirilecekDosya> dosyalar;
  for (std::size_t i = 0; i < alicilar.size(); ++i) {
    lib::workbook::OutputWorkbook kitap = duzeltmeKitabi(alicilar[i], istek.gizle);
    // Every workbook gets the caller's time, which has to be set before write_xlsx turns the book
    // into bytes.
    kitap.stamp = zaman;
    dosyalar.push_back({std::move(adlar[i]), lib::workbook::write_xlsx(kitap)});
  }
  const std::string metinler = tumDuzeltmeMetinleri(alicilar, istek, "\r\n");
  // The loop moved out only the recipients' names, so the last one is still intact here.
  dosyalar.push_back({std::move(adlar.back()), std::vector<std::uint8_t>(metinler.begin(), metinler.end())});
  return dosyalar;
}

std::string duzeltmeZipAdi(std::string_view taban) {
  return asciiAd(std::string("Duzeltme_istekleri_").append(taban).append(".zip"));
}

}  // namespace drv
