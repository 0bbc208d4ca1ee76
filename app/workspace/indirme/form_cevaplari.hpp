#pragma once

// The replies of a blank form filled cell by cell (a workbook or Word
// form), shared by the workbook chain's handler and the Word download.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/sablon/form_doldur.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// One table of the form with the replies made for it.
struct FormParcasi {
  std::string ad;
  std::size_t konum = 0;  // among the source's sheets: the fallback position
  const SayfaKaynak* sayfa = nullptr;
  std::shared_ptr<const Analiz> an;
  std::vector<FormCevabi> cevaplar;
  bool yazildi = false;  // its cells went into the form
};

// The form's tables with their replies: a file split per sheet is matched
// once, for the first sender it names, so that no table counts twice. A
// reply needs 60% of the table's columns mapped (the automatic mapping
// standing in when the match had issues). `tut` keeps the replies'
// analyses alive.
void formCevaplari(const Calisma& calisma, const Yazi& yazi, std::vector<FormParcasi>& parcalar,
                   std::vector<std::shared_ptr<const Analiz>>& tut);

// The senders of the written tables' replies, in order of their first
// reply, with the files each came in.
struct Gonderici {
  Gonderen okul;
  std::vector<std::string> dosyalar;
};
std::vector<Gonderici> gondericiler(const std::vector<FormParcasi>& parcalar);

// "Okul – " style titles use the name, else the code.
const std::string& gonderenAdi(const Gonderen& g);

// The grid of the page or sheet standing for the senders past MAX_OKUL_EK.
std::vector<std::vector<FormDegeri>> digerOkullarNotu(std::size_t kalan);

}  // namespace drv
