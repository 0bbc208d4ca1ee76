#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace baslatici {

struct YerelZaman {
  int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
};

// Everything the launcher asks of the operating system. The rules live in
// launcher/core and reach the system only through this, so they are tested
// with a fake; launcher/platform/{posix,win32} implement it.
class Sistem {
 public:
  virtual ~Sistem() = default;

  // Environment and files. Paths are UTF-8.
  virtual std::string ortam(std::string_view ad) const = 0;  // "" when unset
  virtual std::string geciciKlasor() const = 0;
  virtual char yolAyirici() const = 0;
  virtual std::string veriKlasoruYolu() const = 0;  // the platform's rule (yol.hpp)
  virtual void klasorOlustur(const std::string& yol) = 0;  // with parents; errors ignored
  virtual bool dosyaMi(const std::string& yol) const = 0;   // exists, not a directory
  virtual bool klasorMu(const std::string& yol) const = 0;
  virtual std::optional<std::uint64_t> dosyaBoyutu(const std::string& yol) const = 0;
  virtual bool dosyaSil(const std::string& yol) = 0;
  virtual bool dosyaYaz(const std::string& yol, std::string_view icerik) = 0;  // replaces
  virtual bool dosyayaEkle(const std::string& yol, std::string_view icerik) = 0;

  // Process, time and the user.
  virtual int surecNo() const = 0;
  virtual std::string programYolu() const = 0;
  virtual YerelZaman yerelZaman() const = 0;
  virtual std::chrono::steady_clock::time_point monoton() const = 0;
  virtual void bekle(std::chrono::milliseconds sure) = 0;
  virtual void standartCikti(std::string_view metin) = 0;
  virtual void mesajKutusu(std::string_view metin) = 0;
  [[noreturn]] virtual void surecBitir(int kod) = 0;

  // The per-user guard: false only when another launcher of this user holds it.
  virtual bool tekOrnek() = 0;

  // Browsers and the application window.
  virtual std::string tarayiciBul() const = 0;
  // Arguments the platform needs beyond the application-window ones.
  virtual std::vector<std::string> ekUygulamaArgumanlari() const = 0;
  // Starts a program without waiting; the system's error text on failure.
  virtual std::optional<std::string> programBaslat(const std::string& program,
                                                   const std::vector<std::string>& args) = 0;
  virtual void varsayilanTarayicidaAc(const std::string& adres) = 0;
  virtual bool profilKullanimda(const std::string& profilKlasoru) = 0;

  // Instances on the loopback ports.
  virtual bool dinleyenAyniKullanici(std::uint16_t port) const = 0;
  virtual void zorlaKapat(std::uint16_t port) = 0;
};

struct HttpSonuc {
  bool ulasti = false;  // false: transport error or time-out
  int durum = 0;
  std::string govde;
  std::string hata;
};

struct Istek;
struct Yanit;
using Yonlendirici = std::function<Yanit(const Istek&)>;

// A server started on a listener; it serves on its own threads.
class Sunucu {
 public:
  virtual ~Sunucu() = default;
  virtual std::uint16_t port() const = 0;
  virtual void kapat() = 0;
  virtual void bekle() = 0;  // until closed
};

// The loopback network: an HTTP client with time-outs and a listener.
class Ag {
 public:
  virtual ~Ag() = default;
  virtual HttpSonuc iste(std::uint16_t port, std::string_view yontem, std::string_view yol,
                         const std::vector<std::pair<std::string, std::string>>& basliklar,
                         std::chrono::milliseconds zamanAsimi, std::size_t govdeSiniri) = 0;
  // Listens on 127.0.0.1 at `port` (0: the system chooses); the error text on failure.
  struct DinlemeSonucu {
    std::unique_ptr<Sunucu> sunucu;
    std::string hata;
  };
  // `kapanis` runs when a route asks the process to end.
  virtual DinlemeSonucu dinle(std::uint16_t port, Yonlendirici yonlendirici,
                              std::function<void()> kapanis) = 0;
};

}  // namespace baslatici
