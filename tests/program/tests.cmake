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

# The keyboard's play keys: aim by turning, shoot twice, a swap while aiming shoots nothing;
# a swap alone changes the ready and the next bubble.
add_test(NAME program_keyboard_aims_and_shoots
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars>
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/keyboard_play.script
          -DSAVE=${CMAKE_BINARY_DIR}/program_keyboard_store.db
          -DDUMP=${CMAKE_BINARY_DIR}/program_keyboard_dump.json
          "-DEXPECT=\"launcher\":{[^}]*\"shotsFired\":2,"
          -P ${CMAKE_CURRENT_LIST_DIR}/check_dump.cmake)
add_test(NAME program_keyboard_swaps
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars>
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/keyboard_swap.script
          -DSAVE=${CMAKE_BINARY_DIR}/program_keyboard_swap_store.db
          -DDUMP=${CMAKE_BINARY_DIR}/program_keyboard_swap_dump.json
          "-DEXPECT=\"launcher\":{\"ready\":\"yellow\",\"next\":\"red\",[^}]*\"shotsFired\":0,"
          -P ${CMAKE_CURRENT_LIST_DIR}/check_dump.cmake)
set_tests_properties(program_keyboard_aims_and_shoots program_keyboard_swaps PROPERTIES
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

# ... and so do they for the casual player, whose aim errors both draw from the seed and level.
add_test(NAME program_and_levelcheck_agree_casual
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DLEVELCHECK=$<TARGET_FILE:levelcheck>
          -DASSETS=${CMAKE_SOURCE_DIR}/assets -DSTORE=${CMAKE_BINARY_DIR}/program_agree_casual.db
          -DLEVELS=1-4 -DSEEDS=2 -DPLAYER=casual -P ${CMAKE_CURRENT_LIST_DIR}/verdicts_agree.cmake)
set_tests_properties(program_and_levelcheck_agree_casual PROPERTIES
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

# A store the program cannot save to plays on and says so: a read-only file (an ordinary
# user's; root runs it as nobody), a read-only mount, a disk with 0 and 8 KB free (the mounted
# cases need root for a tmpfs of their own and skip elsewhere), a store another program holds
# locked from the start.
add_executable(store_holder ${CMAKE_CURRENT_LIST_DIR}/StoreHolder.cpp)
target_link_libraries(store_holder PRIVATE SQLite::SQLite3)
function(bj_unsaved_store_test name case reason)
  add_test(NAME program_unsaved_${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DHOLDER=$<TARGET_FILE:store_holder>
            -DDIR=${CMAKE_BINARY_DIR}/unsaved_${name} -DCASE=${case} "-DREASON=${reason}" ${ARGN}
            -P ${CMAKE_CURRENT_LIST_DIR}/unsaved_store.cmake)
  set_tests_properties(program_unsaved_${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
bj_unsaved_store_test(read_only_file read-only-file "the save file is read-only")
bj_unsaved_store_test(read_only_mount read-only-mount "the save file is read-only")
bj_unsaved_store_test(disk_full disk-full "the disk is full" -DFREE_KB=0)
bj_unsaved_store_test(disk_8k_free disk-full "the disk is full" -DFREE_KB=8)
bj_unsaved_store_test(locked_at_start locked "the save file is locked by another program")

# Files past their bounds: refused with exit 2 when the program is asked to read them, logged
# and done without when the running game meets them; a killed replay's scratch store removed
# by the next start.
add_test(NAME program_refuses_unbounded_inputs
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DASSETS=${CMAKE_SOURCE_DIR}/assets
          -DWORK=${CMAKE_BINARY_DIR}/bounded_inputs
          -P ${CMAKE_CURRENT_LIST_DIR}/bounded_inputs.cmake)
set_tests_properties(program_refuses_unbounded_inputs PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# A tap hurries the closing throw of a won level without changing its outcome.
add_test(NAME program_tap_hurries_the_closing_throw
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DWORK=${CMAKE_BINARY_DIR}/bonus_hurry
          -DLEVEL=5 -DSEED=1 -P ${CMAKE_CURRENT_LIST_DIR}/bonus_hurry.cmake)
set_tests_properties(program_tap_hurries_the_closing_throw PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

# Every coin of a burst of platform calls, once, also after a restart.
add_test(NAME program_credits_every_coin_of_a_burst
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:bubblejars> -DWORK=${CMAKE_BINARY_DIR}/credits_burst
          -P ${CMAKE_CURRENT_LIST_DIR}/credits_burst.cmake)
set_tests_properties(program_credits_every_coin_of_a_burst PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
