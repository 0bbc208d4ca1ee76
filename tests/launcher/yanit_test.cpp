/*
 * Asks dosyaYaniti for paths in a three-file set and checks the status, body and headers of the
 * answer, with no server or router in between. The same expectations are repeated through the
 * router in its own tests.
 */
#include "launcher/core/yanit.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using baslatici::GomuluDosya;

constexpr GomuluDosya dosyalar[] = {
    {"index.html", "<title>Lorvek</title>"},
    {"icons/ikon-192.png", "\x89PNG"},
    {"manifest.webmanifest", "{}"},
};

// Names must match exactly. A missing header gives an empty view, so the comparison fails with a
// readable message.
std::string_view baslik(const baslatici::Yanit& y, std::string_view ad) {
  for (const auto& [a, d] : y.basliklar)
    if (a == ad) return d;
  return {};
}

TEST(DosyaYaniti, RootAndIndexGiveThePageWithoutRedirect) {
  // The query is cut off before the file is looked up.
  for (const char* hedef : {"/", "/index.html", "/index.html?paylasim=1"}) {
    SCOPED_TRACE(hedef);
    const auto y = baslatici::dosyaYaniti(dosyalar, hedef);
    EXPECT_EQ(y.durum, 200);
    EXPECT_EQ(y.govde, "<title>Lorvek</title>");
    EXPECT_EQ(baslik(y, "Content-Type"), "text/html; charset=utf-8");
  }
}

TEST(DosyaYaniti, EveryAnswerForbidsCachingAndSniffing) {
  for (const char* hedef : {"/", "/icons/ikon-192.png", "/olmayan-dosya"}) {
    SCOPED_TRACE(hedef);
    const auto y = baslatici::dosyaYaniti(dosyalar, hedef);
    EXPECT_EQ(baslik(y, "Cache-Control"), "no-store");
    EXPECT_EQ(baslik(y, "X-Content-Type-Options"), "nosniff");
  }
}

TEST(DosyaYaniti, FilesGetTheirTypeAndUnknownPathsGive404) {
  EXPECT_EQ(baslik(baslatici::dosyaYaniti(dosyalar, "/icons/ikon-192.png"), "Content-Type"),
            "image/png");
  EXPECT_EQ(baslik(baslatici::dosyaYaniti(dosyalar, "/manifest.webmanifest"), "Content-Type"),
            "application/manifest+json");
  // A path needs its leading slash, a folder is not a file, and ".." is not resolved to the index.
  for (const char* hedef : {"/olmayan-dosya", "/icons", "/../index.html", "index.html", ""}) {
    SCOPED_TRACE(hedef);
    EXPECT_EQ(baslatici::dosyaYaniti(dosyalar, hedef).durum, 404);
  }
}

}  // namespace
