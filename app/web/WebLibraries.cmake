# The browser build's libraries: static emscripten builds that scripts/web made into
# BJ_WEB_PREFIX, under the same target names the desktop build finds.
if(NOT BJ_WEB_PREFIX)
  message(FATAL_ERROR "BJ_WEB needs BJ_WEB_PREFIX (scripts/web sets it)")
endif()

function(bj_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${BJ_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${BJ_WEB_PREFIX}/include;${BJ_WEB_PREFIX}/include/SDL2")
  if(ARGN)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()

bj_web_library(SDL2::SDL2 libSDL2.a)
bj_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
bj_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
bj_web_library(freetype::freetype libfreetype.a)
bj_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 freetype::freetype)
bj_web_library(tinyxml2::tinyxml2 libtinyxml2.a)
bj_web_library(SQLite::SQLite3 libsqlite3.a)
bj_web_library(box2d::box2d libbox2d.a)
bj_web_library(ZLIB::ZLIB libz.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(RAPIDJSON_INCLUDE_DIRS ${BJ_WEB_PREFIX}/include)

target_compile_options(bj_options INTERFACE
  "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/WebCompat.h" -fexceptions)
target_link_options(bj_options INTERFACE -fexceptions)

# The page loads bubblejars.js (emcc's own page crashes at -O2) and its .wasm; saves live in
# IndexedDB (IDBFS) under /save.
# SDL's audio needs these JS helpers; a file keeps their '$' away from the shell and ninja.
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
function(bj_web_link_options target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','UTF8ToString']"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json)
  # The assets and the labels' fonts are packed by scripts/web into two packages of their
  # own (the welcome page's, and the rest loaded once the game runs).
endfunction()
