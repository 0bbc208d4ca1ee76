/*
 * Takes a file of an earlier period, turns it into a snapshot of unit totals and selects it for
 * the form's next outlier comparison. The numeric columns come from the form's replies or, failing
 * that, from the template's column names, and the file's rows are matched to the sender list. The
 * checks that can throw come before the first write, so a rejected file changes neither the
 * archive nor the settings.
 */
#include "app/workspace/kural/onceki_donem_yukle.hpp"

#include <exception>

#include "app/kural/anlik_goruntu.hpp"
#include "app/kural/birim_toplam.hpp"
#include "app/kural/onceki_donem.hpp"
#include "app/workspace/arsiv/arsiv_zaman.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kural/denetim_girdisi.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

// Without replies to judge by, the template's columns not named like codes,
// row numbers, names, identities or telephones. Whole words are compared
// ("Kadın" and "Adet" are quantities); kod and sira take their suffixes.
bool sayisalAdli(const SutunTanimi& s) {
  // Walks the words between spaces. "sira no" and "okul kodu" are rejected by their prefixes,
  // while "adet" passes because "ad" must match the whole word. An empty name passes too.
  std::size_t bas = 0;
  while (bas < s.norm.size()) {
    std::size_t son = s.norm.find(' ', bas);
    if (son == std::string::npos) son = s.norm.size();
    const std::string_view k = std::string_view(s.norm).substr(bas, son - bas);
    if (k == "ad" || k == "adi" || k == "tc" || k == "tel" || k.starts_with("kod") || k.starts_with("sira")) {
      return false;
    }
    bas = son + 1;
  }
  return true;
}

}  // namespace

std::string oncekiDonemYukle(Calisma& calisma, Yazi& yazi, lib::Bytes bayt, std::string_view dosyaAdi,
                             const Ortam& ortam) {
  if (!yazi.tpl) throw lib::Error("Önce boş şablonu yükleyin.");
  const std::vector<Gonderen> liste = gonderenler(calisma, yazi);
  // Without senders there is nothing to match the file's rows to, so this stops before the file is
  // read.
  if (liste.empty()) {
    throw lib::Error(
        "Önceki dönemle karşılaştırma için gönderen listesi (okul / birim listesi) gerekli: satırlar kod ya da ada "
        "göre eşlenir.");
  }
  std::vector<SutunTanimi> sayisal;
  {
    const DenetimGirdisi g(calisma, yazi);
    sayisal = kuralSayisalSutunlar(g.sutunlar(), g.etkinTipler(), formKurallari(yazi), g.cevaplar());
  }
  // Happens for instance before replies have arrived; the column names are then the only hint.
  if (sayisal.empty()) {
    for (const SutunTanimi& s : yazi.tpl->cols) {
      if (sayisalAdli(s)) sayisal.push_back(s);
    }
  }
  std::optional<AnlikGoruntu> anlik;
  try {
    anlik = oncekiDosyadan(bayt, dosyaAdi, imza(yazi.tpl->cols), sayisal, liste, isoZaman(ortam.simdiMs), ortam);
  } catch (const std::exception& e) {
    // Any failure while reading the file is rethrown with a prefix that tells the user which step
    // failed.
    throw lib::Error(std::string("Önceki dönem dosyası okunamadı: ") + e.what());
  }
  if (!anlik) throw lib::Error("Bu dosyada şablonun sayısal sütunları ya da listedeki birimler bulunamadı.");
  // Copied now because the snapshot is moved into the archive below, while the label, id and unit
  // count are still needed for the setting, the log and the message.
  const std::string etiket = anlik->etiket, id = anlik->id;
  const std::string birim = std::to_string(anlik->birim.size());
  std::vector<AnlikGoruntu> arsiv = icmalArsivi(calisma);
  icmalArsivineEkle(arsiv, std::move(*anlik));
  icmalArsiviniKoy(calisma, arsiv);
  lib::json::Tree& ayar = yazi.alanlar["aykiriAyar"];
  // Indexing creates a null value if the field is absent, and a value of another type is replaced.
  // An existing object is kept, so a chosen threshold survives.
  if (!ayar.is_object()) ayar = lib::json::Tree::object();
  // Pins the comparison to this snapshot instead of the newest one.
  ayar["onceki"] = id;
  gunlugeYaz(yazi.alanlar, "Önceki dönem icmali yüklendi: " + etiket + " – " + birim + " birim", ortam);
  return "Önceki dönem yüklendi: " + birim + " birim eşlendi (" + etiket + "). \"Hepsini denetle\" ile karşılaştırılır.";
}

}  // namespace drv
