# The grid and its pure rules, built from their own sources: no Box2D, engine or director.
add_executable(grid_rules_tests
  ${CMAKE_CURRENT_LIST_DIR}/GridRulesTest.cpp
  ${CMAKE_SOURCE_DIR}/Classes/board/BubbleGrid.cpp
  ${CMAKE_SOURCE_DIR}/Classes/board/GridRules.cpp)
target_include_directories(grid_rules_tests PRIVATE ${CMAKE_SOURCE_DIR}/Classes)
target_link_libraries(grid_rules_tests PRIVATE bj_options GTest::gtest GTest::gtest_main)
gtest_discover_tests(grid_rules_tests DISCOVERY_TIMEOUT 60)
# The per-change checks of debug builds run here too.
target_compile_options(grid_rules_tests PRIVATE -UNDEBUG)
