# The headers nearly every test parses, compiled once and reused by every test
# executable.
set(TAVRIN_TEST_PRECOMPILED_HEADERS
  <gtest/gtest.h> <nlohmann/json.hpp>
  <algorithm> <filesystem> <fstream> <functional> <string> <vector>)

# What every test executable compiles with beyond its links.
function(tavrin_test_compile_options target)
  # The tests' own code wants neither optimisation nor full debug information,
  # which double its compile time (most of the suite's); the libraries under
  # test keep the build's flags.
  target_compile_options(${target} PRIVATE -O0 -g1)
  tavrin_allow_unity_batches(${target})
endfunction()

# tavrin_add_tests(SOURCES... [LINKS NAME...]): the tests of one folder of
# tests/, as one executable named after it (tests/core/model:
# tavrin_core_model_tests). It links the library of the same folder under src/,
# the test support and what LINKS adds, and nothing else, so a test cannot lean
# on a library its subject does not carry.
function(tavrin_add_tests)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "" "LINKS")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" subject "tavrin_${folder}")
  set(name ${subject}_tests)
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  set(tested)
  if(TARGET ${subject})
    get_target_property(type ${subject} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      set(tested ${subject})
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${tested} ${ARG_LINKS} tavrin_test_support)
  tavrin_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM tavrin_test_headers)
  # Many tests run the built programs.
  add_dependencies(${name} tavrin-widget tavrin-widget-ui)
  add_dependencies(tavrin_tests ${name})
  tavrin_record_target(${name} test)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  set(TAVRIN_TEST_TARGET ${name} PARENT_SCOPE)
endfunction()
