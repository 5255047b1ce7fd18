# The kill test: the game is killed at every store step of the level's end-of-level save, of
# the first-run grants and of the crediting of pending purchases; the record must be whole
# after each kill.
add_executable(store_kill_test ${CMAKE_CURRENT_LIST_DIR}/StoreKillTest.cpp)
target_link_libraries(store_kill_test PRIVATE bj_game)
add_test(NAME store_kill_points
  COMMAND store_kill_test $<TARGET_FILE:bubblejars> ${CMAKE_CURRENT_BINARY_DIR}/kill_scratch)
set_tests_properties(store_kill_points PROPERTIES LABELS kill
  PASS_REGULAR_EXPRESSION "all kill points left a whole record" FAIL_REGULAR_EXPRESSION "FAIL ")
