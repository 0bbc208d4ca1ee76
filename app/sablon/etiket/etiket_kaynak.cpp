/*
 * Reads a staff list into people, each with a role code and the text their box receives. The sheet
 * choice takes the default sheet unless that one looks like a boxed form and a plain list stands
 * elsewhere in the workbook. The chosen sheet is analysed, its columns are picked by normalised
 * heading, and the data rows are then walked once, each task being turned into a role. Remembered
 * columns go before scored ones. The column pickers and row readers work on the same analysis, so
 * column numbers stay grid columns throughout.
 */
#include "app/sablon/etiket/etiket_kaynak.hpp"


#include "app/metin/sayi.hpp"
#include "app/sablon/etiket/etiket_slot.hpp"

namespace drv {

namespace {

bool icerir(const std::string& n, std::string_view p) { return n.find(p) != std::string::npos; }

bool biriMi(const std::string& n, std::initializer_list<std::string_view> liste) {
  for (std::string_view s : liste) {
    if (n == s) return true;
  }
  return false;
}

// "a" then "b" with at most one character between them.
bool ardArda(const std::string& n, std::string_view a, std::string_view b) {
  // A later hit of "a" is tried when the first one fails. The test for son < n.size() keeps
  // compare from throwing at the end of the text. "alan bolum" and "alanbolum" match, but "alani
  // bolumu" does not, as two characters follow "alan".
  for (std::size_t i = n.find(a); i != std::string::npos; i = n.find(a, i + 1)) {
    const std::size_t son = i + a.size();
    if (n.compare(son, b.size(), b) == 0 || (son < n.size() && n.compare(son + 1, b.size(), b) == 0)) return true;
  }
  return false;
}

int adPuani(const std::string& n) {
  if (biriMi(n, {"ad soyad", "adi soyadi", "ad soyadi", "adi soyad"})) return 43;
  // A bare "Öğretmen" heading (a list of teachers' subjects, say) names
  // no person's name column: only with a name word beside it does it win.
  const bool ogretmenAdi = icerir(n, "ogretmen") &&
                           (kelimeVar(n, "ad") || kelimeVar(n, "adi") || icerir(n, "soyad") || icerir(n, "isim") ||
                            icerir(n, "ismi"));
  if (ardArda(n, "ad", "soyad") || icerir(n, "adi soyadi") || icerir(n, "personel adi") || ogretmenAdi ||
      icerir(n, "calisan adi") || n.ends_with("isim")) {
    return 81;
  }
  // A bare heading scores just above nothing, so it wins only when no fuller name heading exists.
  // soyadiBagla then looks for its other half.
  if (biriMi(n, {"ad", "adi", "soyad", "soyadi"})) return 1;
  return 0;
}

int birimPuani(const std::string& n) {
  // Covers the suffixed form "alani bolumu dali", which the plain pairs below miss. The second
  // substr is reached only after "bolumu" was found, so its position is valid.
  const bool alanBolumDal = [&] {
    const std::size_t a = n.find("alani");
    if (a == std::string::npos) return false;
    const std::string kalan = n.substr(a);
    return ardArda(kalan, "alani", "bolumu") && ardArda(kalan.substr(kalan.find("bolumu")), "bolumu", "dali");
  }();
  if (alanBolumDal || ardArda(n, "alan", "bolum") || ardArda(n, "bolum", "dal") || icerir(n, "atolye adi") ||
      icerir(n, "birim adi")) {
    return 63;
  }
  // The same word scores by how much of the heading it fills: "atolye adi" gets 63 above, "atolye"
  // alone 51 and "atolye no" 36. "dali" counts only when it stands alone.
  if (biriMi(n, {"alan", "bolum", "dali", "atolye", "birim", "servis", "brans"})) return 51;
  for (std::string_view s : {"alan", "bolum", "atolye", "birim", "servis", "brans"}) {
    if (icerir(n, s)) return 36;
  }
  return 0;
}

int gorevPuani(const std::string& n) {
  // All matches score alike, so of several task headings enIyi keeps the first one.
  return icerir(n, "gorevlendirildigi") || icerir(n, "seflik") || icerir(n, "unvan") || icerir(n, "gorev") ? 61 : 0;
}

// A score of 0 never wins, and the strict comparison keeps the earlier column on a tie. An empty
// exclusion equals no column, so it excludes nothing.
std::optional<std::uint32_t> enIyi(const Analiz& an, int (*puan)(const std::string&),
                                   std::optional<std::uint32_t> haric1 = {},
                                   std::optional<std::uint32_t> haric2 = {}) {
  std::optional<std::uint32_t> en;
  int enPuan = 0;
  for (const SutunTanimi& s : an.cols) {
    if (s.c == haric1 || s.c == haric2) continue;
    const int p = puan(s.norm);
    if (p > enPuan) {
      enPuan = p;
      en = s.c;
    }
  }
  return en;
}

// The pointer leads into the analysis and is valid only as long as that lives.
const SutunTanimi* sutun(const Analiz& an, std::uint32_t c) {
  for (const SutunTanimi& s : an.cols) {
    if (s.c == c) return &s;
  }
  return nullptr;
}

// A list with "Adı" and "Soyadı" in columns of their own: the name column
// found is one of them, the other joins it.
void soyadiBagla(const Analiz& an, EtiketSutunlari& sut) {
  // Needs the name, task and unit columns already set, because it looks up the first and must not
  // take the other two as the missing half.
  const SutunTanimi* ad = sutun(an, sut.ad);
  if (!ad) return;
  const bool adMi = biriMi(ad->norm, {"ad", "adi", "isim", "ismi"});
  const bool soyadMi = biriMi(ad->norm, {"soyad", "soyadi"});
  if (!adMi && !soyadMi) return;
  for (const SutunTanimi& s : an.cols) {
    if (s.c == sut.ad || s.c == sut.gorev || s.c == sut.birim) continue;
    if (adMi && biriMi(s.norm, {"soyad", "soyadi"})) {
      sut.soyad = s.c;
      return;
    }
    if (soyadMi && biriMi(s.norm, {"ad", "adi", "isim", "ismi"})) {
      // The column found was the surname, so the two change places. With "soyadi" in column 0 and
      // "adi" in column 1, both score 1 and column 0 is found first; after this, ad is 1 and soyad
      // is 0.
      sut.soyad = sut.ad;
      sut.ad = s.c;
      return;
    }
  }
}

std::string metin(const Analiz& an, std::size_t r, std::optional<std::uint32_t> c) {
  // An absent column reads as empty text, so callers need no check of their own for a missing
  // surname or unit.
  if (!c) return {};
  return boslukTekle(metne(an.aoa.deger(r, *c)));
}

}  // namespace

std::optional<EtiketSutunlari> etiketKaynakSutun(const Analiz& an, const EtiketSutunHafizasi& hafiza) {
  EtiketSutunlari sut;
  if (!hafiza.empty()) {
    std::optional<std::uint32_t> ad, birim, gorev;
    // When several headings are remembered for the same role, the first in column order is kept.
    for (const SutunTanimi& s : an.cols) {
      const auto h = hafiza.find(s.norm);
      if (h == hafiza.end()) continue;
      if (h->second == "ad" && !ad) ad = s.c;
      if (h->second == "birim" && !birim) birim = s.c;
      if (h->second == "gorev" && !gorev) gorev = s.c;
    }
    // The memory counts only with both a name and a task. A remembered unit alone is dropped and
    // everything is scored afresh.
    if (ad && gorev) {
      sut = {*ad, std::nullopt, birim, *gorev, true};
      soyadiBagla(an, sut);
      return sut;
    }
  }
  // The task is chosen first and withheld from the name, then both are withheld from the unit. A
  // heading such as "gorev birimi" scores 61 as task and 36 as unit, and must not serve as both.
  const std::optional<std::uint32_t> gorev = enIyi(an, gorevPuani);
  const std::optional<std::uint32_t> ad = enIyi(an, adPuani, gorev);
  if (!ad || !gorev) return std::nullopt;
  sut = {*ad, std::nullopt, enIyi(an, birimPuani, ad, gorev), *gorev, false};
  soyadiBagla(an, sut);
  return sut;
}

namespace {

// Boxes spread over at least two columns: a list's titles all stand in its
// task column, and a list is what this choice looks for.
bool kutulu(const Kaynak& k, const SayfaKaynak& s, const EtiketUnvanlari& unvanlar) {
  const std::vector<EtiketSlotu> kutular = etiketSlotlariBul({s.aoa, k.metinler, s.merges}, unvanlar);
  for (const EtiketSlotu& kutu : kutular) {
    // Comparing with the first box is enough to show a second column. Without boxes the loop does
    // not run, so front() is never called on an empty vector.
    if (kutu.c != kutular.front().c) return true;
  }
  return false;
}

// Tells a table from a sheet of single texts per row; numbers and blank texts do not count.
bool ikiMetinliSatirVar(const Kaynak& k, const SayfaKaynak& s) {
  for (std::size_t r = 0; r < s.aoa.row_count(); ++r) {
    std::size_t metin = 0;
    for (const lib::workbook::Cell& h : s.aoa.row(r)) {
      const Deger d = deger(h, k.metinler);
      metin += d.metin_mi() && !bosMu(d);
    }
    if (metin >= 2) return true;
  }
  return false;
}

}  // namespace

std::size_t etiketKaynakSayfasi(const Kaynak& kaynak, const EtiketUnvanlari& unvanlar) {
  const std::size_t ilk = sayfaSec(kaynak);
  try {
    // The order matters: the index is checked before the sheet is read, and a workbook of one
    // sheet skips the box search.
    if (kaynak.sayfalar.size() < 2 || ilk >= kaynak.sayfalar.size() || !kutulu(kaynak, kaynak.sayfalar[ilk], unvanlar)) {
      return ilk;
    }
    // Starts at the first sheet, so one standing before the default can be chosen too. The default
    // needs no exclusion, as it has just been found boxed.
    for (std::size_t i = 0; i < kaynak.sayfalar.size(); ++i) {
      const SayfaKaynak& s = kaynak.sayfalar[i];
      if (!s.birlesik && !kutulu(kaynak, s, unvanlar) && ikiMetinliSatirVar(kaynak, s)) return i;
    }
  } catch (const std::exception&) {
    // the first choice stands
  }
  return ilk;
}

EtiketKaynakSonucu etiketKaynakKisiler(const Kaynak& kaynak, const SayfaKaynak& sayfa,
                                       const EtiketKaynakSecenegi& secenek) {
  EtiketKaynakSonucu out;
  try {
    // A failed analysis becomes a message instead of an exception. If only the columns are
    // missing, the analysis is still handed back in `an`.
    out.an = analyzeSrc(kaynak, sayfa);
  } catch (const std::exception&) {
    out.uyari = ETIKET_ANALIZ_YOK;
    return out;
  }
  out.sut = etiketKaynakSutun(*out.an, secenek.hafiza);
  if (!out.sut) {
    out.uyari = ETIKET_SUTUN_YOK;
    return out;
  }
  // Declared outside the choice below so that the reference stays valid for the whole loop.
  const EtiketUnvanlari yalniz;
  const EtiketUnvanlari& unvanlar = secenek.unvanlar ? *secenek.unvanlar : yalniz;
  const EtiketSutunlari& s = *out.sut;
  const Analiz& an = *out.an;
  for (std::size_t r = an.start; r < an.aoa.satirSayisi(); ++r) {
    std::string ad = metin(an, r, s.ad);
    if (const std::string soyad = metin(an, r, s.soyad); !soyad.empty()) ad = ad.empty() ? soyad : ad + " " + soyad;
    const std::string gorev = metin(an, r, s.gorev);
    // Must come before the count, or blank rows would raise doluSatir.
    if (ad.empty() && gorev.empty()) continue;
    ++out.doluSatir;
    std::string rol = unvanlar.rolKoduGorev(gorev);
    if (rol.empty()) {
      ++out.unvansiz;
      // A row with a name but no task also counts as untitled, yet leaves this text empty, so the
      // first task that has words is the one kept.
      if (out.ilkUnvansiz.empty()) out.ilkUnvansiz = gorev;
      continue;
    }
    // Such rows stay in doluSatir without being untitled, so the two counts need not add up to the
    // people returned.
    if (unvanlar.atlanir(rol) || ad.empty()) continue;
    std::string birim = metin(an, r, s.birim);
    std::string yazi = birim.empty() ? ad : birim + " " + ad;
    // yazi is built before this line because ad and birim are moved from here.
    out.kisiler.push_back({std::move(rol), std::move(ad), std::move(birim), gorev, std::move(yazi), r});
  }
  return out;
}

}  // namespace drv
