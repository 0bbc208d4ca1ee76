/*
 * Answers the launcher's HTTP requests without knowing the server library. yonlendir strips the
 * query, tries the ping, shutdown and worker paths in turn, and leaves the rest to dosyaYaniti.
 * The control routes first check the Host header against the listening port and answer 403 on a
 * mismatch. Answers carry views, so the context and the embedded files must outlive the sending.
 */
#include "launcher/core/yonlendirici.hpp"

#include <charconv>

namespace baslatici {

namespace {

constexpr std::string_view duzMetin = "text/plain; charset=utf-8";

Yanit yasak() {
  Yanit y;
  y.durum = 403;
  y.basliklar = {{"Content-Type", duzMetin}, {"X-Content-Type-Options", "nosniff"}};
  y.govde = "yasak\n";
  return y;
}

// Every condition must hold: a GET with the right header is refused, and so is a POST whose header
// is missing or has a value other than "1".
bool kapatmaYetkili(const Istek& istek) {
  return istek.uzakAdres == "127.0.0.1" && istek.yontem == "POST" &&
         istek.kapatBasligiVar && istek.kapatBasligi == "1" &&
         hostBuSunucu(istek.host, istek.yerelPort);
}

}  // namespace

const std::string_view launcherIsciBetigi =
    "self.addEventListener(\"install\",()=>self.skipWaiting());\n"
    "self.addEventListener(\"activate\",e=>e.waitUntil((async()=>{\n"
    "for(const k of await caches.keys())if(k!==\"lv-paylasim\")await caches.delete(k);\n"
    "await self.clients.claim();\n"
    "for(const c of await self.clients.matchAll({type:\"window\",includeUncontrolled:true}))"
    "c.navigate(c.url).catch(()=>{});\n"
    "})()));\n";

// The port is required and must match in full. For port 47391, "localhost:47391" passes, while
// "localhost", "localhost:" and "localhost:47391x" fail.
bool hostBuSunucu(std::string_view host, std::uint16_t port) {
  const auto ikiNokta = host.rfind(':');
  if (ikiNokta == std::string_view::npos) return false;
  const auto ad = host.substr(0, ikiNokta);
  if (ad != "127.0.0.1" && ad != "localhost") return false;
  const auto portMetni = host.substr(ikiNokta + 1);
  unsigned deger = 0;
  const auto [son, hata] =
      std::from_chars(portMetni.data(), portMetni.data() + portMetni.size(), deger);
  // Comparing as unsigned keeps a large number from wrapping: 112927 would become 47391 in 16
  // bits.
  return hata == std::errc() && son == portMetni.data() + portMetni.size() && deger == port;
}

Yanit dosyaYaniti(std::span<const GomuluDosya> dosyalar, std::string_view hedef) {
  Yanit yanit;
  // Set first, on every answer of the route, so a stale page is never kept.
  yanit.basliklar = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};

  // "/a.js?v=2" is looked up as "a.js"; a target without a leading slash finds nothing.
  std::string_view yol = hedef.substr(0, hedef.find_first_of("?#"));
  if (yol == "/") yol = "/index.html";
  const GomuluDosya* dosya = yol.starts_with('/') ? dosyaBul(dosyalar, yol.substr(1)) : nullptr;
  if (dosya == nullptr) {
    yanit.durum = 404;
    yanit.basliklar.emplace_back("Content-Type", duzMetin);
    yanit.govde = "404 page not found\n";
    return yanit;
  }
  yanit.basliklar.emplace_back("Content-Type", icerikTuru(dosya->yol));
  yanit.govde = dosya->icerik;
  return yanit;
}

Yanit yonlendir(const YonlendiriciBaglami& baglam, const Istek& istek) {
  const std::string_view yol =
      std::string_view(istek.hedef).substr(0, istek.hedef.find_first_of("?#"));
  if (yol == "/__lv_ping") {
    if (!hostBuSunucu(istek.host, istek.yerelPort)) return yasak();
    Yanit y;
    y.basliklar = {{"Content-Type", duzMetin}};
    y.govde = baglam.kimlik;
    return y;
  }
  if (yol == "/__lv_kapat") {
    if (!kapatmaYetkili(istek)) return yasak();
    Yanit y;
    y.basliklar = {{"Content-Type", duzMetin}};
    y.govde = "kapaniyor";
    // Only marks the wish; the server acts on it.
    y.kapanisIstendi = true;
    return y;
  }
  // Stands before the file route, so this worker wins over an embedded file named sw.js.
  if (yol == "/sw.js") {
    Yanit y;
    y.basliklar = {{"Cache-Control", "no-store"},
                   {"Content-Type", "text/javascript; charset=utf-8"}};
    y.govde = launcherIsciBetigi;
    return y;
  }
  return dosyaYaniti(baglam.dosyalar, istek.hedef);
}

}  // namespace baslatici
