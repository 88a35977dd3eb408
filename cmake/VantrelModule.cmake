# vantrel_module(NAME DIR [PROGRAM] [DEPS lib...] [SYSTEM lib...])
#
# Builds DIR/*.cpp (tests excluded) into the static library NAME and adds it
# to the engine library's link list, or with PROGRAM to the server program's
# list (VANTREL_PROGRAM_LIBRARIES), which the engine library never links.
# DIR/*_test.cpp become the test program NAME_tests, run by ctest.
# DIR/*_main.cpp (a program's main) stay out of the library and the tests.
# DIR/testing/*.cpp (test support) become the library NAME_testing, which the
# tests of NAME and of every module of the same list declared after it link.
# A folder without sources yet gives no targets.
set(VANTREL_ENGINE_LIBRARIES "" CACHE INTERNAL "")
set(VANTREL_ENGINE_SYSTEM_LIBRARIES "" CACHE INTERNAL "")
set(VANTREL_PROGRAM_LIBRARIES "" CACHE INTERNAL "")
set(VANTREL_ENGINE_TESTING_LIBRARIES "" CACHE INTERNAL "")
set(VANTREL_PROGRAM_TESTING_LIBRARIES "" CACHE INTERNAL "")

function(vantrel_module name dir)
  cmake_parse_arguments(ARG "PROGRAM" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  set(sources "")
  set(tests "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND tests "${src}")
    elseif(NOT src MATCHES "/testing/" AND NOT src MATCHES "_main\\.cpp$")
      list(APPEND sources "${src}")
    endif()
  endforeach()
  file(GLOB_RECURSE test_support CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/testing/*.cpp")

  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    else()
      # Skip empty layers but keep what they depend on.
      get_property(inherited GLOBAL PROPERTY "VANTREL_DEPS_${dep}")
      list(APPEND deps ${inherited})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set_property(GLOBAL PROPERTY "VANTREL_DEPS_${name}" ${deps})

  if(NOT sources)
    return()
  endif()

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${deps} ${ARG_SYSTEM})
  if(ARG_PROGRAM)
    # The program's libraries carry their system libraries as link
    # dependencies of their own targets.
    set(VANTREL_PROGRAM_LIBRARIES ${VANTREL_PROGRAM_LIBRARIES} ${name} CACHE INTERNAL "")
  else()
    set(VANTREL_ENGINE_LIBRARIES ${VANTREL_ENGINE_LIBRARIES} ${name} CACHE INTERNAL "")
    set(VANTREL_ENGINE_SYSTEM_LIBRARIES ${VANTREL_ENGINE_SYSTEM_LIBRARIES} ${ARG_SYSTEM} CACHE INTERNAL "")
  endif()

  if(ARG_PROGRAM)
    set(testing_list VANTREL_PROGRAM_TESTING_LIBRARIES)
  else()
    set(testing_list VANTREL_ENGINE_TESTING_LIBRARIES)
  endif()
  if(VANTREL_TESTS AND test_support)
    add_library(${name}_testing STATIC ${test_support})
    target_link_libraries(${name}_testing PUBLIC ${name} GTest::gmock GTest::gtest)
    set(${testing_list} ${${testing_list}} ${name}_testing CACHE INTERNAL "")
  endif()

  if(VANTREL_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    # The test support of this layer and of every layer declared before it.
    target_link_libraries(${name}_tests PRIVATE ${name} ${${testing_list}}
                          GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
      VANTREL_TEST_DATA_DIR="${VANTREL_ENGINE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES TIMEOUT 300)
  endif()
endfunction()
