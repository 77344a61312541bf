# Installing the program like a desktop application, and packaging it for Debian.
include(GNUInstallDirs)

set(SZABLONY_CONTACT "The Szablony developers <szablony@example.invalid>")
set(desktop_dir ${PROJECT_SOURCE_DIR}/app/desktop)
set(package_dir ${PROJECT_SOURCE_DIR}/app/package)
# Where Debian looks for a package's copyright and changelog; `cmake --install` puts them in
# the same place under its prefix.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/szablony)

install(TARGETS Szablony RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(SZABLONY_GUI)
  # The window, which the program opens from its place relative to the program's own file.
  install(TARGETS szablony-qt LIBRARY DESTINATION ${SZABLONY_MODULE_DIR})
endif()
install(FILES ${desktop_dir}/${SZABLONY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${SZABLONY_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${SZABLONY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${SZABLONY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file in Debian's machine-readable format, with the licence text of LICENSE
# (Debian calls the MIT licence "Expat"): from its first sentence on, each line indented by
# one space and each empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${license}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence text")
endif()
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(SZABLONY_LICENSE_TEXT " ${license}")
configure_file(${package_dir}/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)

# The manual pages (English, and each translation in app/man/<language>/) and the changelog,
# compressed as Debian wants them: the most, and without the file's name and time, so that the
# same source gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(changelog_gz ${PROJECT_BINARY_DIR}/package/changelog.gz)
set(man_gzs)
foreach(language en pl)
  if(language STREQUAL "en")
    set(man_source ${PROJECT_SOURCE_DIR}/app/man/Szablony.1)
    set(man_dir man1)
  else()
    set(man_source ${PROJECT_SOURCE_DIR}/app/man/${language}/Szablony.1)
    set(man_dir ${language}/man1)
  endif()
  set(man_gz ${PROJECT_BINARY_DIR}/package/${man_dir}/Szablony.1.gz)
  add_custom_command(OUTPUT ${man_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package/${man_dir}
    COMMAND ${GZIP} -9nc ${man_source} > ${man_gz}
    DEPENDS ${man_source}
    COMMENT "Compressing the manual page (${language})")
  install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/${man_dir})
  list(APPEND man_gzs ${man_gz})
endforeach()
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9nc ${package_dir}/changelog > ${changelog_gz}
  DEPENDS ${package_dir}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package-docs ALL DEPENDS ${man_gzs} ${changelog_gz})
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${changelog_gz} DESTINATION ${doc_dir})

if(SZABLONY_GUI)
  # The desktop icons, every size of the hicolor theme, made from the program's own icon when
  # the program is built.
  add_executable(IconToPng ${PROJECT_SOURCE_DIR}/app/tools/IconToPng.cpp)
  target_include_directories(IconToPng PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(IconToPng PRIVATE szablony::vcl-qt-icons)
  set(icon_dir ${PROJECT_BINARY_DIR}/icons/hicolor)
  set(icon_files)
  foreach(size IN LISTS SZABLONY_ICON_SIZES)
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/${SZABLONY_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND IconToPng ${icon_dir} ${SZABLONY_APP_ID}
    DEPENDS IconToPng ${PROJECT_SOURCE_DIR}/app/mainicon.xpm
    COMMENT "Writing the desktop icons")
  add_custom_target(desktop-icons ALL DEPENDS ${icon_files})
  install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# Everything the install copies, and so everything the program reads (its catalogues), without
# the tests: what ./run builds.
add_custom_target(program-files)
add_dependencies(program-files Szablony translations package-docs)
if(SZABLONY_GUI)
  add_dependencies(program-files desktop-icons szablony-qt)
endif()

set(CPACK_PACKAGE_NAME szablony)
set(CPACK_PACKAGE_VENDOR "The Szablony developers")
set(CPACK_PACKAGE_CONTACT "${SZABLONY_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn C++ templates by pressing buttons and reading results")
set(CPACK_PACKAGE_DESCRIPTION [[
Szablony is a small program that teaches C++ templates and generic
programming by demonstration. Its window has eight buttons; each one runs
a short demonstration of class templates, inheritance between templates,
default and fixed type arguments, a template with an integer constant
parameter and its specialisation, a minimum function template, complex
arithmetic or a template metaprogram, and shows every result in a message
box, one after another. The texts are Polish, written in plain ASCII.

Without a display the same program runs in a text terminal: the buttons are
pressed by typing their number or caption.]])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_STRIP_FILES ON)
# The dependencies are the shared libraries the executable links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides them, what Qt loads at run time: the Wayland platform plugin, and the font that
# stands in for the form's design font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation2")
# Qt's own words (a box's button, context menus) in the user's language; without them they stay
# English, so the package recommends them rather than depending on them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
