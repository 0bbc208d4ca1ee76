#pragma once

#include <string>
#include <string_view>

namespace drv {

// A text value as calendar files write it: backslash, semicolon and comma
// escaped, every line break (CR LF, lone CR, LF) as "\n", other control
// characters dropped (the format forbids them).
std::string icsKacis(std::string_view metin);

// Appends one content line: folded so that no line passes 75 octets (a
// continuation line starts with one space, which counts), cut only between
// UTF-8 characters, each line ended with CR LF.
void icsSatirEkle(std::string& cikti, std::string_view satir);

}  // namespace drv
