# A store the program cannot save to: the game plays on with what the store holds, the
# store stays where it is, untouched, and the built-in player's closing line says the win
# was not saved, and why.
# -DPROGRAM=... -DHOLDER=<store_holder> -DDIR=<scratch folder> -DREASON=<regex of the reason>
# -DCASE=read-only-file | read-only-mount | disk-full (-DFREE_KB=N) | locked
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(store ${DIR}/store.db)

execute_process(COMMAND ${PROGRAM} --headless --autoplay --level 1 --seed 1 --save ${store}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\nlevel 1: won, [1-3] stars?, score [0-9]+ saved\n")
  message(FATAL_ERROR "the first run did not save level 1 (${status}):\n${out}\n${err}")
endif()
file(SHA256 ${store} before)

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
# A mount of its own lives in a private mount namespace, gone with the run.
if(CASE MATCHES "mount|disk-full")
  execute_process(COMMAND unshare -m true RESULT_VARIABLE private)
  if(NOT uid STREQUAL "0" OR NOT private EQUAL 0)
    message(STATUS "SKIPPED: a tmpfs of its own needs root")
    return()
  endif()
endif()

set(play ${PROGRAM} --headless --autoplay --level 3 --seed 1 --record ${DIR}/run.replay)
# The shell part of the mounted cases: $1 the mount point, $2 the store to copy there
# (no semicolons: CMake would split the text there).
set(mounted [=[
mnt="$1"
copy="$2"
shift 2
mount -t tmpfs -o size=1M tmpfs "$mnt" && cp "$copy" "$mnt/store.db" || exit 3
if [ "$FREE_KB" = ro ]
then
  mount -o remount,ro "$mnt" || exit 3
else
  avail=$(( $(stat -f -c %a "$mnt") * $(stat -f -c %S "$mnt") - FREE_KB * 1024 ))
  [ "$avail" -le 0 ] || head -c "$avail" /dev/zero > "$mnt/filler" 2>/dev/null
fi
"$@" --save "$mnt/store.db"
status=$?
echo "store after: $(sha256sum "$mnt/store.db" | cut -d' ' -f1) $(ls "$mnt" | tr '\n' ' ')"
exit $status]=])

if(CASE STREQUAL "read-only-file")
  file(CHMOD ${store} PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  if(uid STREQUAL "0")
    # Root may write any file: the run is an ordinary user's, who owns the folder.
    execute_process(COMMAND chown -R 65534:65534 ${DIR})
    set(play setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=${DIR} ${play})
  endif()
  list(APPEND play --save ${store})
elseif(CASE STREQUAL "read-only-mount")
  set(play env FREE_KB=ro unshare -m sh -c "${mounted}" mounted ${DIR}/mnt ${store} ${play})
  file(MAKE_DIRECTORY ${DIR}/mnt)
elseif(CASE STREQUAL "disk-full")
  set(play env FREE_KB=${FREE_KB} unshare -m sh -c "${mounted}" mounted ${DIR}/mnt ${store} ${play})
  file(MAKE_DIRECTORY ${DIR}/mnt)
elseif(CASE STREQUAL "locked")
  set(play ${HOLDER} ${store} ${play} --save ${store})
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()

execute_process(COMMAND ${play} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bubblejars exited with ${status}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "\nlevel 3: won, [1-3] stars?, score [1-9][0-9]* not saved \\(${REASON}\\)\n")
  message(FATAL_ERROR "the closing line does not say `not saved (${REASON})`:\n${out}\n${err}")
endif()
# The run started from what the store holds (the replay's header lists it), except where
# another program holds the store and it cannot be read.
file(READ ${DIR}/run.replay replay)
if(NOT CASE STREQUAL "locked" AND NOT replay MATCHES "\nstore LEVEL_STAR_1 =M[Qgw]==\n")
  message(FATAL_ERROR "the run did not show the stored progress:\n${replay}")
endif()
if(out MATCHES "store after: ([0-9a-f]+) ([^\n]*)")
  set(after ${CMAKE_MATCH_1})
  set(names ${CMAKE_MATCH_2})
else()
  file(SHA256 ${store} after)
  file(GLOB names RELATIVE ${DIR} ${DIR}/store.db*)
endif()
if(NOT after STREQUAL before OR names MATCHES "corrupt")
  message(FATAL_ERROR "the store was changed or moved aside: ${names}\n${out}\n${err}")
endif()
message(STATUS "${out}")
