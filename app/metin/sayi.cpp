/*
 * Reads numbers out of cell text, and decides whether a cell stands for "no value" and whether two
 * sender codes match. Both number readers peel a working copy of the text down to a plain decimal
 * with at most one dot and pass it to parse_decimal only once its whole shape has been checked, so
 * doubtful text gives nothing rather than a partial number. Digits and thousands groups are
 * scanned byte by byte; white space, currencies and units are matched by code point, backwards
 * from the end where they trail. The calls share no state beyond constant tables.
 */
#include "app/metin/sayi.hpp"

#include <array>
#include <cmath>
#include <string>

#include "app/metin/norm.hpp"
#include "lib/text/decimal.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

constexpr std::size_t yok = std::string_view::npos;

bool rakam(char c) noexcept { return c >= '0' && c <= '9'; }

// Counts the digits from `pos` on; a `pos` at or past the end gives 0, so callers may pass the
// position after a separator without checking it.
std::size_t rakamSay(std::string_view s, std::size_t pos) noexcept {
  std::size_t n = 0;
  while (pos + n < s.size() && rakam(s[pos + n])) ++n;
  return n;
}

bool hepRakam(std::string_view s) noexcept { return !s.empty() && rakamSay(s, 0) == s.size(); }

// One to three digits and at least one group of `ayirac` and exactly three
// digits, from `pos`; the position after the last group, or npos. A group
// cut short leaves the position on its separator for the caller to reject.
std::size_t binlikGruplari(std::string_view s, std::size_t pos, char ayirac,
                           std::size_t* grupSayisi = nullptr) noexcept {
  const std::size_t bas = rakamSay(s, pos);
  if (bas < 1 || bas > 3) return yok;
  pos += bas;
  std::size_t grup = 0;
  // The group must be exactly three digits: "1.2345" stops at once with no group and gives npos,
  // while "1.234.56" stops on the second dot, which kesirleBiter then refuses.
  while (pos < s.size() && s[pos] == ayirac && rakamSay(s, pos + 1) == 3) {
    pos += 4;
    ++grup;
  }
  // Written even when no group was found, but not when the leading digits fail, so the caller must
  // initialise it.
  if (grupSayisi != nullptr) *grupSayisi = grup;
  return grup == 0 ? yok : pos;
}

// At `pos`: nothing left, or a separator from `ayiraclar` then digits to the end.
bool kesirleBiter(std::string_view s, std::size_t pos, std::string_view ayiraclar) noexcept {
  if (pos == s.size()) return true;
  if (ayiraclar.find(s[pos]) == yok) return false;
  const std::size_t n = rakamSay(s, pos + 1);
  // At least one digit must follow the separator, so "12," is refused.
  return n > 0 && pos + 1 + n == s.size();
}

// "1.234", "12.345.678,9": dot thousands with an optional comma fraction.
bool noktaBinlikli(std::string_view s) noexcept {
  // A single group is enough, so "1.234" is read as 1234 and not as 1.234.
  const std::size_t son = binlikGruplari(s, 0, '.');
  return son != yok && kesirleBiter(s, son, ",");
}

// Digits, optionally one `nokta` and digits: the only shape read as a number.
bool duzOndalik(std::string_view s, char nokta) noexcept {
  const std::size_t n = rakamSay(s, 0);
  return n > 0 && kesirleBiter(s, n, std::string_view(&nokta, 1));
}

// Compacts in place: the write position never passes the read position, so no unread character is
// overwritten.
void sil(std::string& s, char c) {
  std::size_t yaz = 0;
  for (const char k : s) {
    if (k != c) s[yaz++] = k;
  }
  s.resize(yaz);
}

// The code point that ends at `son`, and where it begins.
char32_t oncekiHarf(std::string_view s, std::size_t son, std::size_t& bas) noexcept {
  // Requires `son` > 0. Steps back over at most three continuation bytes, the longest tail of a
  // UTF-8 sequence, then decodes forwards; the result counts only if that decoding ends exactly at
  // `son`.
  std::size_t p = son - 1;
  while (p > 0 && son - p < 4 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
  std::size_t q = p;
  const char32_t c = lib::text::decode_utf8(s, q);
  if (q != son) {  // malformed: the last byte stands alone
    bas = son - 1;
    return lib::text::replacement_character;
  }
  bas = p;
  return c;
}

// Case folding for the currency and unit words: ASCII letters, and the
// Turkish capitals with their small letters (dotted and dotless I both meet
// at i, as a user typing "KİŞİ" or "KIŞI" means "kişi").
char32_t katla(char32_t c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  switch (c) {
    case U'Ç': return U'ç';
    case U'Ğ': return U'ğ';
    case U'Ö': return U'ö';
    case U'Ş': return U'ş';
    case U'Ü': return U'ü';
    case U'İ': case U'ı': return U'i';
    default: return c;
  }
}

// Length in bytes of `kelime` at the start of `s[pos..]`, ignoring case, or 0.
std::size_t basindaKelime(std::string_view s, std::size_t pos, std::u32string_view kelime) noexcept {
  // Returning 0 for "no match" works because the words are not empty. What follows the word is not
  // examined.
  std::size_t p = pos;
  for (const char32_t k : kelime) {
    if (p >= s.size() || katla(lib::text::decode_utf8(s, p)) != k) return 0;
  }
  return p - pos;
}

// Where `kelime` begins when it ends `s` at `son`, ignoring case, or npos.
std::size_t sondaKelime(std::string_view s, std::size_t son, std::u32string_view kelime) noexcept {
  // A word that fills the whole text begins at 0, a valid result, so failure has to be npos.
  std::size_t p = son;
  for (auto i = kelime.size(); i-- > 0;) {
    if (p == 0) return yok;
    std::size_t bas = 0;
    if (katla(oncekiHarf(s, p, bas)) != kelime[i]) return yok;
    p = bas;
  }
  return p;
}

constexpr std::array<std::u32string_view, 7> paraBirimleri{U"₺", U"tl", U"try", U"$", U"€", U"usd", U"eur"};

// Entries must be in the form katla produces, or they can never match. It does not fold ö to o or
// ş to s, so spellings such as "dönüm" and "donum" are listed separately.
constexpr std::array<std::u32string_view, 38> birimler{
    U"%",     U"₺",     U"tl",    U"try",    U"usd",   U"eur",   U"$",     U"€",
    U"ton",   U"tn",    U"kg",    U"gr",     U"lt",    U"litre", U"m2",    U"m3",
    U"m²",    U"m³",    U"ha",    U"da",     U"dekar", U"hektar", U"donum", U"dönüm",
    U"adet",  U"kişi",  U"kisi",  U"öğrenci", U"ogrenci", U"saat", U"gün",  U"gun",
    U"km",    U"mt",    U"metre", U"cm",     U"mm",    U"kwh"};

// Removes one trailing unit with the spaces before it and a dot after it.
void birimSil(std::string& s) {
  std::size_t son = s.size();
  // The dot is only skipped here; it goes with the resize below when a unit matches. "5 kg."
  // becomes "5", but "5." stays as it is and is refused later.
  if (son > 0 && s[son - 1] == '.') --son;
  for (const auto birim : birimler) {
    std::size_t bas = sondaKelime(s, son, birim);
    if (bas == yok) continue;
    while (bas > 0) {
      std::size_t once = 0;
      if (!jsBosluk(oncekiHarf(s, bas, once))) break;
      bas = once;
    }
    s.resize(bas);
    return;
  }
}

void kirpYerinde(std::string& s) {
  // `k` points into `s`, so its offset is taken before either erase. The tail goes first because
  // erasing the front would shift the positions.
  const std::string_view k = jsKirp(s);
  const auto bas = static_cast<std::size_t>(k.data() - s.data());
  s.erase(bas + k.size());
  s.erase(0, bas);
}

// Spaces that spreadsheets put between thousands.
std::string bosluklariDuzelt(std::string_view metin) {
  std::string s;
  s.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size();) {
    // compare clamps at the end of the text, so a sequence cut short does not match and its bytes
    // are copied unchanged. Plain spaces are needed because the group scanner takes a one-byte
    // separator.
    if (metin.compare(i, 2, "\xC2\xA0") == 0) {
      s += ' ';
      i += 2;
    } else if (metin.compare(i, 3, "\xE2\x80\xAF") == 0 || metin.compare(i, 3, "\xE2\x80\x89") == 0) {
      s += ' ';
      i += 3;
    } else {
      s += metin[i++];
    }
  }
  return s;
}

}  // namespace

bool jsBosluk(char32_t c) noexcept {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::size_t jsBoslukAtla(std::string_view s, std::size_t pos) noexcept {
  while (pos < s.size()) {
    std::size_t q = pos;
    if (!jsBosluk(lib::text::decode_utf8(s, q))) break;
    pos = q;
  }
  return pos;
}

std::string_view jsKirp(std::string_view metin) noexcept {
  const std::size_t bas = jsBoslukAtla(metin, 0);
  std::size_t son = metin.size();
  // Stopping at `bas` makes a text of white space alone an empty view instead of running back past
  // its start.
  while (son > bas) {
    std::size_t once = 0;
    if (!jsBosluk(oncekiHarf(metin, son, once))) break;
    son = once;
  }
  return metin.substr(bas, son - bas);
}

std::optional<double> num(const Deger& deger) {
  if (deger.sayi_mi()) return deger.sayi();
  if (!deger.metin_mi()) return std::nullopt;  // null, or a boolean's "true"/"false"
  std::string s(jsKirp(deger.metin()));
  // The value is not divided: "%5" gives 5. The sign is looked for afterwards, so "%-5" gives -5.
  // The text is not trimmed again, so "5 %" is refused.
  if (const auto yuzde = s.find('%'); yuzde != yok) s.erase(yuzde, 1);
  const std::size_t isaret = !s.empty() && s[0] == '-' ? 1 : 0;
  const std::string_view govde = std::string_view(s).substr(isaret);
  // The dots must go before the comma becomes one: "-1.234,5" turns into "-1234,5", then
  // "-1234.5". Without thousands dots, "1,234" gives 1.234.
  if (noktaBinlikli(govde)) sil(s, '.');
  if (const auto virgul = s.find(','); virgul != yok) s[virgul] = '.';
  // The body is taken from `s` afresh because the edits above may have left `govde` out of date.
  if (!duzOndalik(std::string_view(s).substr(isaret), '.')) return std::nullopt;
  return lib::text::parse_decimal(s);
}

std::optional<double> sayiOku(const Deger& deger) {
  if (deger.sayi_mi()) {
    if (!std::isfinite(deger.sayi())) return std::nullopt;
    return deger.sayi();
  }
  if (!deger.metin_mi()) return std::nullopt;
  std::string s = bosluklariDuzelt(deger.metin());
  kirpYerinde(s);
  if (s.empty()) return std::nullopt;

  // Typographic minus signs, with the spaces after them.
  for (const std::string_view tire : {"\xE2\x88\x92", "\xE2\x80\x93", "\xE2\x80\x94"}) {
    if (s.compare(0, tire.size(), tire) == 0) {
      // Keeps one byte in front of the number, which the next line overwrites with '-'. Each of
      // these signs is three bytes long, so there is always one to keep.
      s.erase(0, jsBoslukAtla(s, tire.size()) - 1);
      s[0] = '-';
      break;
    }
  }

  for (const auto para : paraBirimleri) {
    if (const std::size_t n = basindaKelime(s, 0, para); n > 0) {
      s.erase(0, jsBoslukAtla(s, n));
      break;
    }
  }
  if (!s.empty() && s[0] == '%') s.erase(0, jsBoslukAtla(s, 1));

  // Two passes allow two trailing units: "100 USD $" loses "$", then "USD". This comes before the
  // parentheses test, so "(100) TL" ends with its bracket by then.
  for (int tur = 0; tur < 2; ++tur) {
    birimSil(s);
    kirpYerinde(s);
  }

  bool eksi = false;
  // The first bracket after the opening one must be the last character, so "(5)(6)" does not count
  // as one enclosed number.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')' &&
      s.find_first_of("()", 1) == s.size() - 1) {
    eksi = true;
    s = s.substr(1, s.size() - 2);
  }
  if (!s.empty() && s[0] == '-') {
    // A minus inside parentheses cancels them: "(-5)" gives 5.
    eksi = !eksi;
    s.erase(0, jsBoslukAtla(s, 1));
  } else if (!s.empty() && s[0] == '+') {
    s.erase(0, jsBoslukAtla(s, 1));
  }

  // From here on the text is ASCII and starts with a digit, so the steps below can work on bytes.
  if (s.empty() || !rakam(s[0]) || s.find_first_not_of("0123456789.,' ") != yok) return std::nullopt;
  sil(s, '\'');

  // Spaces must form proper thousands: "12 345,6" passes, "12 34" is refused. Once they are
  // removed at least four digits lead, so a remaining separator can only be read as a decimal one.
  if (s.find(' ') != yok) {
    const std::size_t son = binlikGruplari(s, 0, ' ');
    if (son == yok || !kesirleBiter(s, son, ".,")) return std::nullopt;
    sil(s, ' ');
  }

  std::size_t virgulGrubu = 0;
  const std::size_t virgulSonu = binlikGruplari(s, 0, ',', &virgulGrubu);
  const std::size_t ilkVirgul = s.find(',');
  // The order settles ambiguous shapes: "1.234,5" gives 1234.5 by its dots; "1,234.5" and
  // "1,234,567" lose their commas; a lone "1,234" has one group and no dot, so it falls through to
  // the decimal comma and gives 1.234.
  if (noktaBinlikli(s)) {
    sil(s, '.');
    if (const auto virgul = s.find(','); virgul != yok) s[virgul] = '.';
  } else if (virgulSonu != yok &&
             ((virgulSonu < s.size() && s[virgulSonu] == '.' && kesirleBiter(s, virgulSonu, ".")) ||
              (virgulSonu == s.size() && virgulGrubu >= 2))) {
    sil(s, ',');
  } else if (ilkVirgul != yok && ilkVirgul > 0 && rakamSay(s, 0) == ilkVirgul &&
             hepRakam(std::string_view(s).substr(ilkVirgul + 1))) {
    s[ilkVirgul] = '.';
  } else if (!duzOndalik(s, '.')) {
    return std::nullopt;
  }

  const auto deger_ = lib::text::parse_decimal(s);
  if (!deger_) return std::nullopt;
  return eksi ? -*deger_ : *deger_;
}

bool bosJeton(const Deger& deger) {
  // Null and blank text are not placeholders; bosMu covers those.
  if (deger.bos()) return false;
  const std::string metin = bosluklariDuzelt(metne(deger));
  const std::string_view s = jsKirp(metin);
  if (s.empty()) return false;

  bool hepsiDolgu = true;
  // Ends at the first character that is not filler. Spaces between fillers are allowed, so "- - -"
  // counts.
  for (std::size_t pos = 0; pos < s.size() && hepsiDolgu;) {
    const char32_t c = lib::text::decode_utf8(s, pos);
    switch (c) {
      case U'-': case U'–': case U'—': case U'−': case U'.': case U'?': case U'*': case U'_':
      case U'x': case U'X':
        break;
      default:
        hepsiDolgu = jsBosluk(c);
    }
  }
  if (hepsiDolgu) return true;

  if (s.front() == '#') {
    if (s.back() == '!' || s.back() == '?') return true;
    for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
      // Setting bit 0x20 lower-cases ASCII letters, so "n/a" is found in either case and anywhere
      // after the '#', even with more text behind it.
      if ((s[i] | 0x20) == 'n' && s[i + 1] == '/' && (s[i + 2] | 0x20) == 'a') return true;
    }
  }

  // Entries are compared with the whole normalised key, so they must be written in that form:
  // "N.A." arrives as "n a" and "Boş" as "bos".
  static constexpr std::array<std::string_view, 14> yokAnlamli{
      "yok", "yoktur", "n a", "n/a", "na", "nan", "null", "nil", "none",
      "belirsiz", "bilinmiyor", "bilinmez", "bos", "tbd"};
  const std::string anahtar = norm(s);
  for (const auto y : yokAnlamli) {
    if (anahtar == y) return true;
  }
  return false;
}

bool kodEsit(const Deger& a, const Deger& b) {
  // These strings own the text that `x` and `y` view, so they must live until the end of the
  // function.
  const std::string metinA = metne(a);
  const std::string metinB = metne(b);
  std::string_view x = jsKirp(metinA);
  std::string_view y = jsKirp(metinB);
  if (x.empty() || y.empty()) return false;
  if (x == y) return true;
  // Digit codes are compared as text, so length cannot overflow or round them: "007" equals "7".
  // An all-zero code keeps its last digit, so "000" equals "0".
  if (hepRakam(x) && hepRakam(y)) {
    const auto sifirsiz = [](std::string_view s) {
      const std::size_t ilk = s.find_first_not_of('0');
      return s.substr(ilk == yok ? s.size() - 1 : ilk);
    };
    return sifirsiz(x) == sifirsiz(y);
  }
  // Codes with no letter or digit ("-", "...") are placeholders, not codes:
  // two of them must not make two senders one.
  const std::string anahtar = norm(x);
  return !anahtar.empty() && anahtar == norm(y);
}

std::string boslukTekle(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size());
  bool bosluk = false;
  for (std::size_t i = 0; i < metin.size();) {
    const std::size_t bas = i;
    if (jsBosluk(lib::text::decode_utf8(metin, i))) {
      bosluk = true;
      continue;
    }
    // The space is written only when another character follows and something precedes it, which
    // drops leading and trailing runs.
    if (bosluk && !sonuc.empty()) sonuc += ' ';
    bosluk = false;
    // Copies the source bytes instead of encoding the decoded character again, so malformed bytes
    // pass through unchanged.
    sonuc.append(metin.substr(bas, i - bas));
  }
  return sonuc;
}

}  // namespace drv
