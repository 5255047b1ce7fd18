# Files the program is asked to read that it must refuse, with a message and exit status 2
# before it runs; asset files past their bounds that a running game logs and does without;
# the scratch store of a killed replay, removed by the next start.
# -DPROGRAM=... -DASSETS=<the asset folder>
# -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)
set(ENV{TMPDIR} ${WORK}/tmp)
file(MAKE_DIRECTORY ${WORK}/tmp)
set(store ${WORK}/store.db)

function(expect_refused name expect)
  execute_process(COMMAND ${PROGRAM} --headless ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "${expect}")
    message(FATAL_ERROR "${name}: expected exit 2 and `${expect}`, got ${status}:\n${out}\n${err}")
  endif()
endfunction()

# Whole-file reads: a device, a folder, a file past 64 MB (sparse: nothing is written).
execute_process(COMMAND truncate -s 67108865 ${WORK}/huge.script)
expect_refused(script_device "/dev/zero: is a device, not a file" --frames 1 --save ${store} --script /dev/zero)
expect_refused(replay_device "/dev/urandom: is a device, not a file" --replay /dev/urandom)
expect_refused(script_folder "folder: is a folder, not a file" --frames 1 --save ${store} --script ${WORK}/folder)
expect_refused(replay_too_large "huge.script: is larger than 64 MB" --replay ${WORK}/huge.script)
expect_refused(store_folder "--save .*folder: is a folder, not a file" --frames 1 --save ${WORK}/folder)

# Numbers and bounds inside a replay; the NUL is written by printf, CMake strings hold none.
set(head "bubblejars-replay 1\\nseed 1\\nstart level 1\\n")
foreach(case
    "nul_in_number|${head}10 down 36\\0005 900\\n100 end\\n|nul_in_number.replay:4: expected"
    "end_too_far|${head}100000000 end\\n|end_too_far.replay:4: frame 100000000 is past the last"
    "dt_subnormal|${head}0 dt 1e-45\\n100 end\\n|dt_subnormal.replay:4: a frame step of 1.4[0-9]*e-45 s is outside"
    "dt_header_tiny|bubblejars-replay 1\\ndt 0.00001\\n100 end\\n|dt_header_tiny.replay:2: expected")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(GET parts 2 expect)
  execute_process(COMMAND sh -c "printf '${text}' > '${WORK}/${name}.replay'")
  expect_refused(${name} "${expect}" --replay ${WORK}/${name}.replay)
endforeach()

# A level's layout nested a mebibyte deep, and one past 16 MB: the front end runs without it
# and says which file.
file(MAKE_DIRECTORY ${WORK}/assets/UI)
file(GLOB top RELATIVE ${ASSETS} ${ASSETS}/*)
foreach(entry ${top})
  if(NOT entry STREQUAL "UI")
    file(CREATE_LINK ${ASSETS}/${entry} ${WORK}/assets/${entry} SYMBOLIC)
  endif()
endforeach()
file(GLOB ui RELATIVE ${ASSETS}/UI ${ASSETS}/UI/*)
foreach(entry ${ui})
  file(CREATE_LINK ${ASSETS}/UI/${entry} ${WORK}/assets/UI/${entry} SYMBOLIC)
endforeach()
foreach(layout deep huge)
  file(REMOVE ${WORK}/assets/UI/Main_UI.ExportJson)
  if(layout STREQUAL "deep")
    execute_process(COMMAND sh -c "head -c 1048576 /dev/zero | tr '\\000' '[' > '${WORK}/assets/UI/Main_UI.ExportJson'")
    set(expect "Main_UI.ExportJson")
  else()
    execute_process(COMMAND truncate -s 17M ${WORK}/assets/UI/Main_UI.ExportJson)
    set(expect "UI/Main_UI.ExportJson[]] is larger than 16 MB")
  endif()
  execute_process(COMMAND ${PROGRAM} --headless --frames 240 --assets ${WORK}/assets --save ${WORK}/${layout}.db
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "${layout} layout: expected a clean run that logs `${expect}`, got ${status}:\n${out}\n${err}")
  endif()
endforeach()

# A replay killed halfway leaves its scratch store; the next start of the program removes it,
# and leaves alone what belongs to a process still running (process 1) or to no process.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(scratch ${WORK}/tmp/bubblejars-scratch-${uid})
file(WRITE ${WORK}/long.replay "bubblejars-replay 1\nseed 1\nstart level 1\n999999 end\n")
execute_process(COMMAND timeout -s KILL 1 ${PROGRAM} --headless --replay ${WORK}/long.replay OUTPUT_QUIET ERROR_QUIET)
file(GLOB left ${scratch}/replay-*.db)
if(NOT left)
  message(FATAL_ERROR "the killed replay left no scratch store in ${scratch}")
endif()
file(TOUCH ${scratch}/replay-1.db ${scratch}/notes.txt)
execute_process(COMMAND ${PROGRAM} --headless --frames 1 --save ${store} OUTPUT_QUIET ERROR_QUIET)
file(GLOB after RELATIVE ${scratch} ${scratch}/*)
list(SORT after)
if(NOT after STREQUAL "notes.txt;replay-1.db")
  message(FATAL_ERROR "the scratch folder holds `${after}` after a start, not `notes.txt;replay-1.db`")
endif()
