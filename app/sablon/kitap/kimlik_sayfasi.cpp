/*
 * Gathers what the answers would put into one template sheet, without writing to a workbook. The
 * constructor looks for an identity record; each cevapEkle call then goes by identity row when
 * there is one, otherwise by equal cell address. Both paths end in planla, which decides whether a
 * value may enter the template cell and hands it to the plan. The lists of sources, conflicts,
 * placeless items, differing headers and repeated identities grow in call order, so the order of
 * the answers shows in the result, and not_ words the report note from them, leaving out the
 * placeless items.
 */
#include "app/sablon/kitap/kimlik_sayfasi.hpp"

#include <unordered_map>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "lib/text/a1.hpp"

namespace drv {

namespace {

std::string hucreAdresi(std::uint32_t r, std::uint32_t c) {
  return lib::text::cell_address({static_cast<int>(r), static_cast<int>(c)});
}

std::string sutunAdi(std::uint32_t c) { return lib::text::column_name(static_cast<int>(c)); }

// Has static lifetime, so hucreYaDaBos can return a reference to it when the sheet has no such
// cell.
const GorunumHucresi BOS_HUCRE{};

const GorunumHucresi& hucreYaDaBos(const SayfaGorunumu& s, std::uint32_t r, std::uint32_t c) {
  const GorunumHucresi* h = s.hucre(r, c);
  return h ? *h : BOS_HUCRE;
}

// A value typed in (no formula, not blank).
bool girilmis(const GorunumHucresi* h) {
  // Trimming applies to texts alone: a text of nothing but spaces is not a typed value.
  return h && !h->formul && h->dolu() && !(h->tur == GorunumHucresi::Tur::metin && jsKirp(h->metin).empty());
}

std::string birlestir(const std::vector<std::string>& parcalar, std::string_view ayirac) {
  std::string out;
  for (const std::string& p : parcalar) {
    // Tests the output, not the index, so leading empty parts bring no separator: {"", "a"} gives
    // "a".
    if (!out.empty()) out += ayirac;
    out += p;
  }
  return out;
}

}  // namespace

// The sheet is kept by reference and must outlive this object.
KimlikSayfasi::KimlikSayfasi(const SayfaGorunumu& sablon) : sablon_(sablon), kimlik_(kimlikBul(sablon)) {}

void KimlikSayfasi::cevapEkle(const SayfaGorunumu& cevap, const std::string& dosya) {
  // Recorded before a cell is looked at, so eslesti() holds even when the answer brings nothing to
  // write. The names are compared as they stand, so a match by position, or one that differs just
  // in spelling, shows the answer's sheet name in brackets.
  kaynaklar_.push_back(cevap.ad == sablon_.ad ? dosya : dosya + " [" + cevap.ad + "]");
  if (kimlik_) {
    kimlikle(cevap, dosya);
  } else {
    konumla(cevap, dosya);
  }
}

void KimlikSayfasi::planla(const GorunumHucresi* h, std::uint32_t rt, std::uint32_t c, const std::string& id,
                           const std::string& kaynak) {
  if (!girilmis(h) || sablon_.gizli(rt, c)) return;
  // The entry holds its own copy of the cell, so the trimming below leaves the answer's sheet as
  // it was.
  KimlikPlani::Hucre yeni{rt, c, *h, kaynak, false};
  if (yeni.v.tur == GorunumHucresi::Tur::metin) yeni.v.metin = std::string(jsKirp(yeni.v.metin));
  if (const GorunumHucresi* t = sablon_.hucre(rt, c)) {
    // Only empty cells are filled; a formula gives way to a typed constant.
    if (t->formul) {
      yeni.formulDegistir = true;
    } else if (t->dolu()) {
      return;
    }
  }
  plan_.ekle(std::move(yeni), id, sablon_.ad, cakismalar_);
}

void KimlikSayfasi::kimlikle(const SayfaGorunumu& cevap, const std::string& dosya) {
  const KimlikKaydi& k = *kimlik_;
  // The answer may have its identity column elsewhere: the first header cell recognised as an
  // identity title wins, and the template's column is the fallback. With the template's at 1 and
  // the answer's title at 2, keys are read from column 2. This moves the key column alone; data
  // columns are still compared at equal positions.
  std::uint32_t keyC = k.keyC;
  if (k.hr < cevap.satirlar.size()) {
    const auto& baslik = cevap.satirlar[k.hr];
    for (std::uint32_t c = 0; c < baslik.size(); ++c) {
      if (baslik[c].tur == GorunumHucresi::Tur::metin && !kimlikTuru(norm(baslik[c].metin)).empty()) {
        keyC = c;
        break;
      }
    }
  }
  // A column headed otherwise than the template's at the same place is not
  // poured into it: the answer's columns may have shifted.
  std::vector<std::uint32_t> sutunlar;
  std::vector<std::uint32_t> farkli;
  for (const std::uint32_t c : k.dataCols) {
    const GorunumHucresi& t = hucreYaDaBos(sablon_, k.hr, c);
    const GorunumHucresi& a = hucreYaDaBos(cevap, k.hr, c);
    (norm(t.deger()) == norm(a.deger()) ? sutunlar : farkli).push_back(c);
  }
  // Identities in row order; one met again is kept with every row.
  std::vector<std::string> sira;
  std::unordered_map<std::string, std::vector<std::uint32_t>> satirlari;
  for (std::uint32_t r = k.hr + 1; r < cevap.satirlar.size(); ++r) {
    const GorunumHucresi* h = cevap.hucre(r, keyC);
    if (!h) continue;
    std::string a = anahtar(*h);
    if (a.empty()) continue;
    // The map copies the key here, so moving `a` into `sira` below is harmless. An empty list
    // means a first meeting, which is why the order list gets each identity once.
    auto& liste = satirlari[a];
    if (liste.empty()) sira.push_back(std::move(a));
    liste.push_back(r);
  }
  // One flag per differing column, raised when a row with a place in the template has a typed
  // value there. A differing header over blank cells is thus not reported.
  std::vector<bool> tutuldu(farkli.size(), false);
  for (const std::string& id : sira) {
    const std::vector<std::uint32_t>& satirlar = satirlari[id];
    const auto yer = k.rows.find(id);
    if (yer == k.rows.end()) {
      yerler_.push_back(id + " (" + dosya + ")");
      continue;
    }
    if (satirlar.size() > 1) {
      std::string not_ = id + " (" + dosya + ": satır";
      // Stored rows count from 0 and the note counts from 1: rows 4 and 9 read "satır 5, 10".
      for (std::size_t i = 0; i < satirlar.size(); ++i) not_ += (i ? ", " : " ") + std::to_string(satirlar[i] + 1);
      yinelenen_.push_back(not_ + ")");
    }
    for (const std::uint32_t ra : satirlar) {
      // With a repeated identity the source also names the row, so two values from one file can be
      // told apart in the conflict list.
      const std::string kaynak = satirlar.size() > 1 ? dosya + " (satır " + std::to_string(ra + 1) + ")" : dosya;
      for (const std::uint32_t c : sutunlar) planla(cevap.hucre(ra, c), yer->second, c, id, kaynak);
      for (std::size_t i = 0; i < farkli.size(); ++i) tutuldu[i] = tutuldu[i] || girilmis(cevap.hucre(ra, farkli[i]));
    }
  }
  for (std::size_t i = 0; i < farkli.size(); ++i) {
    if (!tutuldu[i]) continue;
    const std::uint32_t c = farkli[i];
    farkliBaslik_.push_back(sutunAdi(c) + " – " + dosya + " (“" + metne(hucreYaDaBos(cevap, k.hr, c).deger()) +
                            "”, şablonda “" + metne(hucreYaDaBos(sablon_, k.hr, c).deger()) + "”)");
  }
}

void KimlikSayfasi::konumla(const SayfaGorunumu& cevap, const std::string& dosya) {
  static const std::string bosKimlik;
  for (std::uint32_t r = 0; r < cevap.satirlar.size(); ++r) {
    const auto& satir = cevap.satirlar[r];
    for (std::uint32_t c = 0; c < satir.size(); ++c) {
      // The gizli test comes before the range test, so such a cell is dropped quietly and not
      // listed as placeless.
      if (!girilmis(&satir[c]) || sablon_.gizli(r, c)) continue;
      // Without a used range in the template, each typed cell that gets here is listed as
      // placeless.
      if (!sablon_.kullanilan || !sablon_.kullanilan->icinde(r, c)) {
        yerler_.push_back(hucreAdresi(r, c) + " (" + dosya + ")");
        continue;
      }
      planla(&satir[c], r, c, bosKimlik, dosya);
    }
  }
}

std::string KimlikSayfasi::not_() const {
  if (!eslesti()) return "Cevap dosyalarında bu sayfayla eşleşen sayfa yok";
  std::string out = "Kaynak: " + birlestir(kaynaklar_, ", ");
  if (!cakismalar_.empty()) {
    out += " | Çakışma: " + std::to_string(cakismalar_.size()) + " hücre, ilk değer korundu.";
  }
  if (!farkliBaslik_.empty()) {
    out += " | Başlığı şablondakinden farklı olduğu için yazılmayan sütun: " + birlestir(farkliBaslik_, "; ");
  }
  if (!yinelenen_.empty()) out += " | Aynı kimlik birden çok satırda: " + birlestir(yinelenen_, "; ");
  return out;
}

}  // namespace drv
