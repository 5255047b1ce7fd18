# Runs the program on a store that starts empty and checks what it prints.
# -DPROGRAM=... -DSAVE=<store file, removed first> -DARGS=<;-separated options> -DEXPECT=<regex>
file(REMOVE ${SAVE} ${SAVE}-wal ${SAVE}-shm)
execute_process(
  COMMAND ${PROGRAM} --headless --save ${SAVE} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bubblejars exited with ${status}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match ${EXPECT}:\n${out}")
endif()
message(STATUS "${out}")
