/*
 * A test fills the public fields of Sistem (variables, files, clock, browser) before it runs
 * launcher code, and afterwards reads the lists in which the fake recorded what was started,
 * opened or printed. Ag maps ports to answer functions: dinle stores a router under its port and
 * iste calls it directly, in the same thread. Time passes only when bekle moves the clock, so
 * waits cost nothing. The two classes share no state; a test that wants one to affect the other
 * has to connect them through a hook.
 */
#pragma once

// In-memory stand-ins for the operating system and the network, so the
// launcher's rules run in tests without processes, sockets or clocks.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/core/sistem.hpp"
#include "launcher/core/yol.hpp"
#include "launcher/core/yonlendirici.hpp"

namespace baslatici::sahte {

// Thrown where the real program would end, so a test can catch it and read the exit code while the
// code after the call stays unreached.
struct Bitis {
  int kod;
};

class Sistem : public baslatici::Sistem {
 public:
  // The transparent comparison lets ortam look up a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> ortamlar;
  std::map<std::string, std::string> dosyalar;
  std::set<std::string> klasorler;
  // Starts at the clock's epoch, so time_since_epoch() is the time that has passed in the test.
  std::chrono::steady_clock::time_point saat{};
  bool tekOrnekDegeri = true;
  std::string tarayici;
  // Empty means that programs start; otherwise every start returns this text as its error.
  std::optional<std::string> baslatmaHatasi;
  // Asked with the elapsed time, which lets a test script when the window opens and closes.
  std::function<bool(std::chrono::milliseconds)> profilDurumu = [](auto) { return false; };
  // Ports whose listener counts as another user's; every other port belongs to the same user.
  std::set<std::uint16_t> yabanciPortlar;
  // Runs after the port is recorded. The default frees nothing; a test can remove the server from
  // its Ag here.
  std::function<void(std::uint16_t)> zorlaKapatIslevi = [](std::uint16_t) {};

  std::vector<std::pair<std::string, std::vector<std::string>>> baslatilanlar;
  std::vector<std::string> varsayilanAcilanlar;
  std::vector<std::string> mesajlar;
  std::vector<std::uint16_t> zorlaKapatilanlar;
  std::string cikti;

  std::string ortam(std::string_view ad) const override {
    const auto it = ortamlar.find(ad);
    // A variable that is not set and one that is empty look the same to the caller.
    return it == ortamlar.end() ? "" : it->second;
  }
  std::string geciciKlasor() const override { return "/tmp"; }
  char yolAyirici() const override { return '/'; }
  // Follows the POSIX rules: XDG_DATA_HOME, then HOME, then /tmp. HOME=/home/u gives
  // /home/u/.local/share/Saymira/Lorvek.
  std::string veriKlasoruYolu() const override {
    return veriKlasoruAltinda(*this, posixVeriKoku(ortam("XDG_DATA_HOME"), ortam("HOME"), "/tmp"));
  }
  // Adds just the given path, not its parents. Files need no folder either, since the two are kept
  // apart.
  void klasorOlustur(const std::string& yol) override { klasorler.insert(yol); }
  bool dosyaMi(const std::string& yol) const override { return dosyalar.count(yol) != 0; }
  bool klasorMu(const std::string& yol) const override { return klasorler.count(yol) != 0; }
  std::optional<std::uint64_t> dosyaBoyutu(const std::string& yol) const override {
    const auto it = dosyalar.find(yol);
    // A missing file has no size, which differs from an empty one of size 0.
    if (it == dosyalar.end()) return std::nullopt;
    return it->second.size();
  }
  bool dosyaSil(const std::string& yol) override { return dosyalar.erase(yol) != 0; }
  bool dosyaYaz(const std::string& yol, std::string_view icerik) override {
    dosyalar[yol] = std::string(icerik);
    return true;
  }
  bool dosyayaEkle(const std::string& yol, std::string_view icerik) override {
    // Indexing creates a missing file, so the first append also works.
    dosyalar[yol] += icerik;
    return true;
  }
  int surecNo() const override { return 4242; }
  std::string programYolu() const override { return "/opt/lorvek/lorvek"; }
  YerelZaman yerelZaman() const override { return {2026, 3, 7, 9, 5, 1}; }
  std::chrono::steady_clock::time_point monoton() const override { return saat; }
  void bekle(std::chrono::milliseconds sure) override { saat += sure; }
  void standartCikti(std::string_view metin) override { cikti += metin; }
  void mesajKutusu(std::string_view metin) override { mesajlar.emplace_back(metin); }
  [[noreturn]] void surecBitir(int kod) override { throw Bitis{kod}; }
  bool tekOrnek() override { return tekOrnekDegeri; }
  std::string tarayiciBul() const override { return tarayici; }
  std::vector<std::string> ekUygulamaArgumanlari() const override { return {}; }
  std::optional<std::string> programBaslat(const std::string& program,
                                           const std::vector<std::string>& args) override {
    // Recorded before the result is known, so failed starts appear in the list too.
    baslatilanlar.emplace_back(program, args);
    return baslatmaHatasi;
  }
  void varsayilanTarayicidaAc(const std::string& adres) override {
    varsayilanAcilanlar.push_back(adres);
  }
  bool profilKullanimda(const std::string&) override {
    return profilDurumu(std::chrono::duration_cast<std::chrono::milliseconds>(
        saat.time_since_epoch()));
  }
  bool dinleyenAyniKullanici(std::uint16_t port) const override {
    return yabanciPortlar.count(port) == 0;
  }
  void zorlaKapat(std::uint16_t port) override {
    zorlaKapatilanlar.push_back(port);
    zorlaKapatIslevi(port);
  }

  // The launcher log's lines.
  std::string gunluk() const {
    // Fixed path: lines are found only if the test sets HOME to /home/u and leaves XDG_DATA_HOME
    // unset.
    const auto it = dosyalar.find("/home/u/.local/share/Saymira/Lorvek/baslatici.log");
    return it == dosyalar.end() ? "" : it->second;
  }
};

// Servers on loopback ports, each an answer function; requests to a port
// with none fail as a refused connection would.
class Ag : public baslatici::Ag {
 public:
  struct Kayit {
    std::string yontem, yol;
    std::vector<std::pair<std::string, std::string>> basliklar;
  };
  std::map<std::uint16_t, std::function<Yanit(const Istek&)>> sunucular;
  // True for a port makes its requests fail although a server is there.
  std::function<bool(std::uint16_t)> zamanAsimi = [](std::uint16_t) { return false; };
  std::vector<std::pair<std::uint16_t, Kayit>> istekler;
  std::uint16_t sistemPortu = 40000;

  HttpSonuc iste(std::uint16_t port, std::string_view yontem, std::string_view yol,
                 const std::vector<std::pair<std::string, std::string>>& basliklar,
                 std::chrono::milliseconds, std::size_t govdeSiniri) override {
    // Kept before the outcome is decided, so failed requests are listed as well.
    istekler.push_back({port, {std::string(yontem), std::string(yol), basliklar}});
    const auto it = sunucular.find(port);
    if (it == sunucular.end() || zamanAsimi(port)) return {false, 0, {}, "bağlanılamadı"};
    Istek istek;
    istek.yontem = yontem;
    istek.hedef = yol;
    istek.host = "127.0.0.1:" + std::to_string(port);
    istek.uzakAdres = "127.0.0.1";
    istek.yerelPort = port;
    for (const auto& [ad, deger] : basliklar) {
      // The only header passed on to the router, matched in this exact spelling; the others can be
      // seen in istekler alone.
      if (ad == "X-LV-Kapat") istek.kapatBasligiVar = true, istek.kapatBasligi = deger;
    }
    const Yanit y = it->second(istek);
    HttpSonuc sonuc{true, y.durum, std::string(y.govde), {}};
    // A body of exactly the limit passes; one byte more fails the whole request instead of cutting
    // the body.
    if (y.govde.size() > govdeSiniri) sonuc = {false, 0, {}, "gövde çok büyük"};
    // An instance that agreed to end leaves its port.
    if (y.kapanisIstendi) sunucular.erase(port);
    return sonuc;
  }

  // Refers to its Ag, which must outlive it. The port is freed by kapat, not by destroying the
  // object.
  class Sunucu : public baslatici::Sunucu {
   public:
    Sunucu(Ag& ag, std::uint16_t port) : ag_(ag), port_(port) {}
    std::uint16_t port() const override { return port_; }
    void kapat() override { ag_.sunucular.erase(port_); kapandi = true; }
    void bekle() override {}
    bool kapandi = false;

   private:
    Ag& ag_;
    std::uint16_t port_;
  };

  // The callback is dropped and never runs. Port 0 becomes sistemPortu, so a second listener on 0
  // is refused while the first still holds it. A taken port gives a null server and an error text.
  DinlemeSonucu dinle(std::uint16_t port, Yonlendirici yonlendirici,
                      std::function<void()>) override {
    if (port == 0) port = sistemPortu;
    if (sunucular.count(port) != 0) return {nullptr, "adres kullanımda"};
    sunucular[port] = std::move(yonlendirici);
    return {std::make_unique<Sunucu>(*this, port), {}};
  }
};

}  // namespace baslatici::sahte
