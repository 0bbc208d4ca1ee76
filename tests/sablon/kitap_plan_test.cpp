/*
 * Runs kitapUret on small books built in memory and checks how each sheet gets its filling. A
 * table that was shifted in the answer is realigned by its headers, and a labelled sheet is handed
 * to the caller through the hooks in EtiketKancalari. The tests share the two-sheet template
 * SABLON and mostly compare report rows, because what could not be written is told there. An
 * answer that does not open becomes such a row, while a template that does not open throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/sablon/kitap/kitap_uret.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "lib/error.hpp"
#include "tests/sablon/kitap_yardim.hpp"
#include "tests/sablon/sablon_yardim.hpp"

namespace drv {
namespace {

// A sheet's rows as cells "A1" → text (a leading '#' makes a number).
std::string sayfa(const std::vector<std::pair<std::string, std::string>>& hucreler) {
  // The map puts the rows in ascending order whatever order the cells came in. Cells within a row
  // are only appended, so callers list them from left to right. The text goes into the XML as it
  // is, so it must not hold markup characters.
  std::map<int, std::string> satirlar;
  for (const auto& [adres, metin] : hucreler) {
    const int r = std::stoi(adres.substr(adres.find_first_of("0123456789")));
    satirlar[r] += metin.starts_with("#")
                       ? "<c r=\"" + adres + "\"><v>" + metin.substr(1) + "</v></c>"
                       : "<c r=\"" + adres + "\" t=\"inlineStr\"><is><t>" + metin + "</t></is></c>";
  }
  std::string xml = "<sheetData>";
  for (const auto& [r, hucre] : satirlar) xml += "<row r=\"" + std::to_string(r) + "\">" + hucre + "</row>";
  return xml + "</sheetData>";
}

std::vector<std::uint8_t> kitap(std::vector<std::pair<std::string, std::string>> sayfalar) {
  sablon_yardim::Sablon s;
  s.sayfalar = std::move(sayfalar);
  return sablon_yardim::paket(s);
}

using kitap_yardim::raporSatiri;

// The order fixes the indexes used below: Liste is 0 and Kurul is 1. Liste has its headers only,
// so answer rows start on sheet row 2.
const std::vector<std::uint8_t> SABLON = kitap(
    {{"Liste", sayfa({{"A1", "S.NO"}, {"B1", "ADI SOYADI"}, {"C1", "GÖREVİ"}, {"D1", "BRANŞI"}})},
     {"Kurul", sayfa({{"A1", "Alan Şefi"}})}});

TEST(KitapPlani, OneShiftedTableAnswerIsRealignedByItsHeadersAndSaysSo) {
  // One row lower, one column right, two headers spelled a little apart,
  // and a TOTAL row that is no person.
  const std::vector<std::uint8_t> cevap = kitap({{"Liste", sayfa({{"B2", "Sıra No"}, {"C2", "Adı Soyad"},
                                                                  {"D2", "GÖREVİ"}, {"E2", "Branşı"},
                                                                  {"B3", "#7"}, {"C3", "  Ali Kaya "},
                                                                  {"D3", "Öğretmen"}, {"E3", "Matematik"},
                                                                  {"C4", "Ayşe Ak"}, {"D4", "Müdür"},
                                                                  {"C5", "Toplam"}, {"D5", "#2"}})}});
  const std::vector<KitapGirdisi> g{{"a.xlsx", cevap}};
  const KitapSonucu k = kitapUret(SABLON, g);
  // The 7 counts written cells: number, name, duty and branch for Ali Kaya, and the same without a
  // branch for Ayşe Ak. The arrows go from the answer's column to the template's.
  EXPECT_EQ(raporSatiri(k, "Liste"),
            (std::vector<std::string>{"Liste", "tablo: 1 dosyadan 2 satır eklendi (sütunlar başlığa göre eşlendi)", "7",
                                      "0", "0",
                                      "Kaynak: a.xlsx | Sütun kayıklığı düzeltildi → a.xlsx: Sıra No (B→A), Adı Soyad "
                                      "(C→B), GÖREVİ (D→C), Branşı (E→D)"}));
  const std::vector<SayfaGorunumu> o = kitapGorunumu(k.out);
  // The 7 typed in the answer is not copied; rows are numbered afresh from 1, which also gives
  // Ayşe Ak a number although hers was missing.
  EXPECT_EQ(metne(o[0].hucre(1, 0)->deger()), "1");
  EXPECT_EQ(o[0].hucre(1, 1)->metin, "Ali Kaya");
  EXPECT_EQ(metne(o[0].hucre(2, 0)->deger()), "2");
  EXPECT_EQ(o[0].hucre(2, 2)->metin, "Müdür");
  // The total row would have been the third row under the headers, and nothing was written there.
  EXPECT_EQ(o[0].hucre(3, 1), nullptr);
}

TEST(KitapPlani, LabelledSheetsAreFilledByTheCallerAndReportedWhenTheyCannotBe) {
  const std::vector<std::uint8_t> cevap =
      kitap({{"Kişiler", sayfa({{"A1", "Ad Soyad"}, {"B1", "Görev"}, {"A2", "Ali Kaya"}, {"B2", "Alan Şefi"}})}});
  const std::vector<KitapGirdisi> g{{"liste.xlsx", cevap}, {"bozuk.xlsx", lib::as_bytes("PK-bozuk")}};
  std::vector<std::uint8_t> verilen;
  EtiketKancalari etiket;
  etiket.etiketli = [](std::size_t i) { return i == 1; };
  // No value means there are people to fill from. Any string, even an empty one, means there are
  // none.
  etiket.kisiYok = [] { return std::optional<std::string>(); };
  etiket.doldur = [&](std::vector<std::uint8_t> paket) -> std::variant<EtiketDolumu, std::string> {
    verilen = paket;
    // One count per template sheet: 0 for Liste and 2 for Kurul. The 2 comes back in Kurul's
    // report row and in topYaz.
    return EtiketDolumu{std::move(paket), {0, 2}};
  };
  KitapSonucu k = kitapUret(SABLON, g, &etiket);
  // No answer sheet matched Liste, so the hook receives the template's bytes unchanged.
  EXPECT_EQ(verilen, SABLON);
  EXPECT_EQ(raporSatiri(k, "Kurul"),
            (std::vector<std::string>{"Kurul", "etiketten dolduruldu (kişi listesi)", "2", "0", "0",
                                      "Kutular kişi listesinden dolduruldu; boş kalan kutular “Etiket eksikleri” sayfasında"}));
  EXPECT_EQ(raporSatiri(k, "Kişiler")[1], "kişi listesi olarak okundu (etiketli sayfa için)");
  EXPECT_EQ(raporSatiri(k, "bozuk.xlsx")[1], "cevap okunamadı (yazılmadı)");
  EXPECT_EQ(k.topYaz, 2u);
  EXPECT_EQ(k.dolan, 1u);

  // No people: the labelled sheet is an ordinary one, the reason reported.
  etiket.kisiYok = [] { return std::optional<std::string>(""); };
  // The empty reason is replaced by the standard text KISI_LISTESI_YOK. With the hooks out of
  // play, Kişiler is no longer read as a list of people and is reported as a sheet the template
  // lacks.
  k = kitapUret(SABLON, g, &etiket);
  EXPECT_EQ(raporSatiri(k, "(etiketli sayfa)"), (std::vector<std::string>{"(etiketli sayfa)", "etiketler doldurulamadı", "0",
                                                                      "0", "0", KISI_LISTESI_YOK}));
  EXPECT_EQ(raporSatiri(k, "Kurul")[1], "cevapta karşılığı yok");
  EXPECT_EQ(raporSatiri(k, "Kişiler")[1], "şablonda bu adlı sayfa yok (yazılmadı)");

  // A fill that fails gives its own reason.
  etiket.kisiYok = [] { return std::optional<std::string>(); };
  etiket.doldur = [](std::vector<std::uint8_t>) -> std::variant<EtiketDolumu, std::string> { return "kutu yok"; };
  k = kitapUret(SABLON, g, &etiket);
  EXPECT_EQ(raporSatiri(k, "(etiketli sayfa)")[5], "kutu yok");
  // An error thrown by the hook does not leave kitapUret; its message lands in the same note as a
  // returned reason.
  etiket.doldur = [](std::vector<std::uint8_t>) -> std::variant<EtiketDolumu, std::string> {
    throw lib::Error("Şablona yazılamadı (Kurul).");
  };
  k = kitapUret(SABLON, g, &etiket);
  EXPECT_EQ(raporSatiri(k, "(etiketli sayfa)")[5], "Şablona yazılamadı (Kurul).");
}

TEST(KitapPlani, ATemplateThatIsNoWorkbookFailsWithAMessage) {
  // With no answers at all, the template is the only thing here that can fail.
  const std::vector<KitapGirdisi> g;
  EXPECT_THROW(kitapUret(lib::as_bytes("PK-bozuk"), g), lib::Error);
}

}  // namespace
}  // namespace drv
