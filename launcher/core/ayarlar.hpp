#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "launcher/core/dosya_seti.hpp"

namespace baslatici {

using std::chrono::milliseconds;

// The launcher's fixed values in one object. The shipped program uses the
// defaults; tests build their own (other ports, another build label).
struct Ayarlar {
  std::vector<std::uint16_t> portlar;
  std::span<const GomuluDosya> dosyalar;
  std::string_view sayfa;  // the page the build key is read from

  milliseconds pingSuresi{800};
  milliseconds kapatSuresi{1500};
  milliseconds denetimSuresi{3000};
  int kimlikDenemeleri = 3;

  int tekOrnekDenemeleri = 20;
  milliseconds tekOrnekAraligi{500};
  int kapanisDenemeleri = 10;
  milliseconds kapanisAraligi{300};
  milliseconds kapanisGecikmesi{300};

  milliseconds bekciAraligi{5000};
  milliseconds gorulmedenSinir{60000};
};

// The shipped values, over the embedded file set.
Ayarlar varsayilanAyarlar(std::span<const GomuluDosya> dosyalar);

}  // namespace baslatici
