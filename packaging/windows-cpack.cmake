# Read by cpack for each package it makes.

# The installer is named for what it is, beside the zip of the same folder.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# With a certificate (or the signatures of a published release), Tarvolen.exe and its libraries
# are signed before they are packed, and the installer and its uninstaller as makensis writes
# them.
if(NOT "$ENV{TARVOLEN_SIGN_PKCS12}$ENV{TARVOLEN_SIGNATURES}" STREQUAL "")
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CPACK_TARVOLEN_SIGN_STAGED})
  if(CPACK_GENERATOR STREQUAL "NSIS")
    string(APPEND CPACK_NSIS_DEFINES "\n  !define SIGN_COMMAND '\"${CPACK_TARVOLEN_SIGN_TOOL}\"'")
  endif()
endif()

# Then the staged files' times and, for the installer, their lists; the zip's entries sorted.
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CPACK_TARVOLEN_STAGE_FILES})
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_POST_BUILD_SCRIPTS ${CPACK_TARVOLEN_SORT_ZIP})
endif()
