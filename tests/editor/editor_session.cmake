# Runs editor_session.script on a new level 101 in a copy of the assets, then checks the
# saved file with the level checker and plays it with --level 101 to compare the boards.
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)

execute_process(
  COMMAND ${PROGRAM} --headless --edit 101 --assets ${WORK}/assets --out ${WORK}/out
          --script ${SCRIPT} --frames 480
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the editor exited with ${rc}")
endif()
foreach(expect "editor: playing level 101 as edited" "editor: back from play"
               "editor: check: valid; won [0-9]+/10, shots left [-0-9]+ \\(mean of wins\\), score [0-9]+-[0-9]+")
  if(NOT out MATCHES "${expect}")
    message(FATAL_ERROR "the session did not print \"${expect}\"")
  endif()
endforeach()
set(saved ${WORK}/out/Level/Level_101.json)
if(NOT EXISTS ${saved} OR EXISTS ${WORK}/out/Level/Level_101.draft.json)
  message(FATAL_ERROR "no clean save at ${saved}")
endif()

# The checker, with the level added to the copy of the content.
file(COPY ${saved} DESTINATION ${WORK}/assets/Level)
file(READ ${WORK}/assets/UI/ui_cfg.json cfg)
string(REGEX REPLACE "\"levelCount\": [0-9]+" "\"levelCount\": 101" cfg "${cfg}")
file(WRITE ${WORK}/assets/UI/ui_cfg.json "${cfg}")
execute_process(COMMAND ${LEVELCHECK} --assets ${WORK}/assets --levels 101 OUTPUT_VARIABLE report RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the level checker refuses the saved level:\n${report}")
endif()

# The painted board, from the file and from the game's own dump.
file(READ ${saved} level)
string(JSON count LENGTH "${level}" bubble)
if(count LESS 20)
  message(FATAL_ERROR "the saved level has ${count} bubbles; the script paints 26")
endif()
set(from_file "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON x GET "${level}" bubble ${i} x)
  string(JSON y GET "${level}" bubble ${i} y)
  string(JSON key GET "${level}" bubble ${i} key)
  list(APPEND from_file "${x},${y},${key}")
endforeach()
execute_process(
  COMMAND ${PROGRAM} --headless --level 101 --assets ${WORK}/assets --frames 5 --save ${WORK}/store.db
          --dump ${WORK}/dump.json
  OUTPUT_QUIET RESULT_VARIABLE rc)
file(READ ${WORK}/dump.json dump)
string(JSON shown LENGTH "${dump}" board bubbles)
set(from_game "")
math(EXPR last "${shown} - 1")
foreach(i RANGE ${last})
  string(JSON x GET "${dump}" board bubbles ${i} row)
  string(JSON y GET "${dump}" board bubbles ${i} col)
  string(JSON key GET "${dump}" board bubbles ${i} key)
  list(APPEND from_game "${x},${y},${key}")
endforeach()
list(SORT from_file)
list(SORT from_game)
if(NOT from_file STREQUAL from_game)
  message(FATAL_ERROR "the game's board differs from the saved level:\nfile: ${from_file}\ngame: ${from_game}")
endif()
