/*
 * Checks the archive of finished operations: writing, retention, deletion, filtering and export to
 * a workbook. Each write puts one entry in the "islem" list and one per person in "kayit", tied
 * together by the operation's id, and many checks read these lists straight from the workspace's
 * JSON. The clock, the offset from UTC and the random number come in through an Ortam value, so a
 * test sets them itself. Stored times are UTC texts, while the screen and the export show local
 * time.
 */
#include "app/workspace/arsiv/arsiv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/arsiv/arsiv_disa.hpp"
#include "app/workspace/arsiv/arsiv_secim.hpp"
#include "app/workspace/arsiv/arsiv_zaman.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {
namespace {

using lib::json::Tree;

// Milliseconds since 1 January 1970 UTC, the unit Ortam's clock takes. Whole days count 86,400,000
// each, then the time of day is added in minutes: utc(1970, 1, 2, 1, 30) is 86,400,000 + 90 ×
// 60,000 = 91,800,000.
std::int64_t utc(int y, int m, int d, int saat = 0, int dakika = 0) {
  return lib::text::days_from_civil(y, m, d) * 86'400'000 + (saat * 60 + dakika) * 60'000;
}

// 15 December 2026, 06:23:05.123 UTC; Istanbul is three hours ahead.
const Ortam simdi{utc(2026, 12, 15, 6, 23) + 5123, 180, 0};

Ortam an(std::int64_t ms, std::uint32_t rastgele = 0) { return {ms, 180, rastgele}; }

std::vector<ArsivKisisi> kisiler(std::initializer_list<ArsivKisisi> k) { return k; }

// Joins one field of the entries in stored order, with a comma after the last one too. One
// comparison thus checks content, order and count, and an empty list gives an empty string.
std::string adlar(const Calisma& c, const char* liste, const char* alan) {
  std::string s;
  for (const Tree& g : c.alanlar["arsiv"][liste]) s.append(metinYaDaSayiAlani(g, alan)).append(",");
  return s;
}

TEST(ArsivZaman, IsoTextsAndLocalDates) {
  EXPECT_EQ(isoZaman(simdi.simdiMs), "2026-12-15T06:23:05.123Z");
  EXPECT_EQ(isoOku("2026-12-15T06:23:05.123Z"), simdi.simdiMs);
  EXPECT_EQ(isoOku("2026-12-15T06:23"), utc(2026, 12, 15, 6, 23));
  EXPECT_EQ(isoOku("2026-12-15"), utc(2026, 12, 15));
  for (const char* bozuk : {"", "2026-13-01", "2026-02-30", "2026-12-15T25:00", "2026-12-15 06:23", "dün"}) {
    EXPECT_FALSE(isoOku(bozuk)) << bozuk;
  }
  // 22:30 UTC plus 180 minutes is 01:30 on the next day, which here moves the year as well.
  EXPECT_EQ(yerelGunSaat("2026-12-31T22:30:00.000Z", 180), "01.01.2027 01:30");
  EXPECT_EQ(yerelGun("2026-12-31T22:30:00.000Z", 180), "01.01.2027");
  EXPECT_EQ(yerelGunSaat("eski kayıt", 180), "eski kayıt");
  // Calendar months of the local calendar; a missing day is the month's last.
  EXPECT_EQ(saklamaSiniri(simdi, 6), "2026-06-15T06:23:05.123Z");
  EXPECT_EQ(saklamaSiniri(simdi, 24), "2024-12-15T06:23:05.123Z");
  EXPECT_EQ(saklamaSiniri(an(utc(2026, 3, 31, 12)), 1), "2026-02-28T12:00:00.000Z");
  // 22:00 UTC on 31 January is 01:00 on 1 February locally. Two months back gives 1 December 01:00
  // local, which is written as 30 November 22:00 UTC.
  EXPECT_EQ(saklamaSiniri(an(utc(2026, 1, 31, 22)), 2), "2025-11-30T22:00:00.000Z");  // 1 Feb local
}

TEST(Arsiv, WritingRecordsTheOperationAndItsPersons) {
  Calisma c = yeniCalisma(simdi);
  // The id keeps just the low four base-36 digits of the random number: 36 to the fourth power
  // plus 35 leaves 35, written as 000z.
  const std::string id = arsivYaz(c, "Etiketten doldur", "Şefler.xlsx", "2 kişi",
                                  kisiler({{"Ayşe Kaya", "Alan Şefi", "Bilişim", "A1"}, {"Can Ak", "", "", ""}}),
                                  an(simdi.simdiMs, 36 * 36 * 36 * 36 + 35));
  EXPECT_EQ(id, "mxobevfn000z");  // the time in base 36, then four random characters
  EXPECT_EQ(c.alanlar["arsiv"]["islem"].dump(),
            R"([{"id":"mxobevfn000z","t":"2026-12-15T06:23:05.123Z","tur":"Etiketten doldur",)"
            R"("sablon":"Şefler.xlsx","ozet":"2 kişi","n":2}])");
  EXPECT_EQ(c.alanlar["arsiv"]["kayit"][0].dump(),
            R"({"i":"mxobevfn000z","t":"2026-12-15T06:23:05.123Z","tur":"Etiketten doldur",)"
            R"("sablon":"Şefler.xlsx","ad":"Ayşe Kaya","rol":"Alan Şefi","birim":"Bilişim","yer":"A1"})");
  EXPECT_EQ(adlar(c, "kayit", "ad"), "Ayşe Kaya,Can Ak,");

  // A record without an archive (an older version) gets one.
  c.alanlar.erase("arsiv");
  // With the whole archive erased, a write builds both lists again and the retention reads as 24
  // months. An operation without persons is a normal entry.
  arsivYaz(c, "PDF araçları", "a.pdf", "", {}, simdi);
  EXPECT_EQ(c.alanlar["arsiv"]["islem"].size(), 1u);
  EXPECT_EQ(c.alanlar["arsiv"]["kayit"].size(), 0u);
  EXPECT_EQ(saklamaAyi(c), 24);
}

// Entries written 7 and 5 months before `simdi`, one operation each with a person.
Calisma eskiVeYeni() {
  Calisma c = yeniCalisma(simdi);
  arsivYaz(c, "Kitap doldur", "yedi", "", kisiler({{"Eski", "", "", ""}}), an(utc(2026, 5, 15)));
  arsivYaz(c, "Kitap doldur", "bes", "", kisiler({{"Yeni", "", "", ""}}), an(utc(2026, 7, 15)));
  return c;
}

// The returned count takes operations and person records together. Six months before `simdi` is 15
// June 2026, so the May operation and its one person go, which makes 2, while the July pair stays.
TEST(Arsiv, RetentionRemovesEntriesOlderThanTheSetMonths) {
  Calisma c = eskiVeYeni();
  EXPECT_EQ(arsivTemizle(c, simdi), 0u);  // 24 months by default
  EXPECT_EQ(saklamaAyiKoy(c, 0, simdi), 0u);
  EXPECT_EQ(arsivTemizle(c, an(utc(2060, 1, 1))), 0u);  // "Süresiz" keeps everything
  EXPECT_EQ(saklamaAyiKoy(c, 6, simdi), 2u);
  EXPECT_EQ(adlar(c, "islem", "sablon"), "bes,");
  EXPECT_EQ(adlar(c, "kayit", "ad"), "Yeni,");
  EXPECT_EQ(c.alanlar["arsiv"]["ayar"]["saklaAy"], 6);
  EXPECT_EQ(eskiKayitMesaji(2), "2 eski kayıt saklama süresi nedeniyle silindi.");
  EXPECT_THROW(saklamaAyiKoy(c, -1, simdi), lib::Error);

  // Every write applies the rule; an entry without a time has no age.
  c.alanlar["arsiv"]["kayit"].push_back(Tree{{"i", "x"}, {"ad", "Zamansız"}});
  // Six months before 20 January 2027 is 20 July 2026, so the pair of 15 July falls out during
  // this write, without a call to arsivTemizle here.
  arsivYaz(c, "Kitap doldur", "simdi", "", {}, an(utc(2027, 1, 20)));
  EXPECT_EQ(adlar(c, "kayit", "ad"), "Zamansız,");
  EXPECT_EQ(adlar(c, "islem", "sablon"), "simdi,");
}

// kayitSil takes a position and the operation id expected there, and refuses if they disagree.
// Positions shift after a deletion: once A is gone, B sits at index 0, so the same call with the
// same id removes B next.
TEST(Arsiv, DeletingPersonsRemovesTheirEmptiedOperationsOnly) {
  Calisma c = yeniCalisma(simdi);
  arsivYaz(c, "PDF araçları", "birlesik.pdf", "3 dosya", {}, an(utc(2026, 12, 1)));
  const std::string iki =
      arsivYaz(c, "Etiketten doldur", "e", "", kisiler({{"A", "", "", ""}, {"B", "", "", ""}}), an(utc(2026, 12, 2)));
  arsivYaz(c, "Kitap doldur", "k", "", kisiler({{"C", "", "", ""}}), an(utc(2026, 12, 3)));

  EXPECT_THROW(kayitSil(c, 0, "baska"), lib::Error);  // a stale screen
  EXPECT_THROW(kayitSil(c, 9, iki), lib::Error);
  kayitSil(c, 0, iki);
  EXPECT_EQ(adlar(c, "islem", "sablon"), "birlesik.pdf,e,k,");
  kayitSil(c, 0, iki);
  EXPECT_EQ(adlar(c, "islem", "sablon"), "birlesik.pdf,k,");  // no persons left, the operation goes
  EXPECT_EQ(adlar(c, "kayit", "ad"), "C,");

  kayitlariSil(c, arsivSec(c, {"Kitap doldur", "", ""}));
  EXPECT_EQ(adlar(c, "islem", "sablon"), "birlesik.pdf,");  // the PDF tool had none and stays
  arsivBosalt(c);
  EXPECT_EQ(c.alanlar["arsiv"].dump(), R"({"v":1,"ayar":{"saklaAy":24},"islem":[],"kayit":[]})");
}

// Three operations over two years; Ayşe twice as "Alan Şefi", once as
// nothing (her kind stands in for the role).
Calisma ornekArsiv() {
  // The operations are written oldest first, so stored order alone cannot meet the newest-first
  // expectations. The name's spellings differ in letter case, so counting persons has to fold
  // them.
  Calisma c = yeniCalisma(simdi);
  arsivYaz(c, "Etiketten doldur", "Şefler.xlsx", "2 kişi",
           kisiler({{"Ayşe Kaya", "Alan Şefi", "Bilişim", ""}, {"Mehmet Öz", "Atölye Şefi", "Metal", ""}}),
           an(utc(2025, 3, 10, 9)));
  arsivYaz(c, "Kişi başına form (PDF)", "Staj.pdf", "", kisiler({{"AYŞE KAYA", "", "", "10-A / 4"}}),
           an(utc(2026, 2, 1, 8)));
  arsivYaz(c, "Etiketten doldur", "Şefler.xlsx", "1 kişi", kisiler({{"ayşe kaya", "Alan Şefi", "Bilişim", ""}}),
           an(utc(2026, 11, 5, 21, 30)));
  return c;
}

// The filter holds a kind, a year and a search text, and an empty one lets everything through.
// Letters are folded, so "sefi" finds "Şefi". The search must occur as one run in the record's
// joined fields, which is why the order of its words counts.
TEST(ArsivSecim, FiltersNewestFirstAndSummarises) {
  const Calisma c = ornekArsiv();
  struct Durum {
    ArsivSuzgeci suzgec;
    const char* adlar;
  };
  const Durum durumlar[] = {
      {{}, "ayşe kaya,AYŞE KAYA,Ayşe Kaya,Mehmet Öz,"},
      {{"Etiketten doldur", "", ""}, "ayşe kaya,Ayşe Kaya,Mehmet Öz,"},
      {{"", "2025", ""}, "Ayşe Kaya,Mehmet Öz,"},
      {{"", "", "  sefi metal "}, "Mehmet Öz,"},  // role and unit, blanks folded
      {{"", "", "metal sefi"}, ""},             // the joined text, in its order
      {{"", "", "METAL"}, "Mehmet Öz,"},  // unit, any letter case
      {{"", "", "staj"}, "AYŞE KAYA,"},   // template
      {{"", "", "10-a"}, "AYŞE KAYA,"},   // place
      {{"", "", "kisi basina"}, "AYŞE KAYA,"},  // kind, folded
  };
  for (const Durum& d : durumlar) {
    std::string s;
    for (const ArsivSatiri& r : arsivGorunumu(c, d.suzgec, simdi).satirlar) s.append(r.ad).append(",");
    EXPECT_EQ(s, d.adlar) << d.suzgec.ara;
  }

  const ArsivGorunumu g = arsivGorunumu(c, {}, simdi);
  EXPECT_EQ(g.turler, (std::vector<std::string>{"Etiketten doldur", "Kişi başına form (PDF)"}));
  EXPECT_EQ(g.yillar, (std::vector<std::string>{"2026", "2025"}));
  // Three spellings of one name count as one person, giving 2. The brackets count the whole
  // archive whatever the filter: the next test selects 3 records and still reads 4 there.
  EXPECT_EQ(g.ozet, "4 kayıt, 2 kişi (toplam arşiv: 4 kayıt, 3 işlem).");
  EXPECT_FALSE(g.kisi);
  EXPECT_EQ(g.satirlar[0].tarih, "06.11.2026 00:30");  // local time
  EXPECT_EQ(g.satirlar[0].sablon, "Şefler.xlsx");
  EXPECT_EQ(g.gunluk, (std::vector<std::string>{
                          "06.11.2026 00:30 – Etiketten doldur – Şefler.xlsx (1 kişi)",
                          "01.02.2026 11:00 – Kişi başına form (PDF) – Staj.pdf",
                          "10.03.2025 12:00 – Etiketten doldur – Şefler.xlsx (2 kişi)",
                      }));
}

TEST(ArsivSecim, OnePersonShowsCountsAndDatesPerRole) {
  const ArsivGorunumu g = arsivGorunumu(ornekArsiv(), {"", "", "ayse"}, simdi);
  EXPECT_EQ(g.ozet, "3 kayıt, 1 kişi (toplam arşiv: 4 kayıt, 3 işlem).");
  ASSERT_TRUE(g.kisi);
  EXPECT_EQ(g.kisi->ad, "ayşe kaya");
  EXPECT_EQ(g.kisi->roller, (std::vector<std::string>{
                                "Alan Şefi: 2 kez; ilk 10.03.2025, son 06.11.2026",
                                "Kişi başına form (PDF): 1 kez; ilk 01.02.2026, son 01.02.2026",
                            }));
}

// The 450 persons of the first write share one time, so sorting must leave them in stored order,
// and the 400 rows shown are indices 0 to 399. If equal times were reversed, the last row would be
// index 50.
TEST(ArsivSecim, TheTableAndTheLogAreCapped) {
  Calisma c = yeniCalisma(simdi);
  std::vector<ArsivKisisi> cok(450, {"Kişi", "", "", ""});
  for (int i = 0; i < 70; ++i) {
    arsivYaz(c, "Toplu", std::string("s").append(std::to_string(i)), "", i == 0 ? cok : std::vector<ArsivKisisi>{},
             an(utc(2026, 12, 1) + i));
  }
  const ArsivGorunumu g = arsivGorunumu(c, {}, simdi);
  EXPECT_EQ(g.secilen, 450u);
  EXPECT_EQ(g.satirlar.size(), kArsivSatirSiniri);
  EXPECT_EQ(g.satirlar.back().indeks, 399u);  // one moment keeps its order
  EXPECT_EQ(g.gunluk.size(), kArsivGunlukSiniri);
  EXPECT_NE(g.gunluk.front().find("– s69"), std::string::npos);
}

TEST(ArsivDisa, WorkbookHoldsTheSelectionAndEveryOperation) {
  Calisma c = ornekArsiv();
  c.yazilar[0].alanlar["konu"] = "Ekim görevlendirme";
  arsivYaz(c, "PDF araçları", std::string(80, 'x'), "", {}, an(utc(2026, 12, 1)));
  std::size_t n = 0;
  const IndirilecekDosya d = arsivDisaAktar(c, {"", "", "ayşe"}, simdi, &n);
  EXPECT_EQ(d.ad, "Islem_Arsivi_Ekim_gorevlendirme.xlsx");
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(arsivAktarildiMesaji(n), "İşlem arşivi Excel'e aktarıldı (3 kayıt).");

  const lib::workbook::Workbook kitap = lib::workbook::read_workbook(d.bytes);
  ASSERT_EQ(kitap.sheets.size(), 2u);
  // Flattens a row to text with a bar after each cell, so an empty cell still leaves its bar and a
  // shifted column is noticed. A numeric 0 prints as 0, unlike an empty cell.
  const auto satir = [&](const lib::workbook::Sheet& s, std::size_t r) {
    std::string metin;
    for (const auto& h : s.grid.row(r)) {
      if (h.kind == lib::workbook::CellKind::number) metin.append(std::to_string(static_cast<int>(h.number)));
      if (h.kind == lib::workbook::CellKind::text) metin.append(kitap.text(h));
      metin.append("|");
    }
    return metin;
  };
  const auto& kayitlar = kitap.sheets[0];
  EXPECT_EQ(kayitlar.name, "Kayıtlar");
  EXPECT_EQ(kayitlar.grid.row_count(), 4u);
  EXPECT_EQ(satir(kayitlar, 0), "Tarih|Kişi|Görev / rol|Birim|Şablon / form|Yer|İşlem|");
  EXPECT_EQ(satir(kayitlar, 1), "06.11.2026 00:30|ayşe kaya|Alan Şefi|Bilişim|Şefler.xlsx||Etiketten doldur|");
  // The filter does not reach this sheet: the PDF operation has no person to match, yet it is
  // listed.
  const auto& islemler = kitap.sheets[1];
  EXPECT_EQ(islemler.name, "İşlemler");
  EXPECT_EQ(satir(islemler, 0), "Tarih|İşlem|Şablon / form|Özet|Kişi sayısı|");
  EXPECT_EQ(satir(islemler, 1), "01.12.2026 03:00|PDF araçları|" + std::string(80, 'x') + "||0|");
  EXPECT_EQ(satir(islemler, 4), "10.03.2025 12:00|Etiketten doldur|Şefler.xlsx|2 kişi|2|");
  // Widths: the longest text of the column, kept between 10 and 50.
  ASSERT_GE(islemler.column_widths.size(), 5u);
  // Lengths count characters, not bytes. A date with its time has 16, the name of 80 is cut to 50,
  // "2 kişi" is raised to 10, and the heading "Kişi sayısı" with its 11 outweighs the single
  // digits below it.
  EXPECT_EQ(islemler.column_widths[0], 16);
  EXPECT_EQ(islemler.column_widths[2], 50);
  EXPECT_EQ(islemler.column_widths[3], 10);
  EXPECT_EQ(islemler.column_widths[4], 11);

  c.yazilar[0].alanlar["konu"] = "";
  EXPECT_EQ(arsivDisaAktar(c, {}, simdi).ad, "Islem_Arsivi_form.xlsx");
}

}  // namespace
}  // namespace drv
