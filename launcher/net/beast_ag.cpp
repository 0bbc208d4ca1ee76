/*
 * Implements the loopback network with Boost.Beast: a small HTTP server and a one-shot client.
 * BeastAg::dinle opens a BeastSunucu, whose worker threads accept sockets and give each one to a
 * Baglanti. That object reads a request, turns it into an Istek, calls the router and writes the
 * Yanit back, then reads again while the connection is kept alive. BeastAg::iste runs its own
 * context on the calling thread and returns when the exchange has ended or timed out.
 */
#include "launcher/net/beast_ag.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include "launcher/core/yonlendirici.hpp"

namespace baslatici {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto istekSuresi = std::chrono::seconds(30);
// A request body above this limit makes the read fail, and the connection ends without an answer.
constexpr std::size_t istekGovdeSiniri = 64 * 1024;
constexpr int sunucuIsParcacigi = 2;

// Sockets must never leak into the browser or another started program.
template <typename Soket>
void miraslanmasin(Soket& soket) {
#ifdef _WIN32
  const SOCKET s = soket.native_handle();
  SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
#else
  // Reads the descriptor flags first so that only FD_CLOEXEC is added. A listener inherited by a
  // started browser would keep the port occupied after the launcher ends.
  const int fd = soket.native_handle();
  fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
#endif
}

std::string metin(beast::string_view s) { return std::string(s.data(), s.size()); }

// One client connection, alternating between oku and cevapla. Nothing else owns it: each pending
// operation holds a shared_ptr to it, so it is destroyed, and its socket closed, once no operation
// is left. It must therefore be created with make_shared before basla.
class Baglanti : public std::enable_shared_from_this<Baglanti> {
 public:
  Baglanti(tcp::socket soket, std::uint16_t yerelPort, const Yonlendirici& yonlendirici,
           const std::function<void()>& kapanis)
      : akis_(std::move(soket)), yerelPort_(yerelPort), yonlendirici_(yonlendirici),
        kapanis_(kapanis) {}

  void basla() { oku(); }

 private:
  void oku() {
    // A Beast parser serves one message only, so each request gets a new one. The buffer stays,
    // since it may already hold the start of the next request.
    cozumleyici_.emplace();
    cozumleyici_->body_limit(istekGovdeSiniri);
    akis_.expires_after(istekSuresi);
    http::async_read(akis_, tampon_, *cozumleyici_,
                     [self = shared_from_this()](beast::error_code hata, std::size_t) {
                       // Also the normal end: a client that closes an idle connection arrives here
                       // as an error, as does the time-out.
                       if (hata) return self->kapat();
                       self->cevapla();
                     });
  }

  void cevapla() {
    const auto& istek = cozumleyici_->get();
    Istek girdi;
    girdi.yontem = metin(istek.method_string());
    girdi.hedef = metin(istek.target());
    girdi.host = metin(istek[http::field::host]);
    beast::error_code yoksay;
    girdi.uzakAdres = akis_.socket().remote_endpoint(yoksay).address().to_string();
    girdi.yerelPort = yerelPort_;
    if (const auto it = istek.find("X-LV-Kapat"); it != istek.end()) {
      girdi.kapatBasligiVar = true;
      girdi.kapatBasligi = metin(it->value());
    }
    // Runs on a worker thread, and two connections can get here at the same time, so the router
    // must tolerate parallel calls.
    const Yanit yanit = yonlendirici_(girdi);

    // Shared because async_write returns before the data is sent; the completion handler keeps the
    // response alive until then. The body is a view, not a copy.
    auto cevap = std::make_shared<http::response<http::span_body<const char>>>(
        static_cast<http::status>(yanit.durum), istek.version());
    for (const auto& [ad, deger] : yanit.basliklar) {
      cevap->set(beast::string_view(ad.data(), ad.size()),
                 beast::string_view(deger.data(), deger.size()));
    }
    // A HEAD answer has no body but still announces the length that GET would deliver.
    if (istek.method() != http::verb::head) cevap->body() = {yanit.govde.data(), yanit.govde.size()};
    cevap->content_length(yanit.govde.size());
    cevap->keep_alive(istek.keep_alive() && !yanit.kapanisIstendi);
    if (yanit.kapanisIstendi) kapanis_();

    akis_.expires_after(istekSuresi);
    http::async_write(akis_, *cevap,
                      [self = shared_from_this(), cevap](beast::error_code hata, std::size_t) {
                        if (hata || !cevap->keep_alive()) return self->kapat();
                        self->oku();
                      });
  }

  void kapat() {
    beast::error_code yoksay;
    // Closes only the sending side, so the client sees the end of the stream; the socket itself
    // goes with the object.
    akis_.socket().shutdown(tcp::socket::shutdown_send, yoksay);
  }

  beast::tcp_stream akis_;
  beast::flat_buffer tampon_;
  std::optional<http::request_parser<http::string_body>> cozumleyici_;
  std::uint16_t yerelPort_;
  // Both references point into the BeastSunucu, which must outlive every handler that runs.
  const Yonlendirici& yonlendirici_;
  const std::function<void()>& kapanis_;
};

// Owns the listener, its context and the worker threads. ac must succeed before the server is of
// use; kapat ends it and wakes whoever waits in bekle.
class BeastSunucu : public Sunucu {
 public:
  BeastSunucu(Yonlendirici yonlendirici, std::function<void()> kapanis)
      : yonlendirici_(std::move(yonlendirici)), kapanis_(std::move(kapanis)) {}

  ~BeastSunucu() override { kapat(); }

  // Returns an empty string on success. Each step runs only while no error is set, so the first
  // failure is the one reported, and no thread has been started by then.
  std::string ac(std::uint16_t port) {
    const tcp::endpoint adres(asio::ip::address_v4::loopback(), port);
    beast::error_code hata;
    dinleyici_.open(adres.protocol(), hata);
    if (!hata) miraslanmasin(dinleyici_);
#ifndef _WIN32
    // A successor must get this port back at once: the port is part of the
    // page's origin, and another port shows the user an empty workspace.
    if (!hata) dinleyici_.set_option(asio::socket_base::reuse_address(true), hata);
#endif
    if (!hata) dinleyici_.bind(adres, hata);
    if (!hata) dinleyici_.listen(asio::socket_base::max_listen_connections, hata);
    if (hata) return hata.message();
    // Read back because port 0 lets the system choose. It must be known before accepting, as every
    // connection gets it for the Host check.
    port_ = dinleyici_.local_endpoint().port();
    // Accepting is queued before the threads start; a context without work would let run() return
    // at once.
    kabulEt();
    for (int i = 0; i < sunucuIsParcacigi; ++i) isParcaciklari_.emplace_back([this] { io_.run(); });
    return {};
  }

  std::uint16_t port() const override { return port_; }

  void kapat() override {
    {
      std::lock_guard kilit(durumKilidi_);
      // Makes closing repeatable: the destructor's call after an explicit kapat does nothing.
      if (kapandi_) return;
      kapandi_ = true;
    }
    // Drops what is still queued instead of waiting for open connections to finish.
    io_.stop();
    for (auto& t : isParcaciklari_) {
      // A thread cannot join itself, so a worker that calls kapat is passed over.
      if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    }
    beast::error_code yoksay;
    dinleyici_.close(yoksay);
    durumDegisti_.notify_all();
  }

  void bekle() override {
    std::unique_lock kilit(durumKilidi_);
    // The condition is tested before sleeping, so a wait begun after closing returns at once.
    durumDegisti_.wait(kilit, [this] { return kapandi_; });
  }

 private:
  void kabulEt() {
    dinleyici_.async_accept([this](beast::error_code hata, tcp::socket soket) {
      if (!dinleyici_.is_open()) return;
      if (!hata) {
        miraslanmasin(soket);
        std::make_shared<Baglanti>(std::move(soket), port_, yonlendirici_, kapanis_)->basla();
      }
      // Each accept handles one socket, so it has to be queued again, also after a failed accept.
      kabulEt();
    });
  }

  asio::io_context io_{sunucuIsParcacigi};
  tcp::acceptor dinleyici_{io_};
  std::uint16_t port_ = 0;
  Yonlendirici yonlendirici_;
  std::function<void()> kapanis_;
  std::vector<std::thread> isParcaciklari_;
  std::mutex durumKilidi_;
  std::condition_variable durumDegisti_;
  bool kapandi_ = false;
};

}  // namespace

Ag::DinlemeSonucu BeastAg::dinle(std::uint16_t port, Yonlendirici yonlendirici,
                                 std::function<void()> kapanis) {
  auto sunucu = std::make_unique<BeastSunucu>(std::move(yonlendirici), std::move(kapanis));
  // On failure the server object is destroyed here and the caller gets only the text.
  if (std::string hata = sunucu->ac(port); !hata.empty()) return {nullptr, std::move(hata)};
  return {std::move(sunucu), {}};
}

HttpSonuc BeastAg::iste(std::uint16_t port, std::string_view yontem, std::string_view yol,
                        const std::vector<std::pair<std::string, std::string>>& basliklar,
                        std::chrono::milliseconds zamanAsimi, std::size_t govdeSiniri) {
  asio::io_context io;
  beast::tcp_stream akis(io);
  http::request<http::empty_body> istek(
      http::string_to_verb(beast::string_view(yontem.data(), yontem.size())),
      beast::string_view(yol.data(), yol.size()), 11);
  // Names address and port, as hostBuSunucu expects from callers of the control routes.
  istek.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  for (const auto& [ad, deger] : basliklar) istek.set(ad, deger);
  istek.content_length(0);
  istek.keep_alive(false);

  http::response_parser<http::string_body> cozumleyici;
  // A longer answer counts as an error, so ulasti stays false and no partial body is returned.
  cozumleyici.body_limit(govdeSiniri);
  beast::flat_buffer tampon;
  beast::error_code sonHata;

  // One deadline covers connecting, sending and reading.
  akis.expires_after(zamanAsimi);
  akis.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), port),
                     [&](beast::error_code hata) {
                       if (hata) return void(sonHata = hata);
                       miraslanmasin(akis.socket());
                       http::async_write(akis, istek, [&](beast::error_code hata2, std::size_t) {
                         if (hata2) return void(sonHata = hata2);
                         http::async_read(akis, tampon, cozumleyici,
                                          [&](beast::error_code hata3, std::size_t) {
                                            sonHata = hata3;
                                          });
                       });
                     });
  // Blocks until the chain of handlers is done. They refer to local variables, which is sound only
  // because nothing is pending after this.
  io.run();

  HttpSonuc sonuc;
  if (sonHata) {
    sonuc.hata = sonHata.message();
    return sonuc;
  }
  // Set for any complete HTTP answer, so a 403 or 404 counts as reached too.
  sonuc.ulasti = true;
  sonuc.durum = static_cast<int>(cozumleyici.get().result_int());
  sonuc.govde = std::move(cozumleyici.get().body());
  return sonuc;
}

}  // namespace baslatici
