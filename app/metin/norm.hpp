#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/metin/deger.hpp"

namespace drv {

// The normalised text key every comparison of the engine goes through: only
// a-z, 0-9, '%', '/' and single spaces, Turkish letters folded, every other
// character a word break. Takes UTF-8; malformed bytes count as word breaks.
std::string norm(std::string_view text);

// Any cell value: null gives "", numbers and booleans go through the text
// JavaScript would write for them.
std::string norm(const Deger& deger);

// Text arguments convert to both overloads above; these pick the text one.
inline std::string norm(const char* text) { return norm(std::string_view(text)); }
inline std::string norm(const std::string& text) { return norm(std::string_view(text)); }
inline std::string norm(std::nullptr_t) { return {}; }

}  // namespace drv
