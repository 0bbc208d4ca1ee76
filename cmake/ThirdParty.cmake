# zlib and pugixml, compiled from the pinned Debian source packages that
# scripts/deps.sh unpacks, the same way for the native and WebAssembly builds.
foreach(dep zlib pugixml)
  if(NOT EXISTS "${LORVEK_DEPS_DIR}/${dep}")
    message(FATAL_ERROR "${LORVEK_DEPS_DIR}/${dep} is missing: run scripts/deps.sh")
  endif()
endforeach()

set(zlib_dir "${LORVEK_DEPS_DIR}/zlib")
add_library(lorvek_zlib STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c
  ${zlib_dir}/deflate.c ${zlib_dir}/infback.c ${zlib_dir}/inffast.c
  ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/trees.c
  ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(lorvek_zlib SYSTEM PUBLIC ${zlib_dir})
# The gz* file functions are left out: the core never opens files.
set_target_properties(lorvek_zlib PROPERTIES POSITION_INDEPENDENT_CODE ON)

set(pugixml_dir "${LORVEK_DEPS_DIR}/pugixml/src")
add_library(lorvek_pugixml STATIC ${pugixml_dir}/pugixml.cpp)
target_include_directories(lorvek_pugixml SYSTEM PUBLIC ${pugixml_dir})
set_target_properties(lorvek_pugixml PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Header-only libraries from Debian. The WebAssembly build must not see the
# whole system include folder, so each gets a folder holding only itself.
set(lorvek_header_dir "${CMAKE_BINARY_DIR}/third-party-include")
file(MAKE_DIRECTORY "${lorvek_header_dir}")
foreach(pair "nlohmann|/usr/include/nlohmann" "stb|/usr/include/stb")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "${target} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK "${target}" "${lorvek_header_dir}/${name}" SYMBOLIC)
endforeach()
add_library(lorvek_headers INTERFACE)
target_include_directories(lorvek_headers SYSTEM INTERFACE "${lorvek_header_dir}")
