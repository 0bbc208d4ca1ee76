/*
 * Tests cell values against column types and suggests a type for a column from its header and
 * sample data. tipTahmin makes the suggestion, trying header words first and the blank form's
 * values last. denetle takes a type and a value, sends the value to the matching rule and turns a
 * failure into a message. The rules trim the text and then demand that the whole of it fits, so
 * trailing characters make a value fail. Nothing here keeps changing state; the static word sets
 * are filled once and then just read.
 */
#include "app/denetim/tipler.hpp"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>

#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/metin/tarih_metni.hpp"
#include "lib/text/utf16.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

// Accented letters outside this list, such as 'â', are not letters here, so a name holding one
// fails the name rules below.
bool harfMi(char32_t c) noexcept {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case U'ç': case U'Ç': case U'ğ': case U'Ğ': case U'ı': case U'İ':
    case U'ö': case U'Ö': case U'ş': case U'Ş': case U'ü': case U'Ü':
      return true;
    default:
      return false;
  }
}

namespace {

struct TipSatiri {
  Tip tip;
  std::string_view anahtar;
  std::string_view ad;
};

// The rows must stay in the order of the Tip enumerators, because tipAnahtari and tipAdi use the
// enum value as the index. The empty key of the first row is what makes tipOku("") give serbest.
constexpr std::array<TipSatiri, 9> TIP_TABLOSU{{
    {Tip::serbest, "", "(serbest)"},
    {Tip::sayi, "sayi", "Sayı"},
    {Tip::tarih, "tarih", "Tarih"},
    {Tip::tc, "tc", "TC kimlik no"},
    {Tip::telefon, "telefon", "Telefon"},
    {Tip::kurum, "kurum", ""},  // named by the unit type
    {Tip::ay, "ay", "Ay"},
    {Tip::yil, "yil", "Yıl"},
    {Tip::saat, "saat", "Saat"},
}};

bool rakam(char32_t c) noexcept { return c >= '0' && c <= '9'; }

// An empty text is false, so callers may read s[0] after a true result.
bool hepRakam(std::string_view s) noexcept {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Calls `uyar` on each decoded character until one fails; decode_utf8 moves i forward. An empty
// text gives true, so callers that need at least one character must check that themselves.
template <typename F>
bool hepsi(std::string_view s, F&& uyar) {
  for (std::size_t i = 0; i < s.size();) {
    if (!uyar(lib::text::decode_utf8(s, i))) return false;
  }
  return true;
}

// Gives 0 for an empty text, which is neither a letter nor a digit, so the name rules refuse it.
char32_t ilkKarakter(std::string_view s) {
  std::size_t i = 0;
  return s.empty() ? 0 : lib::text::decode_utf8(s, i);
}

bool iceriyor(std::string_view s, std::string_view parca) { return s.find(parca) != std::string_view::npos; }

// Words of a normalised key; every character outside a-z and 0-9 breaks.
std::vector<std::string_view> kelimeler(std::string_view anahtar) {
  std::vector<std::string_view> sonuc;
  std::size_t bas = 0;
  // The loop runs one step past the end so that the last word is closed like the others. The
  // results are views into `anahtar` and must not outlive it.
  for (std::size_t i = 0; i <= anahtar.size(); ++i) {
    const bool kelimeHarfi =
        i < anahtar.size() && ((anahtar[i] >= 'a' && anahtar[i] <= 'z') || (anahtar[i] >= '0' && anahtar[i] <= '9'));
    if (kelimeHarfi) continue;
    if (i > bas) sonuc.push_back(anahtar.substr(bas, i - bas));
    bas = i + 1;
  }
  return sonuc;
}

// Compares whole words, so "ad" is not found in "adet".
bool kelimeVar(std::string_view anahtar, std::initializer_list<std::string_view> aranan) {
  for (std::string_view k : kelimeler(anahtar)) {
    if (std::find(aranan.begin(), aranan.end(), k) != aranan.end()) return true;
  }
  return false;
}

// A whole text that is a real day: d.m.yyyy when `gunOnce`, else yyyy-m-d.
bool tarihMetni(std::string_view s, bool gunOnce) {
  std::size_t son = 0;
  const std::optional<TarihParcalari> p = tarihParcalari(s, &son);
  // son must reach the end of the text, or a date followed by other text would pass.
  return p && p->gunOnce == gunOnce && son == s.size() && gercekGun(p->yil, p->ay, p->gun);
}

// The text before a trailing weekday name (and the white space before it).
std::string_view gunAdiniAt(std::string_view s) {
  static const std::unordered_set<std::string_view> GUNLER{"pazartesi", "sali",  "carsamba", "persembe",
                                                            "cuma",      "cumartesi", "pazar"};
  // These hold the start and end of the last run of white space. A space that begins where the run
  // ended extends it; otherwise a new run starts. In "12.05.2024  Pazar" the run is bytes 10 to
  // 12, so the word starts at 12 and the kept text is the first 10 bytes.
  std::size_t sonBoslukBas = std::string_view::npos, sonBoslukSon = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t bas = i;
    if (jsBosluk(lib::text::decode_utf8(s, i))) {
      if (sonBoslukBas == std::string_view::npos || sonBoslukSon != bas) sonBoslukBas = bas;
      sonBoslukSon = i;
    }
  }
  // With no white space, or with just a leading run, there is nothing before the word to keep, so
  // the text comes back whole.
  if (sonBoslukBas == std::string_view::npos || sonBoslukBas == 0) return s;
  const std::string_view kelime = s.substr(sonBoslukSon);
  // Case is ignored the Turkish way: "SALI", "ÇARŞAMBA" and "PAZARTESİ" count.
  if (kelime.empty() || !hepsi(kelime, harfMi) || GUNLER.count(norm(kelime)) == 0) return s;
  return s.substr(0, sonBoslukBas);
}

// H:MM or H.MM, hours below 24.
bool saatMetni(std::string_view s) {
  std::size_t i = 0;
  const auto saat = rakamOku(s, i, 1, 2);
  if (!saat || i >= s.size() || (s[i] != ':' && s[i] != '.')) return false;
  ++i;
  const auto dakika = rakamOku(s, i, 2, 2);
  // The end test refuses text after the minutes: "9:30" passes, "9:30x" and "24:00" do not.
  return dakika && i == s.size() && *saat < 24 && *dakika < 60;
}

// Two times joined by '-' or '–', white space allowed around it.
bool saatAraligi(std::string_view s) {
  static constexpr std::string_view UZUN_TIRE = "\xE2\x80\x93";
  std::size_t ayrac = s.find('-');
  std::size_t uzunluk = 1;
  const std::size_t uzun = s.find(UZUN_TIRE);
  // The earlier of the two dashes splits the text, and uzunluk skips all three bytes of the long
  // one. A second dash stays in the right half and makes it fail, so "8:00-9:00-10:00" is refused.
  if (uzun != std::string_view::npos && (ayrac == std::string_view::npos || uzun < ayrac)) {
    ayrac = uzun;
    uzunluk = UZUN_TIRE.size();
  }
  if (ayrac == std::string_view::npos) return false;
  const std::string_view sol = s.substr(0, ayrac);
  const std::string_view sag = s.substr(ayrac + uzunluk);
  return saatMetni(jsKirp(sol)) && saatMetni(jsKirp(sag));
}

// One whole word matching an entry of IL_ADLARI is enough; other words may stand around it.
bool ilKelimesi(std::string_view anahtar) {
  static const std::unordered_set<std::string_view> iller(IL_ADLARI.begin(), IL_ADLARI.end());
  for (std::string_view k : kelimeler(anahtar)) {
    if (iller.count(k) != 0) return true;
  }
  return false;
}

// "TR", an optional '-' or white space, one to three digits.
bool trKodu(std::string_view s) {
  // The length test makes s[2] readable below. "TR06", "TR-6" and "TR 06" pass; "TR-" fails
  // because hepRakam refuses the empty rest.
  if (s.size() < 3 || (s[0] != 'T' && s[0] != 't') || (s[1] != 'R' && s[1] != 'r')) return false;
  std::size_t i = 2;
  if (s[i] == '-') {
    ++i;
  } else if (!rakam(static_cast<unsigned char>(s[i]))) {
    std::size_t j = i;
    if (!jsBosluk(lib::text::decode_utf8(s, j))) return false;
    i = j;
  }
  const std::string_view rakamlar = s.substr(i);
  return hepRakam(rakamlar) && rakamlar.size() <= 3;
}

// A plate number, a separator ('-', '.', '/' or a space, white space
// around it), then one to six letters or digits: "06-ANK", "06 ANK".
bool plakaEkli(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == 0 || !plakaMi(s.substr(0, i))) return false;
  bool boslukVar = false;
  const auto boslukAtla = [&]() {
    while (i < s.size()) {
      std::size_t j = i;
      const char32_t c = lib::text::decode_utf8(s, j);
      if (!jsBosluk(c)) break;
      // A plain space alone can serve as the separator; other white space is skipped but does not
      // count as one. "06ANK" has neither a space nor a mark and fails.
      if (c == ' ') boslukVar = true;
      i = j;
    }
  };
  boslukAtla();
  if (i < s.size() && (s[i] == '-' || s[i] == '.' || s[i] == '/')) {
    ++i;
    boslukAtla();
  } else if (!boslukVar) {
    return false;
  }
  const std::string_view ek = s.substr(i);
  std::size_t say = 0;
  // Counts characters, not bytes, so a Turkish letter counts once. An empty rest passes hepsi with
  // a count of 0 and is refused by the next line.
  if (!hepsi(ek, [&](char32_t c) { return ++say, harfMi(c) || rakam(c); })) return false;
  return say >= 1 && say <= 6;
}

bool kesme(char32_t c) { return c == '\'' || c == U'’'; }

// A directorate or institution written out by name: "Ankara Valiliği".
bool kurumAdiBicimi(std::string_view s) {
  if (lib::text::utf16_length(s) > 64 || !harfMi(ilkKarakter(s))) return false;
  if (!hepsi(s, [](char32_t c) {
        return harfMi(c) || jsBosluk(c) || c == '.' || kesme(c) || c == '(' || c == ')' || c == '-';
      })) {
    return false;
  }
  const std::string k = norm(s);
  // These are stems searched anywhere in the normalised text, so suffixed forms match too. Digits
  // were already refused above, so a name with a number in it does not get this far.
  for (std::string_view parca : {"mudurlug", "valilig", "kaymakamlig", "baskanlig", "genel mudur", "il milli",
                                 "ilce milli", "ubm", "bolge", "sube", "birim", "daire", "kurum", "okul", "lise",
                                 "merkez"}) {
    if (iceriyor(k, parca)) return true;
  }
  // "mem" must be a whole word, since as a part it would also match words like "memur".
  return kelimeVar(k, {"mem"});
}

// Looser than kurumAdiBicimi: digits and '/' are allowed, the text may start with a digit, and no
// institution word is needed.
bool ilceAdiBicimi(std::string_view s) {
  if (lib::text::utf16_length(s) > 80) return false;
  const char32_t ilk = ilkKarakter(s);
  if (!harfMi(ilk) && !rakam(ilk)) return false;
  return hepsi(s, [](char32_t c) {
    return harfMi(c) || rakam(c) || jsBosluk(c) || c == '.' || kesme(c) || c == '(' || c == ')' || c == '-' ||
           c == '/';
  });
}

// Accepts a root alone or with one listed ending: "tutari" is "tutar" plus "i" and passes, while
// "tutarsiz" leaves "siz" and fails.
bool sonEkli(std::string_view kelime, std::initializer_list<std::string_view> kokler) {
  static constexpr std::array<std::string_view, 11> EKLER{"i",  "si", "u",  "su", "lari", "leri",
                                                          "lar", "ler", "ni", "ti", "ki"};
  for (std::string_view kok : kokler) {
    if (kelime.substr(0, kok.size()) != kok) continue;
    const std::string_view ek = kelime.substr(kok.size());
    if (ek.empty() || std::find(EKLER.begin(), EKLER.end(), ek) != EKLER.end()) return true;
  }
  return false;
}

}  // namespace

std::string_view tipAnahtari(Tip tip) noexcept { return TIP_TABLOSU[static_cast<std::size_t>(tip)].anahtar; }

std::optional<Tip> tipOku(std::string_view anahtar) noexcept {
  for (const TipSatiri& s : TIP_TABLOSU) {
    if (s.anahtar == anahtar) return s.tip;
  }
  return std::nullopt;
}

// The table's name for kurum is empty, so its label has to come from the unit type.
std::string_view tipAdi(Tip tip, BirimTuru tur) noexcept {
  if (tip == Tip::kurum) return etiket(Etiket::kod, tur);
  return TIP_TABLOSU[static_cast<std::size_t>(tip)].ad;
}

std::vector<std::pair<std::string_view, std::string_view>> tipSecenekleri(BirimTuru tur) {
  std::vector<std::pair<std::string_view, std::string_view>> sonuc;
  // TIPLER does not hold serbest, so it is added by hand as the first choice.
  sonuc.emplace_back(tipAnahtari(Tip::serbest), tipAdi(Tip::serbest, tur));
  for (Tip t : TIPLER) sonuc.emplace_back(tipAnahtari(t), tipAdi(t, tur));
  return sonuc;
}

Tip tipi(const FormTipleri& tipler, std::uint32_t sutun) noexcept {
  const auto it = tipler.find(sutun);
  return it == tipler.end() ? Tip::serbest : it->second;
}

TcSorunu tcSorunu(const Deger& deger) {
  std::string d;
  for (char c : metne(deger)) {
    if (c >= '0' && c <= '9') d += c;
  }
  // The count is tested before anything else because the lines below read d[0] and exactly eleven
  // digits.
  if (d.size() != 11) return TcSorunu::haneSayisi;
  if (d[0] == '0') return TcSorunu::sifirIleBaslar;
  int r[11];
  for (std::size_t i = 0; i < 11; ++i) r[i] = d[i] - '0';
  // The 10th digit is 7 times the sum of the odd places minus the sum of the even ones, modulo 10;
  // the 11th is the sum of the first ten, modulo 10. For 10000000146, tek is 2 and cift 0, so 14
  // gives 4, and 1+1+4 gives 6.
  const int tek = r[0] + r[2] + r[4] + r[6] + r[8];
  const int cift = r[1] + r[3] + r[5] + r[7];
  // C++ keeps the sign in %, so a negative difference needs the added 10: tek 1 and cift 9 give
  // -2, which becomes 8.
  const int onuncu = ((7 * tek - cift) % 10 + 10) % 10;
  if (onuncu != r[9]) return TcSorunu::onuncuHane;
  int toplam = 0;
  for (std::size_t i = 0; i < 10; ++i) toplam += r[i];
  return toplam % 10 == r[10] ? TcSorunu::yok : TcSorunu::onbirinciHane;
}

bool vTc(const Deger& deger) { return tcSorunu(deger) == TcSorunu::yok; }

bool vTarih(const Deger& deger) {
  // The upper bound is exclusive so that a serial with a time fraction on the last day still
  // passes.
  if (deger.sayi_mi()) return deger.sayi() >= 1 && deger.sayi() < 2958466;
  if (!deger.metin_mi()) return false;
  const std::string_view s = jsKirp(deger.metin());
  // The weekday is cut off just for the day-first form; a year-first date followed by a weekday
  // fails.
  return tarihMetni(gunAdiniAt(s), true) || tarihMetni(s, false);
}

bool kodGecerli(const Deger& deger, BirimTuru tur) {
  // The empty test must come first, so that a blank cell is valid whatever the checks below say.
  if (bosMu(deger)) return true;
  if (bosJeton(deger)) return false;
  // s is a view into metin, so metin has to stay alive until the return.
  const std::string metin = metne(deger);
  const std::string_view s = jsKirp(metin);
  // Some letter or digit must be there: "()" or "..." is no code.
  if (hepsi(s, [](char32_t c) { return !harfMi(c) && !rakam(c); })) return false;
  switch (tur) {
    case BirimTuru::okul: return hepRakam(s) && s.size() >= 5 && s.size() <= 8;
    case BirimTuru::il:
      // Any one of the five forms is enough for a province code.
      return plakaMi(s) || trKodu(s) || plakaEkli(s) || ilKelimesi(norm(s)) || kurumAdiBicimi(s);
    case BirimTuru::ilce: return (hepRakam(s) && s.size() <= 8) || ilceAdiBicimi(s);
    case BirimTuru::birim: return lib::text::utf16_length(s) <= 96;
  }
  return false;
}

bool vTelefon(const Deger& deger) {
  const std::string metin = metne(deger);
  std::string d;
  bool arti = false;  // a '+' before the first digit
  for (char c : metin) {
    if (c >= '0' && c <= '9') {
      d += c;
    } else if (c == '+' && d.empty()) {
      arti = true;
    }
  }
  // The country code 90, written +90 or 0090.
  if (arti && d.compare(0, 2, "90") == 0) {
    // Without '+' or 00 a leading 90 is kept, so such a number has twelve digits and fails the
    // length test.
    d.erase(0, 2);
  } else if (d.compare(0, 4, "0090") == 0) {
    d.erase(0, 4);
  }
  // Runs after the country code is gone, so a 0 written after +90 is dropped as well.
  if (d.size() == 11 && d[0] == '0') d.erase(0, 1);
  return d.size() == 10 && d[0] >= '2' && d[0] <= '5';
}

bool vAy(const Deger& deger) {
  const std::string metin = metne(deger);
  const std::string_view s = jsKirp(metin);
  // One or two digits are decided here: "3" and "03" pass, while "0" and "13" fail without a look
  // at the month names.
  if (hepRakam(s) && s.size() <= 2) {
    const int ay = s.size() == 1 ? s[0] - '0' : (s[0] - '0') * 10 + (s[1] - '0');
    return ay >= 1 && ay <= 12;
  }
  static const std::unordered_set<std::string> AYLAR{"ocak",    "subat",  "mart",  "nisan", "mayis", "haziran",
                                                     "temmuz",  "agustos", "eylul", "ekim",  "kasim", "aralik"};
  return AYLAR.count(norm(s)) != 0;
}

bool vYil(const Deger& deger) {
  const std::string metin = metne(deger);
  const std::string_view s = jsKirp(metin);
  // Accepts 1900 to 2099.
  return s.size() == 4 && hepRakam(s) && (s.substr(0, 2) == "19" || s.substr(0, 2) == "20");
}

bool vSaat(const Deger& deger) {
  // A number between 0 and 1 is a time of day kept as a fraction of a day, 0.5 being noon.
  if (deger.sayi_mi() && deger.sayi() > 0 && deger.sayi() < 1) return true;
  if (deger.metin_mi()) {
    const std::string_view s = jsKirp(deger.metin());
    if (saatMetni(s) || saatAraligi(s)) return true;
  }
  // What is not a clock time may still be an amount of hours, from 0 to 300 with both ends
  // included.
  const std::optional<double> n = num(deger);
  return n && *n >= 0 && *n <= 300;
}

std::string denetle(Tip tip, const Deger& deger, BirimTuru tur) {
  // Empty cells pass for each type, so a missing value is never reported from here.
  if (tip == Tip::serbest || bosMu(deger)) return {};
  bool gecerli = true;
  switch (tip) {
    case Tip::serbest: break;
    case Tip::sayi: gecerli = sayiOku(deger).has_value(); break;
    case Tip::tarih: gecerli = vTarih(deger); break;
    case Tip::tc: gecerli = vTc(deger); break;
    case Tip::telefon: gecerli = vTelefon(deger); break;
    case Tip::kurum: gecerli = kodGecerli(deger, tur); break;
    case Tip::ay: gecerli = vAy(deger); break;
    case Tip::yil: gecerli = vYil(deger); break;
    case Tip::saat: gecerli = vSaat(deger); break;
  }
  if (gecerli) return {};
  std::string hata(tipAdi(tip, tur));
  hata += " geçersiz";
  return hata;
}

bool sayiAdi(std::string_view ad) {
  std::string metin(ad);
  // Superscripts become plain digits before the words are compared, so "m²" matches "m2" in the
  // unit list. The search goes on from the replaced place, and the new digit cannot match again.
  for (const auto& [ust, yerine] : {std::pair<std::string_view, std::string_view>{"²", "2"}, {"³", "3"}}) {
    for (std::size_t i = metin.find(ust); i != std::string::npos; i = metin.find(ust, i)) {
      metin.replace(i, ust.size(), yerine);
    }
  }
  // Tested on the text before norm, so it does not depend on what norm does with the sign.
  if (iceriyor(metin, "%")) return true;
  const std::string k = norm(metin);
  // Words split at spaces and '/' only.
  std::vector<std::string_view> ks;
  // Splitting at '/' lets both sides of "tl/kg" count as units. The words are views into k.
  for (std::size_t i = 0; i <= k.size();) {
    std::size_t son = k.find_first_of(" /", i);
    if (son == std::string::npos) son = k.size();
    if (son > i) ks.push_back(std::string_view(k).substr(i, son - i));
    i = son + 1;
  }
  static constexpr std::array<std::string_view, 20> BIRIMLER{
      "ton", "tonaj", "kg",    "lt",    "tl",     "try",       "usd",      "eur", "m2",  "m3",
      "ha",  "hektar", "dekar", "donum", "metrekare", "metrekup", "km",       "kwh", "mwh", "yuzde"};
  for (std::string_view w : ks) {
    if (std::find(BIRIMLER.begin(), BIRIMLER.end(), w) != BIRIMLER.end()) return true;
  }
  // Looks at the last word that is not a number, because a Turkish noun phrase has its head at the
  // end. "tutar 2024" is judged by "tutar", and "tutar aciklama" by "aciklama", which is no
  // quantity.
  for (auto it = ks.rbegin(); it != ks.rend(); ++it) {
    if (hepRakam(*it)) continue;
    if (sonEkli(*it, {"tutar", "kapasite", "uretim", "miktar",  "oran",   "toplam", "butce",    "ucret",
                      "maas",  "gelir",    "gider",  "borc",    "alacak", "harcama", "odenek", "fiyat",
                      "bedel", "hacim",    "agirlik", "puan",   "rakam",  "bakiye", "tahsilat", "maliyet",
                      "adet",  "adedi",    "sayi",   "alan",    "kisi"})) {
      return true;
    }
    break;
  }
  // These four count anywhere in the header, even when its last word was refused above.
  return iceriyor(k, "sayisi") || iceriyor(k, "toplam") || iceriyor(k, "adet") || iceriyor(k, "miktar");
}

// Expects a normalised key, since kelimeler breaks at capitals and Turkish letters.
bool sayiDisiAnahtar(std::string_view anahtar) {
  return kelimeVar(anahtar, {"kod",  "kodu",   "no",     "numara",  "numarasi", "tc",    "kimlik",  "telefon",
                             "tel",  "gsm",    "cep",    "adres",   "ad",       "adi",   "soyad",   "soyadi",
                             "isim", "unvan",  "gorev",  "aciklama", "not",     "notu",  "iban",    "vergi",
                             "eposta", "mail", "sira",   "plaka",   "ada",      "parsel", "sinif",  "sube",
                             "durum", "cinsiyet"});
}

bool sayiVeriTahmin(const SutunTanimi& sutun, const Analiz& sablon) {
  if (sayiDisiAnahtar(sutun.norm)) return false;
  std::size_t deger = 0, sayi = 0;
  // Blank cells do not use up the limit of 200 values, so a sparse column is read further down.
  for (std::size_t r = sablon.start; r < sablon.aoa.satirSayisi() && deger < 200; ++r) {
    const Deger d = sablon.aoa.deger(r, sutun.c);
    if (bosMu(d)) continue;
    ++deger;
    if (d.metin_mi()) {
      // Leading zeros mark codes and numbers kept as text.
      const std::string_view m = jsKirp(d.metin());
      // One such text, like "007", rules out the whole column; "0" and "0,5" do not.
      if (m.size() >= 2 && m[0] == '0' && m[1] >= '0' && m[1] <= '9') return false;
    }
    if (sayiOku(d)) ++sayi;
  }
  // Needs two numbers and a share of at least 80 percent: 8 of 10 pass, 2 of 3 do not.
  return deger >= 2 && sayi >= 2 && static_cast<double>(sayi) >= 0.8 * static_cast<double>(deger);
}

// The first match wins, so the order of the tests matters: identity and telephone headers are
// taken before the general code test, and the sample data is read when no header rule fits.
Tip tipTahmin(const SutunTanimi& sutun, BirimTuru tur, const Analiz* sablon) {
  const std::string_view k = sutun.norm;
  if ((iceriyor(k, "tc") || iceriyor(k, "t c") || iceriyor(k, "kimlik")) &&
      (iceriyor(k, "no") || iceriyor(k, "kimlik"))) {
    return Tip::tc;
  }
  if (iceriyor(k, "telefon") || iceriyor(k, "gsm") || iceriyor(k, "cep")) return Tip::telefon;
  // A plate header counts as the sender's code just for provinces and districts; for other units
  // the later tests decide.
  if (kodBasligi(k) && (!iceriyor(k, "plaka") || tur == BirimTuru::il || tur == BirimTuru::ilce)) {
    return Tip::kurum;
  }
  if (iceriyor(k, "tarih")) return Tip::tarih;
  // A header that counts months, years or hours is a quantity: "Ay Sayısı" skips Tip::ay and
  // becomes sayi through sayiAdi.
  const bool sayisi = iceriyor(k, "sayisi");
  // "ay" has to be a whole word, because "sayi" contains it.
  if (kelimeVar(k, {"ay"}) && !sayisi) return Tip::ay;
  if (kelimeVar(k, {"yil"}) && !sayisi) return Tip::yil;
  if (iceriyor(k, "saat") && !sayisi) return Tip::saat;
  // Passes the raw name, not the key, because sayiAdi looks for '%' and superscripts before
  // normalising.
  if (sayiAdi(sutun.name)) return Tip::sayi;
  if (sablon != nullptr && sayiVeriTahmin(sutun, *sablon)) return Tip::sayi;
  return Tip::serbest;
}

}  // namespace drv
