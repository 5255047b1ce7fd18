# A tap during a won level's closing throw hurries it: the same fixed steps, several a drawn
# frame. Plays the level untouched, then again with a tap one second after the goal is met,
# and checks that the store's verdict, the state dump and the recording's last hash (board,
# node tree, store) are the untouched run's, in fewer frames.
# -DPROGRAM=... -DWORK=<scratch folder> -DLEVEL=N -DSEED=N
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(play name)
  execute_process(
    COMMAND ${PROGRAM} --headless --autoplay --level ${LEVEL} --seed ${SEED} --save ${WORK}/${name}.db
            --dump ${WORK}/${name}.json --record ${WORK}/${name}.replay ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bubblejars exited with ${status}:\n${out}\n${err}")
  endif()
  set(${name}_out "${out}" PARENT_SCOPE)
endfunction()

# The last line of the recording but its frame number: every hash and count.
function(last_hash name result)
  file(STRINGS ${WORK}/${name}.replay lines REGEX " hash ")
  list(GET lines -1 last)
  string(REGEX REPLACE "^[0-9]+ " "" last "${last}")
  set(${result} "${last}" PARENT_SCOPE)
endfunction()

play(untouched)
if(NOT untouched_out MATCHES "\nlevel ${LEVEL}: won, [1-3] stars?, score [0-9]+ saved\n")
  message(FATAL_ERROR "level ${LEVEL} must be won for this test:\n${untouched_out}")
endif()
# The first progress line with the goal met; a second later the throw must still be going.
string(REGEX MATCHALL "frame [0-9]+: level [0-9]+, score [0-9]+, [0-9]+ shots left, goal [0-9]+/[0-9]+"
       progress "${untouched_out}")
set(tap "")
set(shotsThen -1)
foreach(line ${progress})
  string(REGEX MATCH "^frame ([0-9]+):.* ([0-9]+) shots left, goal ([0-9]+)/([0-9]+)" _ "${line}")
  if(tap STREQUAL "" AND NOT CMAKE_MATCH_3 LESS CMAKE_MATCH_4)
    math(EXPR tap "${CMAKE_MATCH_1} + 60")
  elseif(NOT tap STREQUAL "" AND CMAKE_MATCH_1 EQUAL tap)
    set(shotsThen ${CMAKE_MATCH_2})
  endif()
endforeach()
if(shotsThen LESS 2)
  message(FATAL_ERROR "level ${LEVEL} has no closing throw under way at frame ${tap}:\n${untouched_out}")
endif()
math(EXPR lift "${tap} + 1")
file(WRITE ${WORK}/tap.script "${tap} down 360 60\n${lift} up 360 60\n")
play(hurried --script ${WORK}/tap.script)

string(REGEX MATCH "ran ([0-9]+) frames headless" _ "${untouched_out}")
set(untouchedFrames ${CMAKE_MATCH_1})
string(REGEX MATCH "ran ([0-9]+) frames headless" _ "${hurried_out}")
set(hurriedFrames ${CMAKE_MATCH_1})
if(NOT hurriedFrames LESS untouchedFrames)
  message(FATAL_ERROR "the tap at frame ${tap} did not hurry the throw: ${hurriedFrames} frames against ${untouchedFrames}")
endif()
string(REGEX MATCH "\nlevel [^\n]*\n$" untouchedVerdict "${untouched_out}")
string(REGEX MATCH "\nlevel [^\n]*\n$" hurriedVerdict "${hurried_out}")
if(NOT untouchedVerdict STREQUAL hurriedVerdict)
  message(FATAL_ERROR "the verdicts differ:${untouchedVerdict}against${hurriedVerdict}")
endif()
file(READ ${WORK}/untouched.json untouchedDump)
file(READ ${WORK}/hurried.json hurriedDump)
if(NOT untouchedDump STREQUAL hurriedDump)
  message(FATAL_ERROR "the state dumps differ: ${WORK}/untouched.json, ${WORK}/hurried.json")
endif()
last_hash(untouched untouchedHash)
last_hash(hurried hurriedHash)
if(NOT untouchedHash STREQUAL hurriedHash)
  message(FATAL_ERROR "the last hashes differ:\n${untouchedHash}\n${hurriedHash}")
endif()
# The hurried recording plays back hash for hash.
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/hurried.replay
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the hurried recording does not play back:\n${out}\n${err}")
endif()
message(STATUS "tap at frame ${tap}: ${hurriedFrames} frames against ${untouchedFrames}, the same end${hurriedVerdict}")
