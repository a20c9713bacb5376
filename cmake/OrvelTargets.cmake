# One library per subsystem folder (an interface library for a folder of headers only). Sources
# are every .cpp below the folder except its tests/ and benchmarks/ folders; tests/*.cpp become
# one GoogleTest executable registered with CTest and linked with the shared test helpers
# (NativeTestSupport), benchmarks/*.cpp one Google Benchmark executable (ORVEL_BUILD_BENCHMARKS).
set(ORVEL_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The test framework and the standard headers nearly every test reads are compiled once, as the
# precompiled header every test executable reuses (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON goes
# without); cmake/Ccache.cmake sets what the compiler cache needs to hit with it.
set(ORVEL_TEST_PRECOMPILED_HEADERS <gmock/gmock.h> <gtest/gtest.h> <algorithm> <functional> <map> <memory>
    <string> <unordered_map> <vector>)

# The target that makes the shared header, made at the top folder so that it has the compile
# options every test executable has. It is an executable, as they are: a header made without
# -fPIE is refused by them. Macros the test executables define besides do not hinder its use.
function(orvel_test_precompiled_header_target)
  set(source ${CMAKE_BINARY_DIR}/OrvelTestPrecompiledHeader.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The test executables' shared precompiled header is made with this file.\n")
  endif()
  add_executable(OrvelTestPrecompiledHeader EXCLUDE_FROM_ALL ${source})
  target_compile_options(OrvelTestPrecompiledHeader PRIVATE ${ORVEL_WARNINGS})
  target_precompile_headers(OrvelTestPrecompiledHeader PRIVATE ${ORVEL_TEST_PRECOMPILED_HEADERS})
  target_link_libraries(OrvelTestPrecompiledHeader PRIVATE GTest::gmock GTest::gtest_main)
endfunction()

# A test executable's sources are compiled in batches, each batch one unit that includes its
# files (a unity build): the engine headers a program's tests share are read and their inline
# functions compiled once a batch instead of once a file, which is most of a test file's cost.
# Names private to a test file (anonymous namespaces, static functions, macros) must therefore
# differ between the files of one executable. -DORVEL_TEST_UNITY_BUILD=OFF compiles file by file.
option(ORVEL_TEST_UNITY_BUILD "Compile the test executables' sources in batches" ON)
set(ORVEL_TEST_UNITY_BATCH_SIZE 8 CACHE STRING "Test sources a batch of a test executable holds")

# The subsystems' libraries are compiled in batches too, so names private to a source file must
# differ between the files of a library; -DORVEL_UNITY_BUILD=OFF compiles them file by file.
option(ORVEL_UNITY_BUILD "Compile the subsystems' libraries in batches" ON)
set(ORVEL_UNITY_BATCH_SIZE 8 CACHE STRING "Sources a batch of a subsystem's library holds")

# Compiles the target's sources in batches of `batchSize` when `enabled`.
function(orvel_unity_build target enabled batchSize)
  if(enabled)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batchSize})
    # In a batch every source is an included file, whose types GCC checks as a header's.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A fuzz build over prebuilt libraries (ORVEL_FUZZ_PREBUILT_DIR: an unsanitized build folder of
# the same sources, see Tools/build-fuzz-targets.sh) compiles only the subsystems the fuzz targets
# read through, with the sanitizers and the fuzzer's coverage: among them every subsystem whose
# classes the serialized-file target loads, so their transfer code runs with bounds checks and
# coverage feedback. Every other engine subsystem (Runtime/, Platform/) is that folder's library
# of the same name.
set(ORVEL_FUZZ_PREBUILT_DIR "" CACHE PATH "Build folder whose libraries a fuzz build links")
set(ORVEL_FUZZ_INSTRUMENTED Core Transfer AnimatorCore Objects Serialization Meshes Animation Animator Textures Image Text Shaders Particles NavigationCore Terrain
    Physics Physics2D Audio Player Navigation Camera Mono Renderers ProceduralMaterials Canvas Networking
    CACHE STRING "Subsystems a fuzz build over prebuilt libraries compiles itself")

# The library NAME of the prebuilt folder, at the place of the same CMake folder.
function(orvel_prebuilt_library name)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION
                        ${ORVEL_FUZZ_PREBUILT_DIR}/${folder}/${CMAKE_STATIC_LIBRARY_PREFIX}${name}${CMAKE_STATIC_LIBRARY_SUFFIX})
endfunction()

# orvel_system_include_directories(NAME dir...): the folders of a library's headers that NAME's
# own headers include, for NAME and its users; for a library a fuzz build imports, its users only.
function(orvel_system_include_directories name)
  get_target_property(imported ${name} IMPORTED)
  if(imported)
    target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
  else()
    target_include_directories(${name} SYSTEM PUBLIC ${ARGN})
  endif()
endfunction()

# orvel_subsystem(NAME [DEPS target...] [LIBS lib...] [TEST_SUPPORT file...])
# TEST_SUPPORT names files of tests/ that the test executables of other subsystems build on too:
# they are compiled once, into the object library NAMETestSupport, which each of those
# executables links (its objects join the executable's own).
function(orvel_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;TEST_LIBS;EXCLUDE_DIRS;TEST_SUPPORT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/benchmarks/")
  # Subfolders that are subsystems of their own.
  foreach(excluded ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(sources AND ORVEL_FUZZ_PREBUILT_DIR AND folder MATCHES "^(Runtime|Platform)/"
     AND NOT name IN_LIST ORVEL_FUZZ_INSTRUMENTED)
    orvel_prebuilt_library(${name})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_LIBS} Threads::Threads)
  elseif(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
    orvel_unity_build(${name} ${ORVEL_UNITY_BUILD} ${ORVEL_UNITY_BATCH_SIZE})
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
    if(ARG_TEST_SUPPORT)
      list(TRANSFORM ARG_TEST_SUPPORT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/tests/)
      list(REMOVE_ITEM tests ${ARG_TEST_SUPPORT})
      add_library(${name}TestSupport OBJECT ${ARG_TEST_SUPPORT})
      target_compile_options(${name}TestSupport PRIVATE ${ORVEL_WARNINGS})
      target_link_libraries(${name}TestSupport PUBLIC ${name} NativeTestSupport GTest::gmock GTest::gtest)
    endif()
    if(tests)
      add_executable(${name}Tests ${tests})
      target_compile_options(${name}Tests PRIVATE ${ORVEL_WARNINGS})
      target_precompile_headers(${name}Tests REUSE_FROM OrvelTestPrecompiledHeader)
      orvel_unity_build(${name}Tests ${ORVEL_TEST_UNITY_BUILD} ${ORVEL_TEST_UNITY_BATCH_SIZE})
      target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_LIBS} NativeTestSupport GTest::gmock GTest::gtest_main)
      if(ARG_TEST_SUPPORT)
        target_link_libraries(${name}Tests PRIVATE ${name}TestSupport)
      endif()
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
