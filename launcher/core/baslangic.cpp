/*
 * Decides whether to hand the window to an instance that already answers on one of the ports or to
 * become the server itself. A ping finds the instance, its identity is compared with this build's,
 * and an older one is closed before a port is taken. The constructor computes the identity first,
 * because the router context carries it and the comparison needs it. In normal mode the watchdog
 * then holds the calling thread until it ends, and only after that is the server closed.
 */
#include "launcher/core/baslangic.hpp"

#include <thread>

#include "launcher/core/bekci.hpp"
#include "launcher/core/kimlik.hpp"
#include "launcher/core/oz_denetim.hpp"
#include "launcher/core/sabitler.hpp"
#include "launcher/core/tarayici.hpp"
#include "launcher/core/yol.hpp"

namespace baslatici {

std::string sayfaAdresi(std::uint16_t port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

Baslatici::Baslatici(Sistem& sistem, Ag& ag, Ayarlar ayarlar)
    : sistem_(sistem), ag_(ag), ayarlar_(std::move(ayarlar)) {
  baglam_.dosyalar = ayarlar_.dosyalar;
  baglam_.kimlik = kimlikOlustur(yapiAnahtar(ayarlar_.sayfa));
}

int Baslatici::calistir(Kip kip) {
  switch (kip) {
    case Kip::Test: return ozDenetim(sistem_, ag_, ayarlar_, kimlik());
    case Kip::Sunucu: return yalnizSunucu();
    case Kip::Yardim:
      sistem_.standartCikti(kullanim());
      return 0;
    case Kip::Normal: break;
  }
  return normalBaslat();
}

// An empty result has two meanings, which `ulasti` tells apart: false when nothing answered, true
// when the answer was not recognised.
std::string Baslatici::pingGovdesi(std::uint16_t port, std::size_t okunan, bool& ulasti) {
  const HttpSonuc sonuc = ag_.iste(port, "GET", "/__lv_ping", {}, ayarlar_.pingSuresi, 4096);
  ulasti = sonuc.ulasti;
  return ulasti ? pingCevabi(sonuc.govde, okunan) : std::string();
}

bool Baslatici::ping(std::uint16_t port) {
  bool ulasti = false;
  // A listener of another user is never taken for an instance: neither
  // handed over to nor asked to close.
  return !pingGovdesi(port, 64, ulasti).empty() && sistem_.dinleyenAyniKullanici(port);
}

std::optional<std::string> Baslatici::pingKimlik(std::uint16_t port) {
  for (int deneme = 0; deneme < ayarlar_.kimlikDenemeleri; ++deneme) {
    bool ulasti = false;
    std::string kimlik = pingGovdesi(port, 96, ulasti);
    // Only silence is tried again; any answer ends the loop, even one that gives an empty
    // identity.
    if (ulasti) return kimlik;
  }
  return std::nullopt;
}

void Baslatici::eskiyiKapat(std::uint16_t port) {
  gunluk_.yaz({"eski derleme çalışıyor, kapatılıyor:", std::to_string(port)});
  ag_.iste(port, "POST", "/__lv_kapat", {{"X-LV-Kapat", "1"}}, ayarlar_.kapatSuresi, 4096);
  const auto sustuMu = [&] {
    for (int i = 0; i < ayarlar_.kapanisDenemeleri; ++i) {
      sistem_.bekle(ayarlar_.kapanisAraligi);
      if (!ping(port)) return true;
    }
    return false;
  };
  // With the defaults the instance gets 10 pauses of 300 ms, about 3 s plus the pings, to go quiet
  // after the request; only then is it ended by force, followed by a second wait of the same
  // length.
  if (sustuMu()) return;
  sistem_.zorlaKapat(port);
  sustuMu();
}

Ag::DinlemeSonucu Baslatici::dinle(std::uint16_t port) {
  // Both callbacks capture `this`, so this object must outlive the server it returns.
  return ag_.dinle(
      port, [this](const Istek& istek) { return yonlendir(baglam_, istek); },
      [this] {
        // The answer leaves first; then the whole process ends.
        std::thread([this] {
          sistem_.bekle(ayarlar_.kapanisGecikmesi);
          sistem_.surecBitir(0);
        }).detach();
      });
}

bool Baslatici::devret(std::uint16_t port, const std::string& tarayici,
                       const std::string& profil, bool bulunduGunlugu) {
  if (calisanEskiMi(pingKimlik(port), kimlik())) {
    eskiyiKapat(port);
    // False sends the caller on to open its own server, for which the old instance's port may now
    // be free.
    return false;
  }
  if (bulunduGunlugu) gunluk_.yaz({"çalışan örnek bulundu:", std::to_string(port)});
  pencereAc(sistem_, gunluk_, tarayici, sayfaAdresi(port), profil);
  return true;
}

int Baslatici::normalBaslat() {
  const std::string veri = veriKlasoru(sistem_);
  // Until this assignment gunluk_ is the default log, which writes nothing; the server-only mode
  // leaves it that way.
  gunluk_ = Gunluk(sistem_, yolBirlestir(sistem_, veri, gunlukDosyasi));
  const std::string profil = yolBirlestir(sistem_, veri, profilKlasoruAdi);
  const std::string tarayici = sistem_.tarayiciBul();
  gunluk_.yaz({"tarayıcı:", tarayici});

  if (!sistem_.tekOrnek()) {
    // Another launcher of this user runs or is starting: wait for its server.
    const std::uint16_t ilk = ayarlar_.portlar.front();
    // By default 20 tries 500 ms apart, so about 10 s plus the pings; if nobody answers by then,
    // start-up goes on as if alone.
    for (int deneme = 0; deneme < ayarlar_.tekOrnekDenemeleri; ++deneme) {
      if (!ping(ilk)) {
        sistem_.bekle(ayarlar_.tekOrnekAraligi);
        continue;
      }
      if (devret(ilk, tarayici, profil, false)) return 0;
      break;
    }
  }
  for (const std::uint16_t port : ayarlar_.portlar) {
    if (!ping(port)) continue;
    if (devret(port, tarayici, profil, true)) return 0;
    // Reached only after an older instance was told to close; the remaining ports are not asked.
    break;
  }

  std::unique_ptr<Sunucu> sunucu;
  for (const std::uint16_t port : ayarlar_.portlar) {
    sunucu = dinle(port).sunucu;
    if (sunucu) break;
  }
  if (!sunucu) {
    sistem_.mesajKutusu(portYokMesaji);
    return 1;
  }
  gunluk_.yaz({"sunucu:", std::to_string(sunucu->port())});

  const auto baslangic = sistem_.monoton();
  pencereAc(sistem_, gunluk_, tarayici, sayfaAdresi(sunucu->port()), profil);
  bekciCalistir(sistem_, ayarlar_, profil, baslangic);
  sunucu->kapat();
  gunluk_.yaz({"çıkış"});
  return 0;
}

int Baslatici::yalnizSunucu() {
  for (const std::uint16_t port : ayarlar_.portlar) {
    // Identities are not compared here: a running instance is reported and left alone, even an
    // older one.
    if (ping(port)) {
      sistem_.standartCikti("zaten çalışıyor: " + sayfaAdresi(port) + "\n");
      return 0;
    }
  }
  for (const std::uint16_t port : ayarlar_.portlar) {
    if (auto sonuc = dinle(port); sonuc.sunucu) {
      sistem_.standartCikti("sunucu: " + sayfaAdresi(sonuc.sunucu->port()) + "\n");
      sonuc.sunucu->bekle();
      return 0;
    }
  }
  sistem_.mesajKutusu(sunucuPortYokMesaji);
  return 1;
}

}  // namespace baslatici
