/*
 * Joins rows of a combined table that describe the same person in different sources, and reports
 * the cells where they disagree. The headings, or failing them the values, decide which columns
 * form a person's key; without a key the table is left alone. Rows then move one by one into a new
 * list, where a known key from a new source fills the blanks of the row already there. Total rows
 * are set aside and appended last, so the row indexes in the conflicts stay valid. The remaining
 * functions turn conflicts into texts for the user.
 */
#include "app/birlestirme/tekille.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/analiz/analiz.hpp"
#include "app/birlestirme/birlesim_kural.hpp"
#include "app/denetim/tipler.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"

namespace drv {

namespace {

Deger hucre(const std::vector<Deger>& satir, std::size_t c) { return c < satir.size() ? satir[c] : Deger(); }

bool tcBasligi(std::string_view k) {
  return k.find("kimlik") != std::string_view::npos || k.find("tckn") != std::string_view::npos ||
         k.find("tc no") != std::string_view::npos || k == "tc" || k.starts_with("tc ") || k == "t c" ||
         k.starts_with("t c ");
}

// One of the phrases stands as whole words in the key.
bool ifadeVar(std::string_view k, std::initializer_list<std::string_view> ifadeler) {
  // Spaces on both sides make the search match whole words: "okul no" is found in "okul no su" but
  // not in "okul notu".
  const std::string aralikli = std::string(" ").append(k).append(" ");
  return std::any_of(ifadeler.begin(), ifadeler.end(), [&](std::string_view i) {
    return aralikli.find(std::string(" ").append(i).append(" ")) != std::string::npos;
  });
}

bool uzunNumara(const Deger& d) {
  const std::string m = d.metin_mi() ? std::string(jsKirp(d.metin())) : metne(d);
  // Only digits are allowed, so a sign, a separator or a fraction rules the value out, as does a
  // number below five digits.
  return m.size() >= 5 && std::all_of(m.begin(), m.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Amounts, dates, telephone numbers and the like can be five-digit numbers
// unique within a file without naming anyone: never a person's key.
bool kisiDisi(const SutunTanimi& s) {
  if (sayiAdi(s.name)) return true;
  switch (tipTahmin(s, BirimTuru::okul)) {
    case Tip::tarih: case Tip::telefon: case Tip::yil: case Tip::ay: case Tip::saat: case Tip::sayi:
      return true;
    default:
      return false;
  }
}

// Tells whether column c can serve as a key: every row but the totals needs a long plain number
// that does not repeat within its source. The same number under two sources is allowed, since that
// is what the join looks for.
bool benzersizNumaraSutunu(const std::vector<std::vector<Deger>>& satirlar, std::size_t c) {
  std::unordered_map<std::string, std::unordered_map<std::string, char>> gorulen;  // source → values
  bool govdeVar = false;
  for (std::size_t r = 1; r < satirlar.size(); ++r) {
    if (toplamSatiri(satirlar[r])) continue;
    govdeVar = true;
    const Deger v = hucre(satirlar[r], c);
    if (!uzunNumara(v)) return false;
    if (v.sayi_mi() && v.sayiTuru() != lib::workbook::NumberKind::general) return false;
    if (!gorulen[metne(satirlar[r][0])].emplace(metne(v), 1).second) return false;
  }
  // A table with no body rows proves nothing, so its column is not taken.
  return govdeVar;
}

// Tries the surest key first: an identity number column, then a school number together with a
// name, then the first column of unique long numbers. Column 0 is left out because it names the
// source. An empty result means no key was found.
std::vector<std::size_t> anahtarSutunlari(const std::vector<std::vector<Deger>>& satirlar) {
  const auto& baslik = satirlar[0];
  std::vector<SutunTanimi> sutunlar;
  for (std::size_t c = 0; c < baslik.size(); ++c) {
    std::string ad = metne(baslik[c]);
    std::string anahtar = norm(ad);
    sutunlar.push_back({static_cast<std::uint32_t>(c), std::move(ad), std::move(anahtar)});
  }
  for (std::size_t c = 1; c < sutunlar.size(); ++c) {
    if (tcBasligi(sutunlar[c].norm)) return {c};
  }
  std::optional<std::size_t> no, ad;
  for (std::size_t c = 1; c < sutunlar.size(); ++c) {
    const std::string_view k = sutunlar[c].norm;
    if (!no && ifadeVar(k, {"okul no", "ogrenci no", "okul numarasi"})) no = c;
    if (!ad && ifadeVar(k, {"ad soyad", "adi soyadi", "isim soyisim", "ad soyadi"})) ad = c;
  }
  // Both are required, as pupils of two schools can share a number; the name tells them apart.
  if (no && ad) return {*no, *ad};
  for (std::size_t c = 1; c < sutunlar.size(); ++c) {
    if (!kisiDisi(sutunlar[c]) && benzersizNumaraSutunu(satirlar, c)) return {c};
  }
  return {};
}

// A key already met: the row that holds it and the sources it came from.
struct Kisi {
  // Index into the new row list, not the old one. It stays right because that list only grows at
  // its end.
  std::size_t satir = 0;
  std::vector<std::string> kaynaklar;
  std::string ilkHucre;
};

}  // namespace

std::vector<Cakisma> tekille(Tablo& tablo, std::string_view sutunEtiketi,
                             const std::unordered_set<std::string>& bolunmusAdlar) {
  std::vector<Cakisma> cakismalar;
  auto& satirlar = tablo.satirlar;
  // The first heading must be the source label, since the join relies on column 0 to tell the
  // sources apart.
  if (satirlar.empty() || satirlar[0].empty() || metne(satirlar[0][0]) != sutunEtiketi) return cakismalar;
  const std::vector<std::size_t> anahtar = anahtarSutunlari(satirlar);
  if (anahtar.empty()) return cakismalar;

  std::vector<bool> siraNo(satirlar[0].size());
  for (std::size_t c = 0; c < siraNo.size(); ++c) siraNo[c] = siraNoAnahtari(norm(satirlar[0][c]));

  std::vector<std::vector<Deger>> yeni;
  std::vector<std::vector<Deger>> toplamlar;
  yeni.reserve(satirlar.size());
  // From here rows are moved out of the table, so the key columns and the row-number flags had to
  // be worked out before this.
  yeni.push_back(std::move(satirlar[0]));
  std::unordered_map<std::string, Kisi> kisiler;
  for (std::size_t r = 1; r < satirlar.size(); ++r) {
    auto& satir = satirlar[r];
    if (toplamSatiri(satir)) {
      toplamlar.push_back(std::move(satir));
      continue;
    }
    std::string k;
    bool bos = false;
    for (std::size_t i = 0; i < anahtar.size() && !bos; ++i) {
      const Deger v = hucre(satir, anahtar[i]);
      bos = bosMu(v);
      if (i > 0) k += '|';
      k += karsilastirmaMetni(v);
    }
    // A row with any part of its key blank cannot be matched and is kept as it is.
    if (bos) {
      yeni.push_back(std::move(satir));
      continue;
    }
    const std::string kaynak = metne(hucre(satir, 0));
    // For a source named A in the set, key "123" becomes "123#A". Only rows of A can then meet it,
    // and repeats within one source stay apart, so such rows are not joined.
    if (bolunmusAdlar.count(kaynak)) k.append("#").append(kaynak);
    auto [it, ilk] = kisiler.try_emplace(std::move(k));
    Kisi& kisi = it->second;
    if (ilk) {
      // Taken before the row is pushed below, so it is the index the row is about to get.
      kisi.satir = yeni.size();
      kisi.kaynaklar.push_back(kaynak);
      kisi.ilkHucre = kaynak;
    }
    // Repeats inside one file are separate people as far as we can tell.
    if (ilk || std::find(kisi.kaynaklar.begin(), kisi.kaynaklar.end(), kaynak) != kisi.kaynaklar.end()) {
      yeni.push_back(std::move(satir));
      continue;
    }
    kisi.kaynaklar.push_back(kaynak);
    kisi.ilkHucre.append(", ").append(kaynak);
    auto& hedef = yeni[kisi.satir];
    // Widened first, so that `hedef[c]` exists for each cell of the incoming row.
    if (hedef.size() < satir.size()) hedef.resize(satir.size());
    for (std::size_t c = 1; c < satir.size(); ++c) {
      const Deger& v = satir[c];
      // Row numbers are renumbered afterwards: theirs is no disagreement.
      const bool numara = c < siraNo.size() && siraNo[c];
      if (bosMu(v)) continue;
      // The first filled value wins. A blank filled from the second source becomes the value a
      // third source is compared with.
      if (bosMu(hedef[c])) {
        hedef[c] = v;
      } else if (!numara && karsilastirmaMetni(hedef[c]) != karsilastirmaMetni(v)) {
        cakismalar.push_back({kisi.satir, c, metne(v), kaynak});
      }
    }
  }
  for (auto& [_, kisi] : kisiler) {
    // Written once all rows are read, so the cell lists every source in order of arrival, such as
    // "A, B, C".
    if (kisi.kaynaklar.size() > 1) yeni[kisi.satir][0] = tablo.metin(std::move(kisi.ilkHucre));
  }

  // The TOTAL cells that held a number follow the joined rows.
  std::vector<Deger> degerler;
  for (auto& toplam : toplamlar) {
    for (std::size_t c = 1; c < toplam.size(); ++c) {
      // Blank and text cells of a total row stay as they were; number cells are worked out again,
      // because joining has removed rows they covered.
      if (!toplam[c].sayi_mi()) continue;
      degerler.clear();
      for (std::size_t r = 1; r < yeni.size(); ++r) degerler.push_back(hucre(yeni[r], c));
      const std::string ad = metne(hucre(yeni[0], c));
      toplam[c] = toplamHucresi(degerler, yuzdeSutunu(SutunTanimi{0, ad, norm(ad)}));
    }
    yeni.push_back(std::move(toplam));
  }
  satirlar = std::move(yeni);
  // Conflicts arise in the order of the incoming rows, not of the rows they point to. The stable
  // sort keeps arrival order when several sources disagree on one cell.
  std::stable_sort(cakismalar.begin(), cakismalar.end(), [](const Cakisma& a, const Cakisma& b) {
    return a.satir != b.satir ? a.satir < b.satir : a.sutun < b.sutun;
  });
  return cakismalar;
}

std::string cakismaIpucu(const Cakisma& cakisma) {
  return std::string("Diğer dosyada: ").append(cakisma.diger).append(" (").append(cakisma.kaynak).append(")");
}

std::string cakismaOzeti(const Cakismalar& cakismalar) {
  std::vector<const Cakisma*> liste;
  // When the TUM_GONDERENLER group is present it alone is counted, even if its list is empty;
  // otherwise the conflicts of all groups are put together.
  if (const auto tum = cakismalar.find(std::string(TUM_GONDERENLER)); tum != cakismalar.end()) {
    for (const Cakisma& c : tum->second) liste.push_back(&c);
  } else {
    for (const auto& [_, grup] : cakismalar) {
      for (const Cakisma& c : grup) liste.push_back(&c);
    }
  }
  if (liste.empty()) return {};
  std::string m = std::to_string(liste.size());
  m += " hücrede farklı değer var: ilk değer tutuldu, önizlemede sarı işaretli (Gelişmiş → Önizleme). ";
  for (std::size_t i = 0; i < liste.size() && i < 10; ++i) {
    if (i > 0) m += "; ";
    // Row 0 is the heading, so the index already counts body rows from 1, while the column index
    // needs one added: satir 3, sutun 2 reads "Satır 3, sütun 3".
    m.append("Satır ").append(std::to_string(liste[i]->satir)).append(", sütun ");
    m.append(std::to_string(liste[i]->sutun + 1)).append(": diğer dosyada \"").append(liste[i]->diger).append("\"");
  }
  // With 12 conflicts the text opens with 12, lists ten and ends in " …".
  if (liste.size() > 10) m += " …";
  return m;
}

}  // namespace drv
