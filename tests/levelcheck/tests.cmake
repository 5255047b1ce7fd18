# The shipped levels must all pass the level checker.
add_test(NAME levelcheck_assets
  COMMAND $<TARGET_FILE:levelcheck> --assets ${CMAKE_SOURCE_DIR}/assets)

# A level range beyond the files must make the checker fail.
add_test(NAME levelcheck_fails_on_a_missing_level
  COMMAND $<TARGET_FILE:levelcheck> --assets ${BJ_TEST_FIXTURES}/levelcheck --levels 1-4)
set_tests_properties(levelcheck_fails_on_a_missing_level PROPERTIES WILL_FAIL TRUE)
