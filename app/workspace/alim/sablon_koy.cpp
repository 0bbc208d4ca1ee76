/*
 * Reads a blank form from its bytes, analyses one sheet and installs the result on the form. Both
 * sablonKoy overloads and sablonSecimUygula end in koy, which reads and analyses first, then
 * carries the user's work over from an old blank form, and only then replaces source, analysis and
 * stored fields. Missing column types are guessed last, so types carried over win over guesses.
 */
#include "app/workspace/alim/sablon_koy.hpp"

#include <optional>

#include "app/analiz/kaynak_oku.hpp"
#include "app/birlestirme/sablon_guncelle.hpp"
#include "app/birlestirme/yerlesim.hpp"
#include "app/denetim/tipler.hpp"
#include "app/kural/kural_birlestir.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/norm.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// Only what follows the last dot counts: "liste.csv.xlsx" is not a text file here.
bool metinUzantisi(std::string_view ad) {
  const auto nokta = ad.rfind('.');
  if (nokta == std::string_view::npos) return false;
  const std::string uzanti = norm(ad.substr(nokta + 1));
  return uzanti == "csv" || uzanti == "txt" || uzanti == "tsv";
}

// koy's catch looks for this prefix to tell a finished message from a raw one, so the two texts
// must change together.
[[noreturn]] void okunamadi(std::string_view neden) {
  throw lib::Error(std::string("Şablon okunamadı: ").append(neden));
}

// A blank form replacing another keeps the user's work: layout, maps and
// column types move through the old → new column correspondence.
void eskisiniTasi(const Calisma& calisma, Yazi& yazi, const Analiz& eski, const Analiz& yeni, const Ortam& ortam) {
  std::vector<GuncellenecekCevap> cevaplar;
  cevaplar.reserve(yazi.cevaplar.size());
  // Entry i belongs to reply i. sablonGuncelle gets these copies of the maps, and the loop below
  // writes them back by the same index. The analyses are borrowed from the replies.
  for (const Cevap& c : yazi.cevaplar) cevaplar.push_back({cevapHaritasi(c), c.an.get()});
  Tree& y = yazi.alanlar;
  const SablonGuncellemesi g =
      sablonGuncelle(eski, yeni, yerlesimOku(y.value("layout", Tree())), cevaplar, eslesmeHafizasi(calisma));
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    if (yazi.cevaplar[i].alanlar.is_object()) haritaKoy(yazi.cevaplar[i], cevaplar[i].map);
  }
  y["layout"] = g.yerlesim ? yerlesimJson(*g.yerlesim) : Tree(nullptr);
  // Built as a new object so that types of dropped columns vanish and no moved type overwrites one
  // still to be read. With the pairs 4 → 5 and 5 → 6, the type under "4" lands under "5" and the
  // old "5" under "6".
  Tree tipler = Tree::object();
  if (const auto eskiTipler = y.find("tipler"); eskiTipler != y.end() && eskiTipler->is_object()) {
    for (const auto& [eskiSutun, yeniSutun] : g.eskiYeni) {
      const auto tip = eskiTipler->find(std::to_string(eskiSutun));
      if (tip != eskiTipler->end()) tipler[std::to_string(yeniSutun)] = *tip;
    }
  }
  y["tipler"] = std::move(tipler);
  // Rules follow their columns; the new workbook's own rules are read anew.
  formKurallariniKoy(yazi, yenidenEsle(formKurallari(yazi), g.eskiYeni));
  y.erase("kuralAnah");
  for (const std::string& satir : g.gunluk) gunlugeYaz(y, satir, ortam);
  if (const auto duzen = y.find("duzen"); duzen != y.end() && duzen->is_object() && !duzen->empty()) {
    gunlugeYaz(y,
               "Not: elle düzenlenmiş önizleme sayfaları korundu; yeni sütunlar için \"Hesaplanmış tabloya dön\" "
               "kullanın.",
               ortam);
  }
}

// A workbook that is no table may still be a book of sheets its answers
// fill one by one: its bytes stay as the form's own file.
void kitapSablonuSakla(Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi) {
  // A form that already has a blank form keeps its stored bytes when a replacement fails, because
  // sablonSecimUygula reads them again.
  if (yazi.tpl || !sonuylaBiter(dosyaAdi, ".xlsx")) return;
  yazi.alanlar["tplHam"] = lib::text::base64_encode(bayt);
  yazi.alanlar["tplHamAd"] = std::string(dosyaAdi);
}

std::string sablonSatiri(std::string_view dosyaAdi, const Analiz& analiz) {
  std::string satir(dosyaAdi);
  satir.append(": Başlık ").append(std::to_string(analiz.start)).append(". satırda bulundu, ");
  satir.append(std::to_string(analiz.cols.size())).append(" sütun");
  if (analiz.keyCol) satir.append(", sabit satırlı (kod sütunu var)");
  return satir;
}

std::string koy(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                std::optional<SablonSecimi> secim, const Ortam& ortam) {
  // Refused before the try block, so a text file is neither kept as a book nor given the usual
  // prefix.
  if (metinUzantisi(dosyaAdi)) {
    throw lib::Error(
        "şablon olarak .xlsx / .xls / .ods / .docx kullanın (CSV şablon desteklenmez); CSV yalnız gelen cevap "
        "dosyası olabilir");
  }
  std::shared_ptr<const Kaynak> kaynak;
  std::shared_ptr<const Analiz> analiz;
  try {
    kaynak = std::make_shared<const Kaynak>(kaynakOku(bayt, dosyaAdi));
    if (kaynak->sayfalar.empty()) okunamadi("dosyada tablo yok");
    if (!secim) secim = sablonSecimi(calisma, dosyaAdi, kaynak->sayfalar.size());
    // The caller's choice comes first, then the remembered one, then sayfaSec. A sheet index past
    // the end also falls back and loses its header row: index 2 in a file of two sheets gives the
    // sheet of sayfaSec with no forced header.
    if (!secim || secim->sayfa >= kaynak->sayfalar.size()) secim = SablonSecimi{sayfaSec(*kaynak), std::nullopt};
    analiz = analyzeSrc(*kaynak, kaynak->sayfalar[secim->sayfa], AnalizSecenegi{secim->h});
  } catch (const lib::Error& e) {
    kitapSablonuSakla(yazi, bayt, dosyaAdi);
    // A message that already has the prefix passes on unchanged; any other gets it from okunamadi,
    // so it does not appear twice.
    if (std::string_view(e.what()).starts_with("Şablon okunamadı: ")) throw;
    okunamadi(e.what());
  }
  // A form marked formsuz counts as having no blank form even if it holds an analysis: nothing is
  // carried over, and layout and page edits start empty.
  const bool vardi = yazi.tpl && !bayrakAlani(yazi.alanlar, "formsuz");
  // Must run while yazi.tpl is still the old analysis, since the old and new columns are compared.
  if (vardi) eskisiniTasi(calisma, yazi, *yazi.tpl, *analiz, ortam);
  yazi.tplKaynak = kaynak;
  yazi.tpl = analiz;
  Tree& y = yazi.alanlar;
  y["tpl"] = nullptr;
  y["tplKaynak"] = nullptr;
  y["tplAd"] = std::string(dosyaAdi);
  y["tplSecim"] = Tree{{"sayfa", secim->sayfa}, {"h", secim->h ? Tree(*secim->h) : Tree(nullptr)}};
  y["tplHam"] = lib::text::base64_encode(bayt);
  y["tplHamAd"] = std::string(dosyaAdi);
  if (!vardi) {
    y["layout"] = nullptr;
    y["duzen"] = Tree::object();
    gunlugeYaz(y, std::string("Şablon yüklendi: ").append(dosyaAdi).append(" (")
                      .append(std::to_string(analiz->cols.size())).append(" sütun)"), ortam);
  }
  sablonSeciminiHatirla(calisma, dosyaAdi, *secim);
  eksikTipleriTahminEt(yazi);
  return sablonSatiri(dosyaAdi, *analiz);
}

}  // namespace

void eksikTipleriTahminEt(Yazi& yazi) {
  if (!yazi.tpl) return;
  const BirimTuru tur = yaziBirimTuru(yazi);
  Tree& tipler = yazi.alanlar["tipler"];
  if (!tipler.is_object()) tipler = Tree::object();
  for (const SutunTanimi& sutun : yazi.tpl->cols) {
    const std::string anahtar = std::to_string(sutun.c);
    // Any existing entry blocks the guess, so repeated calls do not overwrite a type.
    if (tipler.contains(anahtar)) continue;
    const Tip tip = tipTahmin(sutun, tur, yazi.tpl.get());
    // A free column gets no entry and is therefore guessed again on the next call.
    if (tip != Tip::serbest) tipler[anahtar] = tipAnahtari(tip);
  }
}

std::string sablonKoy(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                      const Ortam& ortam) {
  return koy(calisma, yazi, bayt, dosyaAdi, std::nullopt, ortam);
}

std::string sablonKoy(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                      const SablonSecimi& secim, const Ortam& ortam) {
  return koy(calisma, yazi, bayt, dosyaAdi, secim, ortam);
}

std::string sablonSecimUygula(Calisma& calisma, Yazi& yazi, std::optional<std::size_t> sayfa,
                              std::optional<std::size_t> baslikSatiri, const Ortam& ortam) {
  const std::string& ham = metinAlani(yazi.alanlar, "tplHam");
  if (!yazi.tplKaynak || ham.empty()) throw lib::Error("Boş formun dosyası saklanmamış; boş formu yeniden yükleyin.");
  // Copied rather than referenced, because koy assigns tplHamAd while it still uses the name. The
  // bytes below are likewise decoded into their own buffer before koy writes tplHam.
  const std::string ad = metinAlani(yazi.alanlar, "tplHamAd");
  const std::vector<std::uint8_t> bayt = lib::text::base64_decode(ham);
  // A choice is passed even when the user picked nothing; without one, koy would take the
  // remembered choice instead of the automatic one.
  const SablonSecimi secim{sayfa.value_or(sayfaSec(*yazi.tplKaynak)), baslikSatiri};
  koy(calisma, yazi, bayt, ad.empty() ? metinAlani(yazi.alanlar, "tplAd") : ad, secim, ortam);
  return "Şablon için seçim uygulandı ve hatırlanacak.";
}

}  // namespace drv
