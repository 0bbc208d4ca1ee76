/*
 * Checks how column rules are read out of a workbook's data validations and formulas. A fixture is
 * loaded once, parsed and analysed, and the analysis then serves to turn header texts into the
 * column indices by which the resulting rules are keyed. Most tests read the fixture's own bytes;
 * others pass changed, damaged or differently formatted bytes together with the analysis of the
 * intact file. Besides the rules, the tests pin down the user-facing notes and the counters of
 * rules read and validations skipped.
 */
#include "app/kural/excel_kurallari.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/kural/deger_oku.hpp"
#include "app/sablon/paket.hpp"

namespace drv {
namespace {

// Binary mode and istreambuf_iterator copy the bytes exactly, with no newline translation or
// skipped whitespace, which a zip package would not survive.
std::vector<std::uint8_t> dosya(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/kural/excel/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A template as the form screen has it: read, analysed, its rules read.
struct Sablon {
  // Declared before kaynak because members are initialised in declaration order and kaynak is
  // parsed from these bytes.
  std::vector<std::uint8_t> bayt;
  Kaynak kaynak;
  std::shared_ptr<const Analiz> analiz;

  explicit Sablon(const std::string& ad) : bayt(dosya(ad)), kaynak(dosyaOku(bayt, ad)) {
    analiz = analyzeSrc(kaynak, kaynak.sayfalar.at(0));
  }
  // The grid column of a header.
  std::uint32_t sutun(std::string_view ad) const {
    // Matches the header text exactly. A missing header is recorded as a failure without stopping
    // the test; the 999 then makes a following at() on the rules throw instead of checking some
    // other column.
    for (const SutunTanimi& s : analiz->cols) {
      if (s.name == ad) return s.c;
    }
    ADD_FAILURE() << "sütun yok: " << ad;
    return 999;
  }
  // The sheet and the analysis stay those of the original file, whatever bytes are passed. That is
  // how a test can damage the workbook and still ask for its columns.
  ExcelKurallari oku(lib::Bytes b) const { return excelKurallari(b, 0, kaynak.sayfalar.at(0), *analiz); }
  ExcelKurallari oku() const { return oku(bayt); }
};

// The template with its sheet part's text changed.
std::vector<std::uint8_t> sayfaDegistir(const std::vector<std::uint8_t>& bayt, const auto& degistir) {
  // Only this one part is rewritten; the package is then zipped again, so the change reaches the
  // reader through a whole workbook. The part has to exist, as the result of oku is dereferenced
  // directly.
  KitapPaketi paket{bayt};
  const std::string parca = "xl/worksheets/sheet1.xml";
  paket.yaz(parca, degistir(*paket.oku(parca)));
  return paket.paketle();
}

TEST(ExcelKurallari, ValidationsOfEveryKindBecomeRulesOrNotes) {
  const Sablon s("dogrulamalar.xlsx");
  const ExcelKurallari e = s.oku();
  const KuralHaritasi& k = e.kurallar;

  const Kural& sayi = k.at(s.sutun("Öğrenci Sayısı"));
  // tam marks whole numbers and goes with the range in sayi; "Oran" below has a range without it.
  EXPECT_TRUE(sayi.tam);
  EXPECT_EQ(sayi.sayi, (Kosul{Op::between, 0.0, 100.0}));
  EXPECT_EQ(sayi.mesaj, "0 ile 100 arasında tam sayı girin");

  // An operator with one operand leaves the second bound empty.
  EXPECT_EQ(k.at(s.sutun("Başlama Tarihi")).tarih, (Kosul{Op::greaterThanOrEqual, gunSeri(2024, 9, 1), {}}));

  const Kural& durum = k.at(s.sutun("Durum"));
  EXPECT_EQ(durum.liste, (std::vector<std::string>{"Açık", "Kapalı", "Tadilatta", "Birleşti"}));
  EXPECT_EQ(durum.mesaj, "Listeden seçin");
  // The whole column, its header and repeats included once each.
  EXPECT_EQ(k.at(s.sutun("Tür")).liste, (std::vector<std::string>{"Tür", "İlkokul", "Ortaokul", "Lise"}));
  // The name scoped to the sheet wins over the global one (99).
  EXPECT_EQ(k.at(s.sutun("Oran")).sayi, (Kosul{Op::between, 0.0, 1.5}));
  EXPECT_FALSE(k.at(s.sutun("Oran")).tam);

  for (const char* ad : {"Okul Adı", "Bölge", "Kod", "Saat"}) EXPECT_FALSE(k.contains(s.sutun(ad))) << ad;
  // The vector is compared whole, so the order of the notes counts too.
  EXPECT_EQ(e.notlar, (std::vector<std::string>{"liste kaynağı çözülemedi (BolgeListesi)", "özel formül", "saat"}));
  // Five validations became rules, one for each of the five columns looked up above; the three
  // skipped ones match the three notes.
  EXPECT_EQ(e.sayac.dv, 5u);
  EXPECT_EQ(e.sayac.atlanan, 3u);
  EXPECT_EQ(e.sayac.formul, 0u);
}

TEST(ExcelKurallari, AtMostSixNotesWithoutRepeatsWhileEverySkipCounts) {
  const Sablon s("dogrulamalar.xlsx");
  const auto bayt = sayfaDegistir(s.bayt, [](std::string xml) {
    std::string dv = "<dataValidations>";
    // Eight validations, none of which can become a rule: custom twice, time once, and five
    // made-up types.
    for (const char* tur : {"custom", "custom", "time", "a", "b", "c", "d", "e"}) {
      dv += std::string("<dataValidation type=\"") + tur + "\" sqref=\"B4:B8\"><formula1>1</formula1></dataValidation>";
    }
    dv += "</dataValidations>";
    // 18 is the length of the closing tag, so son points just past it and the replacement swaps
    // the whole element. The opening tag is searched without its ">" because attributes may
    // follow.
    const auto bas = xml.find("<dataValidations"), son = xml.find("</dataValidations>") + 18;
    return xml.replace(bas, son - bas, dv);
  });
  const ExcelKurallari e = s.oku(bayt);
  EXPECT_TRUE(e.kurallar.empty());
  // Eight skips give seven distinct texts, since custom comes twice. The limit of six then cuts
  // off the note for "e".
  EXPECT_EQ(e.notlar, (std::vector<std::string>{"özel formül", "saat", "a doğrulaması desteklenmiyor",
                                                "b doğrulaması desteklenmiyor", "c doğrulaması desteklenmiyor",
                                                "d doğrulaması desteklenmiyor"}));
  // The counter takes no part in the limit or the removal of repeats: all eight are counted.
  EXPECT_EQ(e.sayac.atlanan, 8u);
  EXPECT_EQ(e.sayac.dv, 0u);
}

TEST(ExcelKurallari, AnUnreadableSheetGivesNoRules) {
  const Sablon s("dogrulamalar.xlsx");
  // Half of the XML is malformed, but the package around it is still a proper zip. This case stays
  // silent, unlike a file that cannot be opened at all, which gives a note in the last test.
  const ExcelKurallari e = s.oku(sayfaDegistir(s.bayt, [](std::string xml) { return xml.substr(0, xml.size() / 2); }));
  EXPECT_TRUE(e.kurallar.empty());
  EXPECT_TRUE(e.notlar.empty());
}

TEST(ExcelKurallari, ExtensionListValidationsReadLikePlainOnes) {
  const Sablon s("x14_dogrulama.xlsx");
  const ExcelKurallari e = s.oku();
  const Kural& durum = e.kurallar.at(s.sutun("Durum"));
  EXPECT_EQ(durum.liste, (std::vector<std::string>{"Açık", "Kapalı", "Tadilatta", "Birleşti"}));
  // A bare ampersand is not allowed in XML text, so this also shows that the message was
  // unescaped.
  EXPECT_EQ(durum.mesaj, "Okul & kurum listesinden");
  EXPECT_EQ(e.kurallar.at(s.sutun("Tür")).liste.size(), 4u);
  EXPECT_EQ(e.sayac.dv, 5u);
}

TEST(ExcelKurallari, LibreOfficeOutputIsRead) {
  const Sablon s("lo_dogrulama.xlsx");
  const ExcelKurallari e = s.oku();
  const Kural& sube = e.kurallar.at(s.sutun("Şube Sayısı"));
  EXPECT_TRUE(sube.tam);
  EXPECT_EQ(sube.sayi, (Kosul{Op::between, 1.0, 10.0}));
  EXPECT_EQ(sube.mesaj, "1 ile 10 arası");
  EXPECT_EQ(e.kurallar.at(s.sutun("Servis")).liste, (std::vector<std::string>{"Evet", "Hayır"}));
  EXPECT_EQ(e.kurallar.at(s.sutun("Kulüp")).liste, (std::vector<std::string>{"Satranç", "Müzik", "Resim"}));
  EXPECT_TRUE(e.notlar.empty());
}

TEST(ExcelKurallari, RowTotalFormulas) {
  const Sablon s("toplam_formulleri.xlsx");
  const ExcelKurallari e = s.oku();
  const std::vector<std::uint32_t> kizErkek{s.sutun("Kız"), s.sutun("Erkek")};
  // esit holds the columns whose sum the cell should equal, so the total column points to its two
  // parts.
  EXPECT_EQ(e.kurallar.at(s.sutun("Toplam")).esit, kizErkek);
  EXPECT_EQ(e.kurallar.at(s.sutun("Toplam 2")).esit, kizErkek);
  EXPECT_FALSE(e.kurallar.contains(s.sutun("Blok")));  // =SUM(C5:D6) spans two rows
  EXPECT_FALSE(e.kurallar.contains(s.sutun("Oran")));
  // A shared formula: its defining cell, and a member spelled out one column on.
  EXPECT_EQ(e.kurallar.at(s.sutun("Ara 1")).esit, kizErkek);
  // Relative references in a shared formula move with the cell: one column to the right, Kız and
  // Erkek become Erkek and Toplam.
  EXPECT_EQ(e.kurallar.at(s.sutun("Ara 2")).esit,
            (std::vector<std::uint32_t>{s.sutun("Erkek"), s.sutun("Toplam")}));
  // Toplam, Toplam 2, Ara 1 and Ara 2. The two formulas that are no row total add neither to this
  // count nor to the notes.
  EXPECT_EQ(e.sayac.formul, 4u);
  EXPECT_TRUE(e.notlar.empty());
}

TEST(ExcelKurallari, UnreadableAndLegacyFilesGiveNotesOnly) {
  const Sablon s("lo_dogrulama.xlsx");
  // Starts with a zip entry's signature but holds no archive. The space after \x04 matters:
  // without it the "b" would be read as another hex digit.
  const std::string bozuk = "PK\x03\x04 bozuk";
  const ExcelKurallari e = s.oku(lib::as_bytes(bozuk));
  EXPECT_TRUE(e.kurallar.empty());
  EXPECT_EQ(e.notlar, std::vector<std::string>{"dosya okunamadı"});
  for (const char* ad : {"lo_dogrulama.ods", "lo_dogrulama.xls"}) {
    // An .ods is a zip as well, yet both formats get the note about the format and not the one for
    // an unreadable file.
    const ExcelKurallari l = s.oku(dosya(ad));
    EXPECT_TRUE(l.kurallar.empty()) << ad;
    EXPECT_EQ(l.notlar, std::vector<std::string>{std::string(ESKI_BICIM_NOTU)}) << ad;
  }
}

}  // namespace
}  // namespace drv
