# The browser build from this checkout: scripts/web builds the page (the libraries come from
# a cache outside the checkout; a first run on a new machine builds them, a few minutes) and
# plays it in headless Chromium: Play, a level, the built-in player's saved result, a reload
# that keeps it, and the same state dump natively and under node (docs/web.md).
add_test(NAME web_page_in_chromium COMMAND ${CMAKE_SOURCE_DIR}/scripts/web --test)
set_tests_properties(web_page_in_chromium PROPERTIES LABELS web TIMEOUT 2400 RUN_SERIAL TRUE)
