/*
 * Turns a workbook into per-unit column totals by trying every sheet and keeping the one that
 * recognises the most units. One sender index is built first and serves all the sheets. For each
 * sheet the header search fixes where the numeric columns lie, then the rows below it are matched
 * to a sender and summed under that sender's key. The position list from the header search runs
 * parallel to `sayisal`, so both must be walked with the same index.
 */
#include "app/kural/onceki_donem.hpp"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "app/kural/anlik_goruntu.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/deger_oku.hpp"
#include "app/kural/toplam_satiri.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/okuma/kaynak.hpp"

namespace drv {

namespace {

constexpr std::size_t BASLIK_ARAMA_SATIRI = 30;

bool hepRakam(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "007" gives "7"; a text of zeros only gives an empty view, which the index treats as no code.
std::string_view sifirsiz(std::string_view s) {
  const auto ilk = s.find_first_not_of('0');
  return ilk == std::string_view::npos ? std::string_view() : s.substr(ilk);
}

// Codes (all digits, without leading zeros; made-up codes left out) and
// normalised names → sender, the first sender of a key winning.
class BirimDizini {
 public:
  // Keeps only a view of the senders and stores their positions, so the caller's list must outlive
  // the index.
  explicit BirimDizini(std::span<const Gonderen> gonderenler) : gonderenler_(gonderenler) {
    kodlar_.reserve(gonderenler.size());
    adlar_.reserve(gonderenler.size());
    for (std::size_t i = 0; i < gonderenler.size(); ++i) {
      const std::string_view kod = jsKirp(gonderenler[i].kod);
      if (hepRakam(kod) && !sifirsiz(kod).empty()) kodlar_.try_emplace(std::string(sifirsiz(kod)), i);
      std::string ad = norm(gonderenler[i].ad);
      if (!ad.empty()) adlar_.try_emplace(std::move(ad), i);
    }
  }

  // The sender a row belongs to: its first cell that is a known code or name.
  const Gonderen* bul(const Kaynak& kaynak, std::span<const lib::workbook::Cell> satir) const {
    for (const lib::workbook::Cell& hucre : satir) {
      const Deger d = kaynak.deger(hucre);
      if (bosMu(d)) continue;
      const std::string metin = metne(d);
      const std::string_view kirpik = jsKirp(metin);
      // The lookup strips zeros just as the constructor did, so "0042" finds a sender stored under
      // "42". A digit-only cell that is no known code is still tried as a name before the next
      // cell is looked at.
      if (hepRakam(kirpik)) {
        if (const auto it = kodlar_.find(std::string(sifirsiz(kirpik))); it != kodlar_.end()) {
          return &gonderenler_[it->second];
        }
      }
      if (const auto it = adlar_.find(norm(d)); it != adlar_.end()) return &gonderenler_[it->second];
    }
    return nullptr;
  }

 private:
  std::span<const Gonderen> gonderenler_;
  std::unordered_map<std::string, std::size_t> kodlar_;
  std::unordered_map<std::string, std::size_t> adlar_;
};

struct SayfaSonucu {
  BirimToplamlari toplamlar;
  std::size_t birim = 0;
};

// Per numeric column, where the header row has it.
std::optional<std::pair<std::size_t, std::vector<std::optional<std::size_t>>>> baslikBul(
    const Kaynak& kaynak, const SayfaKaynak& sayfa, std::span<const SutunTanimi> sayisal) {
  // Half, rounded up: 5 numeric columns need 3 matches, 4 need 2, and 1 needs 1.
  const std::size_t gereken = std::max<std::size_t>(1, (sayisal.size() + 1) / 2);
  const std::size_t son = std::min(BASLIK_ARAMA_SATIRI, sayfa.aoa.row_count());
  for (std::size_t r = 0; r < son; ++r) {
    std::unordered_map<std::string, std::size_t> adlar;
    const auto satir = sayfa.aoa.row(r);
    for (std::size_t c = 0; c < satir.size(); ++c) {
      std::string ad = norm(kaynak.deger(satir[c]));
      // When a header name is repeated, the leftmost column wins.
      if (!ad.empty()) adlar.try_emplace(std::move(ad), c);
    }
    std::vector<std::optional<std::size_t>> yerler;
    std::size_t bulunan = 0;
    for (const SutunTanimi& s : sayisal) {
      const auto it = adlar.find(s.norm);
      yerler.push_back(it == adlar.end() ? std::nullopt : std::optional<std::size_t>(it->second));
      if (yerler.back()) ++bulunan;
    }
    if (bulunan >= gereken) return std::make_pair(r, std::move(yerler));
  }
  return std::nullopt;
}

SayfaSonucu sayfaOku(const Kaynak& kaynak, const SayfaKaynak& sayfa, std::span<const SutunTanimi> sayisal,
                     const BirimDizini& dizin) {
  SayfaSonucu sonuc;
  const auto baslik = baslikBul(kaynak, sayfa, sayisal);
  if (!baslik) return sonuc;
  const auto& [baslikSatiri, yerler] = *baslik;
  std::vector<Deger> degerler;
  for (std::size_t r = baslikSatiri + 1; r < sayfa.aoa.row_count(); ++r) {
    const auto satir = sayfa.aoa.row(r);
    degerler.clear();
    for (const lib::workbook::Cell& h : satir) degerler.push_back(kaynak.deger(h));
    // Total rows go before the lookup, since such a row may also hold a known name or code and
    // would then be added on top of the rows it sums.
    if (kuralToplamSatiri(degerler)) continue;
    const Gonderen* g = dizin.bul(kaynak, satir);
    if (!g) continue;
    // Several rows of one unit meet in one entry, and only the first of them raises the count that
    // ranks the sheets.
    const auto [it, yeni] = sonuc.toplamlar.try_emplace(birimAnahtar(g->kod, g->ad));
    if (yeni) {
      it->second.kod = g->kod;
      it->second.ad = g->ad;
      ++sonuc.birim;
    }
    for (std::size_t i = 0; i < sayisal.size(); ++i) {
      // A row can be shorter than the header row, so the position is checked before use. Cells
      // that yield no number add nothing.
      if (!yerler[i] || *yerler[i] >= degerler.size()) continue;
      if (const std::optional<double> n = kuralSayisi(degerler[*yerler[i]])) it->second.deg[sayisal[i].name] += *n;
    }
  }
  return sonuc;
}

}  // namespace

std::optional<AnlikGoruntu> oncekiDosyadan(lib::Bytes bayt, std::string_view dosyaAdi,
                                           std::span<const SutunTanimi> sablonSutunlari,
                                           std::span<const SutunTanimi> sayisal,
                                           std::span<const Gonderen> gonderenler, std::string zaman,
                                           const Ortam& ortam) {
  // Returns before the file is read, so unreadable bytes raise no error when there is nothing to
  // match.
  if (sayisal.empty() || gonderenler.empty()) return std::nullopt;
  const Kaynak kaynak = dosyaOku(bayt, dosyaAdi);
  const BirimDizini dizin(gonderenler);
  std::optional<SayfaSonucu> enIyi;
  const SayfaKaynak* enIyiSayfa = nullptr;
  for (const SayfaKaynak& sayfa : kaynak.sayfalar) {
    SayfaSonucu s = sayfaOku(kaynak, sayfa, sayisal, dizin);
    // The strict comparison keeps the earlier sheet on a tie.
    if (s.birim > 0 && (!enIyi || s.birim > enIyi->birim)) {
      enIyi = std::move(s);
      enIyiSayfa = &sayfa;
    }
  }
  if (!enIyi) return std::nullopt;
  AnlikGoruntu anlik = anlikGoruntu(std::move(enIyi->toplamlar),
                                    std::string(dosyaAdi) + " (" + enIyiSayfa->ad + ")",
                                    std::string(DOSYA_ANLIK), imza(sablonSutunlari), std::move(zaman), ortam);
  anlik.kaynak = DOSYA_ANLIK;
  return anlik;
}

}  // namespace drv
