#include "launcher/core/yanit.hpp"

namespace baslatici {

Yanit dosyaYaniti(std::span<const GomuluDosya> dosyalar, std::string_view hedef) {
  Yanit yanit;
  // Set first, on every answer of the route, so a stale page is never kept.
  yanit.basliklar = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};

  std::string_view yol = hedef.substr(0, hedef.find_first_of("?#"));
  if (yol == "/") yol = "/index.html";
  const GomuluDosya* dosya =
      yol.starts_with('/') ? dosyaBul(dosyalar, yol.substr(1)) : nullptr;
  if (dosya == nullptr) {
    yanit.durum = 404;
    yanit.basliklar.emplace_back("Content-Type", "text/plain; charset=utf-8");
    yanit.govde = "404 page not found\n";
    return yanit;
  }
  yanit.basliklar.emplace_back("Content-Type", icerikTuru(dosya->yol));
  yanit.govde = dosya->icerik;
  return yanit;
}

}  // namespace baslatici
