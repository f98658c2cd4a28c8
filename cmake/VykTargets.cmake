# Helpers that keep each folder's CMakeLists.txt to a few lines.

# vyk_library(NAME SOURCES ... DEPS ...): a static library whose headers are
# included as "core/<folder>/<file>.h" from src/.
function(vyk_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VYK_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# vyk_tool(NAME SOURCES ... DEPS ...): a thin executable.
function(vyk_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# vyk_test_suite(NAME SOURCES ... DEPS ...): a GoogleTest executable whose
# tests CTest discovers. Tests run with the repository root as working dir.
function(vyk_test_suite name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} vyk_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VYK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
