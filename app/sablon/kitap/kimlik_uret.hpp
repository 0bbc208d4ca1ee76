#pragma once

// Writing an identity book: each template sheet receives, row by row by
// identity, the filled cells of the answers' sheet of the same name (or
// position). Only empty cells are filled (a formula gives way to a typed
// constant); the first value of a cell stays and a different later one is
// listed on "Çakışmalar"; what has no place is listed on "Eksikler".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/sablon/form_doldur.hpp"
#include "app/sablon/kitap/kimlik_plani.hpp"
#include "app/sablon/kitap/kimlik_uygun.hpp"
#include "lib/bytes.hpp"

namespace drv {

struct KimlikKitabiSonucu {
  std::vector<std::uint8_t> out;
  // "Eksikler": a header row, then a row per template sheet.
  std::vector<std::vector<FormDegeri>> rapor;
  std::size_t topYaz = 0;  // cells written
  std::size_t formulDegisti = 0;  // template formulas an incoming constant replaced
  std::size_t dolan = 0;   // sheets written
  std::size_t toplamSayfa = 0;
  std::vector<KimlikCakismasi> cakis;
  // Identities (or cells) without a place, each followed by " (" + file + ")".
  std::vector<std::string> yer;
};

// The book from the template's bytes and the answers in order. An answer
// that does not open is named on the report and takes no part. Fails with
// a Turkish lib::Error when the template does not open or a sheet cannot be
// written ("Şablona yazılamadı (Sayfa1).").
KimlikKitabiSonucu sabitKimlikUret(lib::Bytes sablon, std::span<const KimlikCevabi> cevaplar);

}  // namespace drv
