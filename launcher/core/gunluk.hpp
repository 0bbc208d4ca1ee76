#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "launcher/core/sistem.hpp"

namespace baslatici {

// "[pid] yyyy/mm/dd hh:mm:ss " — the start of every log line.
std::string gunlukOneki(int surecNo, const YerelZaman& zaman);

// The launcher log: started afresh once it grows past its limit, appended to
// otherwise; when it cannot be written, lines are lost and start-up goes on.
class Gunluk {
 public:
  Gunluk() = default;  // writes nothing
  Gunluk(Sistem& sistem, std::string yol);

  // Parts are joined by single blanks.
  void yaz(std::initializer_list<std::string_view> parcalar);

 private:
  Sistem* sistem_ = nullptr;
  std::string yol_;
};

}  // namespace baslatici
