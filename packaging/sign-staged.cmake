# Signs what cpack has staged (and stripped) before it packs it: Tarvolen.exe and every library
# beside it, since Windows judges each program file it loads by its signature.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/Tarvolen.exe)
if(NOT programs)
  message(FATAL_ERROR "No Tarvolen.exe to sign in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(GLOB_RECURSE libraries ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll)
# Each is named by its path beside Tarvolen.exe in the zip or in the installer, as the published
# ones are: each package's copies are signed apart (with a timestamp, their signatures differ).
get_filename_component(root ${programs} DIRECTORY)
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(prefix setup/)
else()
  set(prefix zip/)
endif()
execute_process(COMMAND ${CPACK_TARVOLEN_SIGN_TOOL} --root ${root} --prefix ${prefix} ${programs}
                        ${libraries} COMMAND_ERROR_IS_FATAL ANY)
