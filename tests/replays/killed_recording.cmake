# A recording killed with SIGKILL replays up to its last flush, a half-written last line
# included.
# -DPROGRAM=... -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND timeout -s KILL 1 ${PROGRAM} --headless --autoplay --level 6 --frames 100000000
          --save ${WORK}/play.db --record ${WORK}/killed.replay
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "the run was meant to be killed")
endif()
file(READ ${WORK}/killed.replay replay)
if(replay MATCHES "\n[0-9]+ end\n")
  message(FATAL_ERROR "a killed run cannot have closed its replay")
endif()
if(NOT replay MATCHES "\n[0-9]+ hash [0-9a-f]+")
  message(FATAL_ERROR "nothing was flushed before the kill:\n${replay}")
endif()
file(APPEND ${WORK}/killed.replay "99999999 dow")
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/killed.replay
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "replay: [1-9][0-9]* frames, [1-9][0-9]* hashes match [(]the recording was cut short")
  message(FATAL_ERROR "the killed recording did not replay (${status}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
