#pragma once

#include "launcher/core/sistem.hpp"

namespace baslatici {

// The loopback network over Boost.Beast: an HTTP/1.1 server whose requests
// are served on a small thread pool, and a client with an overall time-out.
class BeastAg : public Ag {
 public:
  HttpSonuc iste(std::uint16_t port, std::string_view yontem, std::string_view yol,
                 const std::vector<std::pair<std::string, std::string>>& basliklar,
                 std::chrono::milliseconds zamanAsimi, std::size_t govdeSiniri) override;
  DinlemeSonucu dinle(std::uint16_t port, Yonlendirici yonlendirici,
                      std::function<void()> kapanis) override;
};

}  // namespace baslatici
