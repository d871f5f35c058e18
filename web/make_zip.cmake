# Zips a release of the page into one folder: the page in one file, the site to host, a read-me
# and the licences of what the page holds. Entries in a fixed order.
set(folder ${CMAKE_CURRENT_BINARY_DIR}/${RELEASE})
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder}/licenses)
file(COPY ${SITE} DESTINATION ${folder})
file(COPY ${SINGLE} DESTINATION ${folder})
configure_file(${SOURCE}/README.txt.in ${folder}/README.txt @ONLY)
configure_file(${TOP}/LICENSE ${folder}/licenses/Tarvolen-LICENSE.txt COPYONLY)
configure_file(/usr/share/doc/libfast-float-dev/copyright ${folder}/licenses/fast_float-copyright.txt COPYONLY)
configure_file(/usr/share/doc/emscripten/copyright ${folder}/licenses/emscripten-copyright.txt COPYONLY)

file(GLOB_RECURSE entries RELATIVE ${CMAKE_CURRENT_BINARY_DIR} ${folder}/*)
list(SORT entries)
list(JOIN entries "\n" listing)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${RELEASE}.files "${listing}\n")
file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${RELEASE}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${RELEASE}.zip --format=zip
                        --files-from=${RELEASE}.files
                WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not zip ${RELEASE}")
endif()
