#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/ayarlar.hpp"
#include "launcher/core/sistem.hpp"

namespace baslatici {

// The self-check's report: checks in order, information lines among them.
class DenetimRaporu {
 public:
  explicit DenetimRaporu(const YerelZaman& zaman);
  void denetim(bool gecti, std::string_view metin);
  void bilgi(std::string_view metin);
  int hataSayisi() const { return hatalar_; }
  // The whole report with its result line.
  std::string metin() const;

 private:
  std::string govde_;
  int hatalar_ = 0;
};

// Runs the self-check ("test"): embedded files, page version and features,
// a live server, data folder, profile and ports. Writes test-sonuc.txt,
// prints the report and gives the exit code (0 when nothing failed).
int ozDenetim(Sistem& sistem, Ag& ag, const Ayarlar& ayarlar, const std::string& kimlik);

}  // namespace baslatici
