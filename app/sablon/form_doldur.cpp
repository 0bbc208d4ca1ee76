/*
 * Pairs the rows of a printed-label form with the rows of replies and reads the values across.
 * formDoldurmaUygun judges on its own whether a table is such a form. The other two entry points
 * choose the label column, build a SatirBulucu over the form, index a reply's labels with it and
 * ask it for the reply row of each non-blank form row. formDoldurHucreleri then combines the
 * replies' values into one per cell and drops cells the form keeps, while okulEkAoa lays out one
 * sender's values uncombined.
 */
#include "app/sablon/form_doldur.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/birlestirme/birlesim_kural.hpp"
#include "app/metin/baslik.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/js_number.hpp"

namespace drv {

namespace {

constexpr std::size_t EN_COK_SATIR = 80;
constexpr std::array<std::string_view, 11> SAYI_SOZCUKLERI = {
    "sayi", "adet", "toplam", "katilim", "etkinlik", "kurs", "ogrenci", "risk", "yonlendir", "karsilandi", "devam"};
constexpr std::array<std::string_view, 5> SIFIR_METINLERI = {"yok", "yoktur", "-", "\u2013", "\u2014"};
constexpr std::array<std::string_view, 7> ISARETLER = {"+", "=", "x", "X", "\u2713", "\u2714", "\u2611"};
constexpr std::array<std::string_view, 5> BIRIMLER = {"ogr", "ogrenci", "kisi", "adet", "tane"};

template <std::size_t N>
bool icinde(const std::array<std::string_view, N>& liste, std::string_view s) {
  for (std::string_view x : liste) {
    if (x == s) return true;
  }
  return false;
}

bool siraSutunu(const SutunTanimi& s) { return siraNoAnahtari(s.norm); }

// Sixty percent rounded up in whole numbers: 7 rows give (42 + 9) / 10 = 5, since 4 of 7 would
// fall short.
std::size_t yuzdeAltmis(std::size_t n) { return (n * 6 + 9) / 10; }

std::string hucreMetni(const Analiz& an, std::size_t r, std::uint32_t c) {
  return boslukTekle(metne(an.aoa.deger(r, c)));
}

// The first column that is not a serial number and not named like a count;
// else the first column.
const SutunTanimi* etiketSutunu(const Analiz& sablon) {
  for (const SutunTanimi& s : sablon.cols) {
    if (siraSutunu(s)) continue;
    bool sayiAdi = false;
    for (std::string_view w : SAYI_SOZCUKLERI) sayiAdi = sayiAdi || s.norm.find(w) != std::string::npos;
    if (!sayiAdi) return &s;
  }
  return sablon.cols.empty() ? nullptr : &sablon.cols.front();
}

bool satirBos(const Analiz& an, std::size_t r) {
  for (const SutunTanimi& s : an.cols) {
    if (!bosMu(an.aoa.deger(r, s.c))) return false;
  }
  return true;
}

// Label → rows in order, for finding the k-th repeat of a label.
using EtiketSatirlari = std::unordered_map<std::string, std::vector<std::size_t>>;

// Rows go in ascending, so a position in a label's vector is its repeat index. Rows with a blank
// label are left out and are later matched by position.
EtiketSatirlari etiketSatirlari(const Analiz& an, std::uint32_t c) {
  EtiketSatirlari out;
  for (std::size_t r = an.start; r < an.aoa.satirSayisi(); ++r) {
    std::string n = norm(an.aoa.deger(r, c));
    if (!n.empty()) out[std::move(n)].push_back(r);
  }
  return out;
}

// The form's labels and where each reply keeps them.
class SatirBulucu {
 public:
  // Keeps a reference to the form's analysis, which must outlive the finder. A label on rows 4 and
  // 9 gives sira_[4] = 0 and sira_[9] = 1.
  SatirBulucu(const Analiz& sablon, std::uint32_t etiket) : sablon_(sablon) {
    formEtiketleri_ = etiketSatirlari(sablon, etiket);
    for (const auto& [ad, satirlar] : formEtiketleri_) {
      for (std::size_t k = 0; k < satirlar.size(); ++k) sira_[satirlar[k]] = k;
    }
    for (const SutunTanimi& s : sablon.cols) {
      if (s.c == etiket) kanon_ = baslikKanon(s.name);
    }
  }

  // The reply's label rows, from its column named like the form's label
  // column, else its first column.
  EtiketSatirlari cevapEtiketleri(const Analiz& cevap) const {
    if (cevap.cols.empty()) return {};
    std::uint32_t c = cevap.cols.front().c;
    for (const SutunTanimi& s : cevap.cols) {
      if (baslikKanon(s.name) == kanon_) {
        c = s.c;
        break;
      }
    }
    return etiketSatirlari(cevap, c);
  }

  // The reply row for form row r: by label and repeat, else by position.
  std::size_t satir(std::size_t r, const std::string& etiketNorm, const Analiz& cevap,
                    const EtiketSatirlari& cevapEtiketleri) const {
    // Same distance from the first data row: with the form starting at 3 and the reply at 1, form
    // row 5 maps to 1 + (5 - 3) = 3. r must not be below the form's start, or the unsigned
    // subtraction wraps.
    const std::size_t konum = cevap.start + (r - sablon_.start);
    if (etiketNorm.empty()) return konum;
    const auto f = formEtiketleri_.find(etiketNorm);
    const auto c = cevapEtiketleri.find(etiketNorm);
    if (f == formEtiketleri_.end() || c == cevapEtiketleri.end()) return konum;
    if (c->second.size() == 1 && f->second.size() == 1) return c->second.front();
    // Unequal repeat counts leave no way to tell which repeat is absent, so position decides;
    // equal counts also keep the index below in range.
    if (c->second.size() != f->second.size()) return konum;
    return c->second[sira_.at(r)];
  }

 private:
  const Analiz& sablon_;
  EtiketSatirlari formEtiketleri_;
  std::unordered_map<std::size_t, std::size_t> sira_;  // form row → repeat index of its label
  std::string kanon_;
};

// A trailing unit word ("3 öğrenci", "5 kişi.") cut off.
std::string_view birimsiz(std::string_view metin) {
  const std::size_t bosluk = metin.find_last_of(' ');
  if (bosluk == std::string_view::npos) return metin;
  std::string_view son = metin.substr(bosluk + 1);
  if (son.ends_with('.')) son.remove_suffix(1);
  return icinde(BIRIMLER, norm(son)) ? jsKirp(metin.substr(0, bosluk)) : metin;
}

// Plain numbers are taken first, then the words for zero, then the text without its unit, so "4
// kişi" is read as 4. An empty optional means the value is no number, which makes birlestir treat
// the whole cell as text.
std::optional<double> sayiDegeri(const Deger& d) {
  if (const std::optional<double> n = num(d)) return n;
  if (!d.metin_mi()) return std::nullopt;
  const std::string metin = boslukTekle(d.metin());
  if (icinde(SIFIR_METINLERI, metin) || norm(metin) == "yok" || norm(metin) == "yoktur") return 0.0;
  const std::string_view kisa = birimsiz(metin);
  if (kisa.empty()) return std::nullopt;
  return sayiOku(Deger(kisa));
}

// One unreadable value gives up the sum: 3, "4 kişi" and "yok" give 7, but adding "belirsiz" turns
// the result into the joined texts. An empty list would give 0, so callers must not pass one.
FormDegeri birlestir(const std::vector<Deger>& degerler) {
  double toplam = 0;
  bool hepsiSayi = true;
  for (const Deger& d : degerler) {
    const std::optional<double> n = sayiDegeri(d);
    if (!n) {
      hepsiSayi = false;
      break;
    }
    toplam += *n;
  }
  // Rounding to six decimals removes binary residue, so 0.1 + 0.2 gives 0.3.
  if (hepsiSayi) return {std::round(toplam * 1e6) / 1e6, {}};
  std::vector<std::string> metinler;
  std::unordered_set<std::string> gorulen;
  for (const Deger& d : degerler) {
    std::string m = boslukTekle(metne(d));
    if (icinde(ISARETLER, m)) return {std::nullopt, "+"};
    if (gorulen.insert(m).second) metinler.push_back(std::move(m));
  }
  std::string birlesik;
  for (const std::string& m : metinler) {
    if (!birlesik.empty()) birlesik += " | ";
    birlesik += m;
  }
  return {std::nullopt, std::move(birlesik)};
}

std::string metinHali(const FormDegeri& v) { return v.sayi ? lib::text::js_number_to_string(*v.sayi) : v.metin; }

// Whether the form's own cell takes the combined value.
bool yazilir(const Deger& hucre, const FormDegeri& v) {
  if (bosMu(hucre)) return true;
  if (boslukTekle(metne(hucre)) == metinHali(v)) return false;
  // A printed text is one that is neither number nor tick. It resists other texts but yields to a
  // number or "+": "Açıklama" stays against "var" and is replaced by 5.
  const bool basiliMetin = hucre.metin_mi() && !num(hucre) && !icinde(ISARETLER, boslukTekle(hucre.metin()));
  return !(basiliMetin && !v.sayi && v.metin != "+");
}

// A code match anywhere in the list wins over an earlier name match; the name is tried when the
// code is empty or unknown. The pointer refers into the caller's span.
const FormCevabi* okulunCevabi(std::span<const FormCevabi> cevaplar, const Gonderen& okul) {
  if (!okul.kod.empty()) {
    for (const FormCevabi& c : cevaplar) {
      if (c.okul.kod == okul.kod) return &c;
    }
  }
  for (const FormCevabi& c : cevaplar) {
    if (c.okul.ad == okul.ad) return &c;
  }
  return nullptr;
}

}  // namespace

bool formDoldurmaUygun(const Analiz& sablon) {
  if (sablon.cols.size() < 2) return false;
  std::vector<const SutunTanimi*> icerik;
  for (const SutunTanimi& s : sablon.cols) {
    if (!siraSutunu(s)) icerik.push_back(&s);
  }
  if (icerik.size() < 2) return false;
  const std::size_t satirlar = sablon.aoa.satirSayisi() > sablon.start ? sablon.aoa.satirSayisi() - sablon.start : 0;
  if (satirlar < 1 || satirlar > EN_COK_SATIR) return false;
  std::size_t etiketli = 0, dolu = 0, bos = 0;
  for (std::size_t r = sablon.start; r < sablon.aoa.satirSayisi(); ++r) {
    if (!bosMu(sablon.aoa.deger(r, icerik.front()->c))) ++etiketli;
    for (std::size_t i = 1; i < icerik.size(); ++i) ++(bosMu(sablon.aoa.deger(r, icerik[i]->c)) ? bos : dolu);
  }
  // With 10 rows and three content columns, at least 6 labels are needed and at least 10 of the 20
  // value cells must be empty.
  return etiketli >= yuzdeAltmis(satirlar) && bos >= dolu;
}

std::vector<FormHucresi> formDoldurHucreleri(const Analiz& sablon, std::span<const FormCevabi> cevaplar) {
  std::vector<FormHucresi> out;
  const SutunTanimi* etiket = etiketSutunu(sablon);
  if (!etiket) return out;
  const SatirBulucu bulucu(sablon, etiket->c);
  std::vector<EtiketSatirlari> cevapEtiketleri;
  cevapEtiketleri.reserve(cevaplar.size());
  // Indexed once per reply, at the same position as in cevaplar; a reply without analysis gets an
  // empty index to keep the positions aligned.
  for (const FormCevabi& c : cevaplar) cevapEtiketleri.push_back(c.an ? bulucu.cevapEtiketleri(*c.an) : EtiketSatirlari{});

  std::vector<Deger> degerler;
  for (std::size_t r = sablon.start; r < sablon.aoa.satirSayisi(); ++r) {
    if (satirBos(sablon, r)) continue;
    const std::string etiketNorm = norm(hucreMetni(sablon, r, etiket->c));
    for (const SutunTanimi& s : sablon.cols) {
      if (s.c == etiket->c || siraSutunu(s)) continue;
      degerler.clear();
      for (std::size_t i = 0; i < cevaplar.size(); ++i) {
        const FormCevabi& c = cevaplar[i];
        const auto m = c.map.find(s.c);
        if (!c.an || m == c.map.end()) continue;
        const std::size_t cr = bulucu.satir(r, c.an->cols.empty() ? std::string() : etiketNorm, *c.an, cevapEtiketleri[i]);
        const Deger d = c.an->aoa.deger(cr, m->second);
        if (!bosMu(d)) degerler.push_back(d);
      }
      // Without this check birlestir would turn no values into 0 and fill the cell.
      if (degerler.empty()) continue;
      FormDegeri v = birlestir(degerler);
      if (!yazilir(sablon.aoa.deger(r, s.c), v)) continue;
      out.push_back({static_cast<std::uint32_t>(r), s.c, std::move(v)});
    }
  }
  return out;
}

std::vector<std::vector<FormDegeri>> okulEkAoa(std::span<const FormTablosu> tablolar, const Gonderen& okul) {
  std::vector<std::vector<FormDegeri>> aoa;
  for (const FormTablosu& t : tablolar) {
    const FormCevabi* cevap = t.sablon ? okulunCevabi(t.cevaplar, okul) : nullptr;
    if (!cevap || !cevap->an) continue;
    const Analiz& sablon = *t.sablon;
    const SutunTanimi* etiket = etiketSutunu(sablon);
    if (!etiket) continue;
    const SatirBulucu bulucu(sablon, etiket->c);
    const EtiketSatirlari cevapEtiketleri = bulucu.cevapEtiketleri(*cevap->an);
    std::vector<FormDegeri>& baslik = aoa.emplace_back();
    baslik.push_back({std::nullopt, etiket->name});
    for (const SutunTanimi& s : sablon.cols) {
      if (s.c != etiket->c) baslik.push_back({std::nullopt, s.name});
    }
    for (std::size_t r = sablon.start; r < sablon.aoa.satirSayisi(); ++r) {
      // The row is added before the blank test, so a blank form row stays as an empty one. This
      // may reallocate aoa, after which baslik is no longer valid.
      std::vector<FormDegeri>& satir = aoa.emplace_back();
      if (satirBos(sablon, r)) continue;
      const std::string etiketMetni = hucreMetni(sablon, r, etiket->c);
      satir.push_back({std::nullopt, etiketMetni});
      const std::size_t cr = bulucu.satir(r, norm(etiketMetni), *cevap->an, cevapEtiketleri);
      for (const SutunTanimi& s : sablon.cols) {
        if (s.c == etiket->c) continue;
        const auto m = cevap->map.find(s.c);
        // An unmapped column still yields an empty entry, keeping later values under their
        // headers. Numbers stay numbers; number-like text is not converted.
        const Deger d = m == cevap->map.end() ? Deger() : cevap->an->aoa.deger(cr, m->second);
        if (d.sayi_mi()) satir.push_back({d.sayi(), {}});
        else satir.push_back({std::nullopt, bosMu(d) ? std::string() : boslukTekle(metne(d))});
      }
    }
    aoa.emplace_back();
  }
  return aoa;
}

}  // namespace drv
