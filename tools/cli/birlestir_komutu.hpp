#pragma once

#include <string>
#include <vector>

namespace cli {

// lorvek-cli birlestir --sablon BOŞ_FORM [--gonderenler LİSTE] [--birim …]
//   --cikti ÇIKTI.xlsx [--word ÇIKTI.docx] CEVAP_YA_DA_KLASÖR...
// The intake a user does in the page with the default choices, then the
// combined outputs. Exit 0 when the outputs were written.
int birlestirKomutu(const std::vector<std::string>& argumanlar);

}  // namespace cli
