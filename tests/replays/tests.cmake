# Regression replays: recorded runs played again with every state hash checked. A change
# that alters play fails them; `bubblejars --headless --replay FILE --rerecord` updates one
# after a deliberate change (docs/cli.md, Replays).
foreach(name campaign_start level34_specials revive_and_purchase)
  add_test(NAME replay_${name}
    COMMAND bubblejars --headless --replay ${CMAKE_CURRENT_LIST_DIR}/${name}.replay)
  set_tests_properties(replay_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "replay: [0-9]+ frames, [1-9][0-9]* hashes match\n"
    FAIL_REGULAR_EXPRESSION "differs|cut short"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endforeach()

add_test(NAME replay_records_uneven_steps_and_replays_them
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/irregular_dt.script
          -DWORK=${CMAKE_BINARY_DIR}/replay_roundtrip -P ${CMAKE_CURRENT_LIST_DIR}/record_and_replay.cmake)

add_test(NAME replay_of_a_killed_recording
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DWORK=${CMAKE_BINARY_DIR}/replay_killed
          -P ${CMAKE_CURRENT_LIST_DIR}/killed_recording.cmake)

add_test(NAME replay_rerecord
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DREPLAY=${CMAKE_CURRENT_LIST_DIR}/revive_and_purchase.replay
          -DWORK=${CMAKE_BINARY_DIR}/replay_rerecord -P ${CMAKE_CURRENT_LIST_DIR}/rerecord.cmake)

# Wrong files and wrong company: a script is no replay, a replay plays what it recorded.
add_test(NAME replay_rejects_a_script
  COMMAND bubblejars --headless --replay ${CMAKE_CURRENT_LIST_DIR}/irregular_dt.script)
set_tests_properties(replay_rejects_a_script PROPERTIES PASS_REGULAR_EXPRESSION "not a replay")
add_test(NAME replay_rejects_a_level
  COMMAND bubblejars --headless --replay ${CMAKE_CURRENT_LIST_DIR}/campaign_start.replay --level 3)
set_tests_properties(replay_rejects_a_level PROPERTIES PASS_REGULAR_EXPRESSION "--replay plays what it recorded")

set_tests_properties(replay_records_uneven_steps_and_replays_them replay_of_a_killed_recording replay_rerecord
  replay_rejects_a_script replay_rejects_a_level PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

add_test(NAME replay_rejects_damaged_files
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DWORK=${CMAKE_BINARY_DIR}/replay_damaged
          -P ${CMAKE_CURRENT_LIST_DIR}/damaged_replays.cmake)
