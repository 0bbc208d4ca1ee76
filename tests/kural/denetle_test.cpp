/*
 * Checks the rule engine at three levels: one cell against one rule, a rule's short description,
 * and whole replies against a form. The cell tests go through hucre, which stands in for the row
 * and the column names. The reply tests read fixture workbooks, map their columns onto the
 * template with compare, and pass the maps, layout, rules and column types to kuralDenetle. Its
 * result carries a log that can be cut and a full error list, which birimOzeti then condenses per
 * unit.
 */
#include "app/kural/denetle.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analiz/karsilastir.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/kural/deger_oku.hpp"
#include "app/metin/norm.hpp"
#include "tests/denetim/test_sayfa.hpp"

namespace drv {
namespace {

using Mesajlar = std::vector<std::string>;

Kosul arasi(double a, double b) { return {Op::between, a, b}; }

// Columns A, B and C of a row, the cell under test in D.
Mesajlar hucre(const Kural& kural, const Deger& deger, Tip tip = Tip::serbest, const std::vector<Deger>& satir = {}) {
  // A column past the given cells reads as empty, so a test may list fewer cells than the rule
  // adds up.
  const SatirOkuyucu oku = [&](std::uint32_t c) { return c < satir.size() ? satir[c] : Deger(); };
  const SutunAdlandirici ad = [](std::uint32_t c) { return std::string(1, static_cast<char>('A' + c)); };
  return hucreDenetle(kural, deger, oku, tip, ad);
}

TEST(KuralDenetle, CellNumbersWholeAndBounds) {
  Kural yuzde;
  yuzde.tam = true;
  yuzde.sayi = arasi(0, 100);
  EXPECT_EQ(hucre(yuzde, "12,5"), Mesajlar{"tam sayı olmalı"});
  EXPECT_EQ(hucre(yuzde, 150), Mesajlar{"0 – 100 arası olmalı"});
  // "%40" has to be read as 40: as 0.4 it would fail the whole-number check.
  EXPECT_EQ(hucre(yuzde, "%40"), Mesajlar{});
  // The type check of a sayi column reports it; elsewhere the rule does.
  EXPECT_EQ(hucre(yuzde, "abc", Tip::sayi), Mesajlar{});
  EXPECT_EQ(hucre(yuzde, "abc"), Mesajlar{"sayı olmalı"});
  // An empty cell without zorunlu passes whatever else the rule demands.
  for (const Deger& bos : {Deger(), Deger("   ")}) EXPECT_EQ(hucre(yuzde, bos), Mesajlar{});

  Kural enAz;
  // A one-sided operator leaves the second bound empty; arasi fills both.
  enAz.sayi = Kosul{Op::greaterThanOrEqual, 5, {}};
  EXPECT_EQ(hucre(enAz, 4), Mesajlar{"en az 5 olmalı"});
  EXPECT_EQ(hucre(enAz, "5 kişi"), Mesajlar{});

  // Every failing part speaks, in the rule's order.
  Kural hepsi = yuzde;
  // "12,5" is not whole, exceeds 10 and is not listed, so it trips the three value checks
  // together. The empty cell below fails zorunlu and stops there, without a message from the other
  // parts.
  hepsi.zorunlu = true;
  hepsi.sayi = Kosul{Op::lessThanOrEqual, 10, {}};
  hepsi.liste = {"1", "2"};
  EXPECT_EQ(hucre(hepsi, "12,5"),
            (Mesajlar{"tam sayı olmalı", "en çok 10 olmalı", "izin verilen değerlerden biri değil (1, 2)"}));
  EXPECT_EQ(hucre(hepsi, nullptr), Mesajlar{"boş bırakılmış (zorunlu)"});
}

TEST(KuralDenetle, CellDatesLengthsAndLists) {
  Kural donem;
  donem.tarih = arasi(gunSeri(2024, 9, 1), gunSeri(2025, 6, 30));
  EXPECT_EQ(hucre(donem, "15.07.2025 Salı"), Mesajlar{"tarih 01.09.2024 – 30.06.2025 arası olmalı"});
  // The upper bound covers its whole day: the 0.75 is a time, and comparing the raw serial would
  // put it past 30 June.
  EXPECT_EQ(hucre(donem, gunSeri(2025, 6, 30) + 0.75), Mesajlar{});  // a time of the last day
  EXPECT_EQ(hucre(donem, "yarın", Tip::tarih), Mesajlar{});
  EXPECT_EQ(hucre(donem, "yarın"), Mesajlar{"tarih olmalı (gg.aa.yyyy)"});

  Kural uzunluk;
  uzunluk.uzunluk = arasi(3, 5);
  // Length is counted in characters after trimming. "Şe" is 3 bytes in UTF-8, so a byte count
  // would let it through, and "Şükrü" with its 8 bytes would be refused.
  EXPECT_EQ(hucre(uzunluk, "  Şe  "), Mesajlar{"uzunluk 3 – 5 arası karakter olmalı (2)"});
  EXPECT_EQ(hucre(uzunluk, "Şükrü"), Mesajlar{});

  Kural evetHayir;
  evetHayir.liste = {"Evet", "Hayır"};
  EXPECT_EQ(hucre(evetHayir, " evet "), Mesajlar{});
  EXPECT_EQ(hucre(evetHayir, "HAYIR"), Mesajlar{});
  EXPECT_EQ(hucre(evetHayir, 1), Mesajlar{"izin verilen değerlerden biri değil (Evet, Hayır)"});
  Kural sayilar;
  sayilar.liste = {"1", "2", "3", "4", "5", "6", "7,5"};
  EXPECT_EQ(hucre(sayilar, 7.5), Mesajlar{});  // both read as numbers
  // The message shows the first six entries and then an ellipsis, so a long list does not flood
  // the log.
  EXPECT_EQ(hucre(sayilar, "8"), Mesajlar{"izin verilen değerlerden biri değil (1, 2, 3, 4, 5, 6, …)"});
}

TEST(KuralDenetle, CellRowTotal) {
  Kural toplam;
  toplam.esit = {0, 1, 2};
  // The text "4" counts as a number and the empty cell as nothing: 3 + 4 = 7 against the written
  // 10.
  EXPECT_EQ(hucre(toplam, 10, Tip::serbest, {3, "4", nullptr}), Mesajlar{"toplam tutmuyor: A + B + C = 7, yazılan 10"});
  // With no number among the parts there is nothing to compare, so a written total passes. The
  // same holds for the texts "yok" and "-" below.
  EXPECT_EQ(hucre(toplam, 10, Tip::serbest, {nullptr, nullptr, nullptr}), Mesajlar{});
  EXPECT_EQ(hucre(toplam, 10, Tip::serbest, {"yok", "-", nullptr}), Mesajlar{});
  EXPECT_EQ(hucre(toplam, "7", Tip::serbest, {3, "4", nullptr}), Mesajlar{});
  // The sum is compared with a tolerance: 7.004 against 3.5 + 3.5 = 7 passes. The third column is
  // not supplied and reads as empty.
  EXPECT_EQ(hucre(toplam, 7.004, Tip::serbest, {3.5, 3.5}), Mesajlar{});
  EXPECT_EQ(hucre(toplam, "yedi", Tip::serbest, {3, 4}), Mesajlar{});
}

TEST(KuralDenetle, ShortRuleText) {
  Kural k;
  // An empty naming function is accepted here because the rule has no esit columns to name.
  EXPECT_EQ(ozet(k, {}), "");
  k.zorunlu = true;
  k.tam = true;
  k.sayi = arasi(0, 100);
  k.tarih = arasi(gunSeri(2024, 9, 1), gunSeri(2025, 6, 30));
  k.uzunluk = Kosul{Op::lessThanOrEqual, 40, {}};
  k.liste = {"Evet", "Hayır"};
  k.esit = {4, 5, 6};
  const std::map<std::uint32_t, std::string> adlar{{4, "Ekim"}, {5, "Kasım"}, {6, "Aralık"}};
  // adlar.at throws for a column outside the map, so this also shows that names are asked for just
  // the columns in esit.
  EXPECT_EQ(ozet(k, [&](std::uint32_t c) { return adlar.at(c); }),
            "zorunlu · tam sayı · 0 – 100 arası · tarih 01.09.2024 – 30.06.2025 arası · en çok 40 karakter · "
            "liste (2) · = Ekim + Kasım + Aralık");
  // yok switches the whole rule off, so the parts set above vanish from the text.
  k.yok = true;
  EXPECT_EQ(ozet(k, {}), "");
}

// The course attendance form and the replies schools sent back
// (tests/fixtures/kural/denetle, made by its script).
std::shared_ptr<Kaynak> dosya(const std::string& ad) {
  // Binary mode keeps the workbook's bytes as they are; text mode may translate line ends on some
  // platforms.
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/kural/denetle/" + ad, std::ios::binary);
  // Throws because a gtest ASSERT needs a function returning void. GoogleTest reports the
  // exception as a failure of the running test.
  if (!in) throw std::runtime_error("missing fixture " + ad);
  const std::vector<std::uint8_t> baytlar{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return std::make_shared<Kaynak>(kaynakOku(baytlar, ad));
}

// DenetimCevabi takes raw pointers to the analysis and the map held here, so a Cevap has to
// outlive the check that uses it.
struct Cevap {
  std::shared_ptr<Kaynak> kaynak;
  std::shared_ptr<const Analiz> an;
  SutunHaritasi map;
};

struct KatilimFormu {
  // Members are initialised in declaration order, and the order matters: sablon reads
  // sablonKaynak, and each cevap call dereferences sablon. Moving a reply above them would use a
  // pointer that is not yet set.
  std::shared_ptr<Kaynak> sablonKaynak = dosya("form.xlsx");
  std::shared_ptr<const Analiz> sablon = analyzeSrc(*sablonKaynak, sablonKaynak->sayfalar.at(0));
  Cevap ataturk = cevap("ataturk_io.xlsx");
  Cevap cumhuriyet = cevap("cumhuriyet_oo.xlsx");
  Cevap isimsiz = cevap("isimsiz.xlsx");
  std::vector<SutunTanimi> yerlesim;
  KuralHaritasi kurallar;
  const FormTipleri tipler{{2, Tip::tarih}, {3, Tip::sayi}};

  KatilimFormu() {
    // The layout starts as a copy of the template's columns. Only its last name changes, so
    // "Belge" in the log shows that names come from the layout and not from the form.
    yerlesim = sablon->cols;
    yerlesim.back().name = "Belge";  // renamed in the layout
    kurallar[1].zorunlu = true;
    kurallar[2].tarih = arasi(gunSeri(2024, 9, 1), gunSeri(2025, 6, 30));
    kurallar[3].tam = true;
    kurallar[3].sayi = arasi(0, 100);
    kurallar[7].esit = {4, 5, 6};
    kurallar[8].liste = {"Evet", "Hayır"};
    kurallar[12].zorunlu = true;  // no such column: not counted
    // yok takes this column out of the count, which leaves the rules on 1, 2, 3, 7 and 8.
    kurallar[5].yok = true;
  }
  Cevap cevap(const std::string& ad) const {
    auto k = dosya(ad);
    auto an = analyzeSrc(*k, k->sayfalar.at(0));
    // The map has to be made before the analysis is moved into the result.
    SutunHaritasi harita = compare(*sablon, *an, {}).map;
    return {std::move(k), std::move(an), std::move(harita)};
  }
  // The pointers refer to this object's members, so the list is valid only while the KatilimFormu
  // lives. The third reply has an empty file name, which makes the log fall back to the unit name;
  // the last has a file name but no sender.
  std::vector<DenetimCevabi> cevaplar() const {
    return {
        {ataturk.an.get(), &ataturk.map, "ataturk_io.xlsx", "111111", "Atatürk İlkokulu"},
        {nullptr, nullptr, "okunamadi.xlsx", "333333", "Gazi Lisesi"},  // no grid: skipped
        {cumhuriyet.an.get(), &cumhuriyet.map, "", "222222", "Cumhuriyet Ortaokulu"},
        {isimsiz.an.get(), &isimsiz.map, "isimsiz.xlsx", "", ""},
    };
  }
  // The default of 30 lies above the nine rule errors of the fixtures, so the log comes out uncut.
  KuralDenetimi denetle(std::size_t n = 30) const {
    return kuralDenetle(sablon->cols, cevaplar(), yerlesim, kurallar, tipler, BirimTuru::okul, {n});
  }
};

TEST(KuralDenetle, RepliesFromSchools) {
  const KatilimFormu f;
  ASSERT_EQ(f.sablon->cols.size(), 9u);
  ASSERT_EQ(f.ataturk.map.size(), 9u);
  const KuralDenetimi d = f.denetle();
  // Atatürk: 4 rows (the sub-total row is skipped, data ends at GENEL
  // TOPLAM); Cumhuriyet: 2; the file without sender: 2 (its blank row skipped).
  EXPECT_EQ(d.satir, 8u);
  EXPECT_EQ(d.kuralSutun, 5u);
  EXPECT_EQ(d.kuralHata, 9u);
  EXPECT_EQ(d.turHata, 2u);
  const Mesajlar beklenen{
      "Kontrol kuralları: 5 sütunda kural; denetlenen veri satırı 8, kural hatası 9 (ayrıca tür hatası 2)",
      "  ataturk_io.xlsx satır 6, \"Kurs Başlangıç\": tarih 01.09.2024 – 30.06.2025 arası olmalı (15.07.2025 Salı)",
      "  ataturk_io.xlsx satır 6, \"Devam (%)\": tam sayı olmalı (12,5)",
      "  ataturk_io.xlsx satır 6, \"Toplam Saat\": toplam tutmuyor: Ekim + Kasım + Aralık = 7, yazılan 10",
      "  ataturk_io.xlsx satır 7, \"Devam (%)\": 0 – 100 arası olmalı (150)",
      "  ataturk_io.xlsx satır 7, \"Belge\": izin verilen değerlerden biri değil (Evet, Hayır) (1)",
      "  ataturk_io.xlsx satır 8, \"Ad Soyad\": boş bırakılmış (zorunlu)",
      "  ataturk_io.xlsx satır 8, \"Kurs Başlangıç\": tarih 01.09.2024 – 30.06.2025 arası olmalı (01.07.2025)",
      "  Cumhuriyet Ortaokulu satır 6, \"Devam (%)\": 0 – 100 arası olmalı (101)",
      "  isimsiz.xlsx satır 6, \"Belge\": izin verilen değerlerden biri değil (Evet, Hayır) (Belki)",
      "Hatalı okul sayısı: 3",
  };
  EXPECT_EQ(d.satirlar, beklenen);

  // The type errors use the type check's own text; the date cell shows as a date.
  ASSERT_EQ(d.hatalar.size(), 11u);
  // Records follow reply, row and column order with both kinds mixed. Atatürk's seven rule errors
  // take 0 to 6, so its type error "abc" lands at 7; Cumhuriyet's single error is 8, and the bad
  // date of the file without sender is 9.
  const HataKaydi& tur = d.hatalar[7];
  EXPECT_EQ(tur.tur, "Tür");
  EXPECT_EQ(tur.sorun, "Sayı geçersiz");
  EXPECT_EQ(tur.deger, "abc");
  EXPECT_EQ(tur.satir, 8u);
  EXPECT_EQ(tur.birim, "Atatürk İlkokulu");
  EXPECT_EQ(tur.kod, "111111");
  EXPECT_EQ(tur.dosya, "ataturk_io.xlsx");
  EXPECT_EQ(d.hatalar[6].deger, "01.07.2025");
  EXPECT_EQ(d.hatalar[9].sorun, "Tarih geçersiz");
  EXPECT_EQ(d.hatalar[9].sutun, "Kurs Başlangıç");
}

TEST(KuralDenetle, LogCutAfterNAndUnitSummary) {
  const KatilimFormu f;
  // Two of nine rule errors are printed and the line after them counts the remaining 7. The two
  // type errors are not part of that number, though they stay in hatalar.
  const KuralDenetimi d = f.denetle(2);
  const Mesajlar beklenen{
      "Kontrol kuralları: 5 sütunda kural; denetlenen veri satırı 8, kural hatası 9 (ayrıca tür hatası 2)",
      "  ataturk_io.xlsx satır 6, \"Kurs Başlangıç\": tarih 01.09.2024 – 30.06.2025 arası olmalı (15.07.2025 Salı)",
      "  ataturk_io.xlsx satır 6, \"Devam (%)\": tam sayı olmalı (12,5)",
      "  … ve 7 kural hatası daha (tamamı \"Hata listesini indir\" ile)",
      "Hatalı okul sayısı: 3",
  };
  EXPECT_EQ(d.satirlar, beklenen);
  EXPECT_EQ(d.hatalar.size(), 11u);  // the full list stays

  // Units come with the most errors first, and type errors count: Atatürk has 7 + 1 = 8, the file
  // without sender 1 + 1 = 2, Cumhuriyet 1. At most three examples are kept per unit, without the
  // cell's value in brackets.
  const std::vector<BirimOzeti> ozet = birimOzeti(d.hatalar);
  ASSERT_EQ(ozet.size(), 3u);
  EXPECT_EQ(ozet[0].birim, "Atatürk İlkokulu");
  EXPECT_EQ(ozet[0].hata, 8u);
  EXPECT_EQ(ozet[0].ornek, (Mesajlar{
                               "satır 6 \"Kurs Başlangıç\": tarih 01.09.2024 – 30.06.2025 arası olmalı",
                               "satır 6 \"Devam (%)\": tam sayı olmalı",
                               "satır 6 \"Toplam Saat\": toplam tutmuyor: Ekim + Kasım + Aralık = 7, yazılan 10",
                           }));
  EXPECT_EQ(ozet[1].dosya, "isimsiz.xlsx");
  EXPECT_EQ(ozet[1].hata, 2u);
  EXPECT_EQ(ozet[2].kod, "222222");
  EXPECT_EQ(ozet[2].ornek, Mesajlar{"satır 6 \"Devam (%)\": 0 – 100 arası olmalı"});

  // Without rule errors the log is the count line alone.
  const KuralDenetimi bos = kuralDenetle(f.sablon->cols, f.cevaplar(), f.yerlesim, {}, {}, BirimTuru::ilce);
  EXPECT_EQ(bos.satirlar, Mesajlar{"Kontrol kuralları: 0 sütunda kural; denetlenen veri satırı 8, kural hatası 0"});
}

TEST(KuralDenetle, FixedRowFormSkipsItsGrandTotal) {
  // A fixed-row form reads to the grid's end; its GENEL TOPLAM row is no data.
  const test::Sayfa s({
      {"Sınıf", "Kız", "Erkek", "Toplam"},
      {"1. Sınıf", 10.0, 12.0, 22.0},
      {"2. Sınıf", 9.0, 9.0, 20.0},
      {"GENEL TOPLAM", 19.0, 21.0, 41.0},
      {"İlçe toplamı", 19.0, 21.0, 4.0},
  });
  // The reply is the template's own grid, so each column maps to itself.
  const SutunHaritasi harita{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  std::vector<DenetimCevabi> cevaplar{{&s.analiz, &harita, "sinif.xlsx", "111111", "A Okulu", true}};
  KuralHaritasi kurallar;
  kurallar[3].esit = {1, 2};
  const KuralDenetimi d = kuralDenetle(s.analiz.cols, cevaplar, s.analiz.cols, kurallar, {}, BirimTuru::okul);
  EXPECT_EQ(d.satir, 2u);
  ASSERT_EQ(d.hatalar.size(), 1u);
  // 9 + 9 = 18 against the written 20. The log calls it row 3 because rows are numbered from one
  // with the header included.
  EXPECT_EQ(d.hatalar[0].sorun, "toplam tutmuyor: Kız + Erkek = 18, yazılan 20");
  EXPECT_EQ(d.satirlar[1], "  sinif.xlsx satır 3, \"Toplam\": toplam tutmuyor: Kız + Erkek = 18, yazılan 20");
}

}  // namespace
}  // namespace drv
