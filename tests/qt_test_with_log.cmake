# Runs a Qt Test program with its log in a file, then shows the log: under Wine, Qt Test finds
# no console to write to.
#
#   cmake -DRUN=<emulator;program> -DLOG=<file> -P qt_test_with_log.cmake
file(REMOVE "${LOG}")
execute_process(COMMAND ${RUN} -o "${LOG},txt" RESULT_VARIABLE status)
if(EXISTS "${LOG}")
  file(READ "${LOG}" log)
  message("${log}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RUN} ended with ${status}")
endif()
