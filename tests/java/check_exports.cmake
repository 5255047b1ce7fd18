# Fails unless LIBRARY exports the game's entry points (the bridge's and the Java host's)
# and none of the test hooks.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
set(host Java_com_zentrova_engine_GameRenderer_native)
foreach(wanted JNI_OnLoad Java_com_zentrova_OpMain_paySucc Java_com_zentrova_OpMain_coinsReward
        ${host}SetFolders ${host}Init ${host}Render ${host}TouchesBegin ${host}TouchesMove ${host}TouchesEnd
        ${host}TouchesCancel ${host}KeyDown ${host}OnPause ${host}OnResume ${host}OnSurfaceChanged ${host}ReadPixels
        ${host}SurfaceWidth ${host}SurfaceHeight ${host}End)
  if(NOT symbols MATCHES "${wanted}")
    message(FATAL_ERROR "${LIBRARY} does not export ${wanted}")
  endif()
endforeach()
if(symbols MATCHES "Java_com_zentrova_test_")
  string(REGEX MATCHALL "Java_com_zentrova_test_[A-Za-z_]+" hooks "${symbols}")
  message(FATAL_ERROR "${LIBRARY} exports test hooks: ${hooks}")
endif()
message(STATUS "no test hooks exported")
