# One fuzz target per reader of outside bytes (docs/reliability.md). In the ordinary build each
# target is a plain program that replays its committed corpus (CTest label "fuzz"); with
# BJ_FUZZ=ON (scripts/fuzz, clang) each is a libFuzzer binary.
set(BJ_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

function(bj_fuzz_target name source)
  set(exe fuzz_${name})
  add_executable(${exe} ${BJ_FUZZ_DIR}/${source} ${BJ_FUZZ_DIR}/FuzzAssets.cpp)
  target_include_directories(${exe} PRIVATE ${BJ_FUZZ_DIR} ${CMAKE_SOURCE_DIR}/app)
  target_link_libraries(${exe} PRIVATE bj_game)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(BJ_FUZZ)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${exe} PRIVATE ${BJ_FUZZ_DIR}/ReplayMain.cpp)
    add_test(NAME fuzz_replay_${name} COMMAND ${exe} ${BJ_FUZZ_DIR}/corpus/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS fuzz
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  endif()
  set_property(GLOBAL APPEND PROPERTY BJ_FUZZ_EXECUTABLES ${exe})
endfunction()

bj_fuzz_target(level_file LevelFileFuzz.cpp)
bj_fuzz_target(ui_config UiConfigFuzz.cpp)
foreach(table papaw:1 papaw_up:2 papaw_down:3 point:4)
  string(REPLACE ":" ";" parts ${table})
  list(GET parts 0 tableName)
  list(GET parts 1 tableNumber)
  bj_fuzz_target(csv_${tableName} CsvTableFuzz.cpp)
  target_compile_definitions(fuzz_csv_${tableName} PRIVATE BJ_FUZZ_TABLE=${tableNumber})
endforeach()
bj_fuzz_target(sound_table SoundTableFuzz.cpp)
bj_fuzz_target(shape_file ShapeFileFuzz.cpp)
bj_fuzz_target(animation_file AnimationFileFuzz.cpp)
bj_fuzz_target(layout_file LayoutFileFuzz.cpp)
bj_fuzz_target(player_record PlayerRecordFuzz.cpp)
bj_fuzz_target(script_file ScriptFileFuzz.cpp)
target_sources(fuzz_script_file PRIVATE ${CMAKE_SOURCE_DIR}/app/ScriptPlayer.cpp)
bj_fuzz_target(layout_pictures LayoutPicturesFuzz.cpp)
bj_fuzz_target(replay_file ReplayFileFuzz.cpp)
target_sources(fuzz_replay_file PRIVATE ${CMAKE_SOURCE_DIR}/app/ReplayPlayer.cpp ${CMAKE_SOURCE_DIR}/app/ScriptPlayer.cpp
  ${CMAKE_SOURCE_DIR}/app/ScratchStore.cpp ${CMAKE_SOURCE_DIR}/app/StateDump.cpp ${CMAKE_SOURCE_DIR}/app/StateHash.cpp)

# Level links: the decoder with the shipped content's tables.
bj_fuzz_target(level_link LevelLinkFuzz.cpp)
target_link_libraries(fuzz_level_link PRIVATE levelcheck_rules ZLIB::ZLIB)
target_compile_definitions(fuzz_level_link PRIVATE BJ_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/assets")

get_property(BJ_FUZZ_ALL GLOBAL PROPERTY BJ_FUZZ_EXECUTABLES)
add_custom_target(fuzz_targets DEPENDS ${BJ_FUZZ_ALL})
