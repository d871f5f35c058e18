# The standard install tree of a Linux desktop program (packaging/debian/ packages it).

include(GNUInstallDirs)

configure_file(${TARVOLEN_APP_ID}.desktop.in ${TARVOLEN_APP_ID}.desktop @ONLY)
configure_file(${TARVOLEN_APP_ID}.metainfo.xml.in ${TARVOLEN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS Tarvolen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Commands are named in lower case: tarvolen as well, with its manual page.
file(CREATE_LINK Tarvolen ${CMAKE_CURRENT_BINARY_DIR}/tarvolen SYMBOLIC)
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
# The documents under their upstream names; a distribution compresses them and adds its own
# copyright file and changelog as it does for every package.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvolen)
file(CREATE_LINK Tarvolen.1 ${CMAKE_CURRENT_BINARY_DIR}/tarvolen.1 SYMBOLIC)
install(FILES Tarvolen.1 ${CMAKE_CURRENT_BINARY_DIR}/tarvolen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
