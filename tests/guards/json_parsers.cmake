# Every reader of JSON from outside the program goes through engine::JsonText (its depth bound
# and iterative parse), and every property list through engine::PropertyList: a call of
# RapidJSON's Parse, ParseStream or ParseInsitu anywhere else, or of tinyxml2's Parse or
# LoadFile outside the plist reader, fails this check with the file and the line.
# -DROOT=<source tree>
set(json_door engine/platform/JsonText.cpp)
set(plist_door engine/platform/PropertyList.cpp)
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/* ${ROOT}/Classes/* ${ROOT}/app/* ${ROOT}/tools/* ${ROOT}/bench/* ${ROOT}/tests/*)
list(FILTER sources INCLUDE REGEX "\\.(c|cc|cpp|cxx|h|hh|hpp|inl|ipp)$")
set(found "")
foreach(source ${sources})
  # Member calls (`.Parse(`, `->Parse<...>(`), RapidJSON's Reader included.
  file(STRINGS ${ROOT}/${source} calls REGEX "(\\.|->)[ \t]*(Parse|ParseStream|ParseInsitu|LoadFile)[ \t]*[<(]")
  foreach(call ${calls})
    string(STRIP "${call}" call)
    if(source STREQUAL json_door AND NOT call MATCHES "LoadFile")
      continue()
    endif()
    if(source STREQUAL plist_door AND NOT call MATCHES "ParseStream|ParseInsitu")
      file(STRINGS ${ROOT}/${source} rapidjson REGEX "rapidjson")
      if(NOT rapidjson)
        continue()
      endif()
    endif()
    string(APPEND found "  ${source}: ${call}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "parsed outside the one JSON entry point (engine::JsonText::parse) "
                      "or the plist reader (engine::PropertyList):\n${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} source files, every JSON parse through engine::JsonText")
