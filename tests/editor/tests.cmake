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
          -P ${CMAKE_CURRENT_LIST_DIR}/save_only.cmake)
set_tests_properties(editor_saves_an_unchanged_level_unchanged PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
