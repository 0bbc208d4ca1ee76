#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>
#include <optional>
#include <span>

#include "launcher/core/dosya_seti.hpp"

namespace baslatici {

// Opens a listener on 127.0.0.1 at the first free port of [ilk, son];
// nothing when every port is taken.
std::optional<boost::asio::ip::tcp::acceptor> dinleyiciAc(boost::asio::io_context& io,
                                                          std::uint16_t ilk, std::uint16_t son);

// Serves the file set on the listener; the caller runs the io_context.
void sunucuBaslat(boost::asio::ip::tcp::acceptor& dinleyici,
                  std::span<const GomuluDosya> dosyalar);

}  // namespace baslatici
