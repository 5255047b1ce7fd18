# Runs the program with a script and checks the state dump it writes.
# -DPROGRAM=... -DSCRIPT=... -DDUMP=... -DSAVE=... -DEXPECT=<regex the dump must match>
execute_process(
  COMMAND ${PROGRAM} --headless --level 6 --frames 240 --save ${SAVE} --script ${SCRIPT} --dump ${DUMP}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bubblejars exited with ${status}")
endif()
file(READ ${DUMP} dump)
if(NOT dump MATCHES "${EXPECT}")
  message(FATAL_ERROR "the dump does not match ${EXPECT}:\n${dump}")
endif()
