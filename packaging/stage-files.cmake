# Run by cpack on what it has staged (and signed), before it packs it. With SOURCE_DATE_EPOCH set,
# as tools/release sets it, every staged file and folder takes that time, so two builds of one
# commit pack the same bytes. For the installer, writes the lists of files to install and to
# remove in sorted order (staged-files.nsh), where makensis would take each folder in the order
# the file system lists it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
  return()
endif()

set(staged ${CPACK_TEMPORARY_DIRECTORY})  # the installer's INST_DIR

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*)
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${staged} ${staged}/*)
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders)
set(install "!macro INSTALL_STAGED_FILES\n")
set(folder_now "<none>")
foreach(file ${files})
  get_filename_component(folder "${file}" DIRECTORY)
  if(NOT folder STREQUAL folder_now)
    string(REPLACE "/" "\\" windows_folder "$INSTDIR/${folder}")
    string(REGEX REPLACE "\\\\$" "" windows_folder "${windows_folder}")
    string(APPEND install "  SetOutPath \"${windows_folder}\"\n")
    set(folder_now "${folder}")
  endif()
  string(REPLACE "/" "\\" windows_file "${file}")
  string(APPEND install "  File \"\${INST_DIR}\\${windows_file}\"\n")
endforeach()
string(APPEND install "  SetOutPath \"$INSTDIR\"\n!macroend\n")

set(remove "!macro DELETE_STAGED_FILES\n")
foreach(file ${files})
  string(REPLACE "/" "\\" windows_file "${file}")
  string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
string(APPEND remove "!macroend\n!macro DELETE_STAGED_FOLDERS\n")
list(REVERSE folders)  # the deepest first
foreach(folder ${folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
string(APPEND remove "!macroend\n")
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/staged-files.nsh "${install}${remove}")
