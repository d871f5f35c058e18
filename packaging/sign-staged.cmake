# Signs the program cpack has staged (and stripped) before it packs it.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/Tarvolen.exe)
if(NOT programs)
  message(FATAL_ERROR "No Tarvolen.exe to sign in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND ${CPACK_TARVOLEN_SIGN_TOOL} ${programs} COMMAND_ERROR_IS_FATAL ANY)
