/*
 * Chains the file reader with the in-place reshaping of the record's sheets.
 */
#include "app/analiz/kaynak_oku.hpp"

#include "app/analiz/sayfa_bol.hpp"

namespace drv {

Kaynak kaynakOku(lib::Bytes bytes, std::string_view dosyaAdi) {
  Kaynak kaynak = dosyaOku(bytes, dosyaAdi);
  sayfaBirlestir(kaynak);
  return kaynak;
}

}  // namespace drv
