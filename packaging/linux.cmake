# The standard install tree of a Linux desktop program, and its Debian package.

include(GNUInstallDirs)

configure_file(${TARVOLEN_APP_ID}.desktop.in ${TARVOLEN_APP_ID}.desktop @ONLY)
configure_file(${TARVOLEN_APP_ID}.metainfo.xml.in ${TARVOLEN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS Tarvolen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian names its commands in lower case: tarvolen as well, with its manual page.
file(CREATE_LINK Tarvolen ${CMAKE_CURRENT_BINARY_DIR}/tarvolen SYMBOLIC)
file(CREATE_LINK Tarvolen.1.gz ${CMAKE_CURRENT_BINARY_DIR}/tarvolen.1.gz SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvolen DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TARVOLEN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TARVOLEN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TARVOLEN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvolen
        RENAME copyright)

# The manual page of the program on PATH, the package's changelog and the README, compressed as
# Debian keeps them.
set(compressed)
foreach(file packaging/Tarvolen.1 packaging/changelog README.md)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${name}.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${file} > ${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${file})
  list(APPEND compressed ${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Tarvolen.1.gz ${CMAKE_CURRENT_BINARY_DIR}/tarvolen.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvolen)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvolen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian wants its synopsis in English; the Chinese one opens the long description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "star-triangle resistance converter with a Chinese interface")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_TARVOLEN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/remove-comment.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dovrek <dovrek@tarvolen.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${TARVOLEN_SUMMARY}
Tarvolen converts three resistances between the star (Y) connection and
the equivalent triangle (delta) connection, both ways, in a small window
with a Simplified Chinese interface. Values are typed in kilohms and read
leniently; results are written with two decimals. A second window shows
the conversion formulas.")
# The libraries come from the binary; Qt's translations and a Chinese font it only reads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk")
# Qt's Wayland platform, without which a Wayland desktop runs Tarvolen through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
