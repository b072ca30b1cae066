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
endfunction()

# dd_test(NAME SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
function(dd_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  dd_whole_archive(deps ${T_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
