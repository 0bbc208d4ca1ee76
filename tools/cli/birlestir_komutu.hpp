#pragma once

#include <string>
#include <vector>

namespace cli {

// lorvek-cli birlestir --sablon BOŞ_FORM [--gonderenler LİSTE] [--birim …]
//   --cikti ÇIKTI.xlsx [--word ÇIKTI.docx] CEVAP_KLASÖR_YA_DA_ZIP...
// The intake a user does in the page with the default choices (folders and
// ZIP archives opened as the page opens them), then the combined outputs.
// Exit 0 when the outputs were written.
int birlestirKomutu(const std::vector<std::string>& argumanlar);

}  // namespace cli
