#pragma once

#include <span>
#include <string>

namespace baslatici {

enum class Kip { Normal, Test, Sunucu, Yardim };

// The first argument that names a mode decides; leading '-' and '/' are
// stripped and letter case is ignored ("help", "h", "?" and "yardim" ask
// for the usage). Arguments exclude the program name.
Kip kipSec(std::span<const std::string> argumanlar);

// What `lorvek --help` prints.
std::string kullanim();

}  // namespace baslatici
