/*
 * Makes download file names: dosyaAdi turns a form's subject into a base that may keep Turkish
 * letters, the birlesik functions wrap it in a prefix and extension, and asciiAd reduces the
 * finished name to ASCII. asciiAd goes last, since it needs the extension in place to set it
 * aside.
 */
#include "app/cikti/dosya_adi.hpp"

#include "lib/text/utf8.hpp"

namespace drv {

namespace {

bool asciiHarfRakam(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool turkceHarf(char32_t c) {
  switch (c) {
    case U'ç': case U'ğ': case U'ı': case U'ö': case U'ş': case U'ü':
    case U'Ç': case U'Ğ': case U'İ': case U'Ö': case U'Ş': case U'Ü': return true;
    default: return false;
  }
}

// The base limit counts characters, so 60 Turkish letters take 120 bytes; the other limit applies
// to pure ASCII, where both are the same.
constexpr std::size_t k_taban_uzunlugu = 60;
constexpr std::size_t k_ad_uzunlugu = 80;

}  // namespace

char asciiKarsilik(char32_t c) {
  switch (c) {
    case U'ç': return 'c';
    case U'ğ': return 'g';
    case U'ı': return 'i';
    case U'ö': return 'o';
    case U'ş': return 's';
    case U'ü': return 'u';
    case U'â': return 'a';
    case U'î': return 'i';
    case U'û': return 'u';
    case U'Ç': return 'C';
    case U'Ğ': return 'G';
    case U'İ': return 'I';
    case U'Ö': return 'O';
    case U'Ş': return 'S';
    case U'Ü': return 'U';
    default: return 0;
  }
}

std::string dosyaAdi(std::string_view konu) {
  if (konu.empty()) konu = "form";
  std::string out;
  std::size_t karakter = 0;
  bool alt = false;  // the last character written is a replacement "_"
  for (std::size_t i = 0; i < konu.size() && karakter < k_taban_uzunlugu;) {
    const std::size_t bas = i;
    const char32_t c = lib::text::decode_utf8(konu, i);
    if (asciiHarfRakam(c) || c == '_' || turkceHarf(c)) {
      // Decoding has moved `i` past the character, so this copies its original bytes, however many
      // there are.
      out.append(konu.substr(bas, i - bas));
      alt = false;
    } else if (!alt) {
      out += '_';
      alt = true;
    } else {
      // Skips the counter, so dropped characters do not use up the length limit.
      continue;
    }
    ++karakter;
  }
  return out;
}

std::string birlesikExcelAdi(std::string_view taban) {
  return std::string("Birlesik_").append(taban).append(".xlsx");
}

std::string birlesikWordAdi(std::string_view taban, std::string_view parcaAdi) {
  std::string ad = std::string("Birlesik_").append(taban);
  if (!parcaAdi.empty()) {
    ad += '_';
    // Only spaces and slashes are replaced here; Turkish letters in a part's name stay until
    // asciiAd.
    for (const char c : parcaAdi) ad += (c == ' ' || c == '/') ? '_' : c;
  }
  return ad.append(".docx");
}

std::string asciiAd(std::string_view ad) {
  std::string_view uzanti;
  const auto nokta = ad.rfind('.');
  // A dot at the very end starts no extension and stays in the name.
  if (nokta != std::string_view::npos && nokta + 1 < ad.size()) {
    const std::string_view aday = ad.substr(nokta + 1);
    bool uygun = true;
    // One unfit character rejects the whole extension: "a.b c" is treated as a name without one
    // and becomes "a.b_c".
    for (const char c : aday) uygun = uygun && asciiHarfRakam(static_cast<unsigned char>(c));
    if (uygun) {
      uzanti = aday;
      ad = ad.substr(0, nokta);
    }
  }
  std::string govde;
  for (std::size_t i = 0; i < ad.size();) {
    const char32_t c = lib::text::decode_utf8(ad, i);
    char yaz = '_';
    if (asciiHarfRakam(c) || c == '_' || c == '.' || c == '-') {
      yaz = static_cast<char>(c);
    } else if (const char a = asciiKarsilik(c)) {
      yaz = a;
    }
    // Looks at what was written, so a "_" from the input and a replaced character merge: "a_ b"
    // becomes "a_b".
    if (yaz == '_' && !govde.empty() && govde.back() == '_') continue;
    govde += yaz;
  }
  const auto ilk = govde.find_first_not_of('_');
  govde = ilk == std::string::npos ? std::string() : govde.substr(ilk, govde.find_last_not_of('_') - ilk + 1);
  // Reached by ".docx", for example, whose name part is empty; the result is "dosya.docx".
  if (govde.empty()) govde = "dosya";
  // `govde` holds only ASCII by now, so the cut cannot split a character. The extension is added
  // afterwards and does not count towards the 80.
  if (govde.size() > k_ad_uzunlugu) govde.resize(k_ad_uzunlugu);
  if (!uzanti.empty()) govde.append(".").append(uzanti);
  return govde;
}

}  // namespace drv
