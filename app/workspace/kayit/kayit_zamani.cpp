#include "app/workspace/kayit/kayit_zamani.hpp"

#include <cmath>

#include "lib/error.hpp"
#include "lib/json/reader.hpp"

namespace drv {

namespace {

constexpr const char* alan = "kayitZamani";

}  // namespace

double kayitZamani(const Calisma& calisma) {
  const auto z = calisma.alanlar.find(alan);
  return z != calisma.alanlar.end() && z->is_number() ? z->get<double>() : 0;
}

void kayitZamaniKoy(Calisma& calisma, double simdiMs) {
  calisma.alanlar[alan] = std::isfinite(simdiMs) ? simdiMs : 0.0;
}

double metinKayitZamani(std::string_view metin) {
  using Token = lib::json::Reader::Token;
  try {
    lib::json::Reader r(metin);
    if (r.next() != Token::begin_object) return -1;
    double zaman = 0;
    for (Token t = r.next(); t != Token::end_object; t = r.next()) {
      const bool aranan = r.text() == alan;
      const Token deger = r.next();
      if (aranan) zaman = deger == Token::number ? r.number() : 0;
      r.skip(deger);
    }
    return r.next() == Token::end ? zaman : -1;
  } catch (const lib::Error&) {
    return -1;
  }
}

}  // namespace drv
