#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/denetim/tipler.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/deger.hpp"

namespace drv {

// A merged reply as the checks see it. Everything it points to must outlive
// the call; the reply record itself stays with its owner.
struct DenetimCevabi {
  const Analiz* an = nullptr;
  const SutunHaritasi* map = nullptr;  // blank-form column → reply column
  std::string_view dosya;              // file name, may be empty
  std::string_view gonderenKod;
  std::string_view gonderenAd;
  // A fixed-row form finds its rows by item code; a list reply's data ends
  // at its own TOTAL row (veriSonu).
  bool sabitSatir = false;
};

// The end (exclusive) of the rows the checks read in a reply.
std::size_t denetimSonu(const DenetimCevabi& cevap);

// The types in force for one check run: the form's types, plus sayi for a
// free column whose replies hold only numbers (at least 3) and placeholders
// (at least 1), unless its header marks codes, names and the like.
FormTipleri etkinTipler(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& tipler,
                        std::span<const DenetimCevabi> cevaplar);

// One cell of the combined-table preview that fails its column's type.
struct HucreHatasi {
  std::size_t r = 0;
  std::size_t c = 0;
  std::string metin;  // the tooltip: denetle's text
};

struct OnizlemeDenetimi {
  std::vector<Tip> sutunTipleri;  // per table column, as tested
  std::vector<HucreHatasi> hatalar;
};

// The red marks of the preview. `tablo` is a combined table (row 0 the
// header); a column takes the type of the layout column whose name is its
// header, a free one counts as sayi when its body is numbers and
// placeholders only. The header and TOTAL rows are never marked.
OnizlemeDenetimi onizlemeDenetle(std::span<const std::vector<Deger>> tablo, const std::vector<SutunTanimi>& sutunlar,
                                 const FormTipleri& tipler, BirimTuru tur);
// The status line's part: the count and " geçersiz hücre (kırmızı)".
std::string gecersizHucreMetni(std::size_t sayi);

// The sums of one merge group over the numeric columns. The merge fills
// these (it alone knows the groups and their rows); `toplamlar` has one
// entry per numeric column, in their order, summed with numToplami.
struct GrupToplami {
  std::string grup;  // a school type or TUM_GONDERENLER
  std::size_t cevapSayisi = 0;
  std::vector<double> toplamlar;
};
using GrupToplayici = std::function<std::vector<GrupToplami>(const std::vector<SutunTanimi>& sayisalSutunlar)>;

// The sum of the values `num` reads (others count nothing).
double numToplami(std::span<const Deger> degerler);

// One group line of the report: "İlçe Toplam (3 okul): Adet=12, Tutar=4.5".
std::string grupToplamSatiri(const GrupToplami& grup, const std::vector<SutunTanimi>& sayisalSutunlar,
                             BirimTuru tur);

// The warning for a sender whose several files are all merged.
std::string cokDosyaUyarisi(std::string_view ad, std::string_view kod, const std::vector<std::string_view>& dosyalar,
                            BirimTuru tur);

// Columns summed in the report: those tested as sayi, and free ones whose
// values are mostly numbers and that are not code or row-number columns.
std::vector<SutunTanimi> sayisalSutunlar(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& etkin,
                                         std::span<const DenetimCevabi> cevaplar);

struct DenetimRaporu {
  std::size_t satir = 0;  // data rows tested
  std::size_t hata = 0;   // wrong cells
  std::vector<std::string> satirlar;
};

// "Hepsini denetle" over the merged replies. Group sums are written only
// when `toplayici` is given (the merge computes them).
DenetimRaporu denetleHepsi(std::span<const DenetimCevabi> cevaplar, const std::vector<SutunTanimi>& sutunlar,
                           const FormTipleri& tipler, BirimTuru tur, std::size_t sinir = 20,
                           const GrupToplayici& toplayici = {});

// The form log's first line of a check run.
std::string denetimGunlukBasligi(std::size_t toplam, std::size_t birlesen, std::size_t bekleyen,
                                 std::size_t mukerrer, std::size_t okunamayan);
std::string denetimBittiMesaji(std::size_t hata);
inline constexpr std::string_view DENETIM_SABLON_GEREKLI = "Denetim için şablonlu bir yazı gerekli.";

}  // namespace drv
