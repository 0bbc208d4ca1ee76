# Flags every target of the WebAssembly build shares. Debian's Emscripten
# ships a frozen library cache with JavaScript-based exceptions only.
if(EMSCRIPTEN)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
