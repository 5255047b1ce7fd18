# The committed pictures and sounds must be exactly what the generator writes.
# Needs a Python 3 with Pillow (the Debian one; a pyenv shim may lack it) and lame.
find_program(BJ_ASSET_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT BJ_ASSET_PYTHON)
  find_program(BJ_ASSET_PYTHON NAMES python3)
endif()
find_program(BJ_ASSET_LAME NAMES lame)
if(BJ_ASSET_PYTHON AND BJ_ASSET_LAME)
  add_test(NAME assets_reproducible
    COMMAND ${BJ_ASSET_PYTHON} ${CMAKE_SOURCE_DIR}/tools/gen_assets/gen_assets.py
            --check ${CMAKE_SOURCE_DIR}/assets)
  set_tests_properties(assets_reproducible PROPERTIES TIMEOUT 120)
else()
  message(STATUS "assets_reproducible skipped: python3 or lame not found")
endif()

# The level files, tables and tutorial pages keep the content rules (docs/levels.md).
if(BJ_ASSET_PYTHON)
  add_test(NAME levels_content
    COMMAND ${BJ_ASSET_PYTHON} ${CMAKE_SOURCE_DIR}/tools/levels/check_content.py ${CMAKE_SOURCE_DIR}/assets)
  # The shot tuner's and the star thresholds' rules on made-up play.
  add_test(NAME levels_tuning COMMAND ${BJ_ASSET_PYTHON} ${CMAKE_SOURCE_DIR}/tools/levels/test_make_levels.py)
endif()
