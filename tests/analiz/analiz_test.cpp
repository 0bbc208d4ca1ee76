#include "app/analiz/analiz.hpp"
#include "app/analiz/kaynak_oku.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "lib/error.hpp"

namespace drv {
namespace {

using lib::workbook::Cell;
using lib::workbook::Range;

Kaynak fikstur(const std::string& ad) {
  const std::string yol = std::string(LORVEK_FIXTURES_DIR) + "/engine/analiz/" + ad;
  std::ifstream in(yol, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + yol);
  const std::vector<std::uint8_t> bayt{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return kaynakOku(bayt, ad);
}

// A hand-built cell: nothing, a number or a text.
using H = std::variant<std::nullptr_t, double, const char*>;
using Satirlar = std::vector<std::vector<H>>;

SayfaKaynak sayfaYap(Kaynak& k, const Satirlar& satirlar, std::vector<Range> merges = {},
                     std::string ad = "Sayfa1") {
  lib::workbook::GridBuilder b(1'000'000, lib::workbook::GridBuilder::Origin::zero);
  for (std::size_t r = 0; r < satirlar.size(); ++r)
    for (std::size_t c = 0; c < satirlar[r].size(); ++c) {
      const H& h = satirlar[r][c];
      if (std::holds_alternative<double>(h))
        b.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c), Cell::of_number(std::get<double>(h)));
      else if (std::holds_alternative<const char*>(h))
        b.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c),
              Cell::of_text(k.metinler.add(std::get<const char*>(h))));
    }
  SayfaKaynak s;
  s.ad = std::move(ad);
  s.aoa = b.build().grid;
  s.merges = std::move(merges);
  return s;
}

// One sheet in its own source record.
struct Tablo {
  Kaynak k;
  explicit Tablo(const Satirlar& satirlar, std::vector<Range> merges = {}) {
    k.sayfalar.push_back(sayfaYap(k, satirlar, std::move(merges)));
  }
  Analiz analiz(AnalizSecenegi secenek = {}) const {
    return analyze(k.sayfalar[0].aoa, k.metinler, k.sayfalar[0].merges, secenek);
  }
};

std::string adlar(const Analiz& a) {
  std::string s;
  for (const auto& c : a.cols) s += (s.empty() ? "" : "|") + c.name;
  return s;
}

std::string metin(const Analiz& a, std::size_t r, std::size_t c) { return metne(a.aoa.deger(r, c)); }

std::string hata(const Tablo& t, AnalizSecenegi secenek = {}) {
  try {
    t.analiz(secenek);
  } catch (const lib::Error& e) {
    return e.what();
  }
  return "";
}

Range alan(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) { return {r1, c1, r2, c2}; }

// ---------------------------------------------------------------------------
// Workbooks made by a real program.

TEST(Analyze, MergedTitleBlockAboveTheHeader) {
  const Kaynak k = fikstur("baslik_blogu.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  EXPECT_EQ(a->h, 5u);
  EXPECT_EQ(a->oto, 5);
  EXPECT_EQ(a->start, 6u);
  EXPECT_EQ(adlar(*a), "Sıra No|Okul Adı|Öğrenci Sayısı|Derslik|Durum");
  EXPECT_EQ(a->cols[2].norm, "ogrenci sayisi");
  EXPECT_FALSE(a->keyCol);
  // Title rows are filled across; the header area keeps them.
  EXPECT_EQ(metin(*a, 1, 4), "ANKARA VALİLİĞİ");
  EXPECT_TRUE(a->aoa.ham(1, 4).is_empty());
  // In the data a merged number is not copied down, a merged text is.
  EXPECT_EQ(metin(*a, 7, 3), "8");
  EXPECT_TRUE(a->aoa.deger(8, 3).bos());
  EXPECT_EQ(metin(*a, 9, 4), "Kapalı");
  // No title text reaches the data rows.
  for (std::size_t r = a->start; r < a->aoa.satirSayisi(); ++r)
    for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(metin(*a, r, c).find("VALİLİĞİ"), std::string::npos);
}

TEST(Analyze, HeaderInRow18UnderALongOfficialHeading) {
  const Kaynak k = fikstur("resmi_baslik.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  EXPECT_EQ(a->h, 17u);
  EXPECT_EQ(a->start, 18u);
  EXPECT_EQ(adlar(*a), "Sıra|İlçe|Okul Adı|Öğrenci|Öğretmen|Açıklama");
  // The table title in row 14 starts above the header and stays filled.
  EXPECT_EQ(metin(*a, 13, 5), metin(*a, 13, 0));
  EXPECT_FALSE(metin(*a, 13, 5).empty());
  // Merged cells starting further down are data: nothing copied.
  EXPECT_EQ(metin(*a, 19, 5), "Birleştirilmiş sınıf");
  EXPECT_TRUE(a->aoa.deger(20, 5).bos());
  EXPECT_TRUE(a->aoa.deger(21, 5).bos());
  EXPECT_EQ(metin(*a, 20, 4), "25");
  EXPECT_TRUE(a->aoa.deger(21, 4).bos());
}

TEST(Analyze, TwoColumnFormFallsBack) {
  const Kaynak k = fikstur("iki_sutun.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  EXPECT_EQ(a->h, 2u);
  EXPECT_EQ(a->oto, 2);
  EXPECT_EQ(a->start, 3u);
  EXPECT_EQ(adlar(*a), "Daire No|Aidat");
}

TEST(Analyze, TwoRowHeaderWithMergedGroups) {
  const Kaynak k = fikstur("iki_satir_baslik.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  EXPECT_EQ(a->h, 0u);
  EXPECT_EQ(a->start, 2u);
  EXPECT_EQ(adlar(*a),
            "Okul Adı|Öğrenci Sayısı / Kız|Öğrenci Sayısı / Erkek|Öğretmen Sayısı / Kız|Öğretmen Sayısı / Erkek");
  EXPECT_EQ(a->cols[1].norm, "ogrenci sayisi / kiz");
  // The joined header is what the analysis grid shows; the file is untouched.
  EXPECT_EQ(metin(*a, 0, 2), "Öğrenci Sayısı / Erkek");
  EXPECT_EQ(k.deger(a->aoa.ham(0, 1)).metin(), "Öğrenci Sayısı");
}

TEST(Analyze, ItemCodeColumnAndRowKeys) {
  const Kaynak k = fikstur("sabit_satir.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  // The date column comes first and is passed over.
  ASSERT_TRUE(a->keyCol);
  EXPECT_EQ(*a->keyCol, 1u);
  const auto anahtarlar = rowKeys(*a, *a->keyCol);
  const std::vector<std::pair<std::string, std::size_t>> beklenen{
      {"6.1.1", 1}, {"6.1.2", 2}, {"6.2.1", 3}, {"6.2.2", 4}, {"6.2.1#2", 5}};
  EXPECT_EQ(anahtarlar, beklenen);
}

TEST(Analyze, DayCountsAndAmountsAreNotItemCodes) {
  const Kaynak k = fikstur("sayilar.xlsx");
  const auto a = analyzeSrc(k, k.sayfalar[0]);
  EXPECT_EQ(adlar(*a), "Ad Soyad|Gün|Tutar");
  EXPECT_FALSE(a->keyCol);
}

// ---------------------------------------------------------------------------
// Hand-built grids for the finer rules.

TEST(Analyze, HeaderSearchRules) {
  struct Durum {
    const char* ad;
    Satirlar satirlar;
    long h;
    std::size_t start;
    const char* sutunlar;
  };
  const Durum durumlar[] = {
      // A later, richer row does not win once a row scored lower.
      {"stops at first lower row",
       {{"Ad", "Soyad", "Sınıf"}, {"Ali", "Kaya", 5.0}, {"A", "B", "C", "D", "E"}},
       0, 1, "Ad|Soyad|Sınıf"},
      // Repeated texts count once; strict numbers do not count.
      {"distinct and not numbers",
       {{"x", "x", "x", "x"}, {"1.234", "12%", "Ad", "Soyad"}, {"No", "Ad", "Soyad", "Not"}, {1.0, "a", "b", "c"}},
       2, 3, "No|Ad|Soyad|Not"},
      // Equal scores keep the earlier row.
      {"tie keeps earlier",
       {{"Ad", "Soyad", "Sınıf"}, {"Ali", "Kaya", "5-A"}},
       0, 1, "Ad|Soyad|Sınıf"},
      // Nothing in rows 0-11 or 12-29 scores 3: the two-column fallback
      // takes the first best row.
      {"two-column fallback",
       {{"Liste"}, {"Ad", "Tutar"}, {"Ali", 5.0}, {"Veli", "Ayşe"}},
       1, 2, "Ad|Tutar"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Tablo t(d.satirlar);
    const Analiz a = t.analiz();
    EXPECT_EQ(static_cast<long>(a.h), d.h);
    EXPECT_EQ(a.oto, d.h);
    EXPECT_EQ(a.start, d.start);
    EXPECT_EQ(adlar(a), d.sutunlar);
  }
}

TEST(Analyze, SecondSearchAndItsMerges) {
  // Twelve title rows and a header in row 14. Merged ranges below row 12
  // are kept when they start at or above the row after the header (a
  // title, or a merged text in that row); merged numbers never reach the
  // data, nor does anything that starts further down.
  Satirlar s(20);
  for (int r = 0; r < 12; ++r) s[r] = {"Başlık"};
  s[13] = {"Bölüm"};
  s[14] = {"Ad", "Soyad", "Sınıf", "Not"};
  s[15] = {"Ali", "Kaya", 5.0, "İyi"};
  s[16] = {"Veli"};
  s[17] = {"Ayşe", "Er", nullptr, "Kötü"};
  s[18] = {"Can", nullptr, 7.0};
  const Tablo t(s, {alan(13, 0, 13, 3), alan(15, 2, 16, 2), alan(15, 3, 16, 3), alan(17, 3, 18, 3)});
  const Analiz a = t.analiz();
  EXPECT_EQ(a.h, 14u);
  EXPECT_EQ(a.oto, 14);
  EXPECT_EQ(a.start, 15u);
  EXPECT_EQ(adlar(a), "Ad|Soyad|Sınıf|Not");
  EXPECT_EQ(metin(a, 13, 3), "Bölüm");
  EXPECT_EQ(metin(a, 16, 3), "İyi");
  EXPECT_TRUE(a.aoa.deger(16, 2).bos());
  EXPECT_TRUE(a.aoa.deger(18, 3).bos());
}

TEST(Analyze, ForcedHeaderRowAndMissingHeader) {
  const Tablo t({{"Ad", "Soyad", "Sınıf"}, {"Ali", "Kaya", "5-A"}, {"Veli", "Er", "6-B"}});
  const Analiz a = t.analiz({2});
  EXPECT_EQ(a.h, 2u);
  EXPECT_EQ(a.oto, 0);
  EXPECT_EQ(a.start, 3u);
  EXPECT_EQ(adlar(a), "Veli|Er|6-B");
  // A row outside the grid is ignored.
  EXPECT_EQ(t.analiz({3}).h, 0u);

  EXPECT_EQ(hata(Tablo({{"Tek başlık"}, {1.0}, {2.0}})), "Başlık satırı bulunamadı");
  EXPECT_EQ(hata(Tablo({})), "Başlık satırı bulunamadı");
  // No header found, but a forced row is used.
  const Tablo tek({{"Tek"}, {1.0}});
  const Analiz zorla = tek.analiz({0});
  EXPECT_EQ(zorla.oto, -1);
  EXPECT_EQ(adlar(zorla), "Tek");
}

TEST(Analyze, SubHeaderRules) {
  struct Durum {
    const char* ad;
    Satirlar satirlar;
    std::vector<Range> merges;
    std::size_t start;
    const char* sutunlar;
  };
  const Durum durumlar[] = {
      // Sub-header cells under empty or blank header cells stand alone.
      {"under empty header",
       {{"Ad Soyad", "Sınıf", "Notlar", nullptr, " "}, {nullptr, nullptr, "1. Yazılı", "2. Yazılı", "Sözlü"}, {"Ali", "5-A", 70.0, 80.0, 90.0}},
       {}, 2, "Ad Soyad|Sınıf|Notlar / 1. Yazılı|2. Yazılı|Sözlü"},
      // An item code below the header is data, never a sub-header.
      {"item code", {{"Madde", "Açıklama", "Sayı"}, {"6.1", "Öğrenci", nullptr}, {"6.2", "Öğretmen", nullptr}},
       {}, 1, "Madde|Açıklama|Sayı"},
      {"dotted code", {{"Madde", nullptr, "Açıklama", "Sayı"}, {"6.1.1 Kız", "x", "y"}}, {}, 1,
       "Madde|Açıklama|Sayı"},
      // A date shape is no item code. Every differing cell joins its header.
      {"date", {{"Ad", nullptr, "Tarih", "Yer"}, {"Ali", "Veli", "15.09.2024"}}, {}, 2,
       "Ad / Ali|Veli|Tarih / 15.09.2024|Yer"},
      // Any strict number in the row stops it.
      {"number", {{"Ad", nullptr, "Tarih", "Yer"}, {"Ali", "Veli", "12"}}, {}, 1, "Ad|Tarih|Yer"},
      // Texts not linked to the header (no equal cell, no empty header, no
      // merged header) are data.
      {"unlinked", {{"Ad", "Soyad", "Sınıf"}, {"Ali", "Kaya", "5-A"}}, {}, 1, "Ad|Soyad|Sınıf"},
      // Under a horizontally merged header.
      {"merged header",
       {{"Ad", "Puan", nullptr, "Devam", nullptr}, {nullptr, "Yazılı", "Sözlü", "Yazılı", "Sözlü"},
        {"Ali", 70.0, 80.0, 5.0, 6.0}},
       {alan(0, 1, 0, 2), alan(0, 3, 0, 4)}, 2, "Ad|Puan / Yazılı|Puan / Sözlü|Devam / Yazılı|Devam / Sözlü"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Tablo t(d.satirlar, d.merges);
    const Analiz a = t.analiz();
    EXPECT_EQ(a.h, 0u);
    EXPECT_EQ(a.start, d.start);
    EXPECT_EQ(adlar(a), d.sutunlar);
  }
}

TEST(Analyze, SingleGroupTwoRowHeaderScoresTheLowerRow) {
  // With one merged group only, the top row repeats its merged text and
  // scores 2 while the row below scores 3: the score rule takes the lower
  // row as the header. Data still starts below both rows.
  const Tablo t({{"Okul Adı", "Öğrenci Sayısı", nullptr}, {nullptr, "Kız", "Erkek"}, {"Atatürk İ.O.", 60.0, 62.0}},
                {alan(0, 0, 1, 0), alan(0, 1, 0, 2)});
  const Analiz a = t.analiz();
  EXPECT_EQ(a.h, 1u);
  EXPECT_EQ(a.start, 2u);
  EXPECT_EQ(adlar(a), "Okul Adı|Kız|Erkek");
  // Forcing the top row gives the joined names.
  EXPECT_EQ(adlar(t.analiz({0})), "Okul Adı|Öğrenci Sayısı / Kız|Öğrenci Sayısı / Erkek");
}

TEST(Analyze, CopiesOfAMergedHeaderAreNoColumnsUnlessTheyHoldData) {
  const Range puan = alan(0, 2, 0, 3);
  const Tablo bos({{"Sıra", "Ad", "Puan", nullptr, "Açıklama"}, {1.0, "Ali", 70.0, nullptr, "iyi"}}, {puan});
  EXPECT_EQ(adlar(bos.analiz()), "Sıra|Ad|Puan|Açıklama");
  const Tablo dolu({{"Sıra", "Ad", "Puan", nullptr, "Açıklama"}, {1.0, "Ali", 70.0, 75.0, "iyi"}}, {puan});
  const Analiz a = dolu.analiz();
  EXPECT_EQ(adlar(a), "Sıra|Ad|Puan|Puan|Açıklama");
  EXPECT_EQ(a.cols[3].c, 3u);
  // The same text in a neighbour that is not merged is its own column.
  const Tablo komsu({{"Ad", "Not", "Not"}, {"Ali", 1.0}});
  EXPECT_EQ(adlar(komsu.analiz()), "Ad|Not|Not");
  // Header names: white space runs become one space.
  const Tablo bosluk({{" Adı\n Soyadı ", "Sınıf\t Şube", "No"}, {"Ali", "5", 1.0}});
  EXPECT_EQ(adlar(bosluk.analiz()), "Adı Soyadı|Sınıf Şube|No");
}

TEST(Analyze, ItemCodeColumnCounts) {
  struct Durum {
    const char* ad;
    std::vector<H> deger;
    bool anahtar;
  };
  const Durum durumlar[] = {
      {"codes as text", {"1.1", "1.2", "2.1", "TOPLAM"}, true},
      {"codes as numbers", {1.1, 1.2, 2.1, 2.2}, true},
      {"two codes only", {"1.1", "1.2", nullptr}, false},
      // A third of the filled cells must be codes.
      {"too few codes", {"1.1", "1.2", "2.1", "a", "b", "c", "d", "e", "f", "g"}, false},
      // More codes than whole numbers, or they are day counts.
      {"day counts", {12.5, 13.5, 14.5, 15.0, 16.0, 17.0, 18.0}, false},
      {"integer texts", {"12.5", "13.5", "14.5", "15", "16"}, true},
      {"amounts", {2807.55, 312.4, 150.25, 100.5}, false},
      {"dates", {"15.09.2024", "16.09.2024", "17/09/2024"}, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Satirlar s{{"Ad", "Kod", "Sayı"}};
    for (const H& h : d.deger) s.push_back({"x", h, 1.0});
    const Tablo t(s);
    const Analiz a = t.analiz();
    ASSERT_EQ(a.h, 0u);
    EXPECT_EQ(a.keyCol.has_value(), d.anahtar);
    if (d.anahtar) {
      EXPECT_EQ(*a.keyCol, 1u);
    }
  }
}

TEST(RowKeys, CodesFromTextAndNumbers) {
  const Tablo t({{"Kod", "Ad", "Sayı"}, {"1.1.", "a", 1.0}, {1.2, "b", 2.0}, {"1.1 tekrar", "c", 3.0},
                 {"Genel", "d", 4.0}, {"1.1", "e", 5.0}, {"13.5", "f", 6.0}});
  const Analiz a = t.analiz();
  const std::vector<std::pair<std::string, std::size_t>> beklenen{
      {"1.1", 1}, {"1.2", 2}, {"1.1#2", 3}, {"1.1#3", 5}, {"13.5", 6}};
  EXPECT_EQ(rowKeys(a, 0), beklenen);
}

TEST(Columns, PercentageColumns) {
  struct Durum {
    const char* norm;
    bool yuzde;
  };
  for (const Durum& d : {Durum{"basari yuzdesi", true}, Durum{"%", true}, Durum{"katilim orani", true},
                         Durum{"tamamlanma", true}, Durum{"ogrenci sayisi", false}, Durum{"toplam", false}}) {
    SCOPED_TRACE(d.norm);
    EXPECT_EQ(yuzdeSutunu({0, d.norm, d.norm}), d.yuzde);
  }
}

TEST(Columns, HeaderSignature) {
  const Tablo a({{"Sıra No", "Adı Soyadı", "Katıldı ✓", "Tax", "Onay (x)", "Not"}, {1.0, "Ali"}});
  EXPECT_EQ(baslikImza(a.analiz()), "s no|ad soyad|katildi|ta|onay|not");
  const Tablo b({{"S.No", "İsim Soyisim", "Katıldı", "Ta", "Onay", "Not ✔ "}, {1.0, "Ali"}});
  EXPECT_EQ(baslikImza(b.analiz()), "s no|ad soyad|katildi|ta|onay|not");
}

// ---------------------------------------------------------------------------
// Sources.

TEST(AnalyzeSrc, CachesUnderTheOptionKey) {
  Tablo t({{"Ad", "Soyad", "Sınıf"}, {"Ali", "Kaya", "5-A"}});
  const SayfaKaynak& s = t.k.sayfalar[0];
  const auto a1 = analyzeSrc(t.k, s);
  EXPECT_EQ(analyzeSrc(t.k, s), a1);
  EXPECT_EQ(s.analizAnahtari, "");
  const auto a2 = analyzeSrc(t.k, s, {1});
  EXPECT_NE(a2, a1);
  EXPECT_EQ(a2->h, 1u);
  EXPECT_EQ(s.analizAnahtari, "h:1");
  EXPECT_EQ(analyzeSrc(t.k, s, {1}), a2);
  // Whoever changes the grid clears the cache; a new analysis follows.
  s.analiz.reset();
  EXPECT_NE(analyzeSrc(t.k, s), a1);
  // A failure is not cached and fails again.
  Tablo bos({{"Tek"}});
  EXPECT_THROW(analyzeSrc(bos.k, bos.k.sayfalar[0]), lib::Error);
  EXPECT_FALSE(bos.k.sayfalar[0].analiz);
}

TEST(CokTabloAktif, DifferentTablesOnSeveralSheets) {
  const Satirlar liste{{"Ad Soyad", "Sınıf", "Not"}, {"Ali", "5-A", 70.0}};
  const Satirlar esListe{{"Adı Soyadı", "Sınıf", "Not ✓"}, {"Veli", "6-B", 80.0}};
  const Satirlar baska{{"Okul Adı", "Öğrenci", "Öğretmen"}, {"Gazi", 100.0, 8.0}};
  const Satirlar tekSutun{{"Başlık"}, {"Tek"}};
  struct Durum {
    const char* ad;
    std::vector<const Satirlar*> sayfalar;
    bool birlesikBaska;  // a different table only on the combined sheet
    bool beklenen;
  };
  const Durum durumlar[] = {
      {"one sheet", {&liste}, false, false},
      {"same table twice", {&liste, &esListe}, false, false},
      {"two tables", {&liste, &baska}, false, true},
      {"combined sheet does not count", {&liste, &esListe}, true, false},
      {"a sheet without a table does not count", {&liste, &tekSutun}, false, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Kaynak k;
    for (const Satirlar* s : d.sayfalar) k.sayfalar.push_back(sayfaYap(k, *s));
    if (d.birlesikBaska) {
      k.sayfalar.push_back(sayfaYap(k, baska, {}, "Tüm sayfalar (Sayfa1 + Sayfa2)"));
      k.sayfalar.back().birlesik = true;
    }
    EXPECT_EQ(cokTabloAktif(k), d.beklenen);
  }
}

}  // namespace
}  // namespace drv
