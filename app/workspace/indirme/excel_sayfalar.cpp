// The download chain's handler for blank forms of several sheets of one
// layout (a class or a branch each): every sheet receives the rows of the
// replies made for it.
#include <algorithm>
#include <unordered_map>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/sablon/kitap.hpp"
#include "app/sablon/sablona_yaz.hpp"
#include "app/workspace/indirme/excel_zinciri.hpp"
#include "app/workspace/indirme/sablon_verisi.hpp"
#include "app/workspace/indirme/sayfa_plani.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/error.hpp"

namespace drv::excel_zinciri {

namespace {

constexpr std::string_view SAYFA_PLANI_HATASI = "Sayfa planı: ";
constexpr std::string_view SAYFALARA_YAZILAMADI = "Sayfalara ayrı yazılamadı, eski yöntemle indiriliyor: ";

// Points into the plan, so the plan must outlive these entries and stay unchanged; cokSayfa keeps
// both as locals.
struct SayfaYazisi {
  const SayfaPlaniSayfasi* sayfa;
  std::optional<SablonVerisi> veri;  // none or empty: the page gets no rows
};

// Each page's rows, computed with only that page's answers in the form.
std::vector<SayfaYazisi> sayfaVerileri(const Calisma& calisma, const Yazi& yazi,
                                       const std::vector<SayfaPlaniSayfasi>& plan) {
  // One working copy serves all pages: its replies are replaced in each round while the template
  // and the other fields stay, and the caller's form is left untouched.
  Yazi kopya = yazi;
  std::vector<SayfaYazisi> out;
  for (const SayfaPlaniSayfasi& s : plan) {
    kopya.cevaplar = s.cev;
    // A page without data is kept too, so the positions here go on matching the plan's order.
    out.push_back({&s, sablonVerisi(calisma, kopya)});
  }
  return out;
}

bool satirVar(const SayfaYazisi& s) { return s.veri && !s.veri->satirlar.empty(); }

}  // namespace

// Plans which replies belong to which sheet, computes all rows, and only then opens the workbook
// and writes sheet by sheet. An empty result hands the download to the next handler, while a form
// whose pages have no rows at all ends it with an error.
std::optional<ExcelIndirmesi> cokSayfa(IndirmeBaglami& b) {
  const std::optional<SablonKitabi> sablon = yazilacakSablon(b.yazi, b.bozmadan != nullptr);
  if (!sablon) return std::nullopt;
  std::optional<std::vector<SayfaPlaniSayfasi>> plan;
  try {
    plan = sayfaPlani(b.calisma, b.yazi);
  } catch (const std::exception& e) {
    b.gunluk.push_back(std::string(SAYFA_PLANI_HATASI) + e.what());
    return std::nullopt;
  }
  // Having no plan is an ordinary case, so it passes on without a log line, unlike a plan that
  // failed.
  if (!plan) return std::nullopt;
  std::vector<SayfaYazisi> sayfalar;
  try {
    sayfalar = sayfaVerileri(b.calisma, b.yazi, *plan);
  } catch (const std::exception& e) {
    if (b.bozmadan != nullptr) b.bozmadan->neden = e.what();
    b.gunluk.push_back(std::string(SAYFALARA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
  // One page with rows is enough to go on. The throw is outside both try blocks, so the message
  // reaches the caller rather than the log.
  if (std::none_of(sayfalar.begin(), sayfalar.end(), satirVar)) throw lib::Error(std::string(BIRLESECEK_SATIR_YOK));

  try {
    // Pages without rows are listed as well, because hazir.konum[p] is later read with the index
    // of sayfalar.
    std::vector<SablonSayfasi> istenen;
    for (const SayfaYazisi& s : sayfalar) {
      istenen.push_back({s.sayfa->i, analyzeSrc(*b.yazi.tplKaynak, b.yazi.tplKaynak->sayfalar[s.sayfa->i]).get()});
    }
    HazirSablon hazir = sablonHazirla(b.yazi, *sablon, istenen);
    // A page goes to the workbook sheet of its name; one the workbook lacks
    // is skipped rather than poured into another sheet.
    std::unordered_map<std::string, std::size_t> kitapSayfasi;
    if (!sablon->eski) {
      // The package is read from a copy, since the bytes themselves are moved on to the writer
      // below. A converted form needs no lookup by name: its positions come with the conversion.
      KitapPaketi paket{std::vector<std::uint8_t>(hazir.bayt)};
      const std::vector<SayfaGirdisi> girdiler = sayfaGirdileri(paket);
      for (std::size_t i = 0; i < girdiler.size(); ++i) kitapSayfasi.emplace(girdiler[i].ad, i);
    }
    std::vector<std::uint8_t> bayt = std::move(hazir.bayt);
    std::string ozet;
    bool makrolu = false;
    for (std::size_t p = 0; p < sayfalar.size(); ++p) {
      const SayfaYazisi& s = sayfalar[p];
      const std::size_t adet = s.veri ? s.veri->satirlar.size() : 0;
      if (!ozet.empty()) ozet += ", ";
      // Added before the empty page is skipped, so the message shows it with a zero, as in "A: 12,
      // B: 0".
      ozet += s.sayfa->ad + ": " + std::to_string(adet);
      if (adet == 0) continue;
      std::optional<std::size_t> hedef;
      if (sablon->eski) {
        hedef = hazir.konum[p];
      } else if (const auto k = kitapSayfasi.find(s.sayfa->ad); k != kitapSayfasi.end()) {
        hedef = k->second;
      }
      if (!hedef) {
        b.gunluk.push_back("\"" + s.sayfa->ad + "\" sayfası şablonda bulunamadı; satırları yazılmadı.");
        continue;
      }
      const SayfaKaynak& kaynak = b.yazi.tplKaynak->sayfalar[s.sayfa->i];
      SablonYazma yazma;
      yazma.sayfa = *hedef;
      // The origin is the page's own, but the start is the selected sheet's for every page, which
      // works because the sheets share one layout. The 1 turns the zero-based sum into a row
      // number: kokSatir 2 and start 5 give 8.
      yazma.basSatir = kaynak.kokSatir + static_cast<std::uint32_t>(b.yazi.tpl->start) + 1;
      yazma.ilkSut = kaynak.kokSutun;
      yazma.veri = s.veri->satirlar;
      yazma.siraSut = s.veri->siraSut;
      // Points into the page's own data, or is null without a block; sayfalar is not changed
      // during the loop, so the pointer holds through the write.
      yazma.blok = s.veri->blok ? &*s.veri->blok : nullptr;
      yazma.secenek.temizle = sablon->eski;  // as for one sheet: flattened formulas go
      yazma.secenek.tam = b.bozmadan != nullptr;
      SablonYazmaRaporu rapor;
      // The output of one page is the input of the next, so the order of pages does not lose
      // earlier writes.
      bayt = sablonaYaz(std::move(bayt), yazma, &rapor);
      // Each report is about the same workbook, so the last one stands for all.
      makrolu = rapor.makrolu;
      if (b.bozmadan != nullptr) b.bozmadan->toplamFormul += rapor.toplamFormul;
    }
    return sablonDosyasi(b, std::move(bayt), makrolu,
                         "Her sayfa şablonun kendi sayfasına yazıldı – " + ozet +
                             " satır (biçim, formül ve diğer sayfalar korundu).");
  } catch (const std::exception& e) {
    // Pages already written are lost with the local bytes, and the next handler starts again from
    // the stored form.
    b.gunluk.push_back(std::string(SAYFALARA_YAZILAMADI) + e.what());
    return std::nullopt;
  }
}

}  // namespace drv::excel_zinciri
