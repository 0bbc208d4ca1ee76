/*
 * Derives column rules from an Excel template: limits and lists from its data validations, and row
 * totals from formulas in its first data rows. excelKurallari opens the package, picks the sheet
 * and builds the map from sheet columns to grid columns; dogrulamalar and toplamFormulleri then
 * both write into the same rule per grid column. Formula sources are resolved through a
 * FormulKitabi whose cell values are loaded on first demand. Failures do not escape as exceptions
 * from the guarded reading steps: they end in a result without rules, or in a note and a skip
 * count beside the rules that could be read.
 */
#include "app/kural/excel_kurallari.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "app/kural/deger_coz.hpp"
#include "app/kural/deger_oku.hpp"
#include "app/kural/dv_oku.hpp"
#include "app/kural/toplam_formulu.hpp"
#include "app/metin/sayi.hpp"
#include "app/sablon/kaydirma.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/paket.hpp"
#include "app/sablon/sayfa_xml.hpp"
#include "app/sablon/xml_ogeleri.hpp"
#include "lib/text/a1.hpp"
#include "lib/text/utf16.hpp"
#include "lib/xml/xml.hpp"

namespace drv {

namespace {

constexpr std::size_t MESAJ_SINIRI = 120;
constexpr std::uint32_t FORMUL_SATIRI = 3;  // data rows searched for a row total

// Notes without repeats, at most six; every skipped item counts.
class Notlar {
 public:
  // Keeps a reference, so the result object must outlive this one.
  explicit Notlar(ExcelKurallari& s) : s_(s) {}
  void yaz(std::string metin) {
    // Once the list is full, further texts are dropped, but atla has already counted the item, so
    // the count can exceed the number of notes.
    if (s_.notlar.size() < EXCEL_NOT_SINIRI && std::find(s_.notlar.begin(), s_.notlar.end(), metin) == s_.notlar.end()) {
      s_.notlar.push_back(std::move(metin));
    }
  }
  void atla(std::string metin) {
    ++s_.sayac.atlanan;
    yaz(std::move(metin));
  }

 private:
  ExcelKurallari& s_;
};

// Workbooks without XML sheet parts (.xls, .xlsb, .ods): their readers give
// cached values only.
bool eskiBicim(lib::Bytes b) {
  static constexpr std::uint8_t CFB[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The size is tested first because std::equal reads as many bytes as the signature has, whatever
  // the input's length.
  return b.size() >= sizeof CFB && std::equal(std::begin(CFB), std::end(CFB), b.begin());
}

bool eskiBicim(KitapPaketi& paket) {
  const std::optional<std::string> tur = paket.oku("mimetype");
  if (tur && tur->starts_with("application/vnd.oasis.opendocument")) return true;
  const std::optional<std::string> kitap = paket.kitapParcasiVarsa();
  return kitap && kitap->ends_with(".bin");
}

std::vector<TanimliAd> tanimliAdlar(KitapPaketi& paket) {
  std::vector<TanimliAd> out;
  try {
    const pugi::xml_document kitap = lib::xml::parse(paket.gerekli(paket.kitapParcasi(), "çalışma kitabı"));
    xo::herBiri(kitap.document_element(), "definedName", [&](const pugi::xml_node& n) {
      const pugi::xml_attribute yerel = n.attribute("localSheetId");
      // A name without a sheet attribute is stored with -1, which marks it as valid for the whole
      // workbook; otherwise the number is the sheet's index.
      out.push_back({n.attribute("name").value(), yerel ? yerel.as_int(-1) : -1, n.text().get()});
    });
  } catch (const std::exception&) {
    // Without names, formulas that use them stay unresolved and say so.
  }
  return out;
}

// The values of a list validation: a range's values, a text split at ",",
// a number; repeats dropped.
std::vector<std::string> listeDegerleri(const CozulenDeger& d) {
  // Three sources are told apart: a range gives one entry per cell, a single text is split and
  // trimmed, and any other single value gives one entry. The text "Evet, Hayır,,Evet" ends as
  // "Evet" and "Hayır", in order of first appearance, since empty parts and repeats are dropped
  // below.
  std::vector<std::string> ham;
  if (d.aralik) {
    for (const GorunumHucresi& h : d.degerler) ham.push_back(metne(h.deger()));
  } else if (!d.bos() && d.degerler[0].tur == GorunumHucresi::Tur::metin) {
    std::string_view s = d.degerler[0].metin;
    while (true) {
      const std::size_t son = s.find(',');
      ham.emplace_back(jsKirp(s.substr(0, son)));
      if (son == std::string_view::npos) break;
      s = s.substr(son + 1);
    }
  } else if (!d.bos()) {
    ham.push_back(metne(d.degerler[0].deger()));
  }
  std::vector<std::string> out;
  std::set<std::string> gorulen;
  for (std::string& v : ham) {
    if (!v.empty() && gorulen.insert(v).second) out.push_back(std::move(v));
  }
  return out;
}

// The bound is the first resolved value. A number is used as it stands, also for dates, where it
// is taken as a serial; text is parsed as a date or a number. An empty result or another cell type
// gives no bound.
std::optional<double> sinir(const CozulenDeger& d, bool tarih) {
  if (d.bos()) return std::nullopt;
  const GorunumHucresi& h = d.degerler[0];
  if (h.tur == GorunumHucresi::Tur::sayi) return h.sayi;
  if (h.tur != GorunumHucresi::Tur::metin) return std::nullopt;
  return tarih ? tarihSeri(h.deger()) : kuralSayisi(h.deger());
}

// Also serves as the test for types that have bounds: dvParcasi treats a null pointer as "not a
// bounded type".
const char* sinirAdi(std::string_view tur) {
  if (tur == "whole") return "tam sayı";
  if (tur == "decimal") return "ondalık";
  if (tur == "date") return "tarih";
  if (tur == "textLength") return "metin uzunluğu";
  return nullptr;
}

std::string formulYazisi(const std::string& f) { return "(" + (f.empty() ? std::string("?") : f) + ")"; }

// The rule part one validation gives; nothing (with its note) when it gives none.
std::optional<Kural> dvParcasi(const VeriDogrulama& v, const FormulKitabi& kitap, std::size_t sayfa, Notlar& notlar) {
  Kural k;
  if (v.tur == "list") {
    k.liste = listeDegerleri(degerCoz(v.formul1, kitap, sayfa));
    if (k.liste.empty()) {
      notlar.atla("liste kaynağı çözülemedi " + formulYazisi(v.formul1));
      return std::nullopt;
    }
    return k;
  }
  if (const char* ad = sinirAdi(v.tur)) {
    const bool tarih = v.tur == "date";
    // An unknown operator is read as "between", which then requires both bounds.
    const Op op = opOku(v.op).value_or(Op::between);
    const bool iki = op == Op::between || op == Op::notBetween;
    const std::optional<double> a = sinir(degerCoz(v.formul1, kitap, sayfa), tarih);
    // The second formula is looked at only for the two range operators, so a leftover one on, say,
    // "greaterThan" has no effect.
    const std::optional<double> b = iki ? sinir(degerCoz(v.formul2, kitap, sayfa), tarih) : std::nullopt;
    // A rule with half its bounds would test something else than the template does, so a missing
    // bound drops the whole validation.
    if (!a || (iki && !b)) {
      notlar.atla(std::string(ad) + " sınırı çözülemedi " + formulYazisi(v.formul1));
      return std::nullopt;
    }
    const Kosul kosul{op, a, b};
    if (tarih) {
      k.tarih = kosul;
    } else if (v.tur == "textLength") {
      k.uzunluk = kosul;
    } else {
      k.sayi = kosul;
      k.tam = v.tur == "whole";
    }
    return k;
  }
  // These types restrict nothing, so they give no rule and are not counted as skipped, unlike the
  // ones below.
  if (v.tur == "none" || v.tur == "any") return std::nullopt;
  if (v.tur == "custom") {
    notlar.atla("özel formül");
  } else if (v.tur == "time") {
    notlar.atla("saat");
  } else {
    notlar.atla(v.tur + " doğrulaması desteklenmiyor");
  }
  return std::nullopt;
}

// A later validation's fields override those it sets.
void parcaKat(Kural& hedef, const Kural& parca) {
  if (parca.tam) hedef.tam = true;
  if (parca.sayi) hedef.sayi = parca.sayi;
  if (parca.tarih) hedef.tarih = parca.tarih;
  if (parca.uzunluk) hedef.uzunluk = parca.uzunluk;
  if (!parca.liste.empty()) hedef.liste = parca.liste;
}

// Where the template sits on its sheet.
struct Yerlesim {
  std::uint32_t ilkVeriSatiri = 0;                          // 0-based sheet row
  std::unordered_map<std::uint32_t, std::uint32_t> sutun;  // sheet column → grid column
};

// The grid columns a validation targets: template columns of its ranges
// that reach the first data row.
std::set<std::uint32_t> hedefler(std::string_view sqref, const Yerlesim& y) {
  std::set<std::uint32_t> out;
  while (!sqref.empty()) {
    const std::size_t bosluk = sqref.find(' ');
    const std::optional<lib::text::Range> a = lib::text::parse_range(sqref.substr(0, bosluk));
    sqref = bosluk == std::string_view::npos ? std::string_view() : sqref.substr(bosluk + 1);
    // Only the last row is compared, so a range may begin in the header or further down in the
    // data. With data from sheet row 5, stored as 4, "B2:B4" is passed over while "B2:B100"
    // counts.
    if (!a || static_cast<std::uint32_t>(a->last.row) < y.ilkVeriSatiri) continue;
    for (const auto& [sayfaSutunu, izgara] : y.sutun) {
      if (static_cast<int>(sayfaSutunu) >= a->first.column && static_cast<int>(sayfaSutunu) <= a->last.column) {
        out.insert(izgara);
      }
    }
  }
  return out;
}

void dogrulamalar(const SayfaXml& xml, const FormulKitabi& kitap, std::size_t sayfa, const Yerlesim& y,
                  ExcelKurallari& s, Notlar& notlar) {
  for (const VeriDogrulama& v : dvListesi(xml.kok())) {
    const std::set<std::uint32_t> sutunlar = hedefler(v.sqref, y);
    // Tested before the validation is interpreted, so one that lies outside the template's columns
    // or above its data leaves no note and no skip count.
    if (sutunlar.empty()) continue;
    const std::optional<Kural> parca = dvParcasi(v, kitap, sayfa, notlar);
    if (!parca) continue;
    // Counts validations, not columns: one that covers three columns adds 1.
    ++s.sayac.dv;
    for (const std::uint32_t c : sutunlar) {
      Kural& k = s.kurallar[c];
      parcaKat(k, *parca);
      // The first error text found for a column stays, whereas rule fields are overridden by later
      // validations. The cut is made in UTF-16 units.
      if (k.mesaj.empty() && !v.hata.empty()) k.mesaj = lib::text::utf16_slice(v.hata, 0, MESAJ_SINIRI);
    }
  }
}

// A sheet's formulas as the row-total test reads them: a shared formula's
// member is spelled out from the cell that defines its group (the groups
// are indexed once, on the first member met).
class Formuller {
 public:
  Formuller(const SayfaXml& xml, std::string_view sayfaAdi) : xml_(xml), sayfaAdi_(sayfaAdi) {}

  std::string metin(const pugi::xml_node& hucre, std::uint32_t r) {
    const pugi::xml_node f = xo::cocuk(hucre, "f");
    // A formula with its own text is returned directly, which includes the defining cell of a
    // shared group. Only a shared member without text goes on to the lookup.
    if (*f.text().get() || std::string_view(f.attribute("t").value()) != "shared") return f.text().get();
    if (!analar_) {
      analar_.emplace();
      xo::herBiri(xml_.veri(), "f", [&](const pugi::xml_node& ana) {
        if (*ana.text().get() && std::string_view(ana.attribute("t").value()) == "shared") {
          analar_->emplace(ana.attribute("si").value(), ana);
        }
      });
    }
    // A member whose group has no defining cell gives an empty text.
    const auto ana = analar_->find(f.attribute("si").value());
    if (ana == analar_->end()) return {};
    const pugi::xml_node c = ana->second.parent();
    // The shift is the member's position minus the defining cell's, in signed 64-bit numbers
    // because either difference may be negative. If D5 defines SUM(A5:C5), the member in D7 is
    // shifted by 2 rows and 0 columns and reads SUM(A7:C7).
    return formulTasi(ana->second.text().get(), std::int64_t{r} - c.parent().attribute("r").as_uint(),
                      std::int64_t{hucreSutunu(hucre)} - hucreSutunu(c), sayfaAdi_);
  }

 private:
  const SayfaXml& xml_;
  std::string_view sayfaAdi_;
  std::optional<std::map<std::string, pugi::xml_node>> analar_;
};

void toplamFormulleri(const SayfaXml& xml, std::string_view sayfaAdi, const Yerlesim& y, ExcelKurallari& s) {
  Formuller formuller(xml, sayfaAdi);
  for (const auto& [sayfaSutunu, izgara] : y.sutun) {
    for (std::uint32_t i = 0; i < FORMUL_SATIRI; ++i) {
      // Row elements are looked up by 1-based number, while toplamFormulu is given the 0-based r -
      // 1. For a first data row stored as 4, rows 5, 6 and 7 are searched.
      const std::uint32_t r = y.ilkVeriSatiri + i + 1;  // 1-based
      const pugi::xml_node hucre = hucreBul(xml.satir(r), sayfaSutunu);
      if (!hucre || !formulVar(hucre)) continue;
      const auto kapsam = toplamFormulu(formuller.metin(hucre, r), r - 1);
      std::vector<std::uint32_t> esit;
      // A formula that sums its own column is no row total and is refused.
      if (kapsam && std::find(kapsam->begin(), kapsam->end(), sayfaSutunu) == kapsam->end()) {
        for (const std::uint32_t c : *kapsam) {
          const auto g = y.sutun.find(c);
          // Stopping here leaves `esit` shorter than `kapsam`, which the size test below takes as
          // a refusal: a total that also adds a column outside the template cannot be checked from
          // the grid.
          if (g == y.sutun.end()) break;
          esit.push_back(g->second);
        }
      }
      if (kapsam && esit.size() == kapsam->size()) {
        std::sort(esit.begin(), esit.end());
        s.kurallar[izgara].esit = std::move(esit);
        ++s.sayac.formul;
      }
      break;  // only the first formula of the column counts
    }
  }
}

// The package sheet: the one named like the source's sheet, else the one at `sayfa`.
std::optional<std::size_t> paketSayfasi(const std::vector<SayfaGirdisi>& girdiler, std::size_t sayfa,
                                        const std::string& ad) {
  for (std::size_t i = 0; i < girdiler.size(); ++i) {
    // The name goes first because the position in the source's sheet list need not match the
    // package's; the index is only the fallback.
    if (girdiler[i].ad == ad) return i;
  }
  if (sayfa < girdiler.size()) return sayfa;
  return std::nullopt;
}

}  // namespace

ExcelKurallari excelKurallari(lib::Bytes sablon, std::size_t sayfa, const SayfaKaynak& tablo, const Analiz& analiz) {
  ExcelKurallari s;
  Notlar notlar(s);
  if (eskiBicim(sablon)) {
    notlar.yaz(std::string(ESKI_BICIM_NOTU));
    return s;
  }
  // Declared outside the try block because the package is read again below, for the sheet part and
  // the defined names.
  std::optional<KitapPaketi> paket;
  std::vector<SayfaGirdisi> girdiler;
  try {
    paket.emplace(std::vector<std::uint8_t>(sablon.begin(), sablon.end()));
    if (eskiBicim(*paket)) {
      notlar.yaz(std::string(ESKI_BICIM_NOTU));
      return s;
    }
    girdiler = sayfaGirdileri(*paket);
  } catch (const std::exception&) {
    notlar.yaz("dosya okunamadı");
    return s;
  }
  const std::optional<std::size_t> no = paketSayfasi(girdiler, sayfa, tablo.ad);
  if (!no || girdiler[*no].parca.empty()) return s;
  std::optional<SayfaXml> xml;
  try {
    const std::optional<std::string> metin = paket->oku(girdiler[*no].parca);
    if (!metin) return s;
    xml.emplace(*metin);
  } catch (const std::exception&) {
    return s;  // an unreadable sheet part gives no rules
  }

  Yerlesim y;
  // The analysis counts from the grid's own corner, so the grid's offset on the sheet is added. A
  // grid starting at row 2 with data from its row 1 gives sheet row 3, all 0-based. Columns are
  // mapped the same way.
  y.ilkVeriSatiri = tablo.kokSatir + static_cast<std::uint32_t>(analiz.start);
  for (const SutunTanimi& c : analiz.cols) y.sutun.emplace(tablo.kokSutun + c.c, c.c);

  // The workbook's cells are read only when a formula points at a sheet.
  std::optional<std::vector<SayfaGorunumu>> gorunum;
  bool okundu = false;
  FormulKitabi kitap;
  for (const SayfaGirdisi& g : girdiler) kitap.sayfaAdlari.push_back(g.ad);
  kitap.adlar = tanimliAdlar(*paket);
  kitap.sayfa = [&](std::size_t i) -> const SayfaGorunumu* {
    if (!okundu) {
      // Set before the attempt, so a workbook that fails to read is tried once and not again for
      // every formula.
      okundu = true;
      try {
        gorunum = kitapGorunumu(sablon);
      } catch (const std::exception&) {
        // References to sheets then stay unresolved, each with its note.
      }
    }
    // The pointer leads into `gorunum`, which is not changed after loading. The lambda captures
    // locals by reference, so `kitap` must not be used beyond this function.
    return gorunum && i < gorunum->size() ? &(*gorunum)[i] : nullptr;
  };

  dogrulamalar(*xml, kitap, *no, y, s, notlar);
  toplamFormulleri(*xml, girdiler[*no].ad, y, s);
  // Looking up a column creates its entry, so rules that kuralBos finds empty are removed at the
  // end. The counters keep their values.
  std::erase_if(s.kurallar, [](const auto& k) { return kuralBos(k.second); });
  return s;
}

}  // namespace drv
