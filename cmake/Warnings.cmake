# Warnings are errors in our own code; third-party headers come in as SYSTEM includes.
add_library(shamble_warnings INTERFACE)
target_compile_options(shamble_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wnon-virtual-dtor -Wno-unused-parameter
  # GCC's spelling; clang (the fuzz preset) has no -Wshadow=local.
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
