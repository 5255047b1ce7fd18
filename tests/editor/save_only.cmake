# Opens shipped level 12 and saves it unchanged into a scratch folder: the same bytes.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${PROGRAM} --headless --edit 12 --assets ${ASSETS} --out ${WORK} --script ${SCRIPT} --frames 10
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor exited with ${rc}:\n${out}")
endif()
file(READ ${ASSETS}/Level/Level_12.json shipped)
file(READ ${WORK}/Level/Level_12.json saved)
if(NOT shipped STREQUAL saved)
  message(FATAL_ERROR "saving level 12 unchanged changed the file")
endif()
