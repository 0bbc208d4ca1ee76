# Warnings for the project's own targets; third-party targets do not use it.
add_library(lorvek_warnings INTERFACE)
target_compile_options(lorvek_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
