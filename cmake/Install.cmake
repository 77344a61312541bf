# Installing the program like a desktop application, and packaging it for Debian.
include(GNUInstallDirs)

set(SZABLONY_APP_ID example.szablony.Szablony)
set(desktop_dir ${PROJECT_SOURCE_DIR}/app/desktop)

install(TARGETS Szablony RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${SZABLONY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${SZABLONY_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${SZABLONY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${SZABLONY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(SZABLONY_GUI)
  # The desktop icon is made from the program's own icon when the program is built.
  add_executable(IconToPng ${PROJECT_SOURCE_DIR}/app/tools/IconToPng.cpp)
  target_include_directories(IconToPng PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(IconToPng PRIVATE Qt6::Gui)
  set(icon_png ${PROJECT_BINARY_DIR}/${SZABLONY_APP_ID}.png)
  add_custom_command(OUTPUT ${icon_png}
    COMMAND IconToPng ${icon_png}
    DEPENDS IconToPng ${PROJECT_SOURCE_DIR}/app/mainicon.xpm
    COMMENT "Writing the desktop icon")
  add_custom_target(desktop-icon ALL DEPENDS ${icon_png})
  install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()

set(CPACK_PACKAGE_NAME szablony)
set(CPACK_PACKAGE_VENDOR "The Szablony developers")
set(CPACK_PACKAGE_CONTACT "The Szablony developers <szablony@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Learn C++ templates by pressing buttons and reading the results")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The dependencies are the shared libraries the executable links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides them, what Qt loads at run time: the Wayland platform plugin, and the font that
# stands in for the form's design font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
