#pragma once

#include <string>
#include <string_view>

namespace drv {

// A text value as calendar files write it: backslash, semicolon and comma
// escaped, every line break (CR LF, lone CR, LF) as "\n", other control
// characters dropped (the format forbids them).
std::string icsKacis(std::string_view metin);

// Appends one content line: folded into pieces of at most 73 bytes, cut
// only between UTF-8 characters, each piece after the first on a line of its
// own after one space, every line ended with CR LF.
void icsSatirEkle(std::string& cikti, std::string_view satir);

}  // namespace drv
