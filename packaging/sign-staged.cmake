# Signs what cpack has staged (and stripped) before it packs it: Tarvolen.exe and every library
# beside it, since Windows judges each program file it loads by its signature.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/Tarvolen.exe)
if(NOT programs)
  message(FATAL_ERROR "No Tarvolen.exe to sign in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(GLOB_RECURSE libraries ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll)
execute_process(COMMAND ${CPACK_TARVOLEN_SIGN_TOOL} ${programs} ${libraries} COMMAND_ERROR_IS_FATAL ANY)
