#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drv {

// The kind of sender a form is collected from; it changes labels and code rules.
enum class BirimTuru : std::uint8_t { okul, ilce, il, birim };

// "okul", "ilce", "il", "birim"; any other key gives okul.
BirimTuru birimTuruOku(std::string_view anahtar);
std::string_view birimTuruAnahtari(BirimTuru tur);

// The labels that follow the active unit type.
enum class Etiket : std::uint8_t { ad, sutun, cevapVeren, toplam, sayim, kod, gonderen, hitap };
std::string_view etiket(Etiket anahtar, BirimTuru tur);
// "ad", "sutun", "cevapVeren", … as the page names them; nothing for others.
std::optional<Etiket> etiketOku(std::string_view anahtar);

// One row of BIRIM_TURLERI: the type's key and its labels.
struct BirimTuruEtiketleri {
  std::string_view anahtar;
  std::string_view ad;
  std::string_view sutun;
  std::string_view cevapVeren;
  std::string_view toplam;
  std::string_view sayim;
  std::string_view kod;
  std::string_view gonderen;
  std::string_view hitap;
};

// Indexed by BirimTuru.
inline constexpr std::array<BirimTuruEtiketleri, 4> BIRIM_TURLERI{{
    {"okul", "Okul", "Okul", "Cevap veren okul", "İlçe Toplam", "okul", "Kurum kodu",
     "Gönderen (Okul / Kurum / Birim)", "Müdürlüğüne"},
    {"ilce", "İlçe", "İlçe", "Cevap veren ilçe", "İl Toplam", "ilçe", "İlçe kodu / adı", "Gönderen (İlçe)",
     "Müdürlüğüne"},
    {"il", "İl", "İl", "Cevap veren il", "Genel Toplam", "il", "İl kodu (plaka) / adı", "Gönderen (İl)",
     "Müdürlüğüne"},
    {"birim", "Birim", "Birim", "Cevap veren birim", "Genel Toplam", "birim", "Birim kodu", "Gönderen (Birim)",
     "yetkilisine"},
}};

// The key under which the group of all senders is kept, whatever the type.
inline constexpr std::string_view TUM_GONDERENLER = "İlçe Toplam";
// A group key as shown: the all-senders key becomes the type's total label.
std::string grupAd(std::string_view grup, BirimTuru tur);

// School types in their order; also the per-type group names of the merge.
inline constexpr std::array<std::string_view, 4> TUR{"ilkokul", "ortaokul", "lise", "özel"};

// The school type a name or type cell suggests.
std::optional<std::string_view> turTahmin(std::string_view metin);

// The 81 provinces and their short or former names, as normalised keys.
extern const std::vector<std::string_view> IL_ADLARI;
// A plate number: one or two digits, 1-81 (01-09 allowed); surrounding
// white space is ignored.
bool plakaMi(std::string_view metin);

// "il" when the codes or names plainly belong to provinces; else nothing.
// Codes are counted once each (codes equal as sender codes are one code), and
// blank ones not at all: the same code arrives from the list and from replies.
std::optional<BirimTuru> birimTuruTahmin(const std::vector<std::string>& kodlar,
                                         const std::vector<std::string>& adlar);

// The message shown when the guess switches the form's unit type.
std::string birimTuruOtomatikMesaji(BirimTuru tur);
// The message shown when the user picks a unit type by hand.
std::string birimTuruElleMesaji(BirimTuru tur, bool elleDuzenlenmisSayfaVar);

}  // namespace drv
