// The self-check against a fake network whose server is the real router.
#include "launcher/core/oz_denetim.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/kimlik.hpp"
#include "sahte.hpp"

namespace baslatici {
namespace {

// Holds the version in the title and the heading and the build label in its own element, so the
// version, label and key checks all find what they look for.
const std::string sayfa =
    "<title>Lorvek – Saymira v1.7.7</title><h1>Lorvek v1.7.7</h1>"
    "<small id=\"yapiEtiketi\">yapı 25.11.2026-c</small>";

// The index page comes in as a view; callers pass the constant above or a literal, both of which
// outlive the set.
std::vector<GomuluDosya> tamSet(std::string_view index) {
  return {{"index.html", index},           {"gizlilik.html", "<p>gizlilik</p>"},
          {"manifest.webmanifest", "{}"},  {"sw.js", "// çevrimdışı"},
          {"icons/ikon-192.png", "PNG"},   {"icons/ikon-512.png", "PNG"},
          {"icons/ikon-maskable-512.png", "PNG"}};
}

struct Sonuc {
  int kod;
  std::string rapor;
};

// Runs the check on a fresh network with the identity derived from the set's own page, and returns
// the exit code with the printed text. The fake's output only grows, so each call needs its own
// Sistem or the report would hold two runs.
Sonuc denetle(sahte::Sistem& s, const std::vector<GomuluDosya>& set) {
  sahte::Ag ag;
  const Ayarlar a = varsayilanAyarlar(set);
  const int kod = ozDenetim(s, ag, a, kimlikOlustur(yapiAnahtar(a.sayfa)));
  return {kod, s.cikti};
}

// Matches a complete line, because the text must stand between two line breaks. The report's first
// line has none before it and is checked with starts_with instead.
bool satirVar(const std::string& rapor, const std::string& satir) {
  return rapor.find("\n" + satir + "\n") != std::string::npos;
}

TEST(OzDenetim, LiveChecksPassAndTheReportIsWrittenAndPrinted) {
  sahte::Sistem s;
  // Puts the data folder under /home/u; without it the fake falls back to /tmp and the folder
  // lines below would differ.
  s.ortamlar["HOME"] = "/home/u";
  const auto sonuc = denetle(s, tamSet(sayfa));
  const std::string& r = sonuc.rapor;
  EXPECT_TRUE(r.starts_with("Lorvek 1.7.7 – kendini deneme (07.03.2026 09:05:01)\n"));
  for (const char* satir : {
           "TAMAM gömülü dosya index.html",
           "TAMAM index.html sürümü v1.7.7",
           "TAMAM index.html <title> v1.7.7",
           "TAMAM www/index_2.html pakete gömülü değil",
           "TAMAM yapı etiketi 25.11.2026-c (1.7.7)",
           "TAMAM /__lv_ping → lorvek-1.7.7+20261125-c",
           "TAMAM yapı anahtarı (index.html etiketi): 20261125-c",
           "TAMAM / (uygulama) 200",
           "TAMAM /gizlilik.html 200",
           "TAMAM /sw.js 200",
           "TAMAM olmayan dosya → 404",
           "TAMAM veri klasörü /home/u/.local/share/Saymira/Lorvek",
           "BİLGİ ilk kullanım: profil henüz yok (/home/u/.local/share/Saymira/Lorvek/Profil)",
           "TAMAM yerel adres 127.0.0.1:47391-47395 (1.2.4 ile aynı)",
       }) {
    EXPECT_TRUE(satirVar(r, satir)) << satir << "\n" << r;
  }
  // Features not built yet fail honestly; the count is in the result line.
  EXPECT_EQ(sonuc.kod, 1);
  // HATA is followed by two spaces, which lines it up with the five-letter TAMAM and BİLGİ.
  EXPECT_NE(r.find("HATA  dil desteği gömülü\n"), std::string::npos);
  EXPECT_EQ(s.dosyalar["/home/u/.local/share/Saymira/Lorvek/test-sonuc.txt"], r);
}

TEST(OzDenetim, ExtraIndexFailsExactlyOneMoreCheck) {
  const auto hataSayisi = [](const std::string& r) {
    const auto yer = r.find("SONUÇ: ");
    // The prefix is 8 bytes long, not 7, because Ç takes two bytes in UTF-8; the number starts
    // right after it.
    return std::stoi(r.substr(yer + 8));
  };
  sahte::Sistem a, b;
  // The count is compared with a run on the plain set rather than with a fixed number, so checks
  // added later do not break this test.
  const int once = hataSayisi(denetle(a, tamSet(sayfa)).rapor);
  auto set = tamSet(sayfa);
  set.push_back({"index_2.html", "eski"});
  const auto r = denetle(b, set).rapor;
  EXPECT_EQ(hataSayisi(r), once + 1);
  EXPECT_TRUE(satirVar(r, "HATA  www/index_2.html gömülü olmamalı (1.5.3)"));
}

TEST(OzDenetim, WithoutALabelOnlyTheKeyChecksFail) {
  sahte::Sistem s;
  // The version is there but no label, so the key is empty: the ping answer has no '+' part, and
  // the two failed lines show an empty value, hence the two spaces before (1.7.7).
  const auto r = denetle(s, tamSet("<title>Lorvek – Saymira v1.7.7</title> v1.7.7")).rapor;
  EXPECT_TRUE(satirVar(r, "TAMAM /__lv_ping → lorvek-1.7.7"));
  EXPECT_TRUE(satirVar(r, "HATA  yapı anahtarı (index.html etiketi): "));
  EXPECT_TRUE(satirVar(r, "HATA  yapı etiketi  (1.7.7)"));
}

TEST(OzDenetim, AnExistingProfileIsAPassedCheckAndTheReportIsReplaced) {
  sahte::Sistem s;
  s.ortamlar["HOME"] = "/home/u";
  // The folder exists before the run, which turns the first-use note into a passed check.
  s.klasorler.insert("/home/u/.local/share/Saymira/Lorvek/Profil");
  s.dosyalar["/home/u/.local/share/Saymira/Lorvek/test-sonuc.txt"] = "eski rapor\n";
  const auto r = denetle(s, tamSet(sayfa)).rapor;
  EXPECT_TRUE(
      satirVar(r, "TAMAM önceki kayıtların profili var: /home/u/.local/share/Saymira/Lorvek/Profil"));
  // Equality with the new report shows that the old text was overwritten, not added to.
  EXPECT_EQ(s.dosyalar["/home/u/.local/share/Saymira/Lorvek/test-sonuc.txt"], r);
}

}  // namespace
}  // namespace baslatici
