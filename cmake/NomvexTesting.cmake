# Helpers that declare the project's tests the same way everywhere.
include_guard(GLOBAL)

if(NOT NOMVEX_FUZZ AND NOMVEX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# nomvex_gtest(NAME SOURCES... LIBS...): a GoogleTest program, one ctest entry per test.
function(nomvex_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS unit)
endfunction()

# nomvex_qtest(NAME SOURCES... LIBS...): a Qt Test program on the offscreen platform.
function(nomvex_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Built once; an object library, since a static one would drop its start-up function.
  if(NOT TARGET nomvex_leak_check_at_quit)
    add_library(nomvex_leak_check_at_quit OBJECT
                ${PROJECT_SOURCE_DIR}/tests/platform/qt/support/LeakCheckAtQuit.cpp)
    target_include_directories(nomvex_leak_check_at_quit PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(nomvex_leak_check_at_quit PRIVATE Qt6::Core)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test nomvex_leak_check_at_quit)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS widget ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# nomvex_darker_test(NAME): the Qt test NAME once more as NAME_darker, in qt6ct's "darker"
# colour scheme with Fusion, from a configuration folder of the build's own, as a desktop
# with that theme gives it to the program; the test is told by NOMVEX_TEST_PALETTE.
function(nomvex_darker_test name)
  set(desktop ${PROJECT_BINARY_DIR}/darker-desktop)
  file(WRITE ${desktop}/qt6ct/qt6ct.conf
       "[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
       "custom_palette=true\nstyle=Fusion\n")
  string(REGEX REPLACE "_test$" "" base ${name})
  add_test(NAME ${base}_darker_test COMMAND ${name})
  set_tests_properties(${base}_darker_test PROPERTIES LABELS widget ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=qt6ct;XDG_CONFIG_HOME=${desktop};NOMVEX_TEST_PALETTE=darker")
endfunction()

# nomvex_fuzz(NAME SOURCES... LIBS... CORPUS dir): a libFuzzer target, run by ctest
# for a bounded time over its committed corpus.
function(nomvex_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # Findings go to the build folder, never into the committed corpus.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-work)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=20 -timeout=5 -artifact_prefix=${work}/ ${work} ${ARG_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
