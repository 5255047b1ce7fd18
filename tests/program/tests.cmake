# The program's headless door: a level loads, scrolls in, and the state dump and the
# screenshot are written.
add_test(NAME program_level_scrolls_in
  COMMAND bubblejars --headless --autoplay --level 3 --frames 300
          --save ${CMAKE_BINARY_DIR}/program_test_store.db
          --dump ${CMAKE_BINARY_DIR}/program_test_dump.json
          --screenshot ${CMAKE_BINARY_DIR}/program_test_shot.png)
set_tests_properties(program_level_scrolls_in PROPERTIES
  PASS_REGULAR_EXPRESSION "frame 300: level 3, score [0-9]+, [0-9]+ shots left, goal [0-9]+/[0-9]+, [0-3] stars, [0-9]+ bubbles, opening scroll done"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

add_test(NAME program_rejects_a_bad_option COMMAND bubblejars --headless --frames many)
set_tests_properties(program_rejects_a_bad_option PROPERTIES WILL_FAIL TRUE)

# Numbers are read in 64 bits (a 32-bit build would clamp them and run), and a level past
# the last level file is refused before it could be saved as unlocked. name|arguments|message.
foreach(case
    "seed_past_31_bits|--seed;2147483648|--seed needs a number"
    "seed_past_64_bits|--seed;99999999999999999999|--seed needs a number"
    "frames_past_64_bits|--frames;-9223372036854775809|--frames needs a count"
    "level_past_the_last|--autoplay;--level;99999|--level 99999: the last level is [0-9]+")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields -1 message)
  list(SUBLIST fields 1 -1 args)
  list(REMOVE_AT args -1)
  add_test(NAME program_refuses_${name}
    COMMAND bubblejars --headless --frames 5 ${args} --save ${CMAKE_BINARY_DIR}/program_refuses_${name}.db)
  set_tests_properties(program_refuses_${name} PROPERTIES PASS_REGULAR_EXPRESSION "bubblejars: ${message}\n"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endforeach()

# The script door: three shots on level 6 (no tutorial overlay) leave the launcher.
add_test(NAME program_script_plays_three_shots
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars>
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/three_shots.script
          -DSAVE=${CMAKE_BINARY_DIR}/program_script_store.db
          -DDUMP=${CMAKE_BINARY_DIR}/program_script_dump.json
          "-DEXPECT=\"launcher\":{[^}]*\"shotsFired\":3,"
          -P ${CMAKE_CURRENT_LIST_DIR}/check_dump.cmake)
set_tests_properties(program_script_plays_three_shots PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

add_test(NAME program_rejects_a_bad_script
  COMMAND bubblejars --headless --frames 1 --script ${CMAKE_CURRENT_LIST_DIR}/bad.script)
set_tests_properties(program_rejects_a_bad_script PROPERTIES
  PASS_REGULAR_EXPRESSION "bad.script:1: expected"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# What the built-in player reports is what the store kept after the result dialog.
function(bj_fresh_store_test name expect)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DSAVE=${CMAKE_BINARY_DIR}/${name}.db
            "-DARGS=${ARGN}" "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_LIST_DIR}/fresh_store.cmake)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# A tile level won through falls is saved as won.
bj_fresh_store_test(program_autoplay_saves_a_tile_win "\nlevel 3: won, [1-3] stars?, score [1-9][0-9]* saved\n$"
  --autoplay --level 3 --seed 1)

# In a window the built-in player ends the program as headless does: the store's line is
# printed and the last frame, the result dialog, is the screenshot.
add_test(NAME program_window_autoplay_ends_with_the_saved_result
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DSAVE=${CMAKE_BINARY_DIR}/program_window_autoplay.db
          -DWINDOW=1 -DSHOT=${CMAKE_BINARY_DIR}/program_window_autoplay.png
          "-DARGS=--autoplay;--level;1;--seed;1" "-DEXPECT=^level 1: won, [1-3] stars?, score [1-9][0-9]* saved\n$"
          -P ${CMAKE_CURRENT_LIST_DIR}/fresh_store.cmake)
set_tests_properties(program_window_autoplay_ends_with_the_saved_result PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 300)

# From a fresh store through the welcome page, the level map, the first gift boxes and the
# result dialogs' Next and Replay, as a player taps them.
bj_fresh_store_test(program_campaign_plays_the_first_levels
  "campaign: gift box before level 6: [+][1-5] shots?\n.*campaign: reached level 8 of [0-9]+, 7 won, [0-9]+ stars, [0-9]+ attempts\n$"
  --campaign-to 7 --seed 1)

# Every screen shape plays into a level without a crash, portrait, square and landscape.
foreach(size 480x800 720x1280 768x1024 1080x1920 1080x2400 1440x3200 1280x720 1920x1080 1024x768 800x800 1280x1024)
  add_test(NAME program_plays_at_${size}
    COMMAND bubblejars --headless --screen ${size} --autoplay --level 2 --frames 900
            --save ${CMAKE_BINARY_DIR}/program_size_${size}.db)
  set_tests_properties(program_plays_at_${size} PROPERTIES
    PASS_REGULAR_EXPRESSION "frame 900: level 2, score [0-9]+, [0-9]+ shots left"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endforeach()

# With no assets at all the game screen cannot be built: the level scene must still run and
# the program exit cleanly.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/empty_assets)
add_test(NAME program_runs_without_assets
  COMMAND bubblejars --headless --level 1 --frames 30 --assets ${CMAKE_BINARY_DIR}/empty_assets
          --save ${CMAKE_BINARY_DIR}/program_no_assets_store.db)
set_tests_properties(program_runs_without_assets PROPERTIES
  PASS_REGULAR_EXPRESSION "ran 30 frames headless"
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# The level checker and the program's --autoplay agree, attempt for attempt.
add_test(NAME program_and_levelcheck_agree
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DLEVELCHECK=$<TARGET_FILE:levelcheck>
          -DASSETS=${CMAKE_SOURCE_DIR}/assets -DSTORE=${CMAKE_BINARY_DIR}/program_agree.db
          -DLEVELS=1-4 -DSEEDS=2 -P ${CMAKE_CURRENT_LIST_DIR}/verdicts_agree.cmake)
set_tests_properties(program_and_levelcheck_agree PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# --frame-stats writes a row per frame with where its time went.
add_test(NAME program_writes_frame_statistics
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DSAVE=${CMAKE_BINARY_DIR}/frame_stats_store.db
          -DSTATS=${CMAKE_BINARY_DIR}/frame_stats.csv -DSHOT=${CMAKE_BINARY_DIR}/frame_stats_shot.png
          -P ${CMAKE_CURRENT_LIST_DIR}/check_frame_stats.cmake)
set_tests_properties(program_writes_frame_statistics PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# A statistics file that cannot be written fails the run.
add_test(NAME program_fails_on_unwritable_frame_statistics
  COMMAND bubblejars --headless --frames 5 --save ${CMAKE_BINARY_DIR}/frame_stats_bad_store.db
          --frame-stats ${CMAKE_BINARY_DIR}/no-such-folder/stats.csv)
set_tests_properties(program_fails_on_unwritable_frame_statistics PROPERTIES WILL_FAIL TRUE
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# Every coin of a burst of platform calls, once, also after a restart.
add_test(NAME program_credits_every_coin_of_a_burst
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DWORK=${CMAKE_BINARY_DIR}/credits_burst
          -P ${CMAKE_CURRENT_LIST_DIR}/credits_burst.cmake)
set_tests_properties(program_credits_every_coin_of_a_burst PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
