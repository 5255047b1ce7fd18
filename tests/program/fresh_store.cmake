# Runs the program on a store that starts empty and checks what it prints.
# -DPROGRAM=... -DSAVE=<store file, removed first> -DARGS=<;-separated options> -DEXPECT=<regex>
# -DWINDOW=1: through the window door (no --headless); -DSHOT=<file>: a screenshot must exist.
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
set(door --headless)
if(WINDOW)
  set(door --no-record)
endif()
if(SHOT)
  file(REMOVE ${SHOT})
  list(APPEND ARGS --screenshot ${SHOT})
endif()
execute_process(
  COMMAND ${PROGRAM} ${door} --save ${SAVE} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bubblejars exited with ${status}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match ${EXPECT}:\n${out}")
endif()
if(SHOT AND NOT EXISTS ${SHOT})
  message(FATAL_ERROR "no screenshot at ${SHOT}:\n${out}\n${err}")
endif()
message(STATUS "${out}")
