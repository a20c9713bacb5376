# One library per subsystem folder (an interface library for a folder of headers only). Sources
# are every .cpp below the folder except its tests/ and benchmarks/ folders; tests/*.cpp become
# one GoogleTest executable registered with CTest and linked with the shared test helpers
# (NativeTestSupport), benchmarks/*.cpp one Google Benchmark executable (ORVEL_BUILD_BENCHMARKS).
set(ORVEL_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# orvel_subsystem(NAME [DEPS target...] [LIBS lib...])
function(orvel_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/benchmarks/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS} Threads::Threads)
  else()
    # A subsystem of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_LIBS})
  endif()

  if(ORVEL_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${name}Tests ${tests})
      target_compile_options(${name}Tests PRIVATE ${ORVEL_WARNINGS})
      target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LIBS} NativeTestSupport GTest::gmock GTest::gtest_main)
      gtest_discover_tests(${name}Tests
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "ORVEL_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}"
        DISCOVERY_TIMEOUT 60)
    endif()
  endif()

  file(GLOB_RECURSE benchmarks CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/benchmarks/*.cpp)
  if(benchmarks AND ORVEL_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
    add_executable(${name}Benchmarks ${benchmarks})
    target_link_libraries(${name}Benchmarks PRIVATE ${name} benchmark::benchmark_main)
  endif()
endfunction()
