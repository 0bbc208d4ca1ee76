/*
 * Matches file names, title texts and sheet names to the senders of a list, and cleans such texts
 * into names that can be shown. GonderenListesi works out the keys of each sender once, in its
 * constructor, and the matching functions read them by the sender's index. tahmin scores the whole
 * file name and falls back on dosyaAdiTani, which accepts only an unambiguous code or name;
 * listeEslestir scores a name that was already found elsewhere. All of them return an index into
 * the list, or nothing when the evidence is too weak.
 */
#include "app/gonderen/gonderen.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/utf16.hpp"
#include "lib/text/utf8.hpp"

namespace drv {

namespace {

constexpr std::size_t yok = std::string_view::npos;

bool rakamMi(char c) noexcept { return c >= '0' && c <= '9'; }

bool hepRakam(std::string_view s) noexcept { return !s.empty() && std::all_of(s.begin(), s.end(), rakamMi); }

// True when `parca` occurs in the key as whole words.
bool kelimeVar(std::string_view anahtar, std::string_view parca) noexcept {
  // A sender whose code is blank has an empty key here, and that must match no file name.
  if (parca.empty()) return false;
  for (std::size_t p = anahtar.find(parca); p != yok; p = anahtar.find(parca, p + 1)) {
    const std::size_t son = p + parca.size();
    if ((p == 0 || anahtar[p - 1] == ' ') && (son == anahtar.size() || anahtar[son] == ' ')) return true;
  }
  return false;
}

// The name without an extension of two to five letters or digits.
std::string_view uzantisiz(std::string_view ad) noexcept {
  const std::size_t nokta = ad.rfind('.');
  if (nokta == yok) return ad;
  const std::string_view uzanti = ad.substr(nokta + 1);
  // "liste.xlsx" loses its ending, while "plan v1.2" keeps it because "2" is too short. Only the
  // last dot is looked at.
  const bool uygun = uzanti.size() >= 2 && uzanti.size() <= 5 &&
                     std::all_of(uzanti.begin(), uzanti.end(), [](char c) {
                       return rakamMi(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                     });
  return uygun ? ad.substr(0, nokta) : ad;
}

// Splits at JavaScript white space.
std::vector<std::string_view> kelimeler(std::string_view metin) {
  // The words are views into the given text, so that text must outlive them and stay unchanged.
  std::vector<std::string_view> sonuc;
  std::size_t p = jsBoslukAtla(metin, 0);
  while (p < metin.size()) {
    std::size_t son = p;
    while (son < metin.size()) {
      std::size_t sonraki = son;
      // The decoder moves its position past the character, so a copy is advanced and son takes it
      // over only when the character belongs to the word.
      const char32_t c = lib::text::decode_utf8(metin, sonraki);
      if (jsBosluk(c)) break;
      son = sonraki;
    }
    sonuc.push_back(metin.substr(p, son - p));
    p = jsBoslukAtla(metin, son);
  }
  return sonuc;
}

// Joins the words from bas up to but not including son, so kurumAdiKes passes the end word's index
// plus one.
std::string birlestir(const std::vector<std::string_view>& parcalar, std::size_t bas, std::size_t son) {
  std::string s;
  for (std::size_t i = bas; i < son; ++i) {
    if (!s.empty()) s += ' ';
    s += parcalar[i];
  }
  return s;
}

// Turkish casing for the Turkish alphabet and ASCII; other letters stay.
char32_t turkceKucuk(char32_t c) noexcept {
  switch (c) {
    // The dotted and dotless letters are separate pairs in Turkish: "I" becomes "ı" and "İ"
    // becomes "i". They must be handled before the ASCII rule in default, which would turn "I"
    // into "i".
    case U'I': return U'ı';
    case U'İ': return U'i';
    case U'Ç': return U'ç';
    case U'Ğ': return U'ğ';
    case U'Ö': return U'ö';
    case U'Ş': return U'ş';
    case U'Ü': return U'ü';
    case U'Â': return U'â';
    case U'Î': return U'î';
    case U'Û': return U'û';
    default: return c >= U'A' && c <= U'Z' ? c + 32 : c;
  }
}

char32_t turkceBuyuk(char32_t c) noexcept {
  switch (c) {
    case U'i': return U'İ';
    case U'ı': return U'I';
    case U'ç': return U'Ç';
    case U'ğ': return U'Ğ';
    case U'ö': return U'Ö';
    case U'ş': return U'Ş';
    case U'ü': return U'Ü';
    case U'â': return U'Â';
    case U'î': return U'Î';
    case U'û': return U'Û';
    default: return c >= U'a' && c <= U'z' ? c - 32 : c;
  }
}

// Appends to cikti without clearing it, which lets the caller add words one after another. "IŞIK"
// becomes "Işık".
void basHarfBuyuk(std::string& cikti, std::string_view kelime) {
  bool ilk = true;
  for (std::size_t p = 0; p < kelime.size();) {
    const char32_t c = lib::text::decode_utf8(kelime, p);
    lib::text::append_utf8(cikti, ilk ? turkceBuyuk(c) : turkceKucuk(c));
    ilk = false;
  }
}

// The end word of an institution name: its key contains one of these.
constexpr std::array<std::string_view, 11> SON_KELIMELER{"ilkokulu", "ortaokulu", "lisesi",  "anaokulu",
                                                        "anaokul",  "okulu",     "mudurlugu", "merkezi",
                                                        "kurumu",   "baskanligi", "subesi"};
// Preamble words a name starts after, when far enough from its end word.
constexpr std::array<std::string_view, 8> ONCUL_KELIMELER{"t c",          "tc",   "ili",   "valiligi",
                                                         "kaymakamligi", "ilce", "milli", "egitim"};
// Words of a file name that say nothing about its sender.
constexpr std::array<std::string_view, 12> BOS_KELIMELER{"cevap", "cevabi", "dolu", "doldurulmus",
                                                        "form",  "formu",  "tablo", "tablosu",
                                                        "son",   "yeni",   "kopya", "copy"};

bool tcMi(std::string_view kelime) {
  const std::string k = norm(kelime);
  if (k != "t c" && k != "tc") return false;
  // The key alone is not enough, as norm may drop other signs; only the letters and dots of "T.C."
  // are allowed in the word itself.
  return std::all_of(kelime.begin(), kelime.end(),
                     [](char c) { return c == 'T' || c == 't' || c == 'C' || c == 'c' || c == '.'; });
}

bool bosKelimeMi(std::string_view kelime) {
  const std::string k = norm(kelime);
  if (std::find(BOS_KELIMELER.begin(), BOS_KELIMELER.end(), k) != BOS_KELIMELER.end()) return true;
  // Revision marks such as "rev2" say nothing either. A bare "rev" has no number after it and
  // stays.
  return k.size() > 3 && k.compare(0, 3, "rev") == 0 && hepRakam(std::string_view(k).substr(3));
}

// Checks only the count of digits, not the value, so "99" also passes as a day or month.
bool tarihParcasi(std::string_view k, std::size_t enAz, std::size_t enCok) {
  return hepRakam(k) && k.size() >= enAz && k.size() <= enCok;
}

void boslukTopla(std::string& s) {
  std::string t;
  t.reserve(s.size());
  for (const char c : s) {
    if (c == ' ' && (t.empty() || t.back() == ' ')) continue;
    t += c;
  }
  if (!t.empty() && t.back() == ' ') t.pop_back();
  s = std::move(t);
}

}  // namespace

bool otomatikKod(std::string_view kod) {
  // Numbered codes such as "K12" count in either case, whereas the form with hex digits below
  // needs a capital "K" and small letters. Automatic codes are never used as evidence by the
  // matching functions here.
  if (kod.size() >= 2 && (kod[0] == 'k' || kod[0] == 'K') && hepRakam(kod.substr(1))) return true;
  // Codes made from a name when a list file gives none: "K" and 8 hex digits.
  return kod.size() == 9 && kod[0] == 'K' &&
         kod.substr(1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

GonderenListesi::GonderenListesi(std::vector<Gonderen> gonderenler) : gonderenler_(std::move(gonderenler)) {
  hazir_.reserve(gonderenler_.size());
  // One Hazir is added for each sender, in list order, so hazir(i) and the sender at index i
  // always belong together.
  for (const Gonderen& g : gonderenler_) {
    Hazir h;
    h.anahtar = norm(g.ad);
    h.kok = adKokunu(h.anahtar);
    h.listeAnahtari = drv::listeAnahtari(g.ad);
    h.kodAnahtari = norm(g.kod);
    h.kod = std::string(jsKirp(g.kod));
    h.otomatik = otomatikKod(h.kod);
    h.kisaKod = hepRakam(h.kod) && h.kod.size() <= 3;
    h.kodUzunlugu = lib::text::utf16_length(h.kod);
    // Only real codes of at least four characters can be looked up in titles; shorter ones and
    // automatic ones are left out of this map.
    if (!h.otomatik && h.kodUzunlugu >= 4) {
      std::string anahtar = baslikKoduAnahtari(h.kod);
      if (!anahtar.empty()) {
        // Keeps the word count of the longest code key, which is its number of spaces plus one. It
        // is counted before the key is moved into the map.
        baslikKoduKelimesi_ = std::max<std::size_t>(
            baslikKoduKelimesi_, 1 + static_cast<std::size_t>(std::count(anahtar.begin(), anahtar.end(), ' ')));
        // The current entry has not been pushed yet, so the size of hazir_ is the index it is
        // about to get.
        baslikKodlari_.emplace(std::move(anahtar), hazir_.size());
      }
    }
    hazir_.push_back(std::move(h));
  }
}

std::optional<std::size_t> GonderenListesi::baslikKodu(const std::string& anahtar) const {
  // The map holds keys made by baslikKoduAnahtari, so the text asked for must have gone through it
  // too, or leading zeros would prevent a match.
  const auto it = baslikKodlari_.find(anahtar);
  if (it == baslikKodlari_.end()) return std::nullopt;
  return it->second;
}

std::string baslikKoduAnahtari(std::string_view kod) {
  std::string anahtar = norm(kod);
  if (hepRakam(anahtar)) {
    // "007010" becomes "7010", and "000" keeps one digit and becomes "0". Keys with letters in
    // them are left as they are.
    const std::size_t ilk = anahtar.find_first_not_of('0');
    anahtar.erase(0, ilk == yok ? anahtar.size() - 1 : ilk);
  }
  return anahtar;
}

std::optional<std::size_t> tahmin(const GonderenListesi& liste, std::string_view dosyaAdi) {
  const std::string ad = norm(uzantisiz(dosyaAdi));
  std::optional<std::size_t> en;
  double enPuan = 0;
  std::size_t enUzunluk = 0;
  if (!ad.empty()) {
    for (std::size_t i = 0; i < liste.size(); ++i) {
      const GonderenListesi::Hazir& h = liste.hazir(i);
      const bool kodla = !h.otomatik && h.kodUzunlugu >= 4 && kelimeVar(ad, h.kodAnahtari);
      // The bar rises with the best score so far. Once a sender stands at 0.95, a later one with
      // only a code match at 0.9 is passed over, but another at 0.95 with a longer name still
      // replaces it.
      const double esik = std::max(0.7, enPuan);
      double puan;
      if (rakamFarkliAnahtar(h.anahtar, ad)) {
        // Capped at 0.6 whatever the similarity: only the code can lift it.
        if (!kodla) continue;
        puan = 0.9;
      } else {
        // A sender name found whole in the file name is worth at least 0.95, provided its key has
        // five bytes or more; a very short key could turn up inside unrelated words.
        double taban = h.anahtar.size() >= 5 && ad.find(h.anahtar) != yok ? 0.95 : 0;
        if (kodla) taban = std::max(taban, 0.9);
        // Below max(esik, taban) the similarity decides nothing.
        puan = std::max(taban, sim(h.anahtar, ad, std::max(esik, taban)));
      }
      if (puan < esik) continue;
      // puan >= enPuan here; on a tie the longer sender name wins.
      const std::size_t uzunluk = lib::text::utf16_length(liste[i].ad);
      if (!en || puan > enPuan || uzunluk > enUzunluk) {
        en = i;
        enPuan = puan;
        enUzunluk = uzunluk;
      }
    }
  }
  if (en) return en;
  // Reached when no sender got to 0.7, for example when the file name holds just a short code or
  // the distinctive part of a name.
  if (auto tani = dosyaAdiTani(liste, dosyaAdi)) return tani->gonderen;
  return std::nullopt;
}

std::optional<Tanima> dosyaAdiTani(const GonderenListesi& liste, std::string_view dosyaAdi) {
  const std::string ad = norm(uzantisiz(dosyaAdi));
  if (ad.empty()) return std::nullopt;
  // Without a space, find gives npos and the whole name is the first word.
  const std::string_view ilkKelime = std::string_view(ad).substr(0, ad.find(' '));
  const bool ilkKisa = hepRakam(ilkKelime) && ilkKelime.size() <= 3;

  std::optional<std::size_t> kodlu;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const GonderenListesi::Hazir& h = liste.hazir(i);
    if (h.kod.empty() || h.otomatik) continue;
    // A short number is too common to look for anywhere but the first word.
    const bool aday = h.kisaKod ? ilkKisa && kodEsit(h.kod, ilkKelime) : kelimeVar(ad, h.kodAnahtari);
    if (!aday) continue;
    // Two senders whose codes both fit make the file name ambiguous, and the search ends here
    // without trying the names.
    if (kodlu) return std::nullopt;
    kodlu = i;
  }
  if (kodlu) return Tanima{*kodlu, YER_DOSYA_ADI};

  std::vector<std::pair<std::size_t, std::string_view>> adaylar;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const GonderenListesi::Hazir& h = liste.hazir(i);
    // The root is preferred because a file name often leaves out the rest of the name. When there
    // is no root, the full key takes its place.
    const std::string_view kok = h.kok.empty() ? std::string_view(h.anahtar) : std::string_view(h.kok);
    if (kok.size() >= 3 && kelimeVar(ad, kok) && !rakamFarkliAnahtar(h.anahtar, ad)) {
      adaylar.emplace_back(i, kok);
    } else if (kelimeVar(ad, h.anahtar)) {
      adaylar.emplace_back(i, h.anahtar);
    }
  }
  if (adaylar.empty()) return std::nullopt;
  // The longest matching text wins, but only if every other match is a shorter part of it. With
  // "yeni ataturk" and "ataturk" both found, the first wins. With "ataturk" and "cumhuriyet", or
  // the same text for two senders, the result is nothing.
  std::size_t kazanan = 0;
  for (std::size_t j = 1; j < adaylar.size(); ++j) {
    if (adaylar[j].second.size() > adaylar[kazanan].second.size()) kazanan = j;
  }
  const std::string_view metin = adaylar[kazanan].second;
  for (std::size_t j = 0; j < adaylar.size(); ++j) {
    if (j == kazanan) continue;
    if (adaylar[j].second == metin || metin.find(adaylar[j].second) == yok) return std::nullopt;
  }
  return Tanima{adaylar[kazanan].first, YER_DOSYA_ADI};
}

std::optional<std::string> kurumAdiKes(std::string_view satir) {
  const std::vector<std::string_view> w = kelimeler(satir);
  // The keys run parallel to the words, so an index found in k also cuts w, which still has the
  // original spelling.
  std::vector<std::string> k;
  k.reserve(w.size());
  for (const std::string_view s : w) k.push_back(norm(s));

  std::size_t son = yok;
  for (std::size_t i = 0; i < k.size() && son == yok; ++i) {
    // "Okulu" or "Kurumu" alone opening a line is not an institution's end.
    if (i == 0 && (k[i] == "okulu" || k[i] == "kurumu")) continue;
    // The first word containing an end word closes the name, and what follows is dropped: "Atatürk
    // İlkokulu Müdürlüğü" is cut to "Atatürk İlkokulu".
    for (const std::string_view e : SON_KELIMELER) {
      if (k[i].find(e) != yok) {
        son = i;
        break;
      }
    }
  }
  if (son == yok) return std::nullopt;

  std::size_t bas = 0;
  // The backward search starts four words before the end word. In "İlçe Milli Eğitim Müdürlüğü"
  // the end word has index 3, so nothing is searched and the name stays whole, although its words
  // are in the preamble list.
  for (std::size_t i = son >= 4 ? son - 4 + 1 : 0; i-- > 0;) {
    if (std::find(ONCUL_KELIMELER.begin(), ONCUL_KELIMELER.end(), k[i]) != ONCUL_KELIMELER.end()) {
      bas = i + 1;
      break;
    }
  }
  // Removes a "T.C." that stood too close to the end word for the search above. The bound keeps
  // the end word itself from being skipped.
  if (bas < son && tcMi(w[bas])) ++bas;
  std::string ad = birlestir(w, bas, son + 1);
  if (lib::text::utf16_length(ad) < 4) return std::nullopt;
  return ad;
}

// For "T.C._Atatürk_İlkokulu_cevap(2)_12.10.2025" the signs and the counter become spaces, then "T
// C", "cevap" and the date go, which leaves "Atatürk İlkokulu". An extension is not cut here, so
// its letters would stay as a word.
std::string dosyaAdiTemizle(std::string_view ad) {
  std::string s;
  s.reserve(ad.size());
  for (std::size_t i = 0; i < ad.size(); ++i) {
    const char c = ad[i];
    if (c == '_' || c == '-' || c == '.') {
      s += ' ';
    } else if (c == '(') {
      // A copy counter such as "(2)".
      std::size_t j = i + 1;
      while (j < ad.size() && rakamMi(ad[j])) ++j;
      if (j > i + 1 && j < ad.size() && ad[j] == ')') {
        s += ' ';
        // Stops on the closing bracket, which the loop's own step then passes.
        i = j;
      } else {
        s += c;
      }
    } else {
      s += c;
    }
  }

  std::vector<std::string_view> w = kelimeler(s);
  std::size_t bas = 0;
  // Dots are spaces by now, so "T.C." arrives as two words and is caught by the second test; this
  // one catches "TC".
  if (!w.empty() && tcMi(w[0])) {
    bas = 1;
  } else if (w.size() >= 2 && (w[0] == "T" || w[0] == "t") && (w[1] == "C" || w[1] == "c")) {
    bas = 2;
  }
  std::vector<std::string_view> kalan;
  for (std::size_t i = bas; i < w.size(); ++i) {
    if (!bosKelimeMi(w[i])) kalan.push_back(w[i]);
  }
  // Dates such as 12 10 2025 or 1 9 25, the dots already spaces.
  std::vector<std::string_view> temiz;
  for (std::size_t i = 0; i < kalan.size(); ++i) {
    // Three number words in a row are needed, the last of two or four digits. Filler words are
    // already gone, so they cannot stand between the parts.
    if (i + 2 < kalan.size() && tarihParcasi(kalan[i], 1, 2) && tarihParcasi(kalan[i + 1], 1, 2) &&
        hepRakam(kalan[i + 2]) && (kalan[i + 2].size() == 2 || kalan[i + 2].size() == 4)) {
      i += 2;
      continue;
    }
    temiz.push_back(kalan[i]);
  }

  std::string sonuc;
  for (const std::string_view kelime : temiz) {
    if (!sonuc.empty()) sonuc += ' ';
    basHarfBuyuk(sonuc, kelime);
  }
  return sonuc;
}

std::string ikiNoktaSonrasi(std::string_view bulgu) {
  const std::size_t p = bulgu.find(':');
  if (p == yok) return std::string(bulgu);
  // The text before the first colon counts as a label only if it has 3 to 59 characters: "Okul:
  // Atatürk" gives "Atatürk", while "No: 5" comes back whole.
  const std::size_t konum = lib::text::utf16_length(bulgu.substr(0, p));
  const std::string_view sonra = jsKirp(bulgu.substr(p + 1));
  if (konum >= 3 && konum < 60 && lib::text::utf16_length(sonra) >= 2) return std::string(sonra);
  return std::string(bulgu);
}

std::string listeAnahtari(std::string_view ad) {
  std::string k = norm(ad);
  const auto degistir = [&k](std::string_view eski, std::string_view yeni) {
    // The search resumes after the inserted text, so a replacement is never examined again.
    for (std::size_t p = k.find(eski); p != yok; p = k.find(eski, p + yeni.size())) k.replace(p, eski.size(), yeni);
  };
  degistir("ilk okulu", "ilkokulu");
  degistir("orta okulu", "ortaokulu");
  constexpr std::string_view silinen = "mudurlugu";
  for (std::size_t p = k.find(silinen); p != yok;) {
    const std::size_t son = p + silinen.size();
    // Only the whole word goes, so an inflected form such as "mudurlugune" stays. The spaces left
    // around it are tidied by boslukTopla. A name made of this word alone ends as an empty key,
    // which listeEslestir refuses.
    if ((p == 0 || k[p - 1] == ' ') && (son == k.size() || k[son] == ' ')) {
      k.erase(p, silinen.size());
      p = k.find(silinen, p);
    } else {
      p = k.find(silinen, p + 1);
    }
  }
  boslukTopla(k);
  return k;
}

std::optional<std::size_t> listeEslestir(const GonderenListesi& liste, std::string_view ad) {
  const std::string x = listeAnahtari(ad);
  if (x.empty()) return std::nullopt;
  std::optional<std::size_t> en;
  double enPuan = 0;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const std::string& y = liste.hazir(i).listeAnahtari;
    if (rakamFarkliAnahtar(y, x)) continue;  // capped at 0.6, below the bar
    const double esik = std::max(0.8, enPuan);
    // One key containing the other is worth at least 0.92: "cankaya ataturk ilkokulu" finds
    // "ataturk ilkokulu" in the list however low their similarity is.
    const double taban = y.size() >= 5 && (x.find(y) != yok || y.find(x) != yok) ? 0.92 : 0;
    const double puan = std::max(taban, sim(y, x, std::max(esik, taban)));
    // First on ties: a later sender must do strictly better.
    if (puan >= esik && (!en || puan > enPuan)) {
      en = i;
      enPuan = puan;
    }
  }
  return en;
}

}  // namespace drv
