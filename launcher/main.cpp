// Minimal launcher: serves the embedded file set on the first free loopback
// port of 47391-47395 and prints the page address.
#include <boost/asio/io_context.hpp>
#include <cstdio>

#include "launcher/core/dosya_seti.hpp"
#include "launcher/sunucu.hpp"

int main() {
  boost::asio::io_context io;
  auto dinleyici = baslatici::dinleyiciAc(io, 47391, 47395);
  if (!dinleyici) {
    std::fprintf(stderr, "Lorvek: 47391-47395 arasında boş port bulunamadı.\n");
    return 1;
  }
  baslatici::sunucuBaslat(*dinleyici, baslatici::gomuluDosyalar());
  std::printf("Lorvek: http://127.0.0.1:%u/\n",
              static_cast<unsigned>(dinleyici->local_endpoint().port()));
  std::fflush(stdout);
  io.run();
  return 0;
}
