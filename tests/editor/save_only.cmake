# Opens level LEVEL and saves it at once into a scratch folder. A shipped level comes out
# as the same bytes; a level with no file (an empty board, which the checker rejects) only
# as a draft.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${PROGRAM} --headless --edit ${LEVEL} --assets ${ASSETS} --out ${WORK} --script ${SCRIPT} --frames 10
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor exited with ${rc}:\n${out}")
endif()
set(saved ${WORK}/Level/Level_${LEVEL}.json)
set(draft ${WORK}/Level/Level_${LEVEL}.draft.json)
if(EXISTS ${ASSETS}/Level/Level_${LEVEL}.json)
  file(READ ${ASSETS}/Level/Level_${LEVEL}.json shipped)
  file(READ ${saved} written)
  if(NOT shipped STREQUAL written OR EXISTS ${draft})
    message(FATAL_ERROR "saving level ${LEVEL} unchanged changed the file")
  endif()
else()
  if(EXISTS ${saved} OR NOT EXISTS ${draft})
    message(FATAL_ERROR "a rejected level must be saved only as ${draft}")
  endif()
  if(NOT out MATCHES "Saved as a draft \\(board: the board has no bubbles\\)")
    message(FATAL_ERROR "the status does not give the fault:\n${out}")
  endif()
endif()
