#pragma once

#include <string>
#include <string_view>

namespace drv {

// The normalised text key every comparison of the engine goes through: only
// a-z, 0-9, '%', '/' and single spaces, Turkish letters folded, every other
// character a word break. Takes UTF-8; malformed bytes count as word breaks.
std::string norm(std::string_view text);

}  // namespace drv
