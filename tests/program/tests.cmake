# The program's headless door: a level loads, scrolls in, and the state dump and the
# screenshot are written.
add_test(NAME program_level_scrolls_in
  COMMAND bubblejars --headless --autoplay --level 3 --frames 300
          --save ${CMAKE_BINARY_DIR}/program_test_store.db
          --dump ${CMAKE_BINARY_DIR}/program_test_dump.json
          --screenshot ${CMAKE_BINARY_DIR}/program_test_shot.png)
set_tests_properties(program_level_scrolls_in PROPERTIES
  PASS_REGULAR_EXPRESSION "frame 300: level 3, [0-9]+ bubbles, opening scroll done"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

add_test(NAME program_rejects_a_bad_option COMMAND bubblejars --headless --frames many)
set_tests_properties(program_rejects_a_bad_option PROPERTIES WILL_FAIL TRUE)
