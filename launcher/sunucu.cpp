/*
 * Serves a set of files over HTTP on the loopback address with asynchronous Boost.Beast calls. The
 * accept loop re-arms itself and gives each connection its own object, which alternates between
 * reading a request and writing the answer until an error or the end of keep-alive. Pending
 * handlers hold a shared_ptr to the connection, so it lives exactly as long as it has work. The
 * acceptor and the file bytes must outlive the running io_context work.
 */
#include "launcher/sunucu.hpp"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "launcher/core/yanit.hpp"

namespace baslatici {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Set anew before each read and each write, so it also limits how long an idle kept-alive
// connection stays open.
constexpr auto okumaSuresi = std::chrono::seconds(30);

// One connection: read a request, answer it, repeat while kept alive.
class Baglanti : public std::enable_shared_from_this<Baglanti> {
 public:
  Baglanti(tcp::socket soket, std::span<const GomuluDosya> dosyalar)
      : akis_(std::move(soket)), dosyalar_(dosyalar) {}

  void basla() { oku(); }

 private:
  void oku() {
    // A fresh message keeps fields of the previous request from carrying over. tampon_ is kept, as
    // it may already hold the start of the next request.
    istek_ = {};
    akis_.expires_after(okumaSuresi);
    http::async_read(akis_, tampon_, istek_,
                     [self = shared_from_this()](beast::error_code hata, std::size_t) {
                       if (hata) return self->kapat();
                       self->cevapla();
                     });
  }

  void cevapla() {
    const auto hedef = istek_.target();
    const Yanit yanit = dosyaYaniti(dosyalar_, std::string_view(hedef.data(), hedef.size()));
    // async_write uses the response after this method has returned, so the handler shares its
    // ownership. The body is a span and copies nothing: the bytes it points to must stay put until
    // the write ends.
    auto cevap = std::make_shared<http::response<http::span_body<const char>>>(
        static_cast<http::status>(yanit.durum), istek_.version());
    for (const auto& [ad, deger] : yanit.basliklar) {
      cevap->set(beast::string_view(ad.data(), ad.size()),
                 beast::string_view(deger.data(), deger.size()));
    }
    if (istek_.method() != http::verb::head) {
      cevap->body() = {yanit.govde.data(), yanit.govde.size()};
    }
    // Taken from the file body even for HEAD, which thus reports the length a GET would send.
    cevap->content_length(yanit.govde.size());
    cevap->keep_alive(istek_.keep_alive());
    akis_.expires_after(okumaSuresi);
    http::async_write(akis_, *cevap,
                      [self = shared_from_this(), cevap](beast::error_code hata, std::size_t) {
                        if (hata || !cevap->keep_alive()) return self->kapat();
                        self->oku();
                      });
  }

  void kapat() {
    // An error here only means the peer has already gone. The socket closes when the last handler
    // drops the connection.
    beast::error_code yoksay;
    akis_.socket().shutdown(tcp::socket::shutdown_send, yoksay);
  }

  beast::tcp_stream akis_;
  beast::flat_buffer tampon_;
  http::request<http::empty_body> istek_;
  std::span<const GomuluDosya> dosyalar_;
};

void kabulEt(tcp::acceptor& dinleyici, std::span<const GomuluDosya> dosyalar) {
  dinleyici.async_accept([&dinleyici, dosyalar](beast::error_code hata, tcp::socket soket) {
    // A failed accept is dropped and the loop goes on; closing the acceptor ends it.
    if (!hata) std::make_shared<Baglanti>(std::move(soket), dosyalar)->basla();
    if (dinleyici.is_open()) kabulEt(dinleyici, dosyalar);
  });
}

}  // namespace

std::optional<tcp::acceptor> dinleyiciAc(asio::io_context& io, std::uint16_t ilk,
                                         std::uint16_t son) {
  // The counter is wider than a port: with son at 65535 a 16-bit one would wrap to 0 and loop
  // forever.
  for (std::uint32_t port = ilk; port <= son; ++port) {
    tcp::acceptor dinleyici(io);
    const tcp::endpoint adres(asio::ip::address_v4::loopback(),
                              static_cast<std::uint16_t>(port));
    beast::error_code hata;
    dinleyici.open(adres.protocol(), hata);
    if (!hata) dinleyici.bind(adres, hata);
    if (!hata) dinleyici.listen(asio::socket_base::max_listen_connections, hata);
    if (!hata) return dinleyici;
  }
  return std::nullopt;
}

void sunucuBaslat(tcp::acceptor& dinleyici, std::span<const GomuluDosya> dosyalar) {
  kabulEt(dinleyici, dosyalar);
}

}  // namespace baslatici
