# Every component type registers itself with the reflection registry from a static object
# in its own .cpp, and scene data names types that no code references. So the game's own
# libraries are always linked whole; otherwise the linker would drop those objects.
function(dd_whole_archive out)
  set(libs)
  foreach(l ${ARGN})
    if(l MATCHES "^dd_")
      list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${l}>")
    else()
      list(APPEND libs ${l})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Precompiled headers: the standard headers and the core's object model that nearly every file
# includes are parsed once per build instead of once per file (about a third of a compile).
# Modules share one precompiled header, the tests another with GoogleTest added; both hold
# only the standard library and platform/core, so no module sees a header above its own.
option(DD_PCH "Precompile the headers nearly every file includes" ON)
set(DD_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <memory> <string> <vector>
    [["platform/core/game_object.h"]] [["platform/core/type_builder.h"]] [["platform/core/log.h"]]
    [["platform/core/list.h"]] [["platform/core/world.h"]] [["platform/core/time.h"]] [["platform/core/events.h"]])

# dd_use_pch(TARGET module|test): TARGET reuses the shared precompiled header of its kind,
# made the first time one is asked for (after every global flag and definition is set).
function(dd_use_pch target kind)
  if(NOT DD_PCH)
    return()
  endif()
  if(kind STREQUAL "test")
    set(owner dd_pch_test)
  else()
    set(owner dd_pch)
  endif()
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_include_directories(${owner} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    set(headers ${DD_PCH_HEADERS})
    if(kind STREQUAL "test")
      target_include_directories(${owner} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
      target_link_libraries(${owner} PRIVATE GTest::gtest)
      list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# dd_normal_build_only(TEST ...): tests the sanitizer run leaves out (scripts/test.sh runs
# ctest -LE normal_only there): the slow windowed screenshot scenarios, whose drawing the
# sanitizer build already checks through the window tests it keeps.
function(dd_normal_build_only)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS normal_only)
endfunction()

# dd_module(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per platform module or game subsystem. Back-end libraries go in
# PRIVATE_DEPS so that no game header can reach them.
function(dd_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  dd_whole_archive(deps ${M_DEPS})
  dd_whole_archive(pdeps ${M_PRIVATE_DEPS})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${pdeps})
  dd_use_pch(${name} module)
endfunction()

# dd_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(dd_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  dd_whole_archive(deps ${T_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  dd_use_pch(${name} test)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
