# CLI11 (header-only) for the command-line tools, as target CLI11::CLI11.
# The cross build must not see /usr/include as a whole (glibc's headers
# would shadow mingw's), so there the CLI folder is copied into the build
# tree and only that copy is on the include path.
if(TARGET CLI11::CLI11)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  set(cli11_source /usr/include/CLI)
  if(NOT EXISTS ${cli11_source}/CLI.hpp)
    message(FATAL_ERROR "CLI11 not found: install libcli11-dev")
  endif()
  set(cli11_include ${CMAKE_BINARY_DIR}/cli11-include)
  file(COPY ${cli11_source} DESTINATION ${cli11_include})
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cli11_include})
else()
  find_package(CLI11 CONFIG REQUIRED)
endif()
