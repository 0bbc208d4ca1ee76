/*
 * Sends hand-built requests through yonlendir with one fixed context of files and identity, and
 * checks the answers of the ping, shutdown, worker and file routes. The helpers build requests
 * that pass the checks on the control routes; a refusal test then changes a single property, so
 * the 403 can only come from that one. No sockets are involved: a shutdown shows as the
 * kapanisIstendi flag on the answer.
 */
#include "launcher/core/yonlendirici.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace baslatici {
namespace {

// The set has its own sw.js with a different text, so the worker test can tell which of the two
// was served.
constexpr GomuluDosya dosyalar[] = {
    {"index.html", "<title>Lorvek</title>"},
    {"icons/ikon-192.png", "\x89PNG"},
    {"manifest.webmanifest", "{}"},
    {"sw.js", "// the offline worker of the file set"},
};

const YonlendiriciBaglami baglam{dosyalar, "lorvek-1.7.7+20261125-c"};

// Gives an empty view for a missing header, so a check against a real value fails.
std::string_view baslik(const Yanit& y, std::string_view ad) {
  for (const auto& [a, d] : y.basliklar)
    if (a == ad) return d;
  return {};
}

Istek istek(std::string yontem, std::string hedef) {
  Istek i;
  i.yontem = std::move(yontem);
  i.hedef = std::move(hedef);
  i.host = "127.0.0.1:47391";
  i.uzakAdres = "127.0.0.1";
  i.yerelPort = 47391;
  return i;
}

// Meets every shutdown condition: POST, the header present with the value 1, the local peer, and a
// host naming this server.
Istek kapatIstegi() {
  Istek i = istek("POST", "/__lv_kapat");
  i.kapatBasligiVar = true;
  i.kapatBasligi = std::string("1");
  return i;
}

TEST(Yonlendirici, PingAnswersTheIdentityToAnyMethod) {
  for (const char* yontem : {"GET", "POST", "HEAD"}) {
    const Yanit y = yonlendir(baglam, istek(yontem, "/__lv_ping"));
    EXPECT_EQ(y.durum, 200);
    EXPECT_EQ(y.govde, "lorvek-1.7.7+20261125-c");
  }
}

TEST(Yonlendirici, ShutdownIsHonouredOnlyWithEveryConditionMet) {
  const Yanit kabul = yonlendir(baglam, kapatIstegi());
  EXPECT_EQ(kabul.durum, 200);
  EXPECT_EQ(kabul.govde, "kapaniyor");
  EXPECT_TRUE(kabul.kapanisIstendi);

  Istek get = kapatIstegi();
  get.yontem = "GET";
  Istek basliksiz = istek("POST", "/__lv_kapat");
  Istek yanlisDeger = kapatIstegi();
  yanlisDeger.kapatBasligi = "true";
  Istek baskaAdres = kapatIstegi();
  baskaAdres.uzakAdres = "127.0.0.2";
  Istek yabanciAd = kapatIstegi();
  yabanciAd.host = "kotu.example:47391";
  Istek baskaPort = kapatIstegi();
  baskaPort.host = "localhost:47392";
  for (const Istek& i : {get, basliksiz, yanlisDeger, baskaAdres, yabanciAd, baskaPort}) {
    SCOPED_TRACE(i.yontem + " " + i.host + " " + i.uzakAdres + " " + i.kapatBasligi);
    const Yanit y = yonlendir(baglam, i);
    EXPECT_EQ(y.durum, 403);
    EXPECT_EQ(y.govde, "yasak\n");
    // The flag is checked besides the status, since it is what asks the server to end.
    EXPECT_FALSE(y.kapanisIstendi);
  }
}

TEST(Yonlendirici, ControlRoutesRefuseOtherHostNames) {
  // A page on another name resolving to 127.0.0.1 must not read the identity.
  Istek i = istek("GET", "/__lv_ping");
  i.host = "kotu.example:47391";
  EXPECT_EQ(yonlendir(baglam, i).durum, 403);
  // localhost is as good as the address, but the port has to be there and match to the end: no
  // port, or "47391x", is refused.
  EXPECT_TRUE(hostBuSunucu("localhost:47391", 47391));
  EXPECT_FALSE(hostBuSunucu("127.0.0.1", 47391));
  EXPECT_FALSE(hostBuSunucu("127.0.0.1:47391x", 47391));
}

TEST(Yonlendirici, TheWorkerIsTheLaunchersOwnNeverTheFileSets) {
  const Yanit y = yonlendir(baglam, istek("GET", "/sw.js"));
  EXPECT_EQ(y.durum, 200);
  // The body equals the launcher's built-in script even though the set holds a file under the same
  // name, so this route comes before the file lookup.
  EXPECT_EQ(y.govde, launcherIsciBetigi);
  EXPECT_NE(y.govde.find("skipWaiting"), std::string_view::npos);
  EXPECT_NE(y.govde.find("lv-paylasim"), std::string_view::npos);
  EXPECT_EQ(baslik(y, "Cache-Control"), "no-store");
  EXPECT_EQ(baslik(y, "Content-Type"), "text/javascript; charset=utf-8");
}

TEST(Yonlendirici, RootAndIndexGiveThePageWithoutRedirect) {
  for (const char* hedef : {"/", "/index.html", "/index.html?paylasim=1"}) {
    SCOPED_TRACE(hedef);
    const Yanit y = yonlendir(baglam, istek("GET", hedef));
    EXPECT_EQ(y.durum, 200);
    EXPECT_EQ(y.govde, "<title>Lorvek</title>");
    EXPECT_EQ(baslik(y, "Content-Type"), "text/html; charset=utf-8");
  }
}

TEST(Yonlendirici, EveryFileAnswerForbidsCachingAndSniffing) {
  // The 404 answer carries the headers too.
  for (const char* hedef : {"/", "/icons/ikon-192.png", "/olmayan-dosya"}) {
    SCOPED_TRACE(hedef);
    const Yanit y = yonlendir(baglam, istek("GET", hedef));
    EXPECT_EQ(baslik(y, "Cache-Control"), "no-store");
    EXPECT_EQ(baslik(y, "X-Content-Type-Options"), "nosniff");
  }
}

TEST(Yonlendirici, FilesGetTheirTypeAndUnknownPathsGive404) {
  EXPECT_EQ(baslik(yonlendir(baglam, istek("GET", "/icons/ikon-192.png")), "Content-Type"),
            "image/png");
  EXPECT_EQ(baslik(yonlendir(baglam, istek("GET", "/manifest.webmanifest")), "Content-Type"),
            "application/manifest+json");
  // The router hands these on unchanged: a target without its leading slash, even an empty one, is
  // not mended into the index page.
  for (const char* hedef : {"/olmayan-dosya", "/icons", "/../index.html", "index.html", ""}) {
    SCOPED_TRACE(hedef);
    EXPECT_EQ(yonlendir(baglam, istek("GET", hedef)).durum, 404);
  }
}

}  // namespace
}  // namespace baslatici
