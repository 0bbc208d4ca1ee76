/*
 * Runs a new check of the form and packs its errors and outliers into a workbook with a message to
 * show. With nothing to report it returns the message alone, and neither a file nor a log line is
 * made.
 */
#include "app/workspace/kural/hata_listesi_indir.hpp"

#include "app/denetim/denetim.hpp"
#include "app/kural/hata_listesi.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "app/workspace/kural/kural_denetimi.hpp"
#include "lib/error.hpp"
#include "lib/workbook/xlsx_writer.hpp"

namespace drv {

HataListesiIndirmesi hataListesiIndir(Calisma& calisma, Yazi& yazi, const Ortam& ortam) {
  const std::optional<KuralDenetimSonucu> k = kuralDenetimiYap(calisma, yazi);
  // No result means that the form cannot be checked, which is kept apart from a check that found
  // nothing.
  if (!k) throw lib::Error(std::string(DENETIM_SABLON_GEREKLI));
  const KuralDenetimi& d = k->denetim;
  HataListesiIndirmesi out;
  if (d.hatalar.empty() && k->aykirilar.empty()) {
    out.mesaj = "Hata bulunmadı: kural ve tür denetimlerinden geçmeyen hücre ve aykırı değer yok.";
    return out;
  }
  const BirimTuru tur = yaziBirimTuru(yazi);
  // Summed from the errors only, so a unit that has just outliers is not in the unit count of the
  // log line.
  const std::vector<BirimOzeti> ozetler = birimOzeti(d.hatalar);
  out.dosya = IndirilecekDosya{hataListesiAdi(dosyaAdi(k->konu)),
                               lib::workbook::write_xlsx(hataListesiKitabi(d.hatalar, ozetler, k->aykirilar, tur))};
  const std::string aykiri = std::to_string(k->aykirilar.size());
  // Written once the workbook exists: if building it throws, the log does not claim a download.
  gunlugeYaz(yazi.alanlar,
             "Hata listesi indirildi: " + std::to_string(d.hatalar.size()) + " satır (" + std::to_string(d.kuralHata) +
                 " kural, " + std::to_string(d.turHata) + " tür), " + std::to_string(ozetler.size()) + " " +
                 std::string(etiket(Etiket::sayim, tur)) + ", " + aykiri + " aykırı değer.",
             ortam);
  out.mesaj = "Hata listesi indirildi: " + std::to_string(d.hatalar.size()) + " hata, " + aykiri +
              " aykırı değer uyarısı.";
  return out;
}

}  // namespace drv
