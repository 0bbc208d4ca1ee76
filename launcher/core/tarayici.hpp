#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/gunluk.hpp"
#include "launcher/core/sistem.hpp"

namespace baslatici {

// The Windows candidates in order, as full paths; a candidate whose
// environment variable is empty is left out.
std::vector<std::string> windowsTarayiciAdaylari(
    const std::function<std::string(std::string_view)>& ortam);

// Program names searched on PATH on Linux, in the same spirit: Edge, Chrome,
// Chromium, Brave, then Firefox.
extern const std::vector<std::string_view> posixTarayiciAdlari;

bool firefoxMu(std::string_view tarayiciYolu);

// The application-window arguments of a Chromium-family browser.
std::vector<std::string> uygulamaArgumanlari(std::string_view adres, std::string_view profil);

// The seed file "Default/Preferences" of a fresh profile.
extern const std::string_view profilTohumu;

// seedProfile: writes the seed file only when it does not exist yet.
void profilTohumla(Sistem& sistem, const std::string& profil);

// openWindow: the page in an application window, Firefox in a plain window,
// the default browser when there is none or the start fails.
void pencereAc(Sistem& sistem, Gunluk& gunluk, const std::string& tarayici,
               const std::string& adres, const std::string& profil);

}  // namespace baslatici
