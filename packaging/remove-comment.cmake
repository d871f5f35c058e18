# Takes the compilers' .comment section out of the staged program, as Debian's own packaging
# does: it names the compilers and serves nothing when the program runs.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/Tarvolen)
if(NOT programs)
  message(FATAL_ERROR "No Tarvolen in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TARVOLEN_OBJCOPY} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
