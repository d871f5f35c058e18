# The folder a Windows user unpacks or installs: Tarvolen.exe with the Qt and MinGW-w64 runtime
# libraries beside it, Qt's windows platform plugin and Chinese translation, and the licences
# of everything shipped. Packed as Tarvolen-1.1-win64.zip and Tarvolen-1.1-win64-setup.exe.

get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
# The Chinese texts Qt supplies itself, such as the OK button's 确定.
set(qt_zh_cn ${qt_prefix}/translations/qtbase_zh_CN.qm)

# The compiler's own runtime libraries, from wherever this MinGW-w64 keeps them, stripped of
# their debugging information (libstdc++ shrinks from 23 MB to 4).
set(mingw_runtime)
foreach(library libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${library}")
  endif()
  set(stripped ${CMAKE_CURRENT_BINARY_DIR}/runtime/${library})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/runtime)
  execute_process(COMMAND ${CMAKE_STRIP} --strip-debug -o ${stripped} ${path}
                  COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND mingw_runtime ${stripped})
endforeach()

# Licence texts come from the Debian packages that carry them; the Qt build leaves the source
# package's copyright file and a note of how it was built in its own folder.
# How to put one's own Qt in place of the one shipped, as the LGPL allows; and the exact Debian
# source packages of the compiler's runtime libraries.
set(QT_VERSION ${Qt6_VERSION})
set(QT_VERSION_MAJOR ${Qt6_VERSION_MAJOR})
set(QT_VERSION_MINOR ${Qt6_VERSION_MINOR})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/Replacing-Qt.txt.in
               ${CMAKE_CURRENT_BINARY_DIR}/Replacing-Qt.txt @ONLY)
# The runtime libraries' sources: GCC's is the gcc-12 that Debian's MinGW-w64 packaging was
# built from (its Built-Using), the packaging itself only a few scripts.
execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}"
                        gcc-mingw-w64-x86-64-posix-runtime OUTPUT_VARIABLE gcc_packaging)
execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" gcc-mingw-w64-x86-64-posix-runtime
                OUTPUT_VARIABLE gcc_built_using)
execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}"
                        mingw-w64-x86-64-dev OUTPUT_VARIABLE mingw_source)
string(REGEX MATCH "gcc-[0-9]+ \\(= ([^)]+)\\)" gcc_match "${gcc_built_using}")
string(REGEX REPLACE " \\(= ([^)]+)\\)" " \\1" gcc_source "${gcc_match}")
if(NOT gcc_packaging OR NOT gcc_source OR NOT mingw_source)
  message(FATAL_ERROR "dpkg-query knows no source of the MinGW-w64 runtime packages")
endif()
string(REPLACE " " "=" gcc_source_at "${gcc_source}")
string(REPLACE " " "=" mingw_source_at "${mingw_source}")
string(REPLACE " " "=" gcc_packaging_at "${gcc_packaging}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Runtime-sources.txt
"libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime libraries (GCC-runtime.txt, under the
GPL version 3 with the GCC Runtime Library Exception), from Debian's binary package
gcc-mingw-w64-x86-64-posix-runtime, with their debugging information stripped. Their source is
GCC's, as Debian's source package ${gcc_source}; the package was made by Debian's
MinGW-w64 packaging, the source package ${gcc_packaging}.

libwinpthread-1.dll is MinGW-w64's (MinGW-w64-runtime.txt), from Debian's binary package
mingw-w64-x86-64-dev, with its debugging information stripped. Its source is Debian's source
package ${mingw_source}.

Each source, from any Debian archive or Debian's snapshot archive (snapshot.debian.org):
  apt-get source ${gcc_source_at}
  apt-get source ${mingw_source_at}
  apt-get source ${gcc_packaging_at}
(GCC-runtime.txt is Debian's copyright file of the package.)
")
# The installer's licence page: Tarvolen's licence, then what it ships of others and under what.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tarvolen_license)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/installer-license.txt "${tarvolen_license}
-------------------------------------------------------------------------------

Tarvolen ships Qt ${Qt6_VERSION} (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,
platforms\\qwindows.dll) under the GNU Lesser General Public License, version 3, and the
MinGW-w64 and GCC runtime libraries under their own licences. Their texts, and how to replace
the Qt libraries with your own, are in the folder licenses of the installed Tarvolen.
")
set(licenses
  "${PROJECT_SOURCE_DIR}/LICENSE=Tarvolen.txt"
  "${CMAKE_CURRENT_BINARY_DIR}/Replacing-Qt.txt=Replacing-Qt.txt"
  "${CMAKE_CURRENT_BINARY_DIR}/Runtime-sources.txt=Runtime-sources.txt"
  "${qt_prefix}/licenses/qt6-base-copyright.txt=Qt-copyright.txt"
  "${qt_prefix}/BUILT-FROM.txt=Qt-built-from.txt"
  "/usr/share/doc/qt6-translations-l10n/copyright=Qt-translations-copyright.txt"
  "/usr/share/common-licenses/LGPL-3=LGPL-3.txt"
  "/usr/share/common-licenses/GPL-3=GPL-3.txt"
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright=MinGW-w64-runtime.txt"
  "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright=GCC-runtime.txt")
foreach(license ${licenses} "${qt_zh_cn}=")
  string(REGEX REPLACE "=.*" "" file "${license}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Missing for the Windows packages: ${license}")
  endif()
endforeach()

install(TARGETS Tarvolen RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${mingw_runtime}
        DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES ${qt_zh_cn} DESTINATION translations)
foreach(license ${licenses})
  string(REPLACE "=" ";" from_to "${license}")
  list(GET from_to 0 from)
  list(GET from_to 1 to)
  install(FILES ${from} DESTINATION licenses RENAME ${to})
endforeach()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Tarvolen)
set(CPACK_PACKAGE_VENDOR Dovrek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TARVOLEN_SUMMARY}")
set(CPACK_PACKAGE_FILE_NAME Tarvolen-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarvolen)
# One entry in Programs and Features for every version, so that each release replaces the last.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarvolen)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/installer-license.txt)
set(CPACK_STRIP_FILES ON)

# The installer's own script (packaging/nsis/NSIS.template.in): a 64-bit installer for a
# 64-bit program, for all users or for one (its folders chosen there), in Chinese on a Chinese
# Windows and in English elsewhere, sharp at any display scale.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/nsis)
set(CPACK_NSIS_DEFINES "Target amd64-unicode
  !define RUNNING_MUTEX Global\\${TARVOLEN_APP_ID}
  !define COPYRIGHT \"${TARVOLEN_COPYRIGHT}\"
  !define PROGRAM Tarvolen.exe")
set(CPACK_NSIS_PACKAGE_NAME Tarvolen)
set(CPACK_NSIS_DISPLAY_NAME "Tarvolen ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${TARVOLEN_ICO})
set(CPACK_NSIS_MUI_UNIICON ${TARVOLEN_ICO})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# Signing, when tools/sign-windows is given a certificate: read by windows-cpack.cmake.
set(CPACK_TARVOLEN_SIGN_TOOL ${PROJECT_SOURCE_DIR}/tools/sign-windows)
set(CPACK_TARVOLEN_SIGN_STAGED ${CMAKE_CURRENT_SOURCE_DIR}/sign-staged.cmake)
set(CPACK_TARVOLEN_ICONS ${CMAKE_CURRENT_SOURCE_DIR}/icons)
set(CPACK_TARVOLEN_STAGE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/stage-files.cmake)
set(CPACK_TARVOLEN_SORT_ZIP ${CMAKE_CURRENT_SOURCE_DIR}/sort-zip.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows-cpack.cmake)
# The values reach cpack as they are written here, backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
