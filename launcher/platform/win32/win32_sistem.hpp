#pragma once

#include <windows.h>

#include <string>

#include "launcher/core/sistem.hpp"

namespace baslatici {

std::wstring genis(std::string_view utf8);
std::string utf8(std::wstring_view metin);

// Windows: LOCALAPPDATA, the per-user named mutex, message boxes, hidden
// commands, the browser candidate table and the profile's lock file.
class Win32Sistem : public Sistem {
 public:
  explicit Win32Sistem(std::string programYolu);
  ~Win32Sistem() override;

  std::string ortam(std::string_view ad) const override;
  std::string geciciKlasor() const override;
  char yolAyirici() const override { return '\\'; }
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

  bool tekOrnek() override;

  std::string tarayiciBul() const override;
  std::vector<std::string> ekUygulamaArgumanlari() const override { return {}; }
  std::optional<std::string> programBaslat(const std::string& program,
                                           const std::vector<std::string>& args) override;
  void varsayilanTarayicidaAc(const std::string& adres) override;
  bool profilKullanimda(const std::string& profilKlasoru) override;

  bool dinleyenAyniKullanici(std::uint16_t port) const override;
  void zorlaKapat(std::uint16_t port) override;

 private:
  std::string programYolu_;
  HANDLE mutex_ = nullptr;
  HANDLE cikti_ = nullptr;
  bool ciktiHazir_ = false;
};

// Runs a console command with no window and waits for it (gizliCalistir).
void gizliCalistir(const std::string& program, const std::vector<std::string>& args);

// A command line whose arguments reach the program unchanged.
std::wstring komutSatiri(const std::string& program, const std::vector<std::string>& args);

// The system's text for an error code.
std::string sistemHatasi(DWORD kod);

// Whether the process listening on 127.0.0.1 at `port` runs as this user;
// true when it cannot be told from the TCP table.
bool dinleyenBuKullanici(std::uint16_t port);

}  // namespace baslatici
