# The web page's toolchain: Debian's Emscripten, with its compiler cache in the build folder.
#
# Debian ships the cache's libraries built and frozen under /usr. The build's own cache (EM_CACHE,
# set by the `web` preset) refers to them, so that what Emscripten writes beside them (its lock,
# its sanity stamp) lands in the build folder and neither /usr nor the source tree changes.
set(_emscripten /usr/share/emscripten)
set(_frozen ${_emscripten}/cache)
if(DEFINED ENV{EM_CACHE} AND NOT "$ENV{EM_CACHE}" STREQUAL "")
  set(_cache "$ENV{EM_CACHE}")
  file(MAKE_DIRECTORY "${_cache}")
  foreach(entry sysroot sysroot_install.stamp)
    if(NOT EXISTS "${_cache}/${entry}")
      file(CREATE_LINK "${_frozen}/${entry}" "${_cache}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endif()
include(${_emscripten}/cmake/Modules/Platform/Emscripten.cmake)
