/*
 * These tests check how a sheet with tables side by side is split into parts, and how sheets
 * holding the same list are gathered into one combined sheet. Input is either a fixture workbook,
 * read and then combined, or a record built from rows of text inside the test. Both end in a
 * record that owns the texts its cells refer to, so a grid can only be printed together with its
 * own record. Grids are compared as one string, which makes a shifted column, a lost row or a
 * changed row order show up in one mismatch. Combining changes the record in place, so a combined
 * sheet has to be looked up after it has run.
 */
#include "app/analiz/kaynak_oku.hpp"
#include "app/analiz/sayfa_bol.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"

namespace drv {
namespace {

using Tablo = std::vector<std::vector<std::string>>;

std::vector<std::uint8_t> fikstur(const std::string& yol) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/engine/sayfa_bol/" + yol, std::ios::binary);
  // Without the throw an unreadable path would yield zero bytes, and the test would fail later in
  // the reader without naming the file.
  if (!in) throw std::runtime_error("missing fixture " + yol);
  // The braces hold two iterators, which cannot become bytes, so the vector is filled from the
  // range between them. The end iterator is the default-constructed one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Kaynak oku(const std::string& ad) {
  Kaynak k = kaynakOku(fikstur(ad), ad);
  // Tests on files therefore see the final record: split parts in place of their sheet, and a
  // combined sheet after them if one could be made.
  sayfaBirlestir(k);
  return k;
}

// A sheet from rows of texts: "" is an empty cell, a plain number a number.
SayfaKaynak sayfa(Kaynak& k, std::string ad, const Tablo& satirlar) {
  lib::workbook::GridBuilder yapici(100000, lib::workbook::GridBuilder::Origin::zero);
  for (std::size_t r = 0; r < satirlar.size(); ++r) {
    for (std::size_t c = 0; c < satirlar[r].size(); ++c) {
      const std::string& m = satirlar[r][c];
      // A skipped cell is never set, so a trailing "" does not lengthen its row. The expected
      // strings rely on this: a row of "2", "x", "" prints as "2;x".
      if (m.empty()) continue;
      char* son = nullptr;
      const double sayi = std::strtod(m.c_str(), &son);
      // Both checks are needed. strtod stops early at "9-A" or "0532 111", so those stay texts,
      // but it would accept "1e5" or "inf" whole; the character check turns these into texts too.
      const auto hucre = *son == '\0' && m.find_first_not_of("0123456789.-") == std::string::npos
                             ? lib::workbook::Cell::of_number(sayi)
                             : lib::workbook::Cell::of_text(k.metinler.add(m));
      yapici.set(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c), hucre);
    }
  }
  SayfaKaynak s;
  s.ad = std::move(ad);
  s.aoa = yapici.build().grid;
  return s;
}

Kaynak kaynak(const std::vector<std::pair<std::string, Tablo>>& sayfalar) {
  Kaynak k;
  // Building each sheet adds its texts to this record's store, so sheets cannot be moved to
  // another record and still be printed.
  for (const auto& [ad, tablo] : sayfalar) k.sayfalar.push_back(sayfa(k, ad, tablo));
  return k;
}

// A grid as text: rows by "|", cells by ";", numbers as JavaScript writes them.
std::string izgara(const Kaynak& k, const SayfaKaynak& s) {
  std::string metin;
  for (std::size_t r = 0; r < s.aoa.row_count(); ++r) {
    if (r) metin += '|';
    // The first cell may be empty, so the text gathered so far cannot tell whether a separator is
    // due. An empty first cell must still give a leading ";", as in ";D;E".
    bool ilk = true;
    for (const auto& hucre : s.aoa.row(r)) {
      if (!ilk) metin += ';';
      ilk = false;
      metin += metne(k.deger(hucre));
    }
  }
  return metin;
}

std::vector<std::string> adlar(const Kaynak& k) {
  std::vector<std::string> a;
  for (const SayfaKaynak& s : k.sayfalar) a.push_back(s.ad);
  return a;
}

// The pointer leads into the sheet list, so it must not be used after the list changes. Null means
// nothing was combined, which one test below expects.
const SayfaKaynak* birlesik(const Kaynak& k) {
  for (const SayfaKaynak& s : k.sayfalar) {
    if (s.birlesik) return &s;
  }
  return nullptr;
}

// --- Side-by-side tables ----------------------------------------------------

TEST(YanYanaBol, TwoListsBesideAnEmptyColumnBecomeTwoParts) {
  const Kaynak k = oku("yan_yana.xlsx");
  ASSERT_GE(k.sayfalar.size(), 2u);
  const SayfaKaynak& p1 = k.sayfalar[0];
  const SayfaKaynak& p2 = k.sayfalar[1];
  EXPECT_EQ(p1.ad, "Sayfa1 / 1");
  EXPECT_EQ(p2.ad, "Sayfa1 / 2");
  for (const SayfaKaynak* p : {&p1, &p2}) {
    EXPECT_TRUE(p->yanYana);
    EXPECT_FALSE(p->birlesik);
    EXPECT_EQ(p->kaynakAd, "Sayfa1");
    EXPECT_TRUE(p->merges.empty());
  }
  // The title stands above the first list only. The second part keeps the row but has nothing in
  // it, hence its leading "|", and it ends a row earlier because its list is shorter.
  EXPECT_EQ(izgara(k, p1),
            "Kurs Kayıt Listesi|S.No;Ad Soyad;Sınıf|1;Ali Veli;9-A|2;Can Demir;9-B|3;Deniz Yıldız;9-A");
  // The separating column D is the cut; the second part starts at E.
  EXPECT_EQ(izgara(k, p2), "|S.No;Ad Soyad;Sınıf|1;Ayşe Kaya;10-B|2;Elif Ak;10-C");
  // Columns A to C are offsets 0 to 2 and the cut D is 3, so E lies 4 further right than the first
  // part's origin.
  EXPECT_EQ(p2.kokSutun, p1.kokSutun + 4);
  ASSERT_EQ(p1.gen.size(), 3u);
  ASSERT_EQ(p2.gen.size(), 3u);
  // Widths are indexed within the part, not the sheet. A missing width becomes 0, which is outside
  // either tolerance and so fails.
  EXPECT_NEAR(p1.gen[0].value_or(0), 6, 1);
  EXPECT_NEAR(p2.gen[1].value_or(0), 20, 1);
}

// A split needs four distinct header texts. The cut falls at the middle of a run of empty header
// cells, rounded down, and that column is lost with its data. A gap over columns 3 to 5 is cut at
// 4, giving columns 0 to 3 and 5 to 7; a gap over 2 and 3 is cut at 2, so "x" disappears and "y"
// opens the second part. Parts with fewer than two header cells are dropped, and at least two must
// remain.
TEST(YanYanaBol, CutsHalfwayAndKeepsOnlyRealParts) {
  struct Durum {
    const char* neden;
    Tablo tablo;
    std::vector<std::string> parcalar;  // grids; one entry: the sheet stays whole
  };
  const Durum durumlar[] = {
      {"three header cells are one table",
       {{"Ad", "Soyad", "", "Not"}, {"a", "b", "", "c"}},
       {"Ad;Soyad;;Not|a;b;;c"}},
      {"no empty column between header cells",
       {{"A", "B", "C", "D", "E"}, {"1", "2", "3", "4", "5"}},
       {"A;B;C;D;E|1;2;3;4;5"}},
      {"a gap of three columns is cut at its middle column",
       {{"A", "B", "C", "", "", "", "D", "E"}, {"1", "2", "3", "x", "", "y", "4", "5"}},
       {"A;B;C|1;2;3;x", ";D;E|y;4;5"}},
      {"a gap of two columns is cut at its lower middle",
       {{"A", "B", "", "", "C", "D"}, {"1", "2", "x", "y", "3", "4"}},
       {"A;B|1;2", ";C;D|y;3;4"}},
      {"a part one column wide is dropped, the rest numbered on",
       {{"A", "B", "", "C", "", "D", "E"}, {"1", "2", "", "3", "", "4", "5"}},
       {"A;B|1;2", "D;E|4;5"}},
      {"a part with one header cell is dropped",
       {{"A", "B", "", "C", "", "", "", "D", "E"}, {"1", "2", "", "3", "x", "", "", "4", "5"}},
       {"A;B|1;2", ";D;E|;4;5"}},
      {"only one real part leaves the sheet whole",
       {{"A", "B", "", "C", "", "D"}, {"1", "2", "", "3", "", "4"}},
       {"A;B;;C;;D|1;2;;3;;4"}},
      {"the header row is the one with the most distinct texts, numbers not counted",
       {{"Başlık"}, {"1", "2", "3", "4", "5"}, {"A", "B", "", "C", "D"}, {"5", "6", "", "7", "8"}},
       {"Başlık|1;2|A;B|5;6", "|4;5|C;D|7;8"}},
      {"repeated texts count once",
       {{"A", "A", "", "A", "A"}, {"1", "2", "", "3", "4"}},
       {"A;A;;A;A|1;2;;3;4"}},
  };
  for (const Durum& d : durumlar) {
    Kaynak k;
    const SayfaKaynak s = sayfa(k, "Liste", d.tablo);
    const auto parcalar = yanYanaBol(k, s);
    std::vector<std::string> gercek;
    for (const SayfaKaynak& p : parcalar) gercek.push_back(izgara(k, p));
    EXPECT_EQ(gercek, d.parcalar) << d.neden;
    // An unsplit sheet comes back as a list of one, not an empty list, with its name unchanged and
    // no side-by-side mark.
    if (parcalar.size() == 1) {
      EXPECT_EQ(parcalar[0].ad, "Liste") << d.neden;
      EXPECT_FALSE(parcalar[0].yanYana) << d.neden;
    } else {
      for (std::size_t i = 0; i < parcalar.size(); ++i) {
        // Numbers follow the parts that were kept: with A;B, C and D;E, the dropped C uses up no
        // number and D;E is "/ 2".
        EXPECT_EQ(parcalar[i].ad, "Liste / " + std::to_string(i + 1)) << d.neden;
      }
    }
  }
}

TEST(YanYanaBol, NamelessSheetAndHeaderBelowRow30) {
  Kaynak k;
  const Tablo yanYana = {{"A", "B", "", "C", "D"}, {"1", "2", "", "3", "4"}};
  const auto parcalar = yanYanaBol(k, sayfa(k, "", yanYana));
  ASSERT_EQ(parcalar.size(), 2u);
  EXPECT_EQ(parcalar[0].ad, "Sayfa / 1");
  EXPECT_EQ(parcalar[1].ad, "Sayfa / 2");

  // Thirty filler rows push the header to row index 30, just past the rows searched for a header.
  // The same table at the top of a sheet splits in two, so only its depth makes the difference
  // here.
  Tablo asagida(30, std::vector<std::string>{"1"});
  asagida.insert(asagida.end(), yanYana.begin(), yanYana.end());
  EXPECT_EQ(yanYanaBol(k, sayfa(k, "Uzun", asagida)).size(), 1u);
}

// --- The combined sheet -------------------------------------------------------

TEST(SayfaBirlestir, SameListOnThreeSheetsIsCombined) {
  const Kaynak k = oku("ayni_liste.xlsx");
  EXPECT_EQ(adlar(k), (std::vector<std::string>{
                          "9-A", "9-B", "9-C", "Özet", "Açıklama",
                          "Tüm sayfalar (9-A + 9-B + 9-C) – uymayan, alınmayan: Özet"}));
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  // These are positions in the sheet list. The combined sheet is appended at the end, so they stay
  // valid.
  EXPECT_EQ(b->kaynaklar, (std::vector<std::size_t>{0, 1, 2}));
  // The widest sheet is the reference, so "Not" stays its last column.
  EXPECT_EQ(b->W, 5u);
  EXPECT_EQ(b->ekstraSayisi, 0u);
  // Title and header come from the reference 9-B, but rows follow sheet order, so those of 9-A
  // come first. Row numbers are copied as they are and restart with each sheet.
  EXPECT_EQ(izgara(k, *b),
            "9-B Sınıfı Öğrenci Listesi"
            "|S.No;Ad Soyad;Okul No;Telefon;Not"
            "|1;Ali Yılmaz;101;0532 111 22 33"
            "|2;Ayşe Demir;102;0533 222 33 44"
            "|3;Mehmet Kaya;103"
            "|1;Can Öztürk;201;0534 333 44 55;Nakil geldi"
            "|2;Elif Şahin;202"
            "|1;Zeynep Arslan;301"
            "|2;Emre Çelik;302;0535 444 55 66"
            "|3;İrem Doğan;303");
  // The reference's title merge, widths and place come along.
  ASSERT_EQ(b->merges.size(), 1u);
  EXPECT_EQ(b->merges[0].last_column, 4u);
  EXPECT_EQ(b->merges[0].last_row, 0u);
  ASSERT_EQ(b->gen.size(), 5u);
  EXPECT_NEAR(b->gen[4].value_or(0), 30, 1);
  EXPECT_EQ(b->gorunurluk, lib::workbook::Visibility::visible);
  EXPECT_FALSE(b->yanYana);
}

// Both parts are equally wide and fit each other equally well, so the earlier one becomes the
// reference and supplies the title.
TEST(SayfaBirlestir, SideBySidePartsOfOneListAreCombinedToo) {
  Kaynak k = oku("yan_yana.xlsx");
  ASSERT_EQ(adlar(k), (std::vector<std::string>{"Sayfa1 / 1", "Sayfa1 / 2",
                                                "Tüm sayfalar (Sayfa1 / 1 + Sayfa1 / 2)"}));
  EXPECT_EQ(izgara(k, k.sayfalar[2]),
            "Kurs Kayıt Listesi|S.No;Ad Soyad;Sınıf|1;Ali Veli;9-A|2;Can Demir;9-B|3;Deniz Yıldız;9-A"
            "|1;Ayşe Kaya;10-B|2;Elif Ak;10-C");
  EXPECT_EQ(k.sayfalar[2].kaynaklar, (std::vector<std::size_t>{0, 1}));

  // Running again (as reading may already have done) changes nothing, and
  // analyses cached on sheets that moved are dropped, not left pointing at
  // where their grids were.
  const std::string once = izgara(k, k.sayfalar[2]);
  for (const SayfaKaynak& s : k.sayfalar) analyzeSrc(k, s);
  sayfaBirlestir(k);
  // A fourth sheet would mean that the old combined sheet was kept beside the new one.
  EXPECT_EQ(adlar(k).size(), 3u);
  EXPECT_EQ(izgara(k, k.sayfalar[2]), once);
  for (const SayfaKaynak& s : k.sayfalar) EXPECT_EQ(s.analiz, nullptr) << s.ad;
  EXPECT_EQ(analyzeSrc(k, k.sayfalar[2])->cols.at(1).name, "Ad Soyad");
}

// Four of A's six columns pair up in B and in C. The rest are not paired by elimination, since
// more than one is left on each side. Extras start at column 6, after A's width, so B's row has
// empty cells at 4 and 5 before its note. C's note shares that column, "Nöbet" gets column 7, and
// the extra without data gets none.
TEST(SayfaBirlestir, UnpairedColumnsBecomeExtraColumnsAtTheRight) {
  Kaynak k = kaynak({
      {"A", {{"Sıra", "Ad Soyad", "Okul No", "Cinsiyet", "Telefon", "Veli"},
             {"1", "Ali", "11", "E", "555", "Hasan"},
             {"2", "Ayşe", "12", "K", "", ""}}},
      // Two of A's columns missing, an extra with data, one without.
      {"B", {{"S.No", "Adı Soyadı", "Okul No", "Cinsiyet", "Açıklama", "Boş Sütun"},
             {"1", "Can", "21", "E", "nakil", ""}}},
      // "Açıklaması" is like B's extra (sim 0.8); "Nöbet" has no peer.
      {"C", {{"No", "Ad Soyad", "Okul Numarası", "Cinsiyet", "Açıklaması", "Nöbet"},
             {"1", "Efe", "31", "E", "izinli", "Pazartesi"}}},
  });
  sayfaBirlestir(k);
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ad, "Tüm sayfalar (A + B + C)");
  EXPECT_EQ(b->W, 6u);
  EXPECT_EQ(b->ekstraSayisi, 2u);
  EXPECT_EQ(izgara(k, *b),
            "Sıra;Ad Soyad;Okul No;Cinsiyet;Telefon;Veli;Açıklama;Nöbet"
            "|1;Ali;11;E;555;Hasan"
            "|2;Ayşe;12;K"
            "|1;Can;21;E;;;nakil"
            "|1;Efe;31;E;;;izinli;Pazartesi");
}

// Sharing would put "x" and "y" of the same row into one cell. Likeness may only join extras that
// come from different sheets.
TEST(SayfaBirlestir, TwoExtrasOfOneSheetNeverShareAColumn) {
  Kaynak k = kaynak({
      {"A", {{"Ad", "Soyad", "Okul", "Sınıf", "Şube", "Kulüp"}, {"a", "b", "c", "d", "e", "f"}}},
      // "not 1" and "not 2" are alike (sim 0.8) but both belong to B.
      {"B", {{"Ad", "Soyad", "Okul", "Not 1", "Not 2"}, {"g", "h", "i", "x", "y"}}},
  });
  sayfaBirlestir(k);
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ekstraSayisi, 2u);
  EXPECT_EQ(izgara(k, *b), "Ad;Soyad;Okul;Sınıf;Şube;Kulüp;Not 1;Not 2|a;b;c;d;e;f|g;h;i;;;;x;y");
}

// Elimination has to come after the pairing by name: only when the other three columns are taken
// is one column left on each side. The combined header keeps the reference's wording, so values
// under "İletişim" end up under "Veli Telefonu".
TEST(SayfaBirlestir, ColumnsPairByCanonicalNameSimilarityAndTheLastOneLeft) {
  Kaynak k = kaynak({
      {"Ocak", {{"S.No", "Öğrenci Adı", "Veli Telefonu", "Adres"},
                {"1", "Ali", "555", "Merkez"}}},
      // "Sıra No" is the same row-number header; "Öğrenci Adları" is like
      // "Öğrenci Adı" by sim (0.79); "İletişim" is the last one left.
      {"Şubat", {{"Sıra No", "Öğrenci Adları", "İletişim", "Adres"},
                 {"1", "Can", "444", "Köy"}}},
  });
  sayfaBirlestir(k);
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ekstraSayisi, 0u);
  EXPECT_EQ(izgara(k, *b), "S.No;Öğrenci Adı;Veli Telefonu;Adres|1;Ali;555;Merkez|1;Can;444;Köy");
}

// X fits two sheets, Y and Z one each, so the number of fits outranks width. Z's row shows the
// effect: "Okul" and "Sınıf" move to columns 3 and 4, columns 1 and 2 stay empty, and its three
// unpaired columns follow from 5.
TEST(SayfaBirlestir, ReferenceIsTheSheetThatFitsMost) {
  // X fits Y and Z; Y and Z (one shared column) do not fit each other, and
  // Z is the widest: X still is the reference.
  Kaynak k = kaynak({
      {"Y", {{"Ad", "Soyad", "Yaş"}, {"a", "b", "1"}}},
      {"X", {{"Ad", "Soyad", "Yaş", "Okul", "Sınıf"}, {"c", "d", "2", "e", "f"}}},
      {"Z", {{"Ad", "Okul", "Sınıf", "Şube", "Kulüp", "Nöbet"}, {"g", "h", "i", "j", "k", "l"}}},
  });
  sayfaBirlestir(k);
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ad, "Tüm sayfalar (Y + X + Z)");
  EXPECT_EQ(b->W, 5u);
  EXPECT_EQ(izgara(k, *b), "Ad;Soyad;Yaş;Okul;Sınıf;Şube;Kulüp;Nöbet|a;b;1|c;d;2;e;f|g;;;h;i;j;k;l");
}

TEST(SayfaBirlestir, LeavesTheRecordAloneWhenThereIsNothingToCombine) {
  const Tablo liste = {{"S.No", "Ad", "Soyad"}, {"1", "Ali", "Kaya"}};
  // A row filled only in the row-number column does not count as data, so this sheet has nothing
  // to contribute even though its header matches.
  const Tablo numarali = {{"S.No", "Ad", "Soyad"}, {"1"}, {"2"}};
  const Tablo baska = {{"İl", "İlçe", "Nüfus"}, {"Ankara", "Çankaya", "900000"}};
  const Tablo yazi = {{"Bu sayfayı doldurunuz."}};
  struct Durum {
    const char* neden;
    std::vector<std::pair<std::string, Tablo>> sayfalar;
  };
  const Durum durumlar[] = {
      {"one sheet", {{"Liste", liste}}},
      {"the other sheet only has row numbers", {{"Liste", liste}, {"Boş", numarali}}},
      {"the other sheet has no header", {{"Liste", liste}, {"Not", yazi}}},
      {"the other sheet holds another table", {{"Liste", liste}, {"Nüfus", baska}}},
      {"only header and total rows to gather",
       {{"A", {{"Ad", "Sayı"}, {"Toplam", "3"}}}, {"B", {{"Ad", "Sayı"}, {"Ad", "Sayı"}}}}},
  };
  for (const Durum& d : durumlar) {
    Kaynak k = kaynak(d.sayfalar);
    // Comparing the names before and after also catches a sheet that was removed, renamed or
    // moved, not just an added one.
    const auto once = adlar(k);
    sayfaBirlestir(k);
    EXPECT_EQ(adlar(k), once) << d.neden;
    EXPECT_EQ(birlesik(k), nullptr) << d.neden;
  }
}

// Total rows are recognised in the first column or the second, and in lower case too. "Not" still
// gets its column although the only row with a value in it is left out. It is not paired by
// elimination, because A has two columns left, "İlçe" and "Mahalle", against B's one.
TEST(SayfaBirlestir, LeavesOutRepeatedHeadersTotalsAndRowsWithoutReferenceValues) {
  Kaynak k = kaynak({
      {"A", {{"Sıra No", "Okul", "Sayı", "İlçe", "Mahalle"},
             {"1", "Atatürk İO", "10", "Çankaya"},
             {"", "", "", "", "", "serbest"},  // nothing in a named column: not data
             {"Ara Toplam", "10"},
             {"Sıra No", "Okul Adı", "Sayı"},  // the header again, canonically
             {"2", "Cumhuriyet İO", "5"},
             {"", "Genel Toplam", "15"}}},
      {"B", {{"S.No", "Okul", "Sayı", "Not"},
             {"", "", "", "yalnız not"},  // a value only in an extra column
             {"S. No", "Okul", "Sayı"},
             {"2", "Fatih İO", "7"},
             {"toplam", "", "7"}}},
  });
  sayfaBirlestir(k);
  const SayfaKaynak* b = birlesik(k);
  ASSERT_NE(b, nullptr);
  // A's grid is six columns wide, so the extra column is the seventh.
  EXPECT_EQ(b->W, 6u);
  EXPECT_EQ(izgara(k, *b),
            "Sıra No;Okul;Sayı;İlçe;Mahalle;;Not|1;Atatürk İO;10;Çankaya|2;Cumhuriyet İO;5|2;Fatih İO;7");
}

}  // namespace
}  // namespace drv
