#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "launcher/core/arguman.hpp"
#include "launcher/core/ayarlar.hpp"
#include "launcher/core/gunluk.hpp"
#include "launcher/core/sistem.hpp"
#include "launcher/core/yonlendirici.hpp"

namespace baslatici {

// One launcher process: the start-up sequence, the server-only mode and the
// protocol by which it finds, compares and closes a running instance.
class Baslatici {
 public:
  Baslatici(Sistem& sistem, Ag& ag, Ayarlar ayarlar);

  // Runs the mode and gives the process's exit code.
  int calistir(Kip kip);

  int normalBaslat();
  int yalnizSunucu();

  // The instance identity, computed once from the page's build key.
  const std::string& kimlik() const { return baglam_.kimlik; }

  // True when an instance of this product, run by this user, answers.
  bool ping(std::uint16_t port);
  // The identity an instance answers: "" when the answer is not this
  // product's, nullopt when no answer came at all.
  std::optional<std::string> pingKimlik(std::uint16_t port);
  void eskiyiKapat(std::uint16_t port);

 private:
  std::string pingGovdesi(std::uint16_t port, std::size_t okunan, bool& ulasti);
  Ag::DinlemeSonucu dinle(std::uint16_t port);
  // Hands over to the instance on `port` unless it is older: true when the
  // process is to end because the window now shows that instance.
  bool devret(std::uint16_t port, const std::string& tarayici, const std::string& profil,
              bool bulunduGunlugu);

  Sistem& sistem_;
  Ag& ag_;
  Ayarlar ayarlar_;
  YonlendiriciBaglami baglam_;
  Gunluk gunluk_;
};

std::string sayfaAdresi(std::uint16_t port);

}  // namespace baslatici
