# Guards that keep holding as the code grows.
add_test(NAME json_entry_point_is_the_only_parser
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/json_parsers.cmake)
