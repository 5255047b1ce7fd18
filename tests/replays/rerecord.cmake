# A replay whose hash no longer matches fails loudly with both dumps; --rerecord writes it
# again (its comments kept), and the rewritten one is the original.
# -DPROGRAM=... -DREPLAY=<a regression replay> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${REPLAY} original)
string(REGEX REPLACE "\n([0-9]+) hash [0-9a-f]+" "\n\\1 hash 0123456789abcdef" changed "${original}")
file(WRITE ${WORK}/changed.replay "${changed}")
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/changed.replay WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
if(status EQUAL 0 OR NOT out MATCHES "replay: frame ([0-9]+) differs\n  recorded 0123456789abcdef[^\n]*\n  replayed [0-9a-f]+ board")
  message(FATAL_ERROR "a changed hash was not reported (${status}):\n${out}")
endif()
set(frame ${CMAKE_MATCH_1})
foreach(side recorded replayed)
  if(NOT EXISTS ${WORK}/changed.replay.frame-${frame}.${side}.json)
    message(FATAL_ERROR "no ${side} dump for frame ${frame}")
  endif()
endforeach()
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/changed.replay --rerecord
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT out MATCHES "rerecorded")
  message(FATAL_ERROR "--rerecord failed (${status}):\n${out}")
endif()
file(READ ${WORK}/changed.replay rerecorded)
if(NOT rerecorded STREQUAL original)
  message(FATAL_ERROR "the rerecorded replay differs from the original")
endif()
