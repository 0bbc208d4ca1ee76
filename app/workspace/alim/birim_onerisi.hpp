#pragma once

#include <optional>
#include <string>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The unit type guess over a form (after a sender list, a batch of files or
// a blank form): only while its type is "okul" and was not chosen by hand.
// The codes are the list's own (not made up) plus up to 50 values from the
// top of each reply's code column; the names are the senders'. Returns the
// message when the form switched type.
std::optional<std::string> birimTuruOner(const Calisma& calisma, Yazi& yazi);

}  // namespace drv
