/*
 * Chooses how the page is shown and starts the browser for it. On Windows, candidate paths are
 * built from environment roots; elsewhere a list of program names serves the search. pencereAc is
 * the path that ties the rest together: it seeds the profile, picks arguments by browser family,
 * starts the program and falls back to the default browser. All access to the system goes through
 * Sistem.
 */
#include "launcher/core/tarayici.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "launcher/core/yol.hpp"

namespace baslatici {

namespace {

constexpr std::string_view edge = "Microsoft\\Edge\\Application\\msedge.exe";
constexpr std::string_view chrome = "Google\\Chrome\\Application\\chrome.exe";
constexpr std::string_view brave = "BraveSoftware\\Brave-Browser\\Application\\brave.exe";
constexpr std::string_view firefox = "Mozilla Firefox\\firefox.exe";

// Edge wins wherever it is; then ProgramFiles before the other two roots.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> windowsAdaylar{{
    {"ProgramFiles(x86)", edge}, {"ProgramFiles", edge},      {"LOCALAPPDATA", edge},
    {"ProgramFiles", chrome},    {"ProgramFiles", brave},     {"ProgramFiles", firefox},
    {"ProgramFiles(x86)", chrome}, {"ProgramFiles(x86)", brave}, {"ProgramFiles(x86)", firefox},
    {"LOCALAPPDATA", chrome},    {"LOCALAPPDATA", brave},     {"LOCALAPPDATA", firefox},
}};

}  // namespace

// Joins each root with its program path and keeps the table's order, without checking that the
// file exists. With only ProgramFiles set to C:\Program Files, the result has four entries: Edge,
// Chrome, Brave, Firefox.
std::vector<std::string> windowsTarayiciAdaylari(
    const std::function<std::string(std::string_view)>& ortam) {
  std::vector<std::string> yollar;
  for (const auto& [degisken, altYol] : windowsAdaylar) {
    std::string kok = ortam(degisken);
    if (kok.empty()) continue;
    // A root that already ends in a backslash, such as D:\, must not get a second one.
    if (kok.back() != '\\') kok += '\\';
    yollar.push_back(kok + std::string(altYol));
  }
  return yollar;
}

const std::vector<std::string_view> posixTarayiciAdlari{
    "microsoft-edge", "microsoft-edge-stable", "google-chrome", "google-chrome-stable",
    "chromium",       "chromium-browser",      "brave-browser", "firefox"};

// Lowers only ASCII letters, independent of the locale, and searches the whole path, so a folder
// named Firefox is enough for a match.
bool firefoxMu(std::string_view tarayiciYolu) {
  std::string kucuk(tarayiciYolu);
  std::transform(kucuk.begin(), kucuk.end(), kucuk.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return kucuk.find("firefox") != std::string::npos;
}

std::vector<std::string> uygulamaArgumanlari(std::string_view adres, std::string_view profil) {
  return {
      "--app=" + std::string(adres),
      "--user-data-dir=" + std::string(profil),
      "--no-first-run",
      "--no-default-browser-check",
      "--disable-sync",
      "--lang=tr",
      "--disable-extensions",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-default-apps",
      "--no-pings",
      "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding",
      "--disable-features=msEdgeStartupBoost,EdgeCollections,msEdgeShopping,"
      "IntensiveWakeUpThrottling",
      "--window-size=1300,880",
  };
}

const std::string_view profilTohumu =
    R"({"download":{"prompt_for_download":true,"directory_upgrade":true},)"
    R"("browser":{"has_seen_welcome_page":true}})";

void profilTohumla(Sistem& sistem, const std::string& profil) {
  const std::string klasor = yolBirlestir(sistem, profil, "Default");
  const std::string dosya = yolBirlestir(sistem, klasor, "Preferences");
  // The browser keeps its own settings in this file later on, so overwriting it would discard
  // them. A directory of that name also ends the seeding.
  if (sistem.dosyaMi(dosya) || sistem.klasorMu(dosya)) return;
  sistem.klasorOlustur(klasor);
  sistem.dosyaYaz(dosya, profilTohumu);
}

void pencereAc(Sistem& sistem, Gunluk& gunluk, const std::string& tarayici,
               const std::string& adres, const std::string& profil) {
  // Must come before the start, because the browser reads its preferences while starting.
  profilTohumla(sistem, profil);
  if (!tarayici.empty()) {
    std::vector<std::string> args;
    if (firefoxMu(tarayici)) {
      // Firefox does not know the Chromium switches, so it gets neither --app nor the separate
      // profile folder.
      args = {"-new-window", adres};
    } else {
      args = uygulamaArgumanlari(adres, profil);
      for (auto& ek : sistem.ekUygulamaArgumanlari()) args.push_back(std::move(ek));
    }
    const auto hata = sistem.programBaslat(tarayici, args);
    // An empty result means the program was started; otherwise the error is logged and the default
    // browser takes over.
    if (!hata) return;
    gunluk.yaz({"tarayıcı açılamadı:", *hata});
  }
  sistem.varsayilanTarayicidaAc(adres);
}

}  // namespace baslatici
