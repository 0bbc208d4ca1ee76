// The core as the page sees it: each operation of the DRV facade, with JSON
// text or bytes in and out. No exception may cross into JavaScript.
#include <emscripten/bind.h>

#include <string>

#include "app/engine/norm.hpp"

namespace {

std::string norm_js(const std::string& text) { return drv::norm(text); }

}  // namespace

EMSCRIPTEN_BINDINGS(drv) {
  emscripten::function("norm", &norm_js);
}
