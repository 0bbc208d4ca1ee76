/*
 * Turns unit types into keys, labels and messages, and guesses from codes and names whether the
 * senders are provinces, or from one name which school type it means. Labels come from
 * BIRIM_TURLERI, indexed by the enum's value, so its rows and BirimTuru must keep the same order.
 * The guesses compare keys made by norm, which is why the words searched for here are written in
 * lower case without Turkish letters.
 */
#include "app/gonderen/birim.hpp"

#include <algorithm>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

bool rakamMi(char c) noexcept { return c >= '0' && c <= '9'; }

// An empty text is not a number, so callers may read the first digit once this has returned true.
bool hepRakam(std::string_view s) noexcept {
  return !s.empty() && std::all_of(s.begin(), s.end(), rakamMi);
}

// True when `parca` occurs in the key as whole words.
bool kelimeVar(std::string_view anahtar, std::string_view parca) noexcept {
  if (parca.empty()) return false;
  // After a hit inside a longer word the search moves on by one byte: in "ortakoy orta" the hit at
  // 0 is followed by "k", while the one at 8 stands alone and counts.
  for (std::size_t p = anahtar.find(parca); p != std::string_view::npos; p = anahtar.find(parca, p + 1)) {
    const std::size_t son = p + parca.size();
    if ((p == 0 || anahtar[p - 1] == ' ') && (son == anahtar.size() || anahtar[son] == ' ')) return true;
  }
  return false;
}

// True when `parca` occurs in the key starting a word.
bool kelimeBasindaVar(std::string_view anahtar, std::string_view parca) noexcept {
  // The end of the word is left open, so "orta okul" is also found in "orta okulu".
  for (std::size_t p = anahtar.find(parca); p != std::string_view::npos; p = anahtar.find(parca, p + 1)) {
    if (p == 0 || anahtar[p - 1] == ' ') return true;
  }
  return false;
}

bool iceriyor(std::string_view s, std::string_view parca) noexcept {
  return s.find(parca) != std::string_view::npos;
}

bool bitiyor(std::string_view s, std::string_view son) noexcept {
  return s.size() >= son.size() && s.substr(s.size() - son.size()) == son;
}

// Some word of letters only ends in one of the forms of "lise".
bool liseKelimesiVar(std::string_view anahtar) noexcept {
  for (std::size_t i = 0; i < anahtar.size();) {
    std::size_t son = anahtar.find(' ', i);
    if (son == std::string_view::npos) son = anahtar.size();
    const std::string_view kelime = anahtar.substr(i, son - i);
    const bool harfli = !kelime.empty() && std::all_of(kelime.begin(), kelime.end(),
                                                       [](char c) { return c >= 'a' && c <= 'z'; });
    // Joined spellings such as "anadolulisesi" count, while "liseli" does not, nor does a word
    // with a digit in it.
    if (harfli && (bitiyor(kelime, "lise") || bitiyor(kelime, "lisesi") || bitiyor(kelime, "liseler") ||
                   bitiyor(kelime, "liseleri"))) {
      return true;
    }
    i = son + 1;
  }
  return false;
}

bool ilKelimesiVar(std::string_view anahtar) {
  // The set is filled once, on the first call, so IL_ADLARI must have been initialised by then.
  // Its views point at string literals and stay valid.
  static const std::unordered_set<std::string_view> iller(IL_ADLARI.begin(), IL_ADLARI.end());
  for (std::size_t i = 0; i < anahtar.size();) {
    std::size_t son = anahtar.find(' ', i);
    if (son == std::string_view::npos) son = anahtar.size();
    if (iller.count(anahtar.substr(i, son - i)) != 0) return true;
    i = son + 1;
  }
  return false;
}

}  // namespace

BirimTuru birimTuruOku(std::string_view anahtar) {
  for (std::size_t i = 0; i < BIRIM_TURLERI.size(); ++i) {
    if (BIRIM_TURLERI[i].anahtar == anahtar) return static_cast<BirimTuru>(i);
  }
  return BirimTuru::okul;
}

std::string_view birimTuruAnahtari(BirimTuru tur) { return BIRIM_TURLERI[static_cast<std::size_t>(tur)].anahtar; }

std::string_view etiket(Etiket anahtar, BirimTuru tur) {
  const BirimTuruEtiketleri& e = BIRIM_TURLERI[static_cast<std::size_t>(tur)];
  switch (anahtar) {
    case Etiket::ad: return e.ad;
    case Etiket::sutun: return e.sutun;
    case Etiket::cevapVeren: return e.cevapVeren;
    case Etiket::toplam: return e.toplam;
    case Etiket::sayim: return e.sayim;
    case Etiket::kod: return e.kod;
    case Etiket::gonderen: return e.gonderen;
    case Etiket::hitap: return e.hitap;
  }
  // Reached only for a value outside the enum. A new label needs a case above, a field in the
  // table and an entry in etiketOku.
  return e.ad;
}

std::optional<Etiket> etiketOku(std::string_view anahtar) {
  static constexpr std::array<std::pair<std::string_view, Etiket>, 8> adlar{{
      {"ad", Etiket::ad},
      {"sutun", Etiket::sutun},
      {"cevapVeren", Etiket::cevapVeren},
      {"toplam", Etiket::toplam},
      {"sayim", Etiket::sayim},
      {"kod", Etiket::kod},
      {"gonderen", Etiket::gonderen},
      {"hitap", Etiket::hitap},
  }};
  for (const auto& [ad, e] : adlar) {
    if (ad == anahtar) return e;
  }
  return std::nullopt;
}

std::string grupAd(std::string_view grup, BirimTuru tur) {
  // The stored key reads like the total label of okul, but for il it is shown as "Genel Toplam".
  // Other group keys pass unchanged.
  if (grup == TUM_GONDERENLER) return std::string(etiket(Etiket::toplam, tur));
  return std::string(grup);
}

std::optional<std::string_view> turTahmin(std::string_view metin) {
  const std::string k = norm(metin);
  // The private type is tested first, so "ozel yildiz lisesi" gives "özel" and not "lise". The
  // second half catches joined spellings such as "ozelokul", where "ozel" is no word of its own.
  if (kelimeVar(k, "ozel") ||
      (k.rfind("ozel", 0) == 0 && (iceriyor(k, "okul") || iceriyor(k, "lise") || iceriyor(k, "kolej")))) {
    return TUR[3];
  }
  if (iceriyor(k, "lise") && liseKelimesiVar(k)) return TUR[2];
  // "orta" and "ilk" only as whole words: Ortaköy and Ortaca are places.
  if (iceriyor(k, "ortaokul") || kelimeBasindaVar(k, "orta okul") || kelimeVar(k, "orta")) return TUR[1];
  // Tested last, so a name that holds both "ortaokul" and "ilkokul" is taken as "ortaokul".
  if (iceriyor(k, "ilkokul") || kelimeBasindaVar(k, "ilk okul") || kelimeVar(k, "ilk")) return TUR[0];
  return std::nullopt;
}

// Each entry is a single word, because ilKelimesiVar looks up one word of the name at a time; an
// entry with a space in it would not be found.
const std::vector<std::string_view> IL_ADLARI{
    "adana",     "adiyaman",      "afyonkarahisar", "agri",       "amasya",     "ankara",    "antalya",
    "artvin",    "aydin",         "balikesir",      "bilecik",    "bingol",     "bitlis",    "bolu",
    "burdur",    "bursa",         "canakkale",      "cankiri",    "corum",      "denizli",   "diyarbakir",
    "edirne",    "elazig",        "erzincan",       "erzurum",    "eskisehir",  "gaziantep", "giresun",
    "gumushane", "hakkari",       "hatay",          "isparta",    "mersin",     "istanbul",  "izmir",
    "kars",      "kastamonu",     "kayseri",        "kirklareli", "kirsehir",   "kocaeli",   "konya",
    "kutahya",   "malatya",       "manisa",         "kahramanmaras", "mardin",  "mugla",     "mus",
    "nevsehir",  "nigde",         "ordu",           "rize",       "sakarya",    "samsun",    "siirt",
    "sinop",     "sivas",         "tekirdag",       "tokat",      "trabzon",    "tunceli",   "sanliurfa",
    "usak",      "van",           "yozgat",         "zonguldak",  "aksaray",    "bayburt",   "karaman",
    "kirikkale", "batman",        "sirnak",         "bartin",     "ardahan",    "igdir",     "yalova",
    "karabuk",   "kilis",         "osmaniye",       "duzce",      "afyon",      "antep",     "icel",
    "maras",     "urfa",
};

bool plakaMi(std::string_view metin) {
  const std::string_view s = jsKirp(metin);
  // The length is limited before the value is worked out, so at most two digits are read: "06"
  // gives 6 and passes, "00" gives 0 and "82" gives 82, and both are refused.
  if (s.empty() || s.size() > 2 || !hepRakam(s)) return false;
  const int deger = s.size() == 1 ? s[0] - '0' : (s[0] - '0') * 10 + (s[1] - '0');
  return deger >= 1 && deger <= 81;
}

std::optional<BirimTuru> birimTuruTahmin(const std::vector<std::string>& kodlar,
                                         const std::vector<std::string>& adlar) {
  // Distinct codes, each kept as first seen; "06" and "6" are one code.
  std::unordered_set<std::string> gorulen;
  std::size_t kodSayisi = 0;
  std::size_t plaka = 0;
  std::size_t besSekiz = 0;
  for (const std::string& kod : kodlar) {
    const std::string_view k = jsKirp(kod);
    std::string anahtar;
    if (hepRakam(k)) {
      const std::size_t ilk = k.find_first_not_of('0');
      // Leading zeros go, but one digit is kept: "06" becomes "#6" and "000" becomes "#0".
      anahtar = std::string("#").append(k.substr(ilk == std::string_view::npos ? k.size() - 1 : ilk));
    } else {
      anahtar = norm(k);
    }
    if (anahtar.empty() || !gorulen.insert(std::move(anahtar)).second) continue;
    ++kodSayisi;
    // The code is judged in the spelling seen first, since later spellings of the same key were
    // skipped above.
    if (plakaMi(k)) ++plaka;
    if (hepRakam(k) && k.size() >= 5 && k.size() <= 8) ++besSekiz;
  }
  const auto oran = [](std::size_t pay, std::size_t payda) {
    return static_cast<double>(pay) / static_cast<double>(payda);
  };
  // With five to nine codes every one must be a plate, as 8 of 9 is only 0.89; with ten, one may
  // differ. There are 81 plates, so the limit of 84 leaves room for three other codes.
  if (kodSayisi >= 5 && oran(plaka, kodSayisi) >= 0.9 && kodSayisi <= 84) return BirimTuru::il;

  if (adlar.size() >= 5) {
    std::size_t ilAdli = 0;
    for (const std::string& ad : adlar) {
      const std::string k = norm(ad);
      // A school named after its province, such as "ankara lisesi", must not count as a province.
      if (ilKelimesiVar(k) && !iceriyor(k, "okul") && !iceriyor(k, "lise")) ++ilAdli;
    }
    // Half or more of the codes having five to eight digits overrules the names. The test for zero
    // codes comes first because oran divides by the count.
    const bool okulKodlu = kodSayisi > 0 && oran(besSekiz, kodSayisi) >= 0.5;
    if (oran(ilAdli, adlar.size()) >= 0.9 && !okulKodlu) return BirimTuru::il;
  }
  return std::nullopt;
}

std::string birimTuruOtomatikMesaji(BirimTuru tur) {
  std::string m = "Birim türü otomatik “";
  m += etiket(Etiket::ad, tur);
  m += "” seçildi (kodlar/adlar il plakası ya da il adı). Yanlışsa Birim türü kutusundan değiştirin.";
  return m;
}

std::string birimTuruElleMesaji(BirimTuru tur, bool elleDuzenlenmisSayfaVar) {
  std::string m = "Birim türü: ";
  m += etiket(Etiket::ad, tur);
  m += ". Kod doğrulaması ve etiketler buna göre güncellendi.";
  // Sheets edited by hand keep their old headings, so the advice is added only when there is such
  // a sheet.
  if (elleDuzenlenmisSayfaVar) {
    m += " (Elle düzenlenmiş sayfalarda eski başlıklar kalır; \"Hesaplanmış tabloya dön\" ile yenileyin.)";
  }
  return m;
}

}  // namespace drv
