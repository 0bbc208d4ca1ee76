#pragma once

#include <span>
#include <string>

namespace baslatici {

enum class Kip { Normal, Test, Sunucu };

// The first argument that names a mode decides; leading '-' and '/' are
// stripped and letter case is ignored. Arguments exclude the program name.
Kip kipSec(std::span<const std::string> argumanlar);

}  // namespace baslatici
