/*
 * Decides which template columns can be summed and adds them up per unit over the replies.
 * kuralSayisalSutunlar picks the columns from rules, types, header words and, where those leave it
 * open, the cell values; birimToplamlari then sums the columns it is given. Both walk rows through
 * veriSatirlari, so the choice and the sums rest on the same rows. Units are identified by
 * birimAnahtar, which lets several replies flow into one total.
 */
#include "app/kural/birim_toplam.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "app/gonderen/gonderen.hpp"
#include "app/kural/deger_oku.hpp"
#include "app/kural/toplam_satiri.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

// Compared with whole words of the header key, so "tel" does not match inside "otel".
constexpr std::array<std::string_view, 16> SAYI_DISI_KELIMELER{
    "kod", "kodu", "sira", "no", "numara", "numarasi", "tc",   "kimlik",
    "telefon", "tel", "gsm", "yil", "ay", "plaka", "sinif", "sube"};

bool sayiDisiAd(std::string_view anahtar) {
  // Short forms the word list cannot catch: "sn" and "sno" are not in it, and "s n" splits into
  // two words that are not either.
  if (anahtar == "s no" || anahtar == "sno" || anahtar == "s n" || anahtar == "sn") return true;
  std::size_t bas = 0;
  while (bas <= anahtar.size()) {
    std::size_t son = anahtar.find(' ', bas);
    if (son == std::string_view::npos) son = anahtar.size();
    const std::string_view kelime = anahtar.substr(bas, son - bas);
    for (std::string_view k : SAYI_DISI_KELIMELER) {
      if (kelime == k) return true;
    }
    bas = son + 1;
  }
  return false;
}

bool sayiKurali(const Kural* kural) {
  // A rule marked yok never counts. tam is enough by itself, while a sayi rule counts only while
  // yururlukte() holds.
  return kural && !kural->yok && (kural->tam || (kural->sayi && kural->sayi->yururlukte()));
}

// Walks the rows the checks read in every reply, leaving TOTAL rows out:
// f(reply, row).
template <typename F>
void veriSatirlari(std::span<const DenetimCevabi> cevaplar, F&& f) {
  std::vector<Deger> satir;
  for (const DenetimCevabi& cevap : cevaplar) {
    // Replies without an analysis or a column map are passed over here, so the callback may
    // dereference both.
    if (cevap.an == nullptr || cevap.map == nullptr) continue;
    const AnalizIzgarasi& aoa = cevap.an->aoa;
    const std::size_t son = denetimSonu(cevap);
    for (std::size_t r = cevap.an->start; r < son; ++r) {
      satir.clear();
      const std::size_t genislik = aoa.satirGenisligi(r);
      for (std::size_t c = 0; c < genislik; ++c) satir.push_back(aoa.deger(r, c));
      // A total row repeats the sum of other rows; letting it through would count those amounts
      // twice.
      if (kuralToplamSatiri(satir)) continue;
      f(cevap, r);
    }
  }
}

// Requires a non-null cevap.map; callers check it first.
std::optional<std::size_t> eslenenSutun(const DenetimCevabi& cevap, std::uint32_t sutun) {
  const auto it = cevap.map->find(sutun);
  if (it == cevap.map->end()) return std::nullopt;
  return it->second;
}

std::string uzantisiz(std::string_view dosya) {
  // Only the last extension goes: "a.b.xlsx" becomes "a.b". A name whose only dot comes first is
  // kept whole.
  const auto nokta = dosya.rfind('.');
  return std::string(nokta == std::string_view::npos || nokta == 0 ? dosya : dosya.substr(0, nokta));
}

}  // namespace

// The prefixes keep a code from colliding with a name of the same text. An empty or automatic code
// does not identify the unit, so its normalised name does.
std::string birimAnahtar(std::string_view kod, std::string_view ad) {
  if (!kod.empty() && !otomatikKod(kod)) return std::string("k:").append(kod);
  return "a:" + norm(ad);
}

std::vector<SutunTanimi> kuralSayisalSutunlar(const std::vector<SutunTanimi>& sutunlar, const FormTipleri& etkin,
                                              const KuralHaritasi& kurallar,
                                              std::span<const DenetimCevabi> cevaplar) {
  enum class Karar : std::uint8_t { disarida, sayisal, sayilacak };
  std::vector<Karar> kararlar;
  std::vector<std::size_t> sayilacaklar;  // columns decided by their values
  for (const SutunTanimi& s : sutunlar) {
    const auto k = kurallar.find(s.c);
    const Kural* kural = k == kurallar.end() || k->second.yok ? nullptr : &k->second;
    const Tip tip = tipi(etkin, s.c);
    Karar karar = Karar::sayilacak;
    // Exclusion is tested first, so a column with an esit rule or an identifier-like header stays
    // out even when its type or another rule says number.
    if ((kural && !kural->esit.empty()) || (tip != Tip::serbest && tip != Tip::sayi) || sayiDisiAd(s.norm)) {
      karar = Karar::disarida;
    } else if (tip == Tip::sayi || sayiKurali(kural)) {
      karar = Karar::sayisal;
    } else {
      // kararlar has not yet received this column, so its size is the column's index.
      sayilacaklar.push_back(kararlar.size());
    }
    kararlar.push_back(karar);
  }

  // One pass over the rows counts every undecided column.
  std::vector<std::size_t> dolu(sutunlar.size()), sayi(sutunlar.size());
  if (!sayilacaklar.empty()) {
    veriSatirlari(cevaplar, [&](const DenetimCevabi& cevap, std::size_t r) {
      for (const std::size_t i : sayilacaklar) {
        const std::optional<std::size_t> c = eslenenSutun(cevap, sutunlar[i].c);
        if (!c) continue;
        const Deger d = cevap.an->aoa.deger(r, *c);
        // Blank cells count on neither side, so a sparsely filled column is judged by its filled
        // cells alone.
        if (bosMu(d)) continue;
        ++dolu[i];
        if (kuralSayisi(d)) ++sayi[i];
      }
    });
  }

  std::vector<SutunTanimi> sonuc;
  for (std::size_t i = 0; i < sutunlar.size(); ++i) {
    // An undecided column needs two filled cells and 80 percent of them numeric: 4 of 5 passes, 3
    // of 4 does not, as 3 is below 3.2.
    const bool sayisal = kararlar[i] == Karar::sayisal ||
                         (kararlar[i] == Karar::sayilacak && dolu[i] >= 2 &&
                          static_cast<double>(sayi[i]) >= 0.8 * static_cast<double>(dolu[i]));
    if (sayisal) sonuc.push_back(sutunlar[i]);
  }
  return sonuc;
}

BirimToplamlari birimToplamlari(std::span<const DenetimCevabi> cevaplar, const std::vector<SutunTanimi>& sayisal) {
  BirimToplamlari toplamlar;
  for (const DenetimCevabi& cevap : cevaplar) {
    if (cevap.an == nullptr || cevap.map == nullptr) continue;
    const bool gonderenli = !cevap.gonderenKod.empty() || !cevap.gonderenAd.empty();
    std::string ad = gonderenli ? std::string(cevap.gonderenAd) : uzantisiz(cevap.dosya);
    const std::string_view kod = gonderenli ? cevap.gonderenKod : std::string_view();
    // The entry is created before any row is read, so a reply without usable numbers still yields
    // a unit, with an empty deg.
    BirimToplami& birim = toplamlar[birimAnahtar(kod, ad)];
    // The first reply with a code or name labels the unit; later replies under the same key only
    // add to its totals.
    if (birim.ad.empty() && birim.kod.empty()) {
      birim.kod = kod;
      birim.ad = std::move(ad);
    }
    std::vector<std::optional<std::size_t>> sutunlar;
    // Resolved once per reply, since each reply has its own column map.
    for (const SutunTanimi& s : sayisal) sutunlar.push_back(eslenenSutun(cevap, s.c));
    veriSatirlari(std::span(&cevap, 1), [&](const DenetimCevabi&, std::size_t r) {
      for (std::size_t i = 0; i < sayisal.size(); ++i) {
        if (!sutunlar[i]) continue;
        if (const std::optional<double> n = kuralSayisi(cevap.an->aoa.deger(r, *sutunlar[i]))) {
          // The entry appears with the first number read, so a column without numbers stays absent
          // instead of becoming 0. Totals are keyed by column name, so columns sharing a name add
          // into one total.
          birim.deg[sayisal[i].name] += *n;
        }
      }
    });
  }
  return toplamlar;
}

}  // namespace drv
