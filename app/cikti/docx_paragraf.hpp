#pragma once

#include <string>
#include <string_view>

#include "app/okuma/kaynak.hpp"

namespace drv {

// A paragraph of another Word document made fit to stand in ours: its runs
// rebuilt from their text, tabs and line breaks with simple formatting (bold,
// italic, underline, strike, size, colour) and its alignment, spacing and
// indents. What only made sense in its own package goes: deleted and
// moved-away revisions, field instructions, drawings, references to other
// parts, and every attribute or element of another namespace. A paragraph
// that does not parse is rebuilt from its plain text.
std::string guvenliParagraf(const ParagrafOgesi& paragraf);

// Text as the runs of a paragraph: line feeds (and carriage returns) as
// line breaks, spaces kept; `rPr` is the run properties element or "".
void metinKosusu(std::string& out, std::string_view metin, std::string_view rPr);

}  // namespace drv
