# The Java bridge in a real JVM: compile the Java test doubles, then run the test against
# the bubblejars_jni_test library (the shipped bridge plus the test hooks). Also the fuzz run
# of the data readers, under its own label.

# The shipped library exports the game's JNI entry points and no test hook.
if(TARGET bubblejars_jni)
  add_test(NAME jni_library_exports_no_test_hooks
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:bubblejars_jni> -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
  set_tests_properties(jni_library_exports_no_test_hooks PROPERTIES LABELS jni)
endif()

# A sanitizer build's library cannot load into an uninstrumented JVM.
if(TARGET bubblejars_jni AND NOT BJ_SANITIZE)
  find_package(Java 17 COMPONENTS Runtime Development)
  if(Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
    set(BJ_JAVA_TEST_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/java_classes)
    file(GLOB_RECURSE BJ_JAVA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.java
         ${CMAKE_SOURCE_DIR}/app/jni/java/*.java)
    add_test(NAME jni_compile_java_doubles
      COMMAND ${Java_JAVAC_EXECUTABLE} -d ${BJ_JAVA_TEST_CLASSES} ${BJ_JAVA_TEST_SOURCES})
    set_tests_properties(jni_compile_java_doubles PROPERTIES FIXTURES_SETUP java_doubles LABELS jni)
    add_test(NAME jni_bridge_in_jvm
      COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -cp ${BJ_JAVA_TEST_CLASSES} com.zentrova.test.JniBridgeTest
              $<TARGET_FILE:bubblejars_jni_test> ${BJ_TEST_FIXTURES}/data ${CMAKE_CURRENT_BINARY_DIR}/jni_scratch)
    # -Xcheck:jni warns about a call made with an exception pending or a string not released.
    set_tests_properties(jni_bridge_in_jvm PROPERTIES FIXTURES_REQUIRED java_doubles LABELS jni
      FAIL_REGULAR_EXPRESSION "FAIL |WARNING in native method|FATAL ERROR")
    # The whole game through the Java host's calls (GameRenderer), on the shipped assets; the
    # pictures it reads back are left in jni_host/.
    add_test(NAME jni_host_in_jvm
      COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.awt.headless=true -cp ${BJ_JAVA_TEST_CLASSES}
              com.zentrova.test.JniHostTest $<TARGET_FILE:bubblejars_jni_test> ${BJ_TEST_ASSETS}
              ${CMAKE_CURRENT_BINARY_DIR}/jni_host)
    # The same, leaving the JVM without the host's end call: the exit must not crash.
    add_test(NAME jni_host_exits_without_end
      COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.awt.headless=true -cp ${BJ_JAVA_TEST_CLASSES}
              com.zentrova.test.JniHostTest $<TARGET_FILE:bubblejars_jni_test> ${BJ_TEST_ASSETS}
              ${CMAKE_CURRENT_BINARY_DIR}/jni_host_no_end exit-without-end)
    set_tests_properties(jni_host_in_jvm jni_host_exits_without_end PROPERTIES FIXTURES_REQUIRED java_doubles
      LABELS jni ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy"
      FAIL_REGULAR_EXPRESSION "FAIL |WARNING in native method|FATAL ERROR")
  endif()
endif()

if(TARGET game_tests)
  add_test(NAME game_data_fuzz COMMAND game_tests --gtest_filter=DataFuzz*)
  set_tests_properties(game_data_fuzz PROPERTIES LABELS fuzz ENVIRONMENT "BJ_RUN_FUZZ=1")
endif()
