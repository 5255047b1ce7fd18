# The level editor, headless with a script: it paints a small level, plays it, checks it
# and saves it; the saved file passes the level checker and the game loads the same board.
add_test(NAME editor_scripted_session
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DLEVELCHECK=$<TARGET_FILE:levelcheck>
          -DASSETS=${CMAKE_SOURCE_DIR}/assets -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/editor_session.script
          -DWORK=${CMAKE_BINARY_DIR}/editor_session -P ${CMAKE_CURRENT_LIST_DIR}/editor_session.cmake)
set_tests_properties(editor_scripted_session PROPERTIES TIMEOUT 120
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# An unchanged shipped level saved from the editor is the same file.
add_test(NAME editor_saves_an_unchanged_level_unchanged
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/save_only.script -DWORK=${CMAKE_BINARY_DIR}/editor_save_only
          -DLEVEL=12 -P ${CMAKE_CURRENT_LIST_DIR}/save_only.cmake)
set_tests_properties(editor_saves_an_unchanged_level_unchanged PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# A level the checker rejects (here a new, empty one) is saved only as a draft beside it.
add_test(NAME editor_saves_a_rejected_level_as_a_draft
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/save_only.script -DWORK=${CMAKE_BINARY_DIR}/editor_draft
          -DLEVEL=62 -P ${CMAKE_CURRENT_LIST_DIR}/save_only.cmake)
set_tests_properties(editor_saves_a_rejected_level_as_a_draft PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

add_test(NAME editor_refuses_a_level_to_play_beside_it COMMAND bubblejars --headless --edit 3 --level 2)
set_tests_properties(editor_refuses_a_level_to_play_beside_it PROPERTIES
  PASS_REGULAR_EXPRESSION "--edit opens the editor: no --level")

# Leaving the played level through the game's pause dialog comes back to the editor.
add_test(NAME editor_comes_back_when_the_game_leaves_the_level
  COMMAND bubblejars --headless --edit 20 --script ${CMAKE_CURRENT_LIST_DIR}/leave_through_map.script --frames 300)
set_tests_properties(editor_comes_back_when_the_game_leaves_the_level PROPERTIES
  PASS_REGULAR_EXPRESSION "editor: playing level 20 as edited\neditor: back from play\n"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
