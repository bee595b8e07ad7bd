# gw_add_test(NAME SOURCES ... LIBS ... [TIMEOUT seconds])
# One test binary is one CTest test, run on Qt's offscreen platform with a registry of its own.
function(gw_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  # Also accept the keyword form gw_add_test(NAME <name> ...).
  if(name STREQUAL "NAME")
    list(GET T_UNPARSED_ARGUMENTS 0 name)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/DefaultFileSystem.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} gw_platform_system GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GW_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    GW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(home "${CMAKE_BINARY_DIR}/testhome/${name}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${home} XDG_DATA_HOME=${home}/.local/share
    XDG_STATE_HOME=${home}/.local/state HOME=${home}
    $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    FIXTURES_REQUIRED gw_testhome)
endfunction()
