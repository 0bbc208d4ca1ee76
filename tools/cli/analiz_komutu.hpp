#pragma once

#include <string>
#include <vector>

namespace cli {

// lorvek-cli analiz FILE [--sablon BLANK] [--gonderenler LIST] [--birim TYPE]:
// the analysed sheet, its column map against the blank form and the sender
// found, as JSON on standard output. Returns the exit code; lib::Error
// passes to the caller.
int analizKomutu(const std::vector<std::string>& argumanlar);

}  // namespace cli
