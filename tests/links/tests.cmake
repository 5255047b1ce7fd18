# Level links through the program: every shipped level's link builds the level's own board,
# and each kind of bad link ends on the welcome page with its message, never played.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME links_every_shipped_level_round_trips
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/links.py round-trip $<TARGET_FILE:bubblejars>
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/links_round_trip)
set_tests_properties(links_every_shipped_level_round_trips PROPERTIES TIMEOUT 300)
foreach(kind empty garbage truncated one_character_changed too_long inflates_too_large future_version
             not_a_level_file nested_too_deep breaks_a_rule page_address_cut)
  add_test(NAME links_bad_${kind}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/links.py bad ${kind} $<TARGET_FILE:bubblejars>
            ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/links_bad_${kind})
endforeach()

# A good link is played as a guest: its result dialog, its best kept in guests.db, and the
# player's store never opened.
add_test(NAME links_guest_plays_on_scratch
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/links.py guest $<TARGET_FILE:bubblejars>
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/links_guest)
set_tests_properties(links_guest_plays_on_scratch PROPERTIES TIMEOUT 120)

# A purchase and a reward paid during a guest play are the player's: they wait in the
# player's store and are credited once there (after the run, after a kill, or on Back).
add_test(NAME links_guest_purchase_reaches_the_players_store
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/links.py guest-pays $<TARGET_FILE:bubblejars>
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/links_guest_pays)
set_tests_properties(links_guest_purchase_reaches_the_players_store PROPERTIES TIMEOUT 120)
