/*
 * Turns a list file into senders. The bytes become a grid, the header is sought in the first six
 * rows, the code, type and name columns are picked from it, and each row with a name gives one
 * sender. A second pass over the finished senders fills in missing types and codes and notes
 * shared codes; it must come last, because the default type depends on whether any row had one.
 * Failures raised as lib::Error on the way leave with one common prefix. The closing functions
 * word the messages about the result.
 */
#include "app/gonderen/okul_listesi.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/gonderen/birim.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/error.hpp"
#include "lib/text/encoding.hpp"
#include "lib/text/sha256.hpp"
#include "lib/text/utf8.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

namespace {

using lib::workbook::Cell;

// Compares whole words, so "ad" is found in "okul ad" but not in "adres". An empty key is one
// empty word, and the loop then ends.
bool kelimeVar(std::string_view anahtar, std::string_view kelime) {
  for (std::size_t bas = 0; bas <= anahtar.size();) {
    std::size_t son = anahtar.find(' ', bas);
    if (son == std::string_view::npos) son = anahtar.size();
    if (anahtar.substr(bas, son - bas) == kelime) return true;
    bas = son + 1;
  }
  return false;
}

// Also matches inside words, so "kod" finds "kodu" and "okul" finds "ilkokul".
bool iceriyor(std::string_view anahtar, std::string_view parca) {
  return anahtar.find(parca) != std::string_view::npos;
}

bool birisi(std::string_view anahtar, std::initializer_list<std::string_view> liste) {
  for (const auto s : liste) {
    if (anahtar == s) return true;
  }
  return false;
}

// A row that names its columns: some cell speaks of codes, schools,
// institutions or names.
bool baslikSatiri(const std::vector<std::string>& anahtarlar) {
  for (const std::string& k : anahtarlar) {
    if (iceriyor(k, "kod") || iceriyor(k, "plaka") || iceriyor(k, "okul") || iceriyor(k, "kurum") ||
        kelimeVar(k, "ad") || kelimeVar(k, "adi") ||
        birisi(k, {"birim", "birim adi", "birimler", "gonderen", "gonderen adi", "isim", "ad soyad",
                   "adi soyadi", "il", "ilce", "il adi", "ilce adi", "mudurluk"})) {
      return true;
    }
  }
  return false;
}

// A header beyond doubt: a cell names a code or a name column. Used to pass
// over a title row, which the looser test takes for a header when it
// speaks of schools ("ÇANKAYA İLÇESİ RESMİ OKUL LİSTESİ"); a row of school
// names ("Atatürk İlkokulu") is no header beyond doubt.
bool kesinBaslikSatiri(const std::vector<std::string>& anahtarlar) {
  for (const std::string& k : anahtarlar) {
    if (iceriyor(k, "kod") || iceriyor(k, "plaka") || kelimeVar(k, "ad") || kelimeVar(k, "adi") ||
        birisi(k, {"birim", "birimler", "gonderen", "isim", "il", "ilce", "mudurluk"})) {
      return true;
    }
  }
  return false;
}

std::size_t doluHucre(const std::vector<std::string>& anahtarlar) {
  return static_cast<std::size_t>(
      std::count_if(anahtarlar.begin(), anahtarlar.end(), [](const std::string& k) { return !k.empty(); }));
}

// The space in "il " and "ilce " keeps longer words out: "il adi" passes, "ilgili kisi" does not.
bool adBasligi(std::string_view k) {
  return kelimeVar(k, "ad") || kelimeVar(k, "adi") || iceriyor(k, "okul") || iceriyor(k, "kurum") ||
         k.starts_with("birim") || k.starts_with("gonderen") || k.starts_with("isim") ||
         k.starts_with("il ") || k.starts_with("ilce ") || k == "il" || k == "ilce" ||
         iceriyor(k, "mudurluk");
}

// `grid` points into the sheets of `kitap`, so it is set after `kitap` is filled, and a copied
// Tablo would still point into the one it was copied from.
struct Tablo {
  lib::workbook::Workbook kitap;
  const lib::workbook::Grid* grid = nullptr;
  std::string metin(std::size_t r, std::size_t c) const {
    return std::string(jsKirp(metne(deger(grid->at(r, c), kitap.texts))));
  }
};

Tablo tabloOku(lib::Bytes bytes, std::string_view dosyaAdi) {
  // The extension alone chooses the reader; its ASCII capitals are lowered, so "LISTE.CSV" is
  // delimited text. A name without a dot is read as a workbook.
  const auto nokta = dosyaAdi.rfind('.');
  std::string uzanti(nokta == std::string_view::npos ? std::string_view() : dosyaAdi.substr(nokta + 1));
  for (char& c : uzanti) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  Tablo t;
  if (uzanti == "csv" || uzanti == "txt") {
    // Bytes that are not valid UTF-8 are taken as Windows-1254, the Turkish code page.
    std::string_view ham = lib::as_text(bytes);
    std::string metin = lib::text::is_valid_utf8(ham)
                            ? std::string(ham)
                            : lib::text::decode(ham, lib::text::Encoding::windows1254);
    // A byte order mark left in place would become part of the first cell's text.
    if (std::string_view(metin).starts_with("\xEF\xBB\xBF")) metin.erase(0, 3);
    t.kitap = lib::workbook::read_delimited(metin);
  } else {
    t.kitap = lib::workbook::read_workbook(bytes);
  }
  if (t.kitap.sheets.empty() || t.kitap.sheets[0].grid.row_count() == 0) {
    throw lib::Error("dosya boş");
  }
  t.grid = &t.kitap.sheets[0].grid;
  return t;
}

OkulListesi oku(lib::Bytes bytes, std::string_view dosyaAdi) {
  const Tablo t = tabloOku(bytes, dosyaAdi);
  const std::size_t satirlar = t.grid->row_count();
  const std::size_t sutunlar = t.grid->column_count();

  // The first of the first six rows that names its columns; a row of one
  // filled cell is a title, not the header, when a later one of them is a
  // header beyond doubt.
  std::vector<std::vector<std::string>> ilkSatirlar;
  for (std::size_t r = 0; r < std::min<std::size_t>(6, satirlar); ++r) {
    auto& anahtarlar = ilkSatirlar.emplace_back();
    for (std::size_t c = 0; c < sutunlar; ++c) anahtarlar.push_back(norm(t.metin(r, c)));
  }
  std::optional<std::size_t> baslik;
  for (std::size_t r = 0; r < ilkSatirlar.size() && !baslik; ++r) {
    if (!baslikSatiri(ilkSatirlar[r])) continue;
    // A title "Okul Listesi" alone in row 0 passes the loose test, but with "Kurum Kodu | Kurum
    // Adı" in row 1 it is passed over and row 1 becomes the header. A lone "Okullar" above plain
    // school names stays the header, as no later row is one beyond doubt.
    const bool baslikAltta = doluHucre(ilkSatirlar[r]) == 1 &&
                             std::any_of(ilkSatirlar.begin() + static_cast<std::ptrdiff_t>(r) + 1, ilkSatirlar.end(),
                                         [](const auto& a) { return kesinBaslikSatiri(a); });
    if (!baslikAltta) baslik = r;
  }
  const std::vector<std::string> anahtarlar = baslik ? ilkSatirlar[*baslik] : std::vector<std::string>{};

  // A bare list of names: every row is a sender, the first column its name.
  std::optional<std::size_t> kodS, turS, adS;
  std::size_t ilkVeri = 0;
  if (!baslik) {
    adS = 0;
  } else {
    ilkVeri = *baslik + 1;
    for (std::size_t c = 0; c < sutunlar; ++c) {
      const std::string& k = anahtarlar[c];
      // The leftmost match wins for each column; later ones are ignored.
      if (!kodS && (iceriyor(k, "kod") || iceriyor(k, "plaka"))) kodS = c;
      if (!turS && (kelimeVar(k, "tur") || kelimeVar(k, "turu"))) turS = c;
    }
    // An unset optional equals no index, so a missing code or type column rules nothing out.
    const auto baska = [&](std::size_t c) { return c != kodS && c != turS; };
    for (std::size_t c = 0; c < sutunlar && !adS; ++c) {
      if (baska(c) && adBasligi(anahtarlar[c])) adS = c;
    }
    // When no heading speaks of names, the first other column with a heading is taken: "Kod | Tür
    // | Unvan" gives the third.
    for (std::size_t c = 0; c < sutunlar && !adS; ++c) {
      if (baska(c) && !anahtarlar[c].empty()) adS = c;
    }
    if (!adS) throw lib::Error("kurum adı sütunu bulunamadı");
  }

  OkulListesi liste;
  std::vector<std::string> turler;
  bool turVar = false;
  for (std::size_t r = ilkVeri; r < satirlar; ++r) {
    Gonderen g;
    g.ad = t.metin(r, *adS);
    // A row without a name is dropped even if it has a code.
    if (g.ad.empty()) continue;
    if (kodS) g.kod = t.metin(r, *kodS);
    std::optional<std::string_view> tur;
    // The type column goes first; the name is consulted when that column is missing or its text
    // gives no type.
    if (turS) tur = turTahmin(t.metin(r, *turS));
    if (!tur) tur = turTahmin(g.ad);
    turVar = turVar || tur.has_value();
    g.tur = tur ? std::string(*tur) : std::string();
    liste.gonderenler.push_back(std::move(g));
  }
  if (liste.gonderenler.empty()) throw lib::Error("hiç kurum satırı yok");

  // `adSayaci` counts only senders that came without a code, by the same normalised name the code
  // is made from, so two spellings with one key get different codes.
  std::unordered_map<std::string, std::size_t> adSayaci, kodSayaci;
  for (Gonderen& g : liste.gonderenler) {
    // Only a list in which some type was recognised gets the default. With types found for two of
    // three senders the third becomes "ilkokul"; with none found, all stay empty.
    if (turVar && g.tur.empty()) g.tur = "ilkokul";
    if (g.kod.empty()) g.kod = uretilmisKod(g.ad, adSayaci[norm(g.ad)]++);
    // Runs after codes are made, so those are counted too. Testing for exactly 2 lists a code
    // once, at its second sender, even if five share it.
    if (++kodSayaci[g.kod] == 2) liste.tekrarKodlar.push_back(g.kod);
  }
  return liste;
}

}  // namespace

std::string uretilmisKod(std::string_view ad, std::size_t sira) {
  std::string anahtar = norm(ad);
  // The first sender of a name is hashed by the name alone, so a later namesake does not change
  // its code; the second hashes the name followed by "#1". Changing this text or `norm` changes
  // the codes made for lists already in use.
  if (sira > 0) anahtar.append("#").append(std::to_string(sira));
  return std::string("K").append(lib::text::sha256_hex(anahtar).substr(0, 8));
}

OkulListesi okulListesiOku(lib::Bytes bytes, std::string_view dosyaAdi) {
  try {
    return oku(bytes, dosyaAdi);
  } catch (const lib::Error& hata) {
    // Other exception types pass through without the prefix.
    throw lib::Error(std::string("Kurum listesi okunamadı: ") + hata.what());
  }
}

std::string okulListesiSayaci(std::size_t sayi) {
  return std::to_string(sayi) + " kayıt yüklendi (okul / kurum / birim)";
}

std::string tekrarKodUyarisi(const std::vector<std::string>& kodlar) {
  if (kodlar.empty()) return {};
  std::string metin = "Uyarı: aynı kurum kodu birden çok kurumda var (";
  // At most five codes are named; with seven shared codes the last two are left out without a
  // sign.
  for (std::size_t i = 0; i < kodlar.size() && i < 5; ++i) {
    if (i) metin += ", ";
    metin += kodlar[i];
  }
  return metin + "). Kodları kontrol edin.";
}

}  // namespace drv
