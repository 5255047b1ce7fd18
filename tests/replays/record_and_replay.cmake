# Records a headless run with a script of uneven frame steps, replays it, and checks that
# every hash matches, that the replay's steps are the script's, and that the replay leaves
# the player's store (the default one under XDG_DATA_HOME) alone.
# -DPROGRAM=... -DSCRIPT=... -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_DATA_HOME} ${WORK}/data)
execute_process(
  COMMAND ${PROGRAM} --headless --level 6 --frames 400 --script ${SCRIPT} --save ${WORK}/play.db
          --record ${WORK}/run.replay
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "recording exited with ${status}:\n${out}\n${err}")
endif()
file(READ ${WORK}/run.replay replay)
# Each step as the file gives it, read back as a float and written with all its digits.
foreach(step "\n0 dt 0[.]0071[0-9]*\n" "\n45 dt 0[.]25\n" "\n46 dt 0[.]0165999997\n" "\n263 dt 0[.]0116999997\n"
             "\n100 down 365 900 0\n" "\n301 left\n" "\n302 shoot\n" "\n330 wheel 360 640 -60\n" "\n400 end\n")
  if(NOT replay MATCHES "${step}")
    message(FATAL_ERROR "the replay lacks the step '${step}':\n${replay}")
  endif()
endforeach()
file(SHA256 ${WORK}/play.db before)
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/run.replay --dump ${WORK}/replayed.json
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "replay: 400 frames, [1-9][0-9]* hashes match\n")
  message(FATAL_ERROR "the replay did not match (${status}):\n${out}\n${err}")
endif()
file(SHA256 ${WORK}/play.db after)
if(NOT before STREQUAL after OR EXISTS ${WORK}/data/bubblejars/store.db)
  message(FATAL_ERROR "the replay touched a player's store")
endif()
file(READ ${WORK}/replayed.json dump)
if(NOT dump MATCHES "\"shotsFired\":4,")
  message(FATAL_ERROR "the replay did not shoot four times (three fingers, one keyboard):\n${dump}")
endif()
message(STATUS "${out}")
