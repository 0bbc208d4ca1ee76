/*
 * Brings a form's rules up to date with its template and with the workspace's rule memory.
 * kuralExcelGuncelle compares a key of the template state, puts remembered rules on the columns,
 * merges in what excelden reads from the workbook, and stores the rules with a note for the user.
 * hafizaYaz goes the other way and saves the form's rules by column name. Memory entries are kept
 * under the signature of the template's columns, so forms with the same signature share them.
 */
#include "app/workspace/kural/kural_guncelle.hpp"

#include <exception>

#include "app/kural/hafiza.hpp"
#include "app/kural/kural_birlestir.hpp"
#include "app/workspace/kural/kural_kaydi.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {

namespace {

using lib::json::Tree;

std::string birlestirilmis(const std::vector<std::string>& parcalar) {
  std::string out;
  for (const std::string& p : parcalar) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// Remembered rules go on every column without a rule of the user's own.
std::size_t hafizadanUygula(const Calisma& calisma, const Yazi& yazi, const std::string& im, KuralHaritasi& kurallar) {
  const KuralHafizasi hafiza = kuralHafizasi(calisma);
  const auto kayitli = hafiza.find(im);
  if (kayitli == hafiza.end()) return 0;
  std::size_t n = 0;
  for (auto& [sutun, kural] : adlaCoz(kayitli->second, *yazi.tpl)) {
    const auto mevcut = kurallar.find(sutun);
    // An existing rule is replaced only if it is marked ex; any other stays and is not counted.
    if (mevcut != kurallar.end() && !mevcut->second.ex) continue;
    kurallar[sutun] = std::move(kural);
    ++n;
  }
  return n;
}

ExcelKurallari excelden(const Yazi& yazi) {
  const std::string& ham = metinAlani(yazi.alanlar, "tplHam");
  // Reading needs both the stored file and its parsed sheets. The test for no sheets also keeps
  // size() - 1 below from wrapping around.
  if (ham.empty() || !yazi.tplKaynak || yazi.tplKaynak->sayfalar.empty()) return {};
  try {
    const std::vector<std::uint8_t> bayt = lib::text::base64_decode(ham);
    // A sheet index past the end falls back to the last sheet: index 4 of 3 sheets becomes 2.
    const std::size_t sayfa = std::min(sablonSayfasi(yazi), yazi.tplKaynak->sayfalar.size() - 1);
    return excelKurallari(bayt, sayfa, yazi.tplKaynak->sayfalar[sayfa], *yazi.tpl);
  } catch (const std::exception& e) {
    // A failed reading turns into a note, so the refresh goes on with the remembered rules and the
    // user sees the reason.
    ExcelKurallari k;
    k.notlar.push_back(std::string("Excel kuralları okunamadı: ") + e.what());
    return k;
  }
}

// If some columns got rules, the notes are appended as what could not be taken; with notes alone
// the text reports a failure; with neither it is empty.
std::string kuralNotu(std::size_t exSutun, const std::vector<std::string>& notlar) {
  if (exSutun > 0) {
    std::string n = "Şablondaki Excel veri doğrulamalarından ve toplam formüllerinden " + std::to_string(exSutun) +
                    " sütun için kural alındı.";
    if (!notlar.empty()) n += " Alınamayan: " + birlestirilmis(notlar) + ".";
    return n;
  }
  if (!notlar.empty()) return "Excel kuralı alınamadı: " + birlestirilmis(notlar) + ".";
  return {};
}

}  // namespace

std::optional<KuralGuncellemesi> kuralExcelGuncelle(Calisma& calisma, Yazi& yazi, bool zorla) {
  if (!kuralaUygun(yazi)) return std::nullopt;
  Tree& y = yazi.alanlar;
  const std::string anahtar = kuralSablonAnahtari(yazi);
  if (!zorla && metinAlani(y, "kuralAnah") == anahtar) return std::nullopt;
  // Stored before the reading, so a workbook that gave only notes is not read again at each check,
  // but when the key changes or zorla is set.
  y["kuralAnah"] = anahtar;

  KuralGuncellemesi g;
  const std::string im = imza(yazi.tpl->cols);
  KuralHaritasi kurallar = formKurallari(yazi);
  g.hafizadan = hafizadanUygula(calisma, yazi, im, kurallar);
  g.excel = excelden(yazi);
  // The merge comes after the memory step, so it works on a map that already holds the remembered
  // rules.
  kurallar = birlestir(kurallar, g.excel.kurallar);
  formKurallariniKoy(yazi, kurallar);

  // Every column the workbook rules counts, also one the user's own rule
  // overrides there.
  std::size_t exSutun = 0;
  for (const auto& [sutun, kural] : g.excel.kurallar) exSutun += !kuralBos(kural);
  std::string not_ = kuralNotu(exSutun, g.excel.notlar);
  // The count is kept with its signature. If 4 rules were put on now and a later reading puts on
  // none, the note still says 4, as long as the signature is the same.
  if (g.hafizadan > 0) y["hafizaUyg"] = Tree{{"im", im}, {"n", g.hafizadan}};
  if (const auto uyg = y.find("hafizaUyg"); uyg != y.end() && uyg->is_object() && metinAlani(*uyg, "im") == im) {
    const std::size_t n = indeksAlani(*uyg, "n").value_or(0);
    if (!not_.empty()) not_ += " ";
    not_ += "Bu form için daha önce yazdığınız (ya da paylaşım paketiyle gelen) " + std::to_string(n) +
            " kural uygulandı.";
  }
  y["kuralNot"] = not_;
  return g;
}

std::string kuralExcelYenile(Calisma& calisma, Yazi& yazi) {
  if (!yazi.tpl) throw lib::Error(SABLON_ONCE);
  // The note is read back from the form rather than from the return value, which holds no finished
  // text.
  kuralExcelGuncelle(calisma, yazi, true);
  const std::string& not_ = metinAlani(yazi.alanlar, "kuralNot");
  return not_.empty() ? "Şablonda Excel veri doğrulaması ya da satır toplam formülü bulunamadı." : not_;
}

void hafizaYaz(Calisma& calisma, const Yazi& yazi) {
  if (!yazi.tpl) return;
  KuralHafizasi hafiza = kuralHafizasi(calisma);
  const std::string im = imza(yazi.tpl->cols);
  AdliKurallar adli = adlaKaydet(formKurallari(yazi), *yazi.tpl);
  if (adli.empty()) {
    // Nothing to save and nothing erased: the workspace record is left untouched.
    if (hafiza.erase(im) == 0) return;
  } else {
    hafiza[im] = std::move(adli);
  }
  kuralHafizasiniKoy(calisma, hafiza);
}

}  // namespace drv
