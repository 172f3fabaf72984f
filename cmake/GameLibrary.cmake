# game_library(NAME DIR [DEPS ...]): one static library from every source under DIR.
# New files are picked up on the next build without touching a CMakeLists.txt.
function(game_library name dir)
  cmake_parse_arguments(GL "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  foreach(ex IN LISTS GL_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${GAME_WARNINGS})
    target_link_libraries(${name} PUBLIC ${GL_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
  endif()
endfunction()

# game_test(NAME DIR [DEPS ...]): one GoogleTest executable from every source under DIR.
function(game_test name dir)
  cmake_parse_arguments(GT "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} "${CMAKE_SOURCE_DIR}/tests/common/TestEnvironment.cpp")
  add_dependencies(${name} game_assets)
  game_link_whole(${name} ${GT_DEPS})
  target_compile_options(${name} PRIVATE ${GAME_WARNINGS})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${GT_DEPS} test_support GTest::gmock GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GAME_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    GAME_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# Components register themselves with the type registry from static initialisers, and a template may be
# the only user of a component, so the linker must keep every object file of our libraries that the
# target links. The whole archives go in front of the objects; the ordinary mentions of the same
# archives later on the line then add nothing twice.
function(game_link_whole target)
  set(_whole "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(_type ${lib} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        list(APPEND _whole "$<TARGET_FILE:${lib}>")
      endif()
    endif()
  endforeach()
  if(_whole)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${_whole} "LINKER:--no-whole-archive")
  endif()
endfunction()
