#pragma once

// Correction requests: the letter each unit with errors gets, the lines
// listing its errors, and the units to write to.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/kural/kayitlar.hpp"

namespace drv {

inline constexpr std::string_view DUZ_SABLON =
    "Sayın {okul} yetkilisi,\n"
    "\n"
    "“{form}” için gönderdiğiniz formda düzeltilmesi ya da kontrol edilmesi gereken {sayi} nokta bulunmuştur:\n"
    "\n"
    "{hatalar}\n"
    "\n"
    "Formu düzelterek {sonTarih} tarihine kadar yeniden göndermenizi rica ederiz.\n"
    "\n"
    "{kurum}";

inline constexpr std::size_t HATA_SATIRI_SINIRI = 25;

// The values of the letter's placeholders; a missing one is empty.
struct DuzeltmeDegerleri {
  std::string okul, form, sonTarih, kurum, hatalar, sayi;
};

// Replaces {okul} {form} {sonTarih} {kurum} {hatalar} {sayi} in one pass:
// a value is never searched again, so a name holding "{hatalar}" stays as
// it is; other braces stay.
std::string doldurMetin(std::string_view sablon, const DuzeltmeDegerleri& degerler);

// Whether a value must not leave the machine in clear (an identity number,
// an IBAN, a telephone number); the caller supplies the validators.
using GizlemeSorusu = std::function<bool(const std::string&)>;

// A value with its spaces removed; up to 6 characters as it is, else its
// first 3 characters, a "*" for each further one but the last 2 (at least
// one), and its last 2.
std::string maskeMetni(std::string_view deger);

// The value as texts and files sent to a unit show it: masked when `gizle`
// says so.
std::string gonderilecekDeger(const std::string& deger, const GizlemeSorusu& gizle);

// "• Satır 3, Sütun: message (yazılan: value)" per error, then
// "• Sütun = total: message – lütfen kontrol edin" per outlier; beyond
// `sinir` lines the rest is counted in a last line. Joined with "\n".
std::string hataSatirlari(std::span<const HataKaydi> hatalar, std::span<const Aykiri> aykirilar,
                          std::size_t sinir = HATA_SATIRI_SINIRI, const GizlemeSorusu& gizle = {});

// One unit to ask for corrections.
struct DuzeltmeAlicisi {
  std::string anahtar;  // birimAnahtar
  std::string birim, kod;
  std::vector<std::string> dosyalar;  // distinct, in order of first error
  std::vector<HataKaydi> hatalar;
  std::vector<Aykiri> aykirilar;
  std::size_t sayi() const noexcept { return hatalar.size() + aykirilar.size(); }
};

// Errors and outliers grouped by unit key, most points first (ties keep the
// order of first appearance).
std::vector<DuzeltmeAlicisi> duzeltmeListesi(std::span<const HataKaydi> hatalar, std::span<const Aykiri> aykirilar);

// What a letter is filled with besides the unit's own part.
struct DuzeltmeIstegi {
  std::string sablon = std::string(DUZ_SABLON);
  std::string form;      // the subject; empty: "istenen form"
  std::string sonTarih;  // the long date (uzunTarih)
  std::string kurum;
  std::size_t sinir = HATA_SATIRI_SINIRI;
  GizlemeSorusu gizle;
};

// The unit's letter.
std::string duzeltmeMetni(const DuzeltmeAlicisi& alici, const DuzeltmeIstegi& istek);

// Every unit's letter under a line "===== unit =====", separated by empty
// lines, with `satirSonu` as the line end throughout.
std::string tumDuzeltmeMetinleri(std::span<const DuzeltmeAlicisi> alicilar, const DuzeltmeIstegi& istek,
                                 std::string_view satirSonu = "\n");

// The name a unit goes by in texts: its name, or "(adsız)".
std::string aliciAdi(const DuzeltmeAlicisi& alici);

// A file-name part: Turkish letters in ASCII, every run of anything but
// letters, digits, "_" and "-" as one "_", no "_" at either end, at most 60
// characters; "birim" when nothing is left.
std::string guvenliAd(std::string_view metin);

// A civil date in long Turkish form: "5 Ocak 2027".
std::string uzunTarih(int yil, int ay, int gun);

}  // namespace drv
