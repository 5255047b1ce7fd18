# The shipped levels must all pass the level checker.
add_test(NAME levelcheck_assets
  COMMAND $<TARGET_FILE:levelcheck> --assets ${CMAKE_SOURCE_DIR}/assets)

# A level range beyond the files must make the checker fail.
add_test(NAME levelcheck_fails_on_a_missing_level
  COMMAND $<TARGET_FILE:levelcheck> --assets ${BJ_TEST_FIXTURES}/levelcheck --levels 1-4)
set_tests_properties(levelcheck_fails_on_a_missing_level PROPERTIES WILL_FAIL TRUE)

# The built-in player plays the first levels through the real game scene.
add_test(NAME levelcheck_plays_short_levels
  COMMAND $<TARGET_FILE:levelcheck> --assets ${CMAKE_SOURCE_DIR}/assets --play --levels 1-3 --seeds 2)
set_tests_properties(levelcheck_plays_short_levels PROPERTIES TIMEOUT 60
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy"
  PASS_REGULAR_EXPRESSION "played by the built-in player \\(skilled, seeds 1-2\\):.*\n +1 +[0-9]+/2 .*\n +2 +[0-9]+/2 .*\n +3 +[0-9]+/2 [^\n]*\ndifficulty curve: [0-9]+ broken rules?\n")

# Playing in several processes gives the serial run's report, byte for byte.
add_test(NAME levelcheck_parallel_report_is_serial
  COMMAND ${CMAKE_COMMAND} -DLEVELCHECK=$<TARGET_FILE:levelcheck>
          "-DARGS=--assets;${CMAKE_SOURCE_DIR}/assets;--play;--levels;1-5;--seeds;2"
          -P ${CMAKE_CURRENT_LIST_DIR}/same_report.cmake)
set_tests_properties(levelcheck_parallel_report_is_serial PROPERTIES TIMEOUT 120
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# ... and so it does for the casual player on a range of seeds that does not start at 1.
add_test(NAME levelcheck_parallel_report_is_serial_casual
  COMMAND ${CMAKE_COMMAND} -DLEVELCHECK=$<TARGET_FILE:levelcheck>
          "-DARGS=--assets;${CMAKE_SOURCE_DIR}/assets;--play;--levels;1-5;--seeds;21-22;--player;casual"
          -P ${CMAKE_CURRENT_LIST_DIR}/same_report.cmake)
set_tests_properties(levelcheck_parallel_report_is_serial_casual PROPERTIES TIMEOUT 120
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
