/*
 * Checks single values against known formats: identity and tax numbers, IBAN, e-mail, telephone
 * and date. Each check returns nullopt when the value passes and a Turkish message for the first
 * fault found, so a filled result means failure. DOGRULAYICILAR ties each kind to its key, label
 * and function, and the lookups go through that table. dogrulayiciTahmin picks a kind from a
 * column heading, and maskeleGerekir reuses the checks to tell which values maske should hide.
 */
#include "app/kural/dogrula.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "app/denetim/tipler.hpp"
#include "app/kural/deger_oku.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/civil_date.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

bool rakam(char32_t c) noexcept { return c >= '0' && c <= '9'; }
bool buyukHarf(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Drops everything but ASCII digits, so separators and letters vanish without an error; a caller
// that minds letters must test for them first.
std::string rakamlari(std::string_view s) {
  std::string d;
  for (char c : s) {
    if (rakam(static_cast<unsigned char>(c))) d += c;
  }
  return d;
}

std::string bosluksuz(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t bas = i;
    // White space may take several bytes, so the text is decoded by character and the others are
    // copied as their original bytes.
    if (!jsBosluk(lib::text::decode_utf8(s, i))) out.append(s.substr(bas, i - bas));
  }
  return out;
}

// IBAN lengths of the ISO 13616 registry.
constexpr std::array<std::pair<std::string_view, int>, 73> IBAN_UZUNLUKLARI{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22}, {"BH", 22},
    {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DK", 18}, {"DO", 28},
    {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23},
    {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
    {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21},
    {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15},
    {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24}, {"SE", 24},
    {"SI", 19}, {"SK", 24}, {"SM", 27}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24},
    {"XK", 20},
}};

bool ibanBicimi(std::string_view s) {
  // The length comes first because the next lines read four characters without a further check.
  if (s.size() < 14 || s.size() > 34) return false;
  if (!buyukHarf(s[0]) || !buyukHarf(s[1]) || !rakam(static_cast<unsigned char>(s[2])) ||
      !rakam(static_cast<unsigned char>(s[3]))) {
    return false;
  }
  return std::all_of(s.begin() + 4, s.end(),
                     [](char c) { return buyukHarf(c) || rakam(static_cast<unsigned char>(c)); });
}

// ISO 13616: the first four characters moved to the end, letters as 10–35,
// the remainder of the whole number by 97 taken one digit at a time.
int ibanKalani(std::string_view s) {
  // Just the remainder is carried: up to 34 characters, letters counting two digits, would
  // overflow any built-in integer.
  int kalan = 0;
  const auto ekle = [&](int rakamDegeri) { kalan = (kalan * 10 + rakamDegeri) % 97; };
  const auto isle = [&](char c) {
    if (buyukHarf(c)) {
      // A letter is fed as two digits: T is 19 + 10 = 29, so first 2, then 9.
      const int v = c - 'A' + 10;
      ekle(v / 10);
      ekle(v % 10);
    } else {
      ekle(c - '0');
    }
  };
  for (char c : s.substr(4)) isle(c);
  for (char c : s.substr(0, 4)) isle(c);
  return kalan;
}

// Rejects an empty part, white space, a second '@' and the separators of an address list.
bool epostaParcasi(std::string_view s, bool noktaYasak) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = lib::text::decode_utf8(s, i);
    if (jsBosluk(c) || c == '@' || c == ',' || c == ';' || (noktaYasak && c == '.')) return false;
  }
  return true;
}

// Whether `parca` stands in `s` between word breaks (anything but a-z, 0-9).
bool kelimeVar(std::string_view s, std::string_view parca) {
  // An underscore counts as part of a word too, so "tc" is not found in "tc_no". Capitals would
  // count as breaks, so the text is expected in lower case.
  const auto kelimeHarfi = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
  for (std::size_t i = s.find(parca); i != std::string_view::npos; i = s.find(parca, i + 1)) {
    const std::size_t son = i + parca.size();
    if ((i == 0 || !kelimeHarfi(s[i - 1])) && (son == s.size() || !kelimeHarfi(s[son]))) return true;
  }
  return false;
}

bool iceriyor(std::string_view s, std::initializer_list<std::string_view> parcalar) {
  return std::any_of(parcalar.begin(), parcalar.end(), [&](std::string_view p) { return s.find(p) != s.npos; });
}

bool kelimelerdenBiri(std::string_view s, std::initializer_list<std::string_view> kelimeler) {
  return std::any_of(kelimeler.begin(), kelimeler.end(), [&](std::string_view k) { return kelimeVar(s, k); });
}

std::string sayiMetni(long n) { return std::to_string(n); }

Dogrulama tarihParcalariniDenetle(long gun, long ay, long yil) {
  // The ranges are tested first, so the calendar check sees plausible numbers: month 13 gets the
  // first message, 31.02.2024 the second.
  if (ay < 1 || ay > 12 || gun < 1 || gun > 31) return "Tarih geçersiz (ay/gün)";
  if (!gercekGun(yil, ay, gun)) {
    return "Tarih takvimde yok (" + sayiMetni(gun) + "." + sayiMetni(ay) + "." + sayiMetni(yil) + ")";
  }
  if (yil < 1900 || yil > 2100) return "Tarih yılı beklenen aralıkta değil (" + sayiMetni(yil) + ")";
  return std::nullopt;
}

}  // namespace

Dogrulama dogrulaTc(const Deger& deger) {
  switch (tcSorunu(deger)) {
    case TcSorunu::yok: return std::nullopt;
    case TcSorunu::haneSayisi: return "T.C. kimlik no 11 haneli olmalı";
    case TcSorunu::sifirIleBaslar: return "T.C. kimlik no 0 ile başlayamaz";
    case TcSorunu::onuncuHane: return "T.C. kimlik no sağlama (10. hane) hatalı";
    case TcSorunu::onbirinciHane: return "T.C. kimlik no sağlama (11. hane) hatalı";
  }
  return std::nullopt;
}

Dogrulama dogrulaVkn(const Deger& deger) {
  const std::string d = rakamlari(metne(deger));
  // Missing leading zeros are not filled in, so a number that lost one fails here.
  if (d.size() != 10) return "Vergi kimlik no 10 haneli olmalı";
  int toplam = 0;
  for (int i = 0; i < 9; ++i) {
    // Each of the first nine digits gets 9 to 1 added by position, modulo 10, then is multiplied
    // by 512 down to 2, modulo 9. In 1234567890 each sum is 10, so t and the total are 0 and the
    // check digit must be 0, which it is.
    const int t = (d[static_cast<std::size_t>(i)] - '0' + 9 - i) % 10;
    int u = (t * (1 << (9 - i))) % 9;
    // The factors are powers of two, so a nonzero t leaves remainder 0 only when it is 9; it then
    // counts as 9.
    if (t != 0 && u == 0) u = 9;
    toplam += u;
  }
  // The outer modulo turns 10 into 0 when the total is a multiple of ten.
  if (d[9] - '0' != (10 - toplam % 10) % 10) return "Vergi kimlik no sağlama hanesi hatalı";
  return std::nullopt;
}

Dogrulama dogrulaIban(const Deger& deger) {
  std::string s = bosluksuz(metne(deger));
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
  if (s.empty()) return "IBAN boş";
  if (!ibanBicimi(s)) return "IBAN biçimi hatalı (ülke kodu + 2 kontrol hanesi + hesap)";
  const std::string_view ulke = std::string_view(s).substr(0, 2);
  // A country outside the table gets no length check and is judged by its checksum alone.
  for (const auto& [kod, uzunluk] : IBAN_UZUNLUKLARI) {
    if (kod == ulke && static_cast<std::size_t>(uzunluk) != s.size()) {
      return "IBAN uzunluğu " + std::string(ulke) + " için " + std::to_string(uzunluk) + " olmalı (" +
             std::to_string(s.size()) + " var)";
    }
  }
  if (ibanKalani(s) != 1) return "IBAN sağlama toplamı (mod 97) hatalı";
  return std::nullopt;
}

Dogrulama dogrulaEposta(const Deger& deger) {
  const std::string metin = metne(deger);
  const std::string_view s = jsKirp(metin);
  if (s.empty()) return "E-posta boş";
  const std::size_t et = s.find('@');
  const std::size_t nokta = s.rfind('.');
  // The last dot must follow the '@'. If it follows directly, the middle part is empty and
  // epostaParcasi refuses it.
  bool gecerli = et != s.npos && nokta != s.npos && nokta > et;
  if (gecerli) {
    const std::string_view son = s.substr(nokta + 1);
    gecerli = epostaParcasi(s.substr(0, et), false) && epostaParcasi(s.substr(et + 1, nokta - et - 1), false) &&
              epostaParcasi(son, true) && lib::text::utf16_length(son) >= 2;
  }
  if (!gecerli) return "E-posta biçimi hatalı";
  return std::nullopt;
}

Dogrulama dogrulaTelefon(const Deger& deger) {
  // A numeric cell is rounded to a whole number first, so decimals do not count as digits of the
  // telephone number.
  const std::string metin = deger.sayi_mi() && std::isfinite(deger.sayi())
                                ? lib::text::js_number_to_string(std::floor(deger.sayi() + 0.5))
                                : metne(deger);
  const std::string_view s = jsKirp(metin);
  if (s.empty()) return "Telefon boş";
  for (std::size_t i = 0; i < s.size();) {
    if (harfMi(lib::text::decode_utf8(s, i))) return "Telefon harf içeriyor";
  }
  const std::string d = rakamlari(s);
  if (d.size() < 7 || d.size() > 15) {
    return "Telefon hane sayısı hatalı (" + std::to_string(d.size()) + "; 7–15 beklenir)";
  }
  // Numbers that start with 0 or 90 are held to 10 to 12 digits: 0 and ten digits make 11, 90 and
  // ten digits make 12, but 0090 and ten digits make 14 and fail.
  if ((d.starts_with("0") || d.starts_with("90")) && (d.size() < 10 || d.size() > 12)) {
    return "Telefon hane sayısı Türkiye numarası için uygun değil";
  }
  return std::nullopt;
}

Dogrulama dogrulaTarih(const Deger& deger) {
  if (bosMu(deger)) return "Tarih boş";
  if (deger.sayi_mi()) {
    const double n = deger.sayi();
    // Written as a negation so that NaN fails as well. Serial 80000 lies beyond the year 2100, so
    // the year check that follows still matters.
    if (!(n >= 1 && n <= 80000)) return "Tarih sayısı geçersiz";
    // Serial 1 is 31 December 1899 and fails for its year; 2 is 1 January 1900 and passes.
    const lib::text::CivilDate d =
        lib::text::civil_from_days(static_cast<std::int64_t>(std::floor(n)) + lib::text::days_from_civil(1899, 12, 30));
    return tarihParcalariniDenetle(d.day, d.month, static_cast<long>(d.year));
  }
  const std::string metin = metne(deger);
  const std::optional<TarihParcalari> p = tarihParcalari(jsKirp(metin));
  if (!p) return "Tarih biçimi tanınmadı (gg.aa.yyyy beklenir)";
  return tarihParcalariniDenetle(p->gun, p->ay, p->yil);
}

// The position of a row must equal the numeric value of its enumerator, because the functions
// below index the table with it.
const std::array<DogrulayiciSatiri, 6> DOGRULAYICILAR{{
    {Dogrulayici::tc, "tc", "T.C. kimlik no", &dogrulaTc},
    {Dogrulayici::vkn, "vkn", "Vergi kimlik no", &dogrulaVkn},
    {Dogrulayici::iban, "iban", "IBAN", &dogrulaIban},
    {Dogrulayici::eposta, "eposta", "E-posta", &dogrulaEposta},
    {Dogrulayici::telefon, "telefon", "Telefon", &dogrulaTelefon},
    {Dogrulayici::tarih, "tarih", "Tarih", &dogrulaTarih},
}};

Dogrulama dogrula(Dogrulayici dogrulayici, const Deger& deger) {
  return DOGRULAYICILAR[static_cast<std::size_t>(dogrulayici)].fonksiyon(deger);
}

std::optional<Dogrulayici> dogrulayiciOku(std::string_view ad) noexcept {
  for (const DogrulayiciSatiri& s : DOGRULAYICILAR) {
    if (s.ad == ad) return s.dogrulayici;
  }
  return std::nullopt;
}

std::string_view dogrulayiciAdi(Dogrulayici dogrulayici) noexcept {
  return DOGRULAYICILAR[static_cast<std::size_t>(dogrulayici)].ad;
}

std::string_view dogrulayiciEtiketi(Dogrulayici dogrulayici) noexcept {
  return DOGRULAYICILAR[static_cast<std::size_t>(dogrulayici)].etiket;
}

std::optional<Dogrulayici> dogrulayiciTahmin(std::string_view b) {
  // Must come before the identity number, since "vergi kimlik no" also contains "kimlik no".
  if (iceriyor(b, {"vergi no", "vergi numarasi", "vergi kimlik no", "vergi kimlik numarasi"}) || b == "vkn") {
    return Dogrulayici::vkn;
  }
  // The short forms must stand as whole words, or "tc" would be found inside longer ones.
  if (kelimelerdenBiri(b, {"tc", "t c", "tckn"}) || iceriyor(b, {"kimlik no", "kimlik numarasi", "tc kimlik"})) {
    return Dogrulayici::tc;
  }
  if (iceriyor(b, {"iban"})) return Dogrulayici::iban;
  if (kelimelerdenBiri(b, {"e posta", "eposta", "e mail", "email"}) || b == "mail") return Dogrulayici::eposta;
  // "tel" is matched as a word, so "otel" is not taken for a telephone column.
  if (iceriyor(b, {"telefon", "tel no", "cep", "gsm", "phone", "mobile"}) || kelimeVar(b, "tel")) {
    return Dogrulayici::telefon;
  }
  if (iceriyor(b, {"tarih", "date", "dogum"})) return Dogrulayici::tarih;
  return std::nullopt;
}

std::string maske(std::string_view deger) {
  const std::u16string s = lib::text::to_utf16(bosluksuz(deger));
  // Up to six units come back unmasked, without their white space; longer values keep the first
  // three and last two. The length is preserved: 12345678901 has 11 units, so six stars give
  // 123******01.
  if (s.size() <= 6) return lib::text::from_utf16(s);
  const std::size_t gizli = std::max<std::size_t>(1, s.size() - 5);
  return lib::text::from_utf16(s.substr(0, 3)) + std::string(gizli, '*') +
         lib::text::from_utf16(s.substr(s.size() - 2));
}

bool maskeleGerekir(std::string_view deger) {
  const Deger d(deger);
  // The checks return nothing on success, so the negation reads "is valid".
  if (!dogrulaTc(d) || !dogrulaIban(d)) return true;
  // A date passes the telephone's digit count; it is no personal number.
  return !dogrulaTelefon(d) && !tarihParcalari(jsKirp(deger));
}

}  // namespace drv
