/*
 * Declares the Linux implementation of the Sistem interface, through which the launcher core
 * reaches the operating system. Queries are const, while calls that change files, processes or the
 * instance lock are not. The object owns the lock descriptor from tekOrnek until its destruction,
 * so it has to live as long as the launcher is to count as running.
 */
#pragma once

#include <string>

#include "launcher/core/sistem.hpp"

namespace baslatici {

// Linux: XDG data folder, an flock-held lock file as the per-user guard,
// Chromium's SingletonLock as the window test, /proc for listeners.
class PosixSistem : public Sistem {
 public:
  // The program's path comes from /proc, else from argv[0].
  explicit PosixSistem(const char* argv0);
  ~PosixSistem() override;

  std::string ortam(std::string_view ad) const override;
  std::string geciciKlasor() const override;
  char yolAyirici() const override { return '/'; }
  std::string veriKlasoruYolu() const override;
  void klasorOlustur(const std::string& yol) override;
  bool dosyaMi(const std::string& yol) const override;
  bool klasorMu(const std::string& yol) const override;
  std::optional<std::uint64_t> dosyaBoyutu(const std::string& yol) const override;
  bool dosyaSil(const std::string& yol) override;
  bool dosyaYaz(const std::string& yol, std::string_view icerik) override;
  bool dosyayaEkle(const std::string& yol, std::string_view icerik) override;

  int surecNo() const override;
  std::string programYolu() const override { return programYolu_; }
  YerelZaman yerelZaman() const override;
  std::chrono::steady_clock::time_point monoton() const override;
  void bekle(std::chrono::milliseconds sure) override;
  void standartCikti(std::string_view metin) override;
  void mesajKutusu(std::string_view metin) override;
  [[noreturn]] void surecBitir(int kod) override;

  // Meant to be called once per object: each call stores a newly opened descriptor in kilitFd_
  // without closing an earlier one.
  bool tekOrnek() override;

  std::string tarayiciBul() const override;
  std::vector<std::string> ekUygulamaArgumanlari() const override;
  std::optional<std::string> programBaslat(const std::string& program,
                                           const std::vector<std::string>& args) override;
  void varsayilanTarayicidaAc(const std::string& adres) override;
  bool profilKullanimda(const std::string& profilKlasoru) override;

  bool dinleyenAyniKullanici(std::uint16_t port) const override;
  void zorlaKapat(std::uint16_t port) override;

 private:
  // Full path of the first executable regular file called ad on PATH, or an empty string.
  std::string yoldaBul(std::string_view ad) const;

  // Its last component is what zorlaKapat matches other processes against.
  std::string programYolu_;
  // Stays -1 until tekOrnek opens the lock file, and the destructor closes only values from 0 up.
  int kilitFd_ = -1;
};

}  // namespace baslatici
