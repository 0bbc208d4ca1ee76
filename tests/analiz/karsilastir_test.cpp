#include "app/analiz/karsilastir.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/metin/norm.hpp"
#include "lib/workbook/grid.hpp"
#include "tests/birlestirme/okul_dosyalari.hpp"

namespace drv {
namespace {

// An analysis with only its columns, at grid columns ilk, ilk + adim, ...
Analiz sutunlar(std::initializer_list<const char*> adlar, std::uint32_t ilk = 0, std::uint32_t adim = 1) {
  Analiz a;
  std::uint32_t c = ilk;
  for (const char* ad : adlar) {
    a.cols.push_back({c, ad, norm(ad)});
    c += adim;
  }
  return a;
}

std::vector<std::string> metinler(const std::vector<Sorun>& sorunlar) {
  std::vector<std::string> v;
  for (const Sorun& s : sorunlar) v.push_back(s.metin);
  return v;
}

const EslesmeHafizasi bosHafiza;

// A cell of a fixture sheet: empty, a number or a text.
struct H {
  enum class T { bos, sayi, metin } t = T::bos;
  double sayi = 0;
  const char* metin = nullptr;
  H(std::nullptr_t) {}
  H(double s) : t(T::sayi), sayi(s) {}
  H(int s) : t(T::sayi), sayi(s) {}
  H(const char* m) : t(T::metin), metin(m) {}
};
using Satirlar = std::vector<std::vector<H>>;

SayfaKaynak& sayfaEkle(Kaynak& k, const char* ad, const Satirlar& satirlar) {
  lib::workbook::GridBuilder kurucu(1u << 16, lib::workbook::GridBuilder::Origin::zero);
  for (std::size_t r = 0; r < satirlar.size(); ++r) {
    for (std::size_t c = 0; c < satirlar[r].size(); ++c) {
      const H& h = satirlar[r][c];
      const auto rr = static_cast<std::uint32_t>(r), cc = static_cast<std::uint32_t>(c);
      if (h.t == H::T::sayi) kurucu.set(rr, cc, lib::workbook::Cell::of_number(h.sayi));
      if (h.t == H::T::metin) kurucu.set(rr, cc, lib::workbook::Cell::of_text(k.metinler.add(h.metin)));
    }
  }
  SayfaKaynak s;
  s.ad = ad;
  s.aoa = kurucu.build().grid;
  k.sayfalar.push_back(std::move(s));
  return k.sayfalar.back();
}

std::string metin(const Kaynak& k, const SayfaKaynak& s, std::size_t r, std::size_t c) {
  return metne(k.deger(s.aoa.at(r, c)));
}

TEST(Compare, NamesEveryDifference) {
  struct Durum {
    const char* ad;
    std::initializer_list<const char*> sablon;
    std::initializer_list<const char*> cevap;
    std::vector<std::string> sorunlar;
    bool ok;
  };
  const Durum durumlar[] = {
      {"same columns", {"Okul Adı", "Kız", "Erkek"}, {"OKUL ADI", "kız", "Erkek"}, {}, true},
      {"slightly other name at sim 0.8",
       {"Okul Adı", "Telefon", "Ad Soyad"},
       {"Okul Adı", "Telefon", "Adı Soyadı"},
       {},
       true},
      // Of two swapped columns one breaks the order; one note names it.
      {"two columns swapped",
       {"Okul Adı", "Kız", "Erkek", "Toplam"},
       {"Okul Adı", "Erkek", "Kız", "Toplam"},
       {"\"Erkek\" farklı sırada (3. yerine 2.)"},
       true},
      // Shifted columns keep their order: only the inserted one is named.
      {"inserted column shifts the rest",
       {"Okul Adı", "Kız", "Erkek"},
       {"Okul Adı", "Sınıf", "Kız", "Erkek"},
       {"Dosyada fazladan \"Sınıf\" var"},
       true},
      {"column inserted in front",
       {"Okul Adı", "Kız", "Erkek", "Toplam"},
       {"Sıra", "Okul Adı", "Kız", "Erkek", "Toplam"},
       {"Dosyada fazladan \"Sıra\" var"},
       true},
      {"missing column shifts the rest back",
       {"Okul Adı", "Kız", "Erkek", "Toplam"},
       {"Okul Adı", "Erkek", "Toplam"},
       {"\"Kız\" dosyada yok"},
       true},
      {"one column moved to the end among shifted ones",
       {"Okul Adı", "Kız", "Erkek", "Toplam", "Derslik"},
       {"Sıra", "Okul Adı", "Erkek", "Toplam", "Derslik", "Kız"},
       {"\"Kız\" farklı sırada (2. yerine 6.)", "Dosyada fazladan \"Sıra\" var"},
       true},
      {"renamed column with the same column count waits",
       {"Okul Adı", "Kız", "Not"},
       {"Okul Adı", "Kız", "Açıklama"},
       {"\"Not\" dosyada \"Açıklama\" olarak adlandırılmış"},
       false},
      {"no rename when the counts differ",
       {"Okul Adı", "Kız", "Not"},
       {"Okul Adı", "Kız", "Açıklama", "Erkek"},
       {"\"Not\" dosyada yok", "Dosyada fazladan \"Açıklama\" var", "Dosyada fazladan \"Erkek\" var"},
       true},
      // The reply's second column is close to a later template column, so it
      // is not taken as a rename of "Kız".
      {"no rename onto a column another template column wants",
       {"Okul Adı", "Kız", "Erkek", "Toplam"},
       {"Okul Adı", "Toplam", "Erkek", "Sınıf"},
       {"\"Kız\" dosyada yok", "\"Toplam\" farklı sırada (4. yerine 2.)", "Dosyada fazladan \"Sınıf\" var"},
       true},
      // A free reply column close to a matched template column is no extra.
      {"near-duplicate column is not an extra",
       {"Ad Soyad", "Telefon"},
       {"Ad Soyad", "Adı Soyadı", "Telefon"},
       {},
       true},
      // Under a two-row header the last part may match on its own.
      {"sub-header part matches",
       {"Okul Adı", "Öğrenci Sayısı / Kız", "Öğrenci Sayısı / Erkek"},
       {"Okul Adı", "Erkek", "Kız"},
       {"\"Öğrenci Sayısı / Erkek\" farklı sırada (3. yerine 2.)"},
       true},
      // Five columns need two matches: one is a wrong file, two is not.
      {"wrong file below 40 percent",
       {"Okul Adı", "Kız", "Erkek", "Toplam", "Derslik"},
       {"Okul Adı", "Fiyat", "Miktar"},
       {"\"Kız\" dosyada yok", "\"Erkek\" dosyada yok", "\"Toplam\" dosyada yok", "\"Derslik\" dosyada yok",
        "Dosyada fazladan \"Fiyat\" var", "Dosyada fazladan \"Miktar\" var",
        "Şablonun sütunlarının çoğu dosyada bulunamadı (yanlış dosya olabilir)"},
       false},
      {"two of five matched is enough",
       {"Okul Adı", "Kız", "Erkek", "Toplam", "Derslik"},
       {"Okul Adı", "Kız", "Miktar"},
       {"\"Erkek\" dosyada yok", "\"Toplam\" dosyada yok", "\"Derslik\" dosyada yok",
        "Dosyada fazladan \"Miktar\" var"},
       true},
      {"empty reply", {"Okul Adı"}, {}, {"\"Okul Adı\" dosyada yok", "Şablonun sütunlarının çoğu dosyada bulunamadı (yanlış dosya olabilir)"}, false},
      {"empty blank form", {}, {"Okul Adı"}, {"Dosyada fazladan \"Okul Adı\" var"}, true},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Karsilastirma k = compare(sutunlar(d.sablon), sutunlar(d.cevap), bosHafiza);
    EXPECT_EQ(metinler(k.issues), d.sorunlar);
    EXPECT_EQ(k.ok, d.ok);
  }
}

TEST(Compare, MapsGridColumnsAndCountsPositionsInColumns) {
  // Reply columns sit at grid columns 1, 3, 5, 7; texts count columns.
  const Analiz sablon = sutunlar({"Okul Adı", "Kız", "Erkek", "Not"}, 2);
  const Analiz cevap = sutunlar({"Okul Adı", "Erkek", "Kız", "Açıklama"}, 1, 2);
  const Karsilastirma k = compare(sablon, cevap, bosHafiza);
  EXPECT_EQ(k.map, (SutunHaritasi{{2, 1}, {3, 5}, {4, 3}, {5, 7}}));
  EXPECT_EQ(metinler(k.issues),
            (std::vector<std::string>{"\"Erkek\" farklı sırada (3. yerine 2.)",
                                      "\"Not\" dosyada \"Açıklama\" olarak adlandırılmış"}));
  ASSERT_EQ(k.engel().size(), 1u);
  EXPECT_EQ(k.engel()[0]->tur, SorunTuru::ad);
  EXPECT_EQ(k.notlar().size(), 1u);
  EXPECT_FALSE(k.ok);
}

TEST(Compare, MemoryComesFirst) {
  EslesmeHafizasi hafiza;
  hafiza.cift[EslesmeHafizasi::anahtar("ogrenci sayisi", "mevcut")] = 3;
  EXPECT_EQ(EslesmeHafizasi::anahtar("a", "b"), "a→b");

  // A remembered pair needs no similarity and raises no issue.
  Karsilastirma k = compare(sutunlar({"Okul Adı", "Öğrenci Sayısı", "Kız"}),
                            sutunlar({"Okul Adı", "Mevcut", "Sınıf"}), hafiza);
  EXPECT_EQ(metinler(k.issues), (std::vector<std::string>{"\"Kız\" dosyada \"Sınıf\" olarak adlandırılmış"}));
  EXPECT_EQ(k.map.at(1), 1u);

  // It wins over a same-named column elsewhere, which is then left out
  // without an extra-column note.
  k = compare(sutunlar({"Öğrenci Sayısı", "Okul Adı"}),
              sutunlar({"Okul Adı", "Mevcut", "Öğrenci Sayısı"}), hafiza);
  EXPECT_EQ(k.map, (SutunHaritasi{{0, 1}, {1, 0}}));
  EXPECT_EQ(metinler(k.issues), (std::vector<std::string>{"\"Okul Adı\" farklı sırada (2. yerine 1.)"}));
}

TEST(Compare, SearchPrefersTheColumnNearTheRunningOffset) {
  // Two reply columns named "Kız", equally far from position 3; after the
  // shift by one the second is nearer. The unused first one is no extra.
  Karsilastirma k = compare(sutunlar({"Okul Adı", "Erkek", "Kız"}),
                            sutunlar({"Kız", "Okul Adı", "Erkek", "Sınıf", "Kız"}), bosHafiza);
  EXPECT_EQ(k.map, (SutunHaritasi{{0, 1}, {1, 2}, {2, 4}}));
  EXPECT_EQ(metinler(k.issues),
            (std::vector<std::string>{"Dosyada fazladan \"Sınıf\" var"}));

  // At equal distance a close name beats a matching sub-header part.
  k = compare(sutunlar({"Okul Adı", "Erkek", "Sayı / Kız"}),
              sutunlar({"Okul Adı", "Kız", "Sınıf", "Sayı / Kız"}), bosHafiza);
  EXPECT_EQ(k.map, (SutunHaritasi{{0, 0}, {2, 3}}));
  EXPECT_EQ(metinler(k.issues),
            (std::vector<std::string>{"\"Erkek\" dosyada yok", "Dosyada fazladan \"Kız\" var",
                                      "Dosyada fazladan \"Sınıf\" var"}));
}

TEST(Compare, AColumnAReplyPutInFrontIsItsOnlyNote) {
  // Seven form columns shifted right by the school's own "Kurum Kodu".
  const BirlesimSablonu form = test::okulFormu("liste_form.xlsx");
  const BirlesimCevabi cevap = test::okulCevabi(form, "liste_ek_sutun.xlsx", {});
  const Karsilastirma k = compare(*form.an, *cevap.an, bosHafiza);
  EXPECT_EQ(metinler(k.issues), (std::vector<std::string>{"Dosyada fazladan \"Kurum Kodu\" var"}));
  EXPECT_TRUE(k.ok);
  EXPECT_EQ(k.map.size(), 7u);
  for (const auto& [t, c] : k.map) EXPECT_EQ(c, t + 1);
}

// A reply whose title line was taken for the header; its real header sits
// further down.
Kaynak basligiAsagidaCevap() {
  Kaynak k;
  sayfaEkle(k, "Liste", {{"Okul: Atatürk", "İlçe: Çankaya", "Dönem: 2024", "Sorumlu: Ali"},
                         {"Hazırlayan"},
                         {},
                         {"Ad Soyad", "Telefon", "Adres", "Doğum Tarihi"},
                         {"Ali Veli", "0532 111", "Ankara", "01.01.2010"},
                         {"Ayşe Kaya", "0533 222", "İzmir", "02.02.2011"}});
  return k;
}

TEST(BaslikHizala, MovesToTheRowHoldingTheBlankFormsHeaders) {
  const Analiz sablon = sutunlar({"Ad Soyad", "Telefon", "Adres", "Doğum Tarihi"});
  const Kaynak k = basligiAsagidaCevap();
  const auto an = analyzeSrc(k, k.sayfalar[0]);
  ASSERT_EQ(an->h, 0u);
  const Karsilastirma once = compare(sablon, *an, bosHafiza);
  ASSERT_FALSE(once.ok);

  const auto h = baslikHizala(sablon, k, k.sayfalar[0], *an, once, bosHafiza);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->analiz->h, 3u);
  EXPECT_EQ(h->analiz->start, 4u);
  EXPECT_TRUE(h->karsilastirma.issues.empty());
  EXPECT_TRUE(h->karsilastirma.ok);

  // Only a comparison with rename or missing issues is realigned, and only
  // against a blank form of two or more columns.
  Karsilastirma yalnizFazla;
  yalnizFazla.issues.push_back({SorunTuru::fazla, "Dosyada fazladan \"X\" var"});
  EXPECT_FALSE(baslikHizala(sablon, k, k.sayfalar[0], *an, yalnizFazla, bosHafiza));
  const Analiz tekSutun = sutunlar({"Ad Soyad"});
  EXPECT_FALSE(baslikHizala(tekSutun, k, k.sayfalar[0], *an, compare(tekSutun, *an, bosHafiza), bosHafiza));
}

TEST(BaslikHizala, LeavesTheHeaderWhenNoRowIsBetter) {
  const Analiz sablon = sutunlar({"Ad Soyad", "Telefon", "Adres", "Not"});
  struct Durum {
    const char* ad;
    Satirlar satirlar;
  };
  const Durum durumlar[] = {
      // The best row is the header in use.
      {"header already in use",
       {{"Ad Soyad", "Telefon", "Adres", "Açıklama"}, {"Ali", 532, "Ankara", "-"}}},
      // Two hits of the three needed.
      {"too few hits",
       {{"Okul: Atatürk", "İlçe: Çankaya", "Dönem: 2024", "Sorumlu: Ali"},
        {"Hazırlayan"},
        {"Ad Soyad", "Telefon", "Sınıf", "Şube"},
        {"Ali", 532, "5", "A"}}},
      // The row with all four names has a second header row under it, so
      // analysed from there it matches nothing: worse, so kept out.
      {"realigned comparison is worse",
       {{"Ad Soyad", "Telefon", "Adres", "Açıklama"},
        {"Ali", 532, "Ankara", "-"},
        {},
        {"Ad Soyad", "Telefon", "Adres", "Not", nullptr},
        {"Birinci", "İkinci", "Üçüncü", "Dördüncü", "Beşinci"}}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Kaynak k;
    sayfaEkle(k, "Liste", d.satirlar);
    const auto an = analyzeSrc(k, k.sayfalar[0]);
    const Karsilastirma once = compare(sablon, *an, bosHafiza);
    ASSERT_FALSE(once.issues.empty());
    EXPECT_FALSE(baslikHizala(sablon, k, k.sayfalar[0], *an, once, bosHafiza).has_value());
  }
}

// A sheet of notes with more cells than the list itself.
const Satirlar kNotlar = {{"Açıklama", "Değer"},    {"Kurum", "Atatürk İlkokulu"}, {"İlçe", "Çankaya"},
                          {"Dönem", "2024 Güz"},    {"Hazırlayan", "Ali Veli"},     {"Onay", "Müdür"},
                          {"Tarih", "01.10.2024"},  {"Not", "Eksik yok"}};

TEST(SayfaSecSablon, PrefersAFittingSheetElseTheDefault) {
  const Analiz sablon = sutunlar({"Ad Soyad", "Telefon", "Adres"});
  {
    Kaynak k;
    sayfaEkle(k, "Bilgi", kNotlar);
    sayfaEkle(k, "Liste", {{"Ad Soyad", "Telefon", "Adres"}, {"Ali", "0532", "Ankara"}});
    ASSERT_EQ(sayfaSec(k), 0u);
    EXPECT_EQ(sayfaSecSablon(k, sablon, bosHafiza), 1u);
  }
  {
    // One extra column is an issue, so no sheet fits without one.
    Kaynak k;
    sayfaEkle(k, "Bilgi", kNotlar);
    sayfaEkle(k, "Liste", {{"Ad Soyad", "Telefon", "Adres", "Not"}, {"Ali", "0532", "Ankara", "-"}});
    EXPECT_EQ(sayfaSecSablon(k, sablon, bosHafiza), 0u);
  }
}

// The same list on two sheets and their combined sheet, whose right-hand
// columns came from one sheet only.
Kaynak birlesikCevap(std::initializer_list<const char*> birlesikBaslik, std::uint32_t ekstra) {
  Kaynak k;
  sayfaEkle(k, "A", {{"Ad Soyad", "Telefon", "Adres"}, {"Ali", "0532", "Ankara"}, {"Can", "0534", "Bursa"}});
  sayfaEkle(k, "B", {{"Ad Soyad", "Telefon", "Adres"}, {"Ayşe", "0533", "İzmir"}});
  std::vector<H> baslik(birlesikBaslik.begin(), birlesikBaslik.end());
  SayfaKaynak& b = sayfaEkle(k, "Tüm sayfalar (A + B)",
                             {baslik,
                              {"Ali", "0532", "Ankara", "x", "y"},
                              {"Can", "0534", "Bursa"},
                              {"Ayşe", "0533", "İzmir", "z"}});
  b.birlesik = true;
  b.kaynaklar = {0, 1};
  b.W = 3;
  b.ekstraSayisi = ekstra;
  return k;
}

TEST(SayfaSecSablon, CombinedSheetLosesItsExtraColumns) {
  const Analiz sablon = sutunlar({"Ad Soyad", "Telefon", "Adres"});
  Kaynak k = birlesikCevap({"Ad Soyad", "Telefon", "Adres", "Not", "Sınıf"}, 2);
  const SayfaKaynak& b = k.sayfalar[2];
  ASSERT_EQ(analyzeSrc(k, b)->cols.size(), 5u);  // a cached analysis that must go

  EXPECT_EQ(sayfaSecSablon(k, sablon, bosHafiza), 2u);
  EXPECT_EQ(b.ekstraSayisi, 0u);
  EXPECT_EQ(b.aoa.column_count(), 3u);
  for (std::size_t r = 0; r < 4; ++r) {
    EXPECT_TRUE(b.aoa.at(r, 3).is_empty());
    EXPECT_TRUE(b.aoa.at(r, 4).is_empty());
  }
  EXPECT_EQ(metin(k, b, 0, 2), "Adres");
  EXPECT_EQ(metin(k, b, 3, 0), "Ayşe");
  EXPECT_EQ(analyzeSrc(k, b)->cols.size(), 3u);
}

TEST(SayfaSecSablon, CombinedSheetWithOtherIssuesStaysWhole) {
  // Against a blank form lacking "Adres" the combined sheet also has a
  // missing column, so its extras stay; the sheets tie at one issue each
  // and none fits, so the default sheet is taken.
  const Analiz sablon = sutunlar({"Ad Soyad", "Telefon", "Adres", "Okul"});
  Kaynak k = birlesikCevap({"Ad Soyad", "Telefon", "Adres", "Not", "Sınıf"}, 2);
  EXPECT_EQ(sayfaSecSablon(k, sablon, bosHafiza), 0u);
  EXPECT_EQ(k.sayfalar[2].ekstraSayisi, 2u);
  EXPECT_EQ(metin(k, k.sayfalar[2], 0, 4), "Sınıf");
}

// A blank form with two tables, as a Word file gives them.
Kaynak ikiTabloluSablon() {
  Kaynak k;
  sayfaEkle(k, "Tablo 1", {{"Ad Soyad", "Telefon", "Adres"}, {}});
  sayfaEkle(k, "Tablo 2", {{"Faaliyet", "Tarih", "Yer", "Katılımcı"}, {}});
  sayfaEkle(k, "Tablo 3", {{"Onay"}});  // no header: dropped
  return k;
}

const Satirlar kKisiler = {{"Ad Soyad", "Telefon", "Adres"}, {"Ali", "0532", "Ankara"}};
const Satirlar kFaaliyetler = {{"Faaliyet", "Tarih", "Yer", "Katılımcı"}, {"Gezi", "01.10.2024", "Müze", 30}};

TEST(TabloEslestir, PairsTablesByFitNotPosition) {
  const Kaynak sablon = ikiTabloluSablon();
  Kaynak cevap;
  sayfaEkle(cevap, "Tablo 1", kFaaliyetler);
  sayfaEkle(cevap, "Tablo 2", kKisiler);
  // A combined sheet is never a candidate.
  sayfaEkle(cevap, "Tüm sayfalar", kKisiler).birlesik = true;

  const auto e = tabloEslestir(sablon, cevap, bosHafiza);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].ti, 0u);
  EXPECT_EQ(e[0].ri, 1);
  EXPECT_EQ(e[0].rp, &cevap.sayfalar[1]);
  EXPECT_EQ(e[0].tp, &sablon.sayfalar[0]);
  EXPECT_EQ(e[1].ti, 1u);
  EXPECT_EQ(e[1].ri, 0);
  EXPECT_EQ(e[1].map, (SutunHaritasi{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  for (const auto& p : e) {
    EXPECT_TRUE(p.issues.empty());
    EXPECT_TRUE(p.ok);
  }
}

TEST(TabloEslestir, SamePositionDecidesNearTies) {
  // At position 0 an extra column scores 1 - 0.5 + 0.2; elsewhere a rename
  // scores 1. Without the position the rename would win.
  Kaynak sablon;
  sayfaEkle(sablon, "Tablo 1", kKisiler);
  Kaynak cevap;
  sayfaEkle(cevap, "Tablo 1", {{"Ad Soyad", "Telefon", "Adres", "Not"}, {"Ali", "0532", "Ankara", "-"}});
  sayfaEkle(cevap, "Tablo 2", {{"Ad Soyad", "Telefon", "Açıklama"}, {"Ali", "0532", "-"}});
  const auto e = tabloEslestir(sablon, cevap, bosHafiza);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].ri, 0);
  EXPECT_TRUE(e[0].ok);
}

TEST(TabloEslestir, EqualSignatureOutweighsAnIssue) {
  // "S.No" is "Sıra No" canonically but too far apart for compare: a rename
  // under an equal signature scores 1 - 2 and beats a clean but differently
  // signed table at the same position (0 - 0.5). It still blocks.
  Kaynak sablon;
  sayfaEkle(sablon, "Tablo 1", {{"Sıra No", "Ad Soyad", "Telefon"}});
  Kaynak cevap;
  sayfaEkle(cevap, "Tablo 1", {{"Sıra No", "Ad Soyad", "Telefonu"}, {1, "Ali", "0532"}});
  sayfaEkle(cevap, "Tablo 2", {{"S.No", "Ad Soyad", "Telefon"}, {1, "Ali", "0532"}});
  const auto e = tabloEslestir(sablon, cevap, bosHafiza);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].ri, 1);
  EXPECT_EQ(metinler(e[0].issues),
            (std::vector<std::string>{"\"Sıra No\" dosyada \"S.No\" olarak adlandırılmış"}));
  EXPECT_FALSE(e[0].ok);
}

TEST(TabloEslestir, OkNeedsNoBlockingIssueAndALowScore) {
  const Kaynak sablon = ikiTabloluSablon();
  {
    // A renamed column scores 1 - 0.5 but blocks; the second blank-form
    // table finds nothing left.
    Kaynak cevap;
    sayfaEkle(cevap, "Tablo 1", {{"Ad Soyad", "Telefon", "Açıklama"}, {"Ali", "0532", "-"}});
    const auto e = tabloEslestir(sablon, cevap, bosHafiza);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].ri, 0);
    EXPECT_EQ(metinler(e[0].issues),
              (std::vector<std::string>{"\"Adres\" dosyada \"Açıklama\" olarak adlandırılmış"}));
    EXPECT_FALSE(e[0].ok);
    EXPECT_EQ(e[1].ri, -1);
    EXPECT_EQ(e[1].rp, nullptr);
    EXPECT_EQ(e[1].an, nullptr);
    EXPECT_TRUE(e[1].map.empty());
    EXPECT_EQ(metinler(e[1].issues), (std::vector<std::string>{"Eşleşen tablo yok"}));
    EXPECT_FALSE(e[1].ok);
  }
  {
    // Notes only: one extra column is fine (1 - 0.5 + 0.2), three are not
    // (3 - 0.5 + 0.6).
    Kaynak cevap;
    sayfaEkle(cevap, "Tablo 1", {{"Ad Soyad", "Telefon", "Adres", "Not"}, {"Ali", "0532", "Ankara", "-"}});
    sayfaEkle(cevap, "Tablo 2",
              {{"Faaliyet", "Tarih", "Yer", "Katılımcı", "Sınıf", "Şube", "Öğretmen"},
               {"Gezi", "01.10.2024", "Müze", 30, "5", "A", "Ali"}});
    const auto e = tabloEslestir(sablon, cevap, bosHafiza);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].ri, 0);
    EXPECT_TRUE(e[0].ok);
    EXPECT_EQ(e[1].ri, 1);
    EXPECT_EQ(e[1].issues.size(), 3u);
    EXPECT_FALSE(e[1].ok);
  }
}

}  // namespace
}  // namespace drv
