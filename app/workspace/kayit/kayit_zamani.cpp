/*
 * Keeps the save time in a loaded record's fields and finds it in a stored text that has not been
 * loaded. One text reader walks the whole top-level object and so also judges the text. The other
 * steps back from the closing brace over a few characters and gives nothing when the shape there
 * differs, which leaves the full walk to its caller.
 */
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
  // NaN and infinity have no JSON number, so they are stored as 0, the same as a record never
  // saved.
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
      // A later duplicate replaces the earlier one even when it is not a number: 5 followed by a
      // text gives 0.
      if (aranan) zaman = deger == Token::number ? r.number() : 0;
      // Passes over nested values whole, so a `kayitZamani` inside one is not taken for the
      // record's.
      r.skip(deger);
    }
    // Anything after the closing brace makes the text invalid as a whole.
    return r.next() == Token::end ? zaman : -1;
  } catch (const lib::Error&) {
    return -1;
  }
}

std::optional<double> sondakiKayitZamani(std::string_view metin) {
  using Token = lib::json::Reader::Token;
  constexpr std::string_view bosluk = " \t\r\n";
  constexpr auto yok = std::string_view::npos;
  // Back from the closing brace: the number, the colon, the key, and what
  // stands before the key's opening quote. A comma or brace there means
  // that quote is not escaped, so the key is the whole string.
  const auto onceki = [&](std::size_t i) { return i == 0 || i == yok ? yok : metin.find_last_not_of(bosluk, i - 1); };
  const std::size_t kapanis = metin.find_last_not_of(bosluk);
  if (kapanis == yok || metin[kapanis] != '}') return std::nullopt;
  const std::size_t sayiSonu = onceki(kapanis);
  if (sayiSonu == yok) return std::nullopt;
  const std::size_t sayiOncesi = metin.find_last_not_of("0123456789+-.eE", sayiSonu);
  if (sayiOncesi == yok || sayiOncesi == sayiSonu) return std::nullopt;
  const std::size_t iki = metin.find_last_not_of(bosluk, sayiOncesi);
  if (iki == yok || metin[iki] != ':') return std::nullopt;
  const std::size_t anahtarSonu = onceki(iki);
  const std::string anahtar = std::string("\"").append(alan).append("\"");
  if (anahtarSonu == yok || anahtarSonu + 1 < anahtar.size()) return std::nullopt;
  // In {"a":1,"kayitZamani":42} the brace is at 23, the number ends at 22, the colon is at 20 and
  // the key's closing quote at 19; the quoted key has 13 characters, so it starts at 7, after the
  // comma at 6.
  const std::size_t anahtarBasi = anahtarSonu + 1 - anahtar.size();
  if (metin.substr(anahtarBasi, anahtar.size()) != anahtar) return std::nullopt;
  const std::size_t ayirac = onceki(anahtarBasi);
  if (ayirac == yok || (metin[ayirac] != ',' && metin[ayirac] != '{')) return std::nullopt;
  try {
    // The character set above also lets through runs such as 1-2, so the reader decides whether
    // this is one number.
    lib::json::Reader r(metin.substr(sayiOncesi + 1, sayiSonu - sayiOncesi));
    if (r.next() != Token::number) return std::nullopt;
    const double zaman = r.number();
    if (r.next() != Token::end) return std::nullopt;
    return zaman;
  } catch (const lib::Error&) {
    return std::nullopt;
  }
}

}  // namespace drv
