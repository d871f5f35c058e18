# One repeatable fuzzing run: a fixed seed and number of inputs, from the seed inputs alone
# (inputs found by earlier runs would change the run), and on failure the command that
# replays it.
#
#   cmake -DFUZZER=… -DSEEDS=… -DWORK=… -DSEED=… -DRUNS=… [-DMAX_LEN=…] -P run_fuzzer.cmake
if(NOT MAX_LEN)
  set(MAX_LEN 4096)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
set(command ${FUZZER} -seed=${SEED} -runs=${RUNS} -max_len=${MAX_LEN} -artifact_prefix=${WORK}/
            ${WORK}/corpus ${SEEDS})
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  list(JOIN command " " repeat)
  message("Repeat the whole run: ${repeat}")
  foreach(artifact IN LISTS artifacts)
    message("Replay the failing input: ${FUZZER} ${artifact}")
  endforeach()
  message(FATAL_ERROR "the fuzzer failed (${result}); copy the failing input into ${SEEDS}")
endif()
