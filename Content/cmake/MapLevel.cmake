# The map level ("Scenes/Map", Data/level2): the hand-written Scenes/Map.txt, the content
# generator's map (GameContent/Map/MapLevel.txt) and, when it exists, the head-up display
# Scenes/MapHud.txt, joined in that order and baked by a data-builder run of its own. Its scripts
# file (the builder's MonoManager) is removed from the Data folder afterwards; it lists the scenes'
# assemblies (orvel_scene_assemblies of Content/CMakeLists.txt). Without the generated content
# there is no map level.
if(NOT TARGET game_content)
  message(WARNING "The game's content is not generated: the build has no map level")
  return()
endif()
set(orvel_map_parts "${CMAKE_CURRENT_SOURCE_DIR}/Scenes/Map.txt" "${CMAKE_BINARY_DIR}/GameContent/Map/MapLevel.txt")
file(GLOB orvel_map_hud CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Scenes/MapHud.txt")
list(APPEND orvel_map_parts ${orvel_map_hud})
set(orvel_map_description "${CMAKE_CURRENT_BINARY_DIR}/MapLevel/Map.txt")
orvel_checked_bake(OrvelMapLevel "${orvel_data_folder}/level2")
add_custom_command(
  OUTPUT "${orvel_data_folder}/level2"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/MapLevel" "${orvel_data_folder}"
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${orvel_map_description}" "-DPARTS=${orvel_map_parts}"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/JoinSceneParts.cmake"
  COMMAND orvel-databuilder "${orvel_map_description}" "${orvel_data_folder}"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${orvel_data_folder}/MapLevelScripts"
  ${OrvelMapLevel_record}
  DEPENDS orvel-databuilder ${orvel_map_parts} "${CMAKE_BINARY_DIR}/GameContent/DailyRecordTable.txt" game_content
          "${CMAKE_CURRENT_SOURCE_DIR}/cmake/JoinSceneParts.cmake" "${orvel_data_folder}/mainData"
          ${orvel_scene_assemblies} ${orvel_scene_assembly_files} "${OrvelMapLevel_changed}"
  COMMENT "Baking the map level"
  VERBATIM)
add_custom_target(OrvelMapLevel ALL DEPENDS "${orvel_data_folder}/level2")
add_dependencies(orvel-player OrvelMapLevel)
if(TARGET ClassesTests)
  add_dependencies(ClassesTests OrvelMapLevel)
endif()

# The built level in orvel-player, with a probe script of its own in the first scene.
if(ORVEL_BUILD_TESTS)
  orvel_csharp_assembly(MapLevelProbes SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/Probe
    REFERENCES OrvelEngine OrvelVectorShapes SYSTEM_REFERENCES System)
  add_executable(MapLevelPlayerTests ${CMAKE_CURRENT_SOURCE_DIR}/tests/MapLevelPlayerTests.cpp)
  target_compile_options(MapLevelPlayerTests PRIVATE ${ORVEL_WARNINGS})
  find_package(PNG REQUIRED)
  target_link_libraries(MapLevelPlayerTests PRIVATE GTest::gtest_main PNG::PNG)
  target_include_directories(MapLevelPlayerTests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(MapLevelPlayerTests PRIVATE
    ORVEL_PLAYER_PATH="$<TARGET_FILE:orvel-player>"
    ORVEL_DATABUILDER_PATH="$<TARGET_FILE:orvel-databuilder>"
    ORVEL_BUILD_DATA_DIR="${orvel_data_folder}"
    ORVEL_GAME_CONTENT_DIR="${CMAKE_BINARY_DIR}/GameContent"
    ORVEL_GENERATOR_SETTINGS="${PROJECT_SOURCE_DIR}/Tools/ContentGenerator/GeneratorSettings.txt")
  add_dependencies(MapLevelPlayerTests orvel-player orvel-databuilder OrvelDefaultResources OrvelMapLevel MapLevelProbes)
  gtest_discover_tests(MapLevelPlayerTests DISCOVERY_TIMEOUT 60)
endif()

# The map's detail on the built level in the engine test host, whose bundle links the level and
# holds the same level without its scripts (level0: the description less its script objects, for
# the load benchmark's reference).
if(ORVEL_BUILD_TESTS)
  orvel_csharp_tests(MapLevelEngineTests SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/MapEngine ENGINE
    ENGINE_DATA ${CMAKE_CURRENT_SOURCE_DIR}/tests/MapEngine/MapBundle.txt
    ENGINE_DATA_LINKS level2
    REFERENCES OrvelEngine OrvelUI OrvelVectorShapes Game SYSTEM_REFERENCES System)
  set(orvel_map_bench_bundle "${CMAKE_CURRENT_BINARY_DIR}/MapLevelEngineTestsBundle")
  set(orvel_plain_level_script "${CMAKE_CURRENT_SOURCE_DIR}/tests/MapEngine/PlainLevel.awk")
  set(orvel_plain_level "${CMAKE_CURRENT_BINARY_DIR}/MapLevel/PlainLevel.txt")
  add_custom_command(
    OUTPUT "${orvel_map_bench_bundle}/Data/level0"
    COMMAND awk -f "${orvel_plain_level_script}" "${orvel_map_description}" > "${orvel_plain_level}"
    COMMAND orvel-databuilder "${orvel_plain_level}" "${orvel_map_bench_bundle}/Data"
    DEPENDS orvel-databuilder "${orvel_plain_level_script}" "${orvel_data_folder}/level2"
            "${orvel_map_bench_bundle}/Data/mainData"
    COMMENT "Baking the map level without its scripts"
    VERBATIM)
  add_custom_target(MapLevelPlainLevel DEPENDS "${orvel_map_bench_bundle}/Data/level0")
  add_dependencies(MapLevelEngineTestsHost MapLevelPlainLevel OrvelMapLevel)
endif()
if(ORVEL_BUILD_TESTS AND ORVEL_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(orvel-drawlist-replay ${CMAKE_CURRENT_SOURCE_DIR}/benchmarks/DrawListReplay.cpp)
  target_compile_options(orvel-drawlist-replay PRIVATE ${ORVEL_WARNINGS})
  target_link_libraries(orvel-drawlist-replay PRIVATE ${ORVEL_EGL_LIBRARY} ${ORVEL_GLES_LIBRARY})
  add_executable(MapLevelBenchmarks ${CMAKE_CURRENT_SOURCE_DIR}/benchmarks/MapLevelBenchmarks.cpp
    ${ORVEL_ENGINE_TEST_HOST_SOURCES})
  target_compile_options(MapLevelBenchmarks PRIVATE ${ORVEL_WARNINGS})
  target_include_directories(MapLevelBenchmarks PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(MapLevelBenchmarks PRIVATE Classes Mono benchmark::benchmark GTest::gtest)
  set_target_properties(MapLevelBenchmarks PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(MapLevelBenchmarks PRIVATE
    ORVEL_TEST_ENGINE_BUNDLE="${orvel_map_bench_bundle}"
    ORVEL_BENCHMARK_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    ORVEL_DRAWLIST_REPLAY="$<TARGET_FILE:orvel-drawlist-replay>")
  add_dependencies(MapLevelBenchmarks MapLevelEngineTestsHost orvel-drawlist-replay)
endif()
