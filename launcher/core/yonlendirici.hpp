#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/core/dosya_seti.hpp"

namespace baslatici {

// A request as the router needs it, independent of the server library.
struct Istek {
  std::string yontem;          // "GET", "POST", …
  std::string hedef;           // path with query
  std::string host;            // the Host header
  std::string uzakAdres;       // the caller's IP address
  std::uint16_t yerelPort = 0; // the port this server listens on
  bool kapatBasligiVar = false;
  std::string kapatBasligi;    // value of X-LV-Kapat
};

// An answer. Header texts and the body view data that outlive the server:
// literals, the embedded files and the router's own identity text.
struct Yanit {
  int durum = 200;
  std::vector<std::pair<std::string_view, std::string_view>> basliklar;
  std::string_view govde;
  bool kapanisIstendi = false;  // the server ends the process after answering
};

// The launcher's own service worker: takes over at once, drops every cache
// but the shared-files one, and reloads open windows so they show this build.
extern const std::string_view launcherIsciBetigi;

// What every route answers from; lives as long as the server.
struct YonlendiriciBaglami {
  std::span<const GomuluDosya> dosyalar;
  std::string kimlik;
};

// The router (yeniMux): exact paths for ping, shutdown and the worker,
// everything else the embedded file set.
Yanit yonlendir(const YonlendiriciBaglami& baglam, const Istek& istek);

// Only a caller that names this very server by its loopback address may use
// the control routes; a page on another name (DNS rebinding) may not.
bool hostBuSunucu(std::string_view host, std::uint16_t port);

// The file route on its own.
Yanit dosyaYaniti(std::span<const GomuluDosya> dosyalar, std::string_view hedef);

}  // namespace baslatici
