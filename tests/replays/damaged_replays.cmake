# Damaged replays stop the program with the file and line and exit status 2, before it runs.
# -DPROGRAM=... -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(head "bubblejars-replay 1\nseed 1\n")
# Each case: a name, then the lines after the header's first two; line 3 is the bad one.
set(cases
  "format_two|dt 0.5\n"
  "store_without_value|store KEY\n"
  "store_bad_escape|store KEY =%G1\n"
  "store_empty_key|store  =1\n"
  "seed_negative|seed -1\n"
  "screen_too_small|screen 8 8\n"
  "start_level_zero|start level 0\n"
  "unknown_header|colour red\n"
  "hash_not_hex|5 hash 0123456789abcdeg\n"
  "hash_part_missing|5 hash 0123456789abcdef board\n"
  "dt_zero|5 dt 0\n"
  "dt_too_long|5 dt 1.5\n"
  "resize_too_small|5 resize 8 800\n"
  "reward_negative|5 reward -1\n"
  "purchase_without_id|5 purchase\n"
  "frame_too_far|100000001 back\n"
  "header_after_steps|seed 2\n")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 body)
  if(name STREQUAL "format_two")
    file(WRITE ${WORK}/${name}.replay "bubblejars-replay 1\nseed 1\nbubblejars-replay 2\n")
  elseif(name STREQUAL "header_after_steps")
    file(WRITE ${WORK}/${name}.replay "${head}5 back\n${body}")
  else()
    file(WRITE ${WORK}/${name}.replay "${head}${body}")
  endif()
  execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/${name}.replay
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(line 3)
  if(name STREQUAL "header_after_steps")
    set(line 4)
  endif()
  if(NOT status EQUAL 2 OR NOT err MATCHES "${name}[.]replay:${line}: ")
    message(FATAL_ERROR "${name}: not rejected at line ${line} (${status}):\n${out}\n${err}")
  endif()
endforeach()
