// The start-up sequence and the instance protocol, against fake instances.
#include "launcher/core/baslangic.hpp"

#include <gtest/gtest.h>

#include "launcher/core/sabitler.hpp"
#include "sahte.hpp"

namespace baslatici {
namespace {

using namespace std::chrono_literals;

// The stamp in the page stands for the launcher's own build. The identities in the tests below
// carry an earlier, the same or a later stamp, or none.
constexpr std::string_view benimSayfam = "<small>yapı 25.11.2026-c</small>";
constexpr GomuluDosya dosyalar[] = {{"index.html", benimSayfam}};

// A running launcher as seen from outside: it answers its identity, and
// leaves its port on a shutdown request when `kapanir`.
std::function<Yanit(const Istek&)> ornek(const std::string* kimlik, bool kapanir) {
  // The handler keeps the pointer, not a copy, so the identity string has to outlive the fake
  // server. Any path other than the shutdown one is answered with the identity.
  return [kimlik, kapanir](const Istek& i) {
    Yanit y;
    if (i.hedef == "/__lv_kapat") {
      y.govde = "kapaniyor";
      y.kapanisIstendi = kapanir;
    } else {
      y.govde = *kimlik;
    }
    return y;
  };
}

// The launcher under test runs against a fake system and a fake network. A test sets up both
// first, calls baslat, and then reads from them what was started, logged, printed or requested.
class BaslangicTest : public testing::Test {
 protected:
  BaslangicTest() {
    // The profile and data folders are derived from it, as the --user-data-dir check below shows.
    sistem.ortamlar["HOME"] = "/home/u";
    sistem.tarayici = "/usr/bin/chromium";
    // The window stays open for 20 s.
    sistem.profilDurumu = [](std::chrono::milliseconds t) { return t < 20s; };
  }

  // Builds a new launcher for the call and returns its exit code; what it did stays behind in
  // sistem and ag.
  int baslat(Kip kip = Kip::Normal) {
    Ayarlar a = varsayilanAyarlar(dosyalar);
    Baslatici b(sistem, ag, a);
    return b.calistir(kip);
  }

  std::vector<std::string> acilanAdresler() const {
    std::vector<std::string> adresler;
    // The first argument carries the address, the second the profile folder.
    for (const auto& [program, args] : sistem.baslatilanlar) adresler.push_back(args.at(0));
    return adresler;
  }

  int kapatIstekleri(std::uint16_t port) const {
    int n = 0;
    // Adds 1 for each request that matches both the port and the shutdown path.
    for (const auto& [p, k] : ag.istekler) n += p == port && k.yol == "/__lv_kapat";
    return n;
  }

  sahte::Sistem sistem;
  sahte::Ag ag;
};

TEST_F(BaslangicTest, AloneItServesOnTheFirstPortAndEndsWhenTheWindowHasGone) {
  EXPECT_EQ(baslat(), 0);
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47391/"});
  EXPECT_EQ(sistem.baslatilanlar[0].second[1],
            "--user-data-dir=/home/u/.local/share/Saymira/Lorvek/Profil");
  EXPECT_TRUE(ag.sunucular.empty());  // closed after the watchdog
  const std::string g = sistem.gunluk();
  EXPECT_NE(g.find("tarayıcı: /usr/bin/chromium\n"), std::string::npos);
  EXPECT_NE(g.find("sunucu: 47391\n"), std::string::npos);
  // The last log line shows that the run came to its regular end.
  EXPECT_TRUE(g.ends_with("çıkış\n"));
}

TEST_F(BaslangicTest, ACurrentInstanceGetsTheWindowAndNothingIsServed) {
  const std::string yeni = "lorvek-1.7.7+20261126-a";
  ag.sunucular[47392] = ornek(&yeni, true);
  EXPECT_EQ(baslat(), 0);
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47392/"});
  // The running build is newer than this one, so it is left alone and just given a window.
  EXPECT_EQ(kapatIstekleri(47392), 0);
  // Still just the fake instance: no server of this launcher was added next to it.
  EXPECT_EQ(ag.sunucular.size(), 1u);
  EXPECT_NE(sistem.gunluk().find("çalışan örnek bulundu: 47392\n"), std::string::npos);
  EXPECT_EQ(sistem.gunluk().find("sunucu:"), std::string::npos);
}

TEST_F(BaslangicTest, AnOlderInstanceIsAskedToCloseAndItsPortTaken) {
  const std::string eski = "lorvek-1.7.7+20261125-b";
  ag.sunucular[47391] = ornek(&eski, true);
  EXPECT_EQ(baslat(), 0);
  // One request is enough here, as ornek gives up the port when kapanir is set; force is not used.
  EXPECT_EQ(kapatIstekleri(47391), 1);
  EXPECT_TRUE(sistem.zorlaKapatilanlar.empty());
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47391/"});
  EXPECT_NE(sistem.gunluk().find("eski derleme çalışıyor, kapatılıyor: 47391\n"),
            std::string::npos);
}

TEST_F(BaslangicTest, AnOlderInstanceThatIgnoresTheRequestIsForcedAfterThreeSeconds) {
  // An identity without a build stamp counts as older too.
  const std::string eski = "lorvek-1.6.0";
  ag.sunucular[47391] = ornek(&eski, false);
  // Stands in for the killed process by freeing its port; otherwise the instance would go on
  // holding it, as it ignores the request.
  sistem.zorlaKapatIslevi = [this](std::uint16_t port) { ag.sunucular.erase(port); };
  EXPECT_EQ(baslat(), 0);
  EXPECT_EQ(sistem.zorlaKapatilanlar, std::vector<std::uint16_t>{47391});
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47391/"});
}

TEST_F(BaslangicTest, AnInstanceWhoseIdentityTimesOutIsNotKilled) {
  const std::string calisan = "lorvek-1.7.7+20261125-c";
  ag.sunucular[47391] = ornek(&calisan, true);
  // The ping answers; every identity request after it times out.
  int istek = 0;
  // The counter lets the first request through and times out each later one. An identity that
  // could not be read must not be taken for an old build, so the window goes to the running
  // instance.
  ag.zamanAsimi = [&](std::uint16_t) { return ++istek > 1; };
  EXPECT_EQ(baslat(), 0);
  EXPECT_EQ(kapatIstekleri(47391), 0);
  EXPECT_TRUE(sistem.zorlaKapatilanlar.empty());
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47391/"});
}

TEST_F(BaslangicTest, ServersThatAreNotOursArePassedOver) {
  // By its stamp this instance would be the newest, so nothing but the ownership of the port can
  // rule it out.
  const std::string yabanci = "lorvek-1.7.7+20991231-z";  // another user's launcher
  const std::string baska = "<html>başka bir program</html>";
  ag.sunucular[47391] = ornek(&baska, false);
  ag.sunucular[47392] = ornek(&yabanci, true);
  sistem.yabanciPortlar = {47392};
  EXPECT_EQ(baslat(), 0);
  // The first port holds another program and the second another user's launcher, so the third is
  // taken, and neither of them is asked to close.
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47393/"});
  EXPECT_EQ(kapatIstekleri(47391) + kapatIstekleri(47392), 0);
}

TEST_F(BaslangicTest, ASecondLauncherWaitsForTheFirstPortBeforeScanning) {
  // Tells the launcher that another one already holds the single-instance guard.
  sistem.tekOrnekDegeri = false;
  const std::string calisan = "lorvek-1.7.7+20261125-c";
  // The first launcher's server comes up on 47391 after 2 s.
  int pingSayisi = 0;
  ag.sunucular[47391] = [&](const Istek&) {
    Yanit y;
    // Four requests are answered as busy; from the fifth on, the identity is given.
    y.govde = ++pingSayisi > 4 ? std::string_view(calisan) : std::string_view("meşgul");
    return y;
  };
  EXPECT_EQ(baslat(), 0);
  // The fake clock stops at 2 s, well short of the 20 s the window stays open: after handing over,
  // the launcher does not wait for the window.
  EXPECT_EQ(sistem.monoton().time_since_epoch(), std::chrono::steady_clock::duration(2s));
  EXPECT_EQ(acilanAdresler(), std::vector<std::string>{"--app=http://127.0.0.1:47391/"});
  // Handing over from the guard's wait writes no "found" line.
  EXPECT_EQ(sistem.gunluk().find("çalışan örnek bulundu"), std::string::npos);
}

TEST_F(BaslangicTest, NoFreePortShowsTheMessageBox) {
  const std::string baska = "meşgul";
  // A foreign answer on each port leaves nothing to take over and nowhere to serve, so the exit
  // code is 1.
  for (std::uint16_t p : varsayilanPortlar) ag.sunucular[p] = ornek(&baska, false);
  EXPECT_EQ(baslat(), 1);
  EXPECT_EQ(sistem.mesajlar, std::vector<std::string>{
                                 "Lorvek başlatılamadı: yerel bağlantı noktası (47391-47395) "
                                 "kullanımda."});
}

TEST_F(BaslangicTest, ServerOnlyModeReportsARunningInstanceOfAnyBuild) {
  const std::string eski = "lorvek-1.6.0";
  ag.sunucular[47393] = ornek(&eski, true);
  // Unlike the normal mode, this one neither closes an older build nor opens a window; it prints
  // the address found, here on the third port.
  EXPECT_EQ(baslat(Kip::Sunucu), 0);
  EXPECT_EQ(sistem.cikti, "zaten çalışıyor: http://127.0.0.1:47393/\n");
  EXPECT_EQ(kapatIstekleri(47393), 0);
  EXPECT_TRUE(sistem.dosyalar.empty());  // no log, no data folder
}

TEST_F(BaslangicTest, ServerOnlyModeServesOnTheFirstFreePort) {
  const std::string baska = "meşgul";
  ag.sunucular[47391] = ornek(&baska, false);
  EXPECT_EQ(baslat(Kip::Sunucu), 0);
  // The first port is busy with another program, so the next one is used and printed.
  EXPECT_EQ(sistem.cikti, "sunucu: http://127.0.0.1:47392/\n");
}

TEST_F(BaslangicTest, HelpPrintsTheUsageAndOpensNothing) {
  EXPECT_EQ(baslat(Kip::Yardim), 0);
  // The text goes to the output exactly as kullanim returns it, with the line end included.
  EXPECT_EQ(sistem.cikti, kullanim());
  EXPECT_TRUE(sistem.cikti.starts_with("Kullanım: lorvek"));
  EXPECT_EQ(sistem.cikti.back(), '\n');
  EXPECT_TRUE(acilanAdresler().empty());
  EXPECT_TRUE(sistem.dosyalar.empty());  // no log, no data folder
}

}  // namespace
}  // namespace baslatici
