// The launcher's small rules: arguments, build key and identity, the older-build
// decision, ping answers, log lines, data folders, browsers and the watchdog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/arguman.hpp"
#include "launcher/core/bekci.hpp"
#include "launcher/core/gunluk.hpp"
#include "launcher/core/kimlik.hpp"
#include "launcher/core/tarayici.hpp"
#include "launcher/core/yol.hpp"
#include "sahte.hpp"

namespace baslatici {
namespace {

using namespace std::chrono_literals;

// Any mix of leading dashes and slashes is dropped and letter case is ignored, but what remains
// must match a whole word: "-/-sunucu" selects Sunucu, while "tests" and "--helpme" select
// nothing. An argument that matches nothing is passed over, so {"merhaba", "test"} gives Test, and
// a list without a match gives Normal.
TEST(Arguman, FirstMatchingArgumentDecidesInAnySpelling) {
  const struct {
    std::vector<std::string> args;
    Kip kip;
  } durumlar[] = {
      {{}, Kip::Normal},
      {{"/SUNUCU"}, Kip::Sunucu},
      {{"--Test"}, Kip::Test},
      {{"-/-sunucu"}, Kip::Sunucu},
      {{"merhaba", "test"}, Kip::Test},
      {{"test", "sunucu"}, Kip::Test},
      {{"tests", "sunucular", ""}, Kip::Normal},
      {{"--help"}, Kip::Yardim},
      {{"-h", "sunucu"}, Kip::Yardim},
      {{"/?"}, Kip::Yardim},
      {{"--HELP"}, Kip::Yardim},
      {{"--helpme"}, Kip::Normal},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(testing::PrintToString(d.args));
    EXPECT_EQ(kipSec(d.args), d.kip);
  }
}

// The label's day.month.year is turned round, so 25.11.2026-c becomes 20261125-c and keys compared
// as text fall in date order. The suffix stops at the first character that cannot belong to it,
// here '<' or a quote. An upper-case suffix, "yapi" with a dotted i and a year-first date are no
// labels and give an empty key.
TEST(Kimlik, BuildKeyComesFromTheFirstLabelThatFits) {
  const struct {
    const char* sayfa;
    const char* anahtar;
  } durumlar[] = {
      {"<small id=\"yapiEtiketi\">yapı 25.11.2026-c</small>", "20261125-c"},
      {"yapı 05.01.2027-7ca8e2b\"", "20270105-7ca8e2b"},
      // An empty suffix is skipped; a later label that fits wins.
      {"yapı 25.11.2026-</b> yapı 01.12.2026-a", "20261201-a"},
      {"yapı 25.11.2026-", ""},
      {"yapı 25.11.2026-C", ""},
      {"yapi 25.11.2026-c", ""},
      {"yapı 2026.11.25-c", ""},
      {"", ""},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.sayfa);
    EXPECT_EQ(yapiAnahtar(d.sayfa), d.anahtar);
  }
  // Without a key the plus sign is left out too, so an identity never ends in a bare '+'.
  EXPECT_EQ(kimlikOlustur("20261125-c"), "lorvek-1.7.7+20261125-c");
  EXPECT_EQ(kimlikOlustur(""), "lorvek-1.7.7");
}

// Only the key after the plus sign decides. A running build whose key is smaller, or which has
// none, counts as older; an equal or later key is kept. If this build has no key itself there is
// nothing to compare with, and the running one stays.
TEST(Kimlik, OnlyAnOlderKnownBuildIsReplaced) {
  const std::string benim = "lorvek-1.7.7+20261125-c";
  const struct {
    std::optional<std::string> calisan;
    std::string benim;
    bool eski;
  } durumlar[] = {
      {"lorvek-1.7.7+20261125-b", benim, true},
      {"lorvek-1.7.7+20261126-a", benim, false},
      {benim, benim, false},
      {"lorvek-1.6.0", benim, true},
      {"lorvek-9.9.9", benim, true},     // the version takes no part
      {"", benim, true},                 // answered, but not with an identity
      {std::nullopt, benim, false},      // no answer at all: unknown, kept
      {"lorvek-1.7.7+20200101-a", "lorvek-1.7.7", false},
  };
  for (const auto& d : durumlar) {
    // The fallback text only labels the trace; calisanEskiMi still receives the empty optional,
    // which it must tell apart from an empty string.
    SCOPED_TRACE(d.calisan.value_or("(yanıt yok)"));
    EXPECT_EQ(calisanEskiMi(d.calisan, d.benim), d.eski);
  }
}

// White space around the answer is trimmed, and text that does not begin as an identity gives an
// empty string, the "answered, but not with an identity" case above. The limit cuts long answers:
// "lorvek-" takes 7 of the 64 characters, which leaves room for 57 of the 100 x's.
TEST(Kimlik, PingAnswersAreReadWithinTheirBuffer) {
  EXPECT_EQ(pingCevabi(" lorvek-1.7.7+20261125-c\r\n", 64), "lorvek-1.7.7+20261125-c");
  EXPECT_EQ(pingCevabi("<html>lorvek-1.7.7", 64), "");
  EXPECT_EQ(pingCevabi("lorvek-" + std::string(100, 'x'), 64), "lorvek-" + std::string(57, 'x'));
}

TEST(Gunluk, LinesCarryPidDateAndTimeAndTheFileRestartsPastItsLimit) {
  // Month, day, hour, minute and second are padded to two digits.
  EXPECT_EQ(gunlukOneki(77, {2026, 3, 7, 9, 5, 1}), "[77] 2026/03/07 09:05:01 ");

  sahte::Sistem s;
  // A file of exactly 262144 bytes is still appended to. The parts of a line are joined by one
  // space, and the prefix comes from the fake's fixed process number and local time.
  s.dosyalar["/log"] = std::string(262144, 'a');
  Gunluk(s, "/log").yaz({"sunucu:", "47391"});
  const std::string satir = "[4242] 2026/03/07 09:05:01 sunucu: 47391\n";
  EXPECT_EQ(s.dosyalar["/log"], std::string(262144, 'a') + satir);

  // One byte more and the old content is dropped: the file then holds the new line alone.
  s.dosyalar["/log"] = std::string(262145, 'a');
  Gunluk(s, "/log").yaz({"çıkış"});
  EXPECT_EQ(s.dosyalar["/log"], "[4242] 2026/03/07 09:05:01 çıkış\n");
}

TEST(Yol, DataFolderRoots) {
  EXPECT_EQ(windowsVeriKoku("C:\\Users\\u\\AppData\\Local", "C:\\Temp"),
            "C:\\Users\\u\\AppData\\Local");
  EXPECT_EQ(windowsVeriKoku("", "C:\\Temp"), "C:\\Temp");
  // An absolute data folder wins, then the home folder with .local/share added, then the temporary
  // folder. A relative first value is treated as if it were unset.
  EXPECT_EQ(posixVeriKoku("/x/data", "/home/u", "/tmp"), "/x/data");
  EXPECT_EQ(posixVeriKoku("", "/home/u", "/tmp"), "/home/u/.local/share");
  EXPECT_EQ(posixVeriKoku("relative", "/home/u", "/tmp"), "/home/u/.local/share");
  EXPECT_EQ(posixVeriKoku("", "", "/tmp"), "/tmp");

  // XDG_DATA_HOME is not set in the fake, so HOME decides. Asking for the folder also creates it,
  // which the second check shows because the fake starts with no folders.
  sahte::Sistem s;
  s.ortamlar["HOME"] = "/home/u";
  EXPECT_EQ(veriKlasoru(s), "/home/u/.local/share/Saymira/Lorvek");
  EXPECT_TRUE(s.klasorMu("/home/u/.local/share/Saymira/Lorvek"));
}

TEST(Tarayici, WindowsCandidatesKeepTheirOrderAndSkipEmptyVariables) {
  const auto hepsi = windowsTarayiciAdaylari([](std::string_view ad) -> std::string {
    if (ad == "ProgramFiles(x86)") return "C:\\PF86";
    // The trailing backslash must not be doubled: hepsi[1] has a single separator after C:\PF.
    if (ad == "ProgramFiles") return "C:\\PF\\";
    return "C:\\L";
  });
  ASSERT_EQ(hepsi.size(), 12u);
  EXPECT_EQ(hepsi[0], "C:\\PF86\\Microsoft\\Edge\\Application\\msedge.exe");
  EXPECT_EQ(hepsi[1], "C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe");
  EXPECT_EQ(hepsi[3], "C:\\PF\\Google\\Chrome\\Application\\chrome.exe");
  EXPECT_EQ(hepsi[11], "C:\\L\\Mozilla Firefox\\firefox.exe");

  // An unset variable removes its four candidates, 12 - 4 = 8. Had an empty root been used, a path
  // would start without C:\P\, which the loop rules out; rfind at position 0 is a "starts with"
  // test.
  const auto x86siz = windowsTarayiciAdaylari(
      [](std::string_view ad) { return ad == "ProgramFiles(x86)" ? "" : std::string("C:\\P"); });
  EXPECT_EQ(x86siz.size(), 8u);
  for (const auto& yol : x86siz) EXPECT_EQ(yol.rfind("C:\\P\\", 0), 0u);
}

TEST(Tarayici, FirefoxGetsAPlainWindowOthersTheAppWindow) {
  EXPECT_TRUE(firefoxMu("C:\\Apps\\FireFox\\firefox.exe"));
  EXPECT_FALSE(firefoxMu("/usr/bin/chromium"));
  const auto args = uygulamaArgumanlari("http://127.0.0.1:47391/", "/p");
  ASSERT_EQ(args.size(), 15u);
  EXPECT_EQ(args[0], "--app=http://127.0.0.1:47391/");
  EXPECT_EQ(args[1], "--user-data-dir=/p");
  EXPECT_EQ(args[14], "--window-size=1300,880");

  sahte::Sistem s;
  Gunluk g;
  pencereAc(s, g, "C:\\Apps\\FireFox\\firefox.exe", "http://a/", "/p");
  ASSERT_EQ(s.baslatilanlar.size(), 1u);
  // The whole argument list is compared, so neither the profile folder nor an --app switch may
  // reach Firefox.
  EXPECT_EQ(s.baslatilanlar[0].second, (std::vector<std::string>{"-new-window", "http://a/"}));
  EXPECT_TRUE(s.varsayilanAcilanlar.empty());
}

TEST(Tarayici, FailedOrMissingBrowserFallsBackToTheDefaultOne) {
  sahte::Sistem s;
  // The fake records the attempt and then returns this text as the error, so the fallback and the
  // log line can both be checked.
  s.baslatmaHatasi = "erişim engellendi";
  Gunluk g(s, "/log");
  pencereAc(s, g, "/usr/bin/chromium", "http://a/", "/p");
  EXPECT_EQ(s.varsayilanAcilanlar, std::vector<std::string>{"http://a/"});
  EXPECT_TRUE(s.dosyalar["/log"].ends_with("tarayıcı açılamadı: erişim engellendi\n"));

  // An empty program path means no browser was found: nothing is started, and the address goes
  // straight to the default browser.
  sahte::Sistem bos;
  pencereAc(bos, g, "", "http://b/", "/p");
  EXPECT_TRUE(bos.baslatilanlar.empty());
  EXPECT_EQ(bos.varsayilanAcilanlar, std::vector<std::string>{"http://b/"});
}

TEST(Tarayici, SeedFileIsWrittenOnceAndNeverTouchedAgain) {
  EXPECT_EQ(profilTohumu.size(), 107u);
  sahte::Sistem s;
  profilTohumla(s, "/p");
  EXPECT_EQ(s.dosyalar["/p/Default/Preferences"], profilTohumu);
  // Stands for the browser having rewritten its own settings; the second call must find the file
  // and leave it as it is.
  s.dosyalar["/p/Default/Preferences"] = "{\"tarayıcının\":1}";
  profilTohumla(s, "/p");
  EXPECT_EQ(s.dosyalar["/p/Default/Preferences"], "{\"tarayıcının\":1}");
}

TEST(Bekci, EndsAfterTwoMissesOnceSeenOrPastTheLimitIfNever) {
  // One miss is forgiven. The miss at 10 s counts 1, the sighting at 15 s clears it, and the
  // misses at 20 s and 25 s reach 2, which ends the watch.
  Bekci goruldu(60s);
  EXPECT_FALSE(goruldu.denetle(true, 5s));
  EXPECT_FALSE(goruldu.denetle(false, 10s));
  EXPECT_FALSE(goruldu.denetle(true, 15s));  // seen again: the count starts over
  EXPECT_FALSE(goruldu.denetle(false, 20s));
  EXPECT_TRUE(goruldu.denetle(false, 25s));

  // Never seen, misses do not add up; only time counts. At exactly 60 s the watch goes on, and the
  // tick at 65 s is the first past the limit.
  Bekci hic(60s);
  for (auto t = 5s; t <= 60s; t += 5s) EXPECT_FALSE(hic.denetle(false, t)) << t.count();
  EXPECT_TRUE(hic.denetle(false, 65s));
}

TEST(Bekci, RunsOnFiveSecondTicksUntilTheWindowHasGone) {
  sahte::Sistem s;
  // The window is open from 3 s to 40 s: the ticks at 40 s and 45 s miss it.
  s.profilDurumu = [](std::chrono::milliseconds t) { return t >= 3s && t < 40s; };
  Ayarlar a;
  bekciCalistir(s, a, "/p", s.monoton());
  EXPECT_EQ(s.monoton().time_since_epoch(), std::chrono::steady_clock::duration(45s));

  // The default profilDurumu never reports the profile in use, so the loop runs to the first tick
  // past the limit, 65 s of fake time.
  sahte::Sistem hic;
  bekciCalistir(hic, a, "/p", hic.monoton());
  EXPECT_EQ(hic.monoton().time_since_epoch(), std::chrono::steady_clock::duration(65s));
}

}  // namespace
}  // namespace baslatici
