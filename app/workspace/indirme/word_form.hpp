#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The replies added up into the sender's own Word form (a .docx blank form
// whose tables are row-labelled forms): the form's cells receive the
// totals, each of the first MAX_OKUL_EK senders gets a detail page, then
// "Diğer okullar" and the sender lists. Nothing when the form is no such
// document or no cell gets a value; a failure is logged in `gunluk` and
// gives nothing, so the ordinary Word output follows.
std::optional<std::vector<std::uint8_t>> wordFormu(const Calisma& calisma, const Yazi& yazi,
                                                   std::vector<std::string>& gunluk);

}  // namespace drv
