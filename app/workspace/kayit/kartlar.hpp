#pragma once

#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// One card of the form list: the form's name and its progress line.
struct FormKarti {
  std::string baslik;  // the subject, or "Form 2" without one
  std::string ozet;    // "3 / 15 gönderen birleşti" or "4 dosya birleşti"
};

// The cards of every form, in order. A form counts its senders with a merged
// file against the sender list; a simple merge, or a workspace without a
// list, counts merged files instead.
std::vector<FormKarti> formKartlari(const Calisma& calisma);

}  // namespace drv
