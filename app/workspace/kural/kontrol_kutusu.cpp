/*
 * Builds what the control box shows from the form's rules, its last check and the archived
 * summaries, and stores changes to the outlier settings. The choices for comparing with an earlier
 * period are pairs of a stored value and a label; the value comes back through `kuralAyar` as the
 * "onceki" setting.
 */
#include "app/workspace/kural/kontrol_kutusu.hpp"

#include "app/kural/anlik_goruntu.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

using lib::json::Tree;

// A missing or unusable count is shown as 0, so an incomplete record still gives a full sentence.
std::string sayi(const Tree& kayit, const char* alan) { return std::to_string(indeksAlani(kayit, alan).value_or(0)); }

}  // namespace

KontrolKutusu kontrolKutusu(const Calisma& calisma, const Yazi& yazi) {
  KontrolKutusu k;
  k.gorunur = kuralaUygun(yazi);
  // Must stay ahead of the rest: the template's columns are read further down without another
  // check that there is a template.
  if (!k.gorunur) return k;
  std::size_t kurali = 0, exli = 0;
  for (const auto& [sutun, kural] : formKurallari(yazi)) {
    // A column whose rule is empty does not count as having one.
    if (kuralBos(kural)) continue;
    ++kurali;
    exli += kural.ex;
  }
  k.metin =
      "Gelen formları kurallarla denetleyin: zorunlu alan, en az / en çok, tam sayı, tarih, izin verilen değerler, "
      "satır toplamı. Kontrol kuralı olan sütun: " +
      std::to_string(kurali) +
      (exli > 0 ? " (" + std::to_string(exli) + " tanesi şablondaki Excel doğrulamalarından)" : std::string()) + ".";
  if (const auto s = yazi.alanlar.find("sonDenetim"); s != yazi.alanlar.end() && s->is_object()) {
    k.sonDenetim = "Son denetim " + metinAlani(*s, "zaman") + ": " + sayi(*s, "kural") + " kural hatası, " +
                   sayi(*s, "tur") + " tür hatası, " + sayi(*s, "aykiri") + " aykırı değer uyarısı; düzeltme istenecek " +
                   metinAlani(*s, "br") + " sayısı: " + sayi(*s, "birim") + ".";
  }
  k.kuralNot = metinAlani(yazi.alanlar, "kuralNot");
  const AykiriAyari ayar = aykiriAyari(yazi);
  k.esik = ayar.esik;
  k.onceki = ayar.onceki;
  const std::vector<AnlikGoruntu> arsiv = icmalBasliklari(calisma);
  // Looked up with no chosen record, to name in the first option what the automatic choice would
  // compare with at present.
  const AnlikGoruntu* enSon = oncekiDonemSec(arsiv, "", metinAlani(yazi.alanlar, "id"), imza(yazi.tpl->cols));
  k.secenekler.emplace_back("", enSon ? "en son kayıt (" + enSon->etiket + ")" : std::string("kayıt yok"));
  for (const AnlikGoruntu& a : arsiv) k.secenekler.emplace_back(a.id, a.etiket);
  // The word "yok" is stored in place of a record's id and stands for no comparison, unlike the
  // empty value of the first option.
  k.secenekler.emplace_back("yok", "karşılaştırma yapma");
  return k;
}

void kuralAyar(Yazi& yazi, std::string_view ayar, std::string_view deger) {
  Tree& a = yazi.alanlar["aykiriAyar"];
  // A missing or malformed field becomes an object first, so that one setting can be written
  // without losing the other.
  if (!a.is_object()) a = Tree::object();
  if (ayar == "esik") {
    if (deger != "2" && deger != "3" && deger != "5" && deger != "10") throw lib::Error("Geçersiz eşik.");
    // Only the four texts accepted above get here, so the conversion cannot fail.
    a["esik"] = std::stoi(std::string(deger));
  } else if (ayar == "onceki") {
    // Kept as given: empty, an archived record's id or "yok", the values offered by the box.
    a["onceki"] = std::string(deger);
  } else {
    throw lib::Error("Bilinmeyen ayar.");
  }
}

}  // namespace drv
