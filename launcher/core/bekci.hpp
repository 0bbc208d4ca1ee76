#pragma once

#include <chrono>
#include <string>

#include "launcher/core/ayarlar.hpp"
#include "launcher/core/sistem.hpp"

namespace baslatici {

// The window watchdog's state: waiting until the profile is first seen in
// use, then ending after two checks in a row without it. Never seen, it ends
// at the first check past the limit.
class Bekci {
 public:
  explicit Bekci(std::chrono::milliseconds gorulmedenSinir) : sinir_(gorulmedenSinir) {}

  // One check; true when the watchdog is to end.
  bool denetle(bool kullanimda, std::chrono::milliseconds baslangictanBeri);

 private:
  std::chrono::milliseconds sinir_;
  int kacirma_ = 0;
  bool goruldu_ = false;
};

// Runs the watchdog on the calling thread until it ends. `baslangic` is the
// time taken just before the window was opened.
void bekciCalistir(Sistem& sistem, const Ayarlar& ayarlar, const std::string& profil,
                   std::chrono::steady_clock::time_point baslangic);

}  // namespace baslatici
