#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/core/dosya_seti.hpp"

namespace baslatici {

// An HTTP answer, independent of the server library. The body views either
// embedded data or a literal, both living as long as the program.
struct Yanit {
  int durum = 200;
  std::vector<std::pair<std::string_view, std::string_view>> basliklar;
  std::string_view govde;
};

// The file route: "/" and "/index.html" give the page, other paths the
// embedded file of that name, anything else 404. The query is ignored.
Yanit dosyaYaniti(std::span<const GomuluDosya> dosyalar, std::string_view hedef);

}  // namespace baslatici
