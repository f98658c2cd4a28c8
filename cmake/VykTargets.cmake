# Helpers that keep each folder's CMakeLists.txt to a few lines.

# vyk_library(NAME SOURCES ... DEPS ...): a static library whose headers are
# included as "core/<folder>/<file>.h" from src/.
function(vyk_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VYK_SRC_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(VYK_FUZZ)
    # libFuzzer's coverage where the harnesses' code is; the test programs need none.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  set_property(GLOBAL APPEND PROPERTY VYK_LIBRARIES ${name})
endfunction()

# vyk_library_headers(): every library reads the JSON type and the common standard headers
# from one header precompiled once: their parsing and the JSON type's templates took a
# quarter of each file's compile time, a third under the sanitizers. Called once, after
# every library is defined: a library built position-independent (linked into the
# desktop's shared library) reads a second header made so, since a header is only read
# under the options it was made with. GCC 12 reads the standard headers from a
# precompiled header as if they were not system headers, and then reports at -O2 what it
# otherwise keeps to itself there: std::string's operator+ "writing out of bounds"
# (-Warray-bounds, -Wstringop-overflow, known false reports); those two stay silent.
function(vyk_library_headers)
  get_property(_libs GLOBAL PROPERTY VYK_LIBRARIES)
  foreach(pic OFF ON)
    set(_pch vyk_library_pch_${pic})
    add_library(${_pch} OBJECT ${CMAKE_SOURCE_DIR}/cmake/library_pch.cpp)
    target_include_directories(${_pch} PRIVATE ${VYK_SRC_ROOT})
    target_link_libraries(${_pch} PRIVATE nlohmann_json::nlohmann_json)
    set_target_properties(${_pch} PROPERTIES POSITION_INDEPENDENT_CODE ${pic})
    if(VYK_FUZZ)
      target_compile_options(${_pch} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    target_precompile_headers(${_pch} PRIVATE
      <algorithm> <filesystem> <functional> <map> <memory> <optional> <set> <sstream> <string>
      <string_view> <unordered_map> <unordered_set> <vector> "${VYK_SRC_ROOT}/core/common/json.h")
  endforeach()
  foreach(lib ${_libs})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${lib} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
    get_target_property(_pic ${lib} POSITION_INDEPENDENT_CODE)
    if(_pic)
      target_precompile_headers(${lib} REUSE_FROM vyk_library_pch_ON)
    else()
      target_precompile_headers(${lib} REUSE_FROM vyk_library_pch_OFF)
    endif()
  endforeach()
endfunction()

# vyk_tool(NAME SOURCES ... DEPS ...): a thin executable.
function(vyk_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# vyk_test_program(TARGET): a test program's own files are compiled without optimisation
# (the code under test is in the optimised libraries) and read GoogleTest, the JSON library
# and the common standard headers from one header precompiled once for all of them
# (tests/support): they are half the build, and most of their time went on those headers.
function(vyk_test_program target)
  target_compile_options(${target} PRIVATE -O0)
  if(TARGET vyk_test_pch)
    target_precompile_headers(${target} REUSE_FROM vyk_test_pch)
  endif()
endfunction()

# vyk_test_suite(NAME SOURCES ... DEPS ...): a GoogleTest executable whose
# tests CTest discovers. Tests run with the repository root as working dir. Each test is
# labelled with its area, the folder under tests/ ("core", "app", "gui", "fuzz"), and the
# executable is listed under that area (vyk_area_tests) for the targets of an area's tests.
# With VYK_TEST_WHOLE_PROGRAMS each program is one test, run whole, so that the set-up its
# tests share (a whole corpus fixed, checked and audited) runs once, not once per test.
# SLOW: the suite lays whole corpora out in LibreOffice; with no export cached yet (a clean
# clone) that takes many minutes, so it gets the slow label and twenty of them.
# REAL: the suite runs the engines over the real theses and templates; it gets the real
# label and is listed as an area of its own, "real".
# WHOLE: the program's tests share a set-up that takes minutes (every real thesis fixed and
# audited): it is one test, run whole, in every build, so the set-up runs once.
function(vyk_test_suite name)
  cmake_parse_arguments(A "SLOW;REAL;WHOLE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} vyk_test_support GTest::gtest_main GTest::gmock)
  vyk_test_program(${name})
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" _area "${_rel}")
  set_property(GLOBAL APPEND PROPERTY VYK_TESTS_${_area} ${name})
  set(_labels ${_area})
  set(_props ENVIRONMENT "VYK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(A_SLOW)
    list(APPEND _labels slow)
    list(APPEND _props TIMEOUT 1200)
  endif()
  if(A_REAL)
    list(APPEND _labels real)
    set_property(GLOBAL APPEND PROPERTY VYK_TESTS_real ${name})
  endif()
  if(VYK_TEST_WHOLE_PROGRAMS OR A_WHOLE)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "VYK_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                         LABELS "${_labels}" TIMEOUT 2400)
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${_props} LABELS "${_labels}")
  endif()
endfunction()

# vyk_area_tests(TARGET AREA...): a target that builds every test executable of the areas.
function(vyk_area_tests target)
  add_custom_target(${target})
  foreach(area ${ARGN})
    get_property(_tests GLOBAL PROPERTY VYK_TESTS_${area})
    if(_tests)
      add_dependencies(${target} ${_tests})
    endif()
  endforeach()
endfunction()

# vyk_test_dir(PREFIX DEPS ...): one GoogleTest executable per *_test.cpp in the
# calling folder, named PREFIX_<file>, so that one broken file stops only its own suite.
# SLOW, REAL and WHOLE name the files whose suites are slow, run over the real theses or
# run whole (see vyk_test_suite).
function(vyk_test_dir prefix)
  cmake_parse_arguments(A "" "" "DEPS;SLOW;REAL;WHOLE" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t ${_tests})
    get_filename_component(stem ${t} NAME_WE)
    set(_kinds)
    if(stem IN_LIST A_SLOW)
      list(APPEND _kinds SLOW)
    endif()
    if(stem IN_LIST A_REAL)
      list(APPEND _kinds REAL)
    endif()
    if(stem IN_LIST A_WHOLE)
      list(APPEND _kinds WHOLE)
    endif()
    vyk_test_suite(${prefix}_${stem} ${_kinds} SOURCES ${t} DEPS ${A_DEPS})
  endforeach()
endfunction()

# vyk_glob_library(NAME DEPS ...): a library of every .cpp in the calling folder
# except cli_main.cpp (the thin executable's own file).
function(vyk_glob_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX ".*/cli_main\\.cpp$")
  if(NOT _srcs)
    # A folder whose sources are still being written: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${VYK_SRC_ROOT})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  vyk_library(${name} SOURCES ${_srcs} DEPS ${A_DEPS})
endfunction()
