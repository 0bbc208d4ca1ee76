/*
 * Checks the calendar text that takvimDosyasi builds from repeat rules, tracked forms, a default
 * lead time in days and a fixed clock. The tests turn JSON rules and small forms into input, then
 * pass the resulting text through sikiOku, which checks its framing, unfolds it and returns
 * logical lines to compare. Because sikiOku sits in that path, a test about dates or triggers also
 * fails on a bad line ending, an overlong line or a letter cut in two. The folding and escaping
 * helpers are also called directly, and the last test covers input that leaves no event to write.
 */
#include "app/takip/takvim_dosyasi.hpp"

#include <gtest/gtest.h>

#include "app/takip/ics_satiri.hpp"
#include "lib/error.hpp"

namespace drv {
namespace {

using lib::json::Tree;

// An empty sonTarih leaves the date unset, because tarihOku gives no value for it. An empty
// tekrarId makes a form that belongs to no rule and so gets an event of its own.
TakipFormu form(const char* id, const char* konu, const char* sonTarih, const char* tekrarId = "") {
  TakipFormu f;
  f.id = id;
  f.konu = konu;
  f.tekrarId = tekrarId;
  f.sonTarih = tarihOku(sonTarih);
  return f;
}

// A fixed moment keeps DTSTAMP predictable. The three-hour offset differs from UTC on purpose: the
// expected stamp reads 123456Z, so a stamp written in local time would fail.
Ortam simdi() {
  Ortam o;
  o.simdiMs = 1'797'597'296'000;  // 2026-12-18 12:34:56 UTC, 15:34 local
  o.saatFarkiDakika = 180;
  return o;
}

// Looks only at lead and continuation bytes, which is enough to notice a cut letter. For example,
// "ğ" is C4 9F: a line ending in C4 asks for two bytes and finds one, and a line starting with 9F
// matches no lead pattern, so n is 0.
bool gecerliUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// A strict reading of the file: CR LF after every line and nowhere else,
// pieces of at most 73 bytes (74 with a continuation's space) each holding
// whole UTF-8 characters,
// continuation lines after one space, every content line "NAME...:value",
// escapes only of the kinds text values allow. Gives the unfolded lines.
std::vector<std::string> sikiOku(const std::string& metin) {
  // The checks here are EXPECT and not ASSERT, since gtest's fatal assertions need a function
  // returning void. Execution therefore goes on after a failure, and the code below guards its own
  // accesses.
  std::vector<std::string> satirlar;
  EXPECT_TRUE(metin.size() >= 2 && metin.substr(metin.size() - 2) == "\r\n");
  std::size_t i = 0;
  while (i < metin.size()) {
    const std::size_t son = metin.find("\r\n", i);
    // Stops here, because stepping past npos would give a meaningless next position.
    if (son == std::string::npos) {
      ADD_FAILURE() << "line without CR LF";
      break;
    }
    const std::string fiziksel = metin.substr(i, son - i);
    i = son + 2;
    EXPECT_LE(fiziksel.size(), fiziksel.starts_with(' ') ? 74u : 73u) << fiziksel;
    // CR LF pairs were consumed by the search above, so what this finds is a lone CR or LF inside
    // the line.
    EXPECT_EQ(fiziksel.find_first_of("\r\n"), std::string::npos);
    // Drops exactly one space when unfolding; further spaces belong to the value. The UTF-8 check
    // runs on the physical piece before joining, as the joined text would hide a split letter.
    if (!fiziksel.empty() && fiziksel[0] == ' ') {
      EXPECT_FALSE(satirlar.empty());
      EXPECT_TRUE(gecerliUtf8(fiziksel.substr(1))) << "a character split across lines";
      if (!satirlar.empty()) satirlar.back() += fiziksel.substr(1);
    } else {
      EXPECT_TRUE(gecerliUtf8(fiziksel)) << "a character split across lines";
      satirlar.push_back(fiziksel);
    }
  }
  for (const std::string& s : satirlar) {
    // The first colon ends the name and its parameters, as in "DTSTART;VALUE=DATE:20260903". Later
    // colons, like the one in "Son gün: ", are part of the value.
    const std::size_t iki = s.find(':');
    EXPECT_NE(iki, std::string::npos) << s;
    if (iki == std::string::npos) continue;
    const std::string deger = s.substr(iki + 1);
    for (std::size_t k = 0; k < deger.size(); ++k) {
      if (deger[k] != '\\') continue;
      EXPECT_TRUE(k + 1 < deger.size() && std::string_view("\\;,n").find(deger[k + 1]) != std::string_view::npos)
          << s;
      // Steps over the escaped character, so the second backslash of an escaped backslash is not
      // taken for the start of another escape.
      ++k;
    }
    // Limited to the free-text properties, because RRULE uses bare semicolons and commas as its
    // own separators.
    if (s.rfind("SUMMARY:", 0) == 0 || s.rfind("DESCRIPTION:", 0) == 0) {
      // Unescaped separators would split the value.
      for (std::size_t k = 0; k < deger.size(); ++k) {
        if (deger[k] == '\\') ++k;
        else EXPECT_TRUE(deger[k] != ';' && deger[k] != ',') << s;
      }
    }
  }
  return satirlar;
}

TEST(TakvimDosyasi, RuleAndSingleFormLineByLine) {
  // The two skipped days differ: 15 October is a day the rule gives and becomes an EXDATE, while
  // July is not among the active months, so 2026-07-15 must leave no line. The months are given
  // from September on but expected in ascending order.
  const TekrarKurali kural = tekrarKuraliOku(Tree::parse(
      R"({"id":"t1","ad":"Aylık rapor","gunler":[3,15,"son"],"aylar":[9,10,11,12,1,2,3,4,5,6],)"
      R"("hatirlat":2,"atla":["2026-10-15","2026-07-15"]})"));
  // y1 and y2 belong to t1 and are covered by its repeating event. y3 mixes separators, a
  // backslash and two kinds of line break, y4 has no subject and falls back to "Form", and y5 has
  // no date and is left out. That leaves one rule and two forms, hence a count of 3.
  const std::vector<TakipFormu> formlar = {
      form("y1", "Aylık rapor – Eylül 2026 – 3", "2026-09-03", "t1"),
      form("y2", "Aylık rapor – Eylül 2026 – 15", "2026-09-15", "t1"),
      form("y3", "Nöbet; çizelge,\r\nA\\B\rC", "2026-10-01"),
      form("y4", "", "2026-10-05"),
      form("y5", "Son tarihsiz", "")};
  // The 1 is the lead time for forms without a rule; t1 brings its own 2. Alarms ring at 09:00, so
  // two days ahead is 48 - 9 = 39 hours before the day starts, written -P1DT15H, and one day ahead
  // is 24 - 9 = 15 hours, -PT15H.
  const TakvimDosyasi dosya = takvimDosyasi({kural}, formlar, 1, simdi());
  EXPECT_EQ(dosya.kayit, 3u);
  const std::vector<std::string> beklenen = {
      "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Saymira//Lorvek 1.7.7//TR",
      "CALSCALE:GREGORIAN", "METHOD:PUBLISH", "X-WR-CALNAME:Lorvek",
      "BEGIN:VEVENT", "UID:lv-t1@lorvek.saymira", "DTSTAMP:20261218T123456Z",
      "DTSTART;VALUE=DATE:20260903", "DTEND;VALUE=DATE:20260904",
      "RRULE:FREQ=MONTHLY;BYMONTHDAY=3,15,-1;BYMONTH=1,2,3,4,5,6,9,10,11,12",
      "EXDATE;VALUE=DATE:20261015",
      "SUMMARY:Son gün: Aylık rapor",
      "DESCRIPTION:Lorvek tekrarlı istek. Gönderen dosyalarını Lorvek ile birleştirin.",
      "TRANSP:TRANSPARENT",
      "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:2 gün sonra son tarih: Aylık rapor",
      "TRIGGER:-P1DT15H", "END:VALARM",
      "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Son tarih: Aylık rapor", "TRIGGER:PT9H",
      "END:VALARM", "END:VEVENT",
      "BEGIN:VEVENT", "UID:lv-y3@lorvek.saymira", "DTSTAMP:20261218T123456Z",
      "DTSTART;VALUE=DATE:20261001", "DTEND;VALUE=DATE:20261002",
      "SUMMARY:Son gün: Nöbet\\; çizelge\\,\\nA\\\\B\\nC", "TRANSP:TRANSPARENT",
      "BEGIN:VALARM", "ACTION:DISPLAY",
      "DESCRIPTION:1 gün sonra son tarih: Nöbet\\; çizelge\\,\\nA\\\\B\\nC", "TRIGGER:-PT15H",
      "END:VALARM",
      "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Son tarih: Nöbet\\; çizelge\\,\\nA\\\\B\\nC",
      "TRIGGER:PT9H", "END:VALARM", "END:VEVENT",
      "BEGIN:VEVENT", "UID:lv-y4@lorvek.saymira", "DTSTAMP:20261218T123456Z",
      "DTSTART;VALUE=DATE:20261005", "DTEND;VALUE=DATE:20261006", "SUMMARY:Son gün: Form",
      "TRANSP:TRANSPARENT",
      "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:1 gün sonra son tarih: Form",
      "TRIGGER:-PT15H", "END:VALARM",
      "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Son tarih: Form", "TRIGGER:PT9H",
      "END:VALARM", "END:VEVENT",
      "END:VCALENDAR"};
  // Compares whole lists, so an extra, missing or reordered line fails too.
  EXPECT_EQ(sikiOku(dosya.metin), beklenen);
}

// The start date must satisfy the RRULE itself. With day 31, the app's period on 30 September is a
// clamped date the calendar rule does not give, so the event starts from the 31 October period. If
// no period fits, the search moves on: from 30 November to 31 December. The "son" case lists its
// periods out of order to show that the earliest fitting one wins, not the first in the list.
TEST(TakvimDosyasi, StartIsADayTheRepeatGives) {
  struct Durum {
    const char* ad;
    const char* kural;
    std::vector<const char*> donemler;
    const char* dtstart;
  };
  const std::vector<Durum> durumlar = {
      {"a 31st clamped to the 30th is not an occurrence", R"({"id":"t1","gunler":[31]})",
       {"2026-09-30", "2026-10-31", "2026-12-31"}, "DTSTART;VALUE=DATE:20261031"},
      {"no period falls on the repeat: the next day it gives", R"({"id":"t1","gunler":[31]})",
       {"2026-11-30"}, "DTSTART;VALUE=DATE:20261231"},
      {"the last day matches \"son\"", R"({"id":"t1","gunler":["son"]})",
       {"2027-02-28", "2026-11-30"}, "DTSTART;VALUE=DATE:20261130"},
      {"an inactive month is not an occurrence", R"({"id":"t1","gunler":[15],"aylar":[10]})",
       {"2026-09-15", "2026-10-15"}, "DTSTART;VALUE=DATE:20261015"},
  };
  for (const Durum& d : durumlar) {
    std::vector<TakipFormu> formlar;
    for (const char* t : d.donemler) formlar.push_back(form("y", "", t, "t1"));
    const auto satirlar =
        sikiOku(takvimDosyasi({tekrarKuraliOku(Tree::parse(d.kural))}, formlar, 2, simdi()).metin);
    EXPECT_NE(std::find(satirlar.begin(), satirlar.end(), d.dtstart), satirlar.end()) << d.ad;
  }
  // Day 31 is missing from shorter months, where a calendar rule skips the month but the app
  // clamps to its last day. The description has to warn about that difference; the rule with days
  // 3, 15 and "son" in the first test gets no such note.
  const auto satirlar = sikiOku(
      takvimDosyasi({tekrarKuraliOku(Tree::parse(R"({"id":"t1","gunler":[31]})"))},
                    {form("y", "", "2026-10-31", "t1")}, 2, simdi())
          .metin);
  EXPECT_NE(std::find(satirlar.begin(), satirlar.end(),
                      "DESCRIPTION:Lorvek tekrarlı istek. Gönderen dosyalarını Lorvek ile "
                      "birleştirin. (29-31 günü olmayan aylarda takvim o ayı atlayabilir\\; "
                      "uygulama ay sonunu kullanır.)"),
            satirlar.end());
}

// With no rule, the third argument decides the alarms. Three days ahead is 72 - 9 = 63 hours, or
// -P2DT15H. Zero days leaves the alarm on the day itself and must not add a second one at the same
// time.
TEST(TakvimDosyasi, LeadTimesGiveTheirTriggers) {
  struct Durum { int hatirlat; std::vector<std::string> tetikler; };
  for (const Durum& d : {Durum{0, {"TRIGGER:PT9H"}}, Durum{1, {"TRIGGER:-PT15H", "TRIGGER:PT9H"}},
                         Durum{3, {"TRIGGER:-P2DT15H", "TRIGGER:PT9H"}}}) {
    std::vector<std::string> tetikler;
    for (const std::string& s : sikiOku(takvimDosyasi({}, {form("y", "K", "2026-10-01")}, d.hatirlat, simdi()).metin))
      if (s.rfind("TRIGGER:", 0) == 0) tetikler.push_back(s);
    EXPECT_EQ(tetikler, d.tetikler) << d.hatirlat;
  }
}

TEST(TakvimDosyasi, LongTurkishLinesFoldWithoutSplittingALetter) {
  // Two-byte letters at every offset so some cut falls inside one.
  for (const char* onek : {"", "a", "ab"}) {
    // "SUMMARY:Son gün: " takes 18 bytes, leaving 55 of the first 73. With no prefix that odd
    // number ends inside a two-byte letter, so the line must stop at 72; with "a" in front, 54
    // bytes remain and the letters fit exactly.
    std::string konu = onek;
    for (int i = 0; i < 40; ++i) konu += "ğüşİöç";
    const auto satirlar = sikiOku(takvimDosyasi({}, {form("y", konu.c_str(), "2026-10-01")}, 0, simdi()).metin);
    EXPECT_NE(std::find(satirlar.begin(), satirlar.end(), "SUMMARY:Son gün: " + konu), satirlar.end());
  }
  std::string cikti;
  icsSatirEkle(cikti, std::string(73, 'x'));
  EXPECT_EQ(cikti, std::string(73, 'x') + "\r\n");
  cikti.clear();
  // 147 is 73 + 73 + 1: the space that opens a continuation does not count towards its 73 bytes,
  // and the one byte left over still gets its own line.
  icsSatirEkle(cikti, std::string(147, 'x'));
  EXPECT_EQ(cikti, std::string(73, 'x') + "\r\n " + std::string(73, 'x') + "\r\n x\r\n");
}

TEST(TakvimDosyasi, EscapesAndControlCharacters) {
  // CR LF becomes one escaped break, not two, and a lone CR or LF counts as a break as well.
  EXPECT_EQ(icsKacis("a\r\nb\rc\nd"), "a\\nb\\nc\\nd");
  EXPECT_EQ(icsKacis("x;y,z\\"), "x\\;y\\,z\\\\");
  // The length of 7 takes in the literal's closing NUL, so the input holds 01, 7F and 00, which
  // are dropped, and a tab, which stays. The literal is written in two parts because "\x7fb" would
  // read the b as another hex digit.
  EXPECT_EQ(icsKacis(std::string("a\x01\x7f" "b\tc", 7)), "ab\tc");
}

// Three reasons for having no event meet here: a paused rule, whose dated period gets no event of
// its own either, a rule without periods, and a form without a date.
TEST(TakvimDosyasi, NothingToExport) {
  const TekrarKurali durdu =
      tekrarKuraliOku(Tree::parse(R"({"id":"t1","gunler":[15],"durdu":true})"));
  const TekrarKurali donemsiz = tekrarKuraliOku(Tree::parse(R"({"id":"t2","gunler":[15]})"));
  try {
    takvimDosyasi({durdu, donemsiz}, {form("y", "", "2026-10-15", "t1"), form("z", "", "")}, 2, simdi());
    // Reached only if the call returns normally; without it, a missing exception would let the
    // test pass.
    FAIL();
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(),
                 "Takvime aktarılacak son tarih yok. Formlara son tarih verin ya da \"Her ay "
                 "tekrarla\" kullanın.");
  }
}

}  // namespace
}  // namespace drv
