#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

// One sender of the list.
struct Gonderen {
  std::string kod;  // entered, or automatic "k12" / "K12"
  std::string ad;
  std::string tur;  // school type or empty
};

// True for the codes the application made up: "k" or "K" and digits, or
// "K" and eight hexadecimal digits (from a listed name).
bool otomatikKod(std::string_view kod);

// The sender list with what matching needs prepared once per sender
// (normalised keys, stems, digit runs), so that matching hundreds of files
// against thousands of senders never recomputes them.
class GonderenListesi {
 public:
  explicit GonderenListesi(std::vector<Gonderen> gonderenler);
  const std::vector<Gonderen>& gonderenler() const noexcept { return gonderenler_; }
  std::size_t size() const noexcept { return gonderenler_.size(); }
  const Gonderen& operator[](std::size_t i) const { return gonderenler_[i]; }

  struct Hazir {
    std::string anahtar;   // norm(ad)
    std::string kok;       // adKokunu(anahtar)
    std::string listeAnahtari;  // the list-match key
    std::string kodAnahtari;    // norm(kod)
    std::string kod;            // kod trimmed
    bool otomatik = false;      // otomatikKod(kod)
    bool kisaKod = false;       // kod is one to three digits
    std::size_t kodUzunlugu = 0;  // kod's length in UTF-16 units
  };
  const Hazir& hazir(std::size_t i) const { return hazir_[i]; }

  // The first sender whose code, as title words (`baslikKoduAnahtari`), is
  // `anahtar`. Only codes the user entered, of four characters or more:
  // shorter ones (plates, years' parts) stand in titles for other things.
  std::optional<std::size_t> baslikKodu(const std::string& anahtar) const;
  // The most words such a code has.
  std::size_t baslikKoduKelimesi() const noexcept { return baslikKoduKelimesi_; }

 private:
  std::vector<Gonderen> gonderenler_;
  std::vector<Hazir> hazir_;
  std::unordered_map<std::string, std::size_t> baslikKodlari_;
  std::size_t baslikKoduKelimesi_ = 0;
};

// A code keyed for the title search: normalised, and without leading zeros
// when it is all digits (codes read from numbers lose them).
std::string baslikKoduAnahtari(std::string_view kod);

// The first sender whose code is `kodEsit` to `kod`.
std::optional<std::size_t> kodEslestir(const GonderenListesi& liste, std::string_view kod);

// Where a sender was found.
inline constexpr std::string_view YER_BASLIK = "başlık";
inline constexpr std::string_view YER_SUTUN = "sütun";
inline constexpr std::string_view YER_DOSYA_ADI = "dosya adı";

struct Tanima {
  std::size_t gonderen = 0;  // index into the list
  std::string_view yer;      // YER_*
};

// A sender named inside a reply: its code or name column, else the title area.
std::optional<Tanima> identify(const Analiz& sablon, const Analiz& cevap,
                               const SutunHaritasi& harita, const GonderenListesi& liste);

// The file-name guess, and the exact recognition it falls back on.
std::optional<std::size_t> tahmin(const GonderenListesi& liste, std::string_view dosyaAdi);
std::optional<Tanima> dosyaAdiTani(const GonderenListesi& liste, std::string_view dosyaAdi);

// A sender name found in a reply without the list (DRV_KURUM_BUL).
struct Bulgu {
  std::string ad;
  std::string_view yer;
  bool emin = false;
  std::string kod;  // a code labelled in the same title cell, or empty
};
struct KurumBulSecenegi {
  bool ilkOrnek = false;     // the blank form is the first sample file
  bool dosyaAdiYok = false;  // leave the file-name step out (per-sheet split)
};
// Without a blank form nothing is excluded; without a reply analysis only
// the file name is searched.
std::optional<Bulgu> kurumBul(const Analiz* sablon, const Analiz* cevap,
                              std::string_view dosyaAdi, const KurumBulSecenegi& secenek = {});
inline std::optional<Bulgu> kurumBul(const Analiz& sablon, const Analiz& cevap,
                                     std::string_view dosyaAdi, const KurumBulSecenegi& secenek = {}) {
  return kurumBul(&sablon, &cevap, dosyaAdi, secenek);
}

// An institution name cut out of a title line; nothing when none ends it.
std::optional<std::string> kurumAdiKes(std::string_view satir);
// A file name cleaned of copy counters, dates and words such as "cevap".
std::string dosyaAdiTemizle(std::string_view ad);

// The part after a colon of a finding ("Okul Adı: X" gives "X"), or the
// finding itself when no colon sits at character 4-60 with two after it.
std::string ikiNoktaSonrasi(std::string_view bulgu);

// The key a found name and a sender are compared with in the list match:
// "ilk okulu" / "orta okulu" joined, the word "mudurlugu" removed.
std::string listeAnahtari(std::string_view ad);

// The list match of a found name (DRV_LISTE_ESLESTIR).
std::optional<std::size_t> listeEslestir(const GonderenListesi& liste, std::string_view ad);

}  // namespace drv
