# How the program and the window's module are laid out in memory, so that starting touches few
# of their pages. The kernel maps a file's pages into a process in aligned blocks of sixteen
# around each one read, so the resident size of a file is set by how widely what runs at the
# start is spread over it, not by how much of it runs.
#
# - Each function in a section of its own, and the functions run from the start until the
#   window is drawn (listed, one mangled name a line, in a file per target written by
#   bench/startup/order) linked together ahead of the rest of the code: a function the list
#   does not name, or a name no longer in the code, only costs that function its place.
# - Relative relocations packed (DT_RELR) where the C library reads them, which shrinks the part
#   of the file the loader reads as it starts the program.
#
# Desktop builds with GNU ld (or a linker that reads its scripts) only: the page has neither.

set(SZABLONY_STARTUP_LAYOUT OFF)
if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(SZABLONY_STARTUP_LAYOUT ON)
  add_compile_options(-ffunction-sections)

  # A program with a relative relocation, which runs only where the loader reads packed ones.
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_LINK_OPTIONS "LINKER:-z,pack-relative-relocs")
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_runs([[
    static int value = 7;
    int* volatile pointer = &value;
    int main() { return *pointer == 7 ? 0 : 1; }
  ]] SZABLONY_PACKED_RELOCATIONS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)
  if(SZABLONY_PACKED_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
endif()

# szablony_startup_layout(<target> <list>): the functions the list names go first in the
# target's code.
function(szablony_startup_layout target list)
  if(NOT SZABLONY_STARTUP_LAYOUT)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} names REGEX "^[^#]")
  # The compiler's own start-up sections (main, the static initialisers) go there too.
  set(script "SECTIONS\n{\n  .text.start :\n  {\n    *(.text.startup .text.startup.*)\n")
  foreach(name IN LISTS names)
    string(APPEND script "    *(.text.${name})\n")
  endforeach()
  string(APPEND script "  }\n}\nINSERT BEFORE .text;\n")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}-startup.ld)
  # Written only when it changes, so that the target is linked again only then.
  file(CONFIGURE OUTPUT ${output} CONTENT "${script}" @ONLY)
  target_link_options(${target} PRIVATE "LINKER:-T,${output}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${output})
endfunction()
