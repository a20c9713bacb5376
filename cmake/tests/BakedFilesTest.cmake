# A checked bake (cmake/BakedFiles.cmake) in a project of its own: a baked file overwritten by
# hand after the build is baked again at the next build, and an unchanged folder bakes nothing.
# Run as cmake -DMODULE_DIR=<cmake/> -DWORK_DIR=<an empty folder> -P BakedFilesTest.cmake.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/source")
file(WRITE "${WORK_DIR}/source/description.txt" "the baked contents\n")
file(WRITE "${WORK_DIR}/source/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.20)
project(BakedFilesTest NONE)
list(APPEND CMAKE_MODULE_PATH \"${MODULE_DIR}\")
include(BakedFiles)
set(folder \"\${CMAKE_BINARY_DIR}/Data\")
orvel_checked_bake(TestData \"\${folder}/mainData\" \"\${folder}/level0\")
add_custom_command(OUTPUT \"\${folder}/mainData\" \"\${folder}/level0\"
  COMMAND \${CMAKE_COMMAND} -E copy \"\${CMAKE_SOURCE_DIR}/description.txt\" \"\${folder}/mainData\"
  COMMAND \${CMAKE_COMMAND} -E copy \"\${CMAKE_SOURCE_DIR}/description.txt\" \"\${folder}/level0\"
  \${TestData_record}
  DEPENDS \"\${CMAKE_SOURCE_DIR}/description.txt\" \"\${TestData_changed}\"
  COMMENT \"Baking the test data\" VERBATIM)
add_custom_target(TestData ALL DEPENDS \"\${folder}/mainData\" \"\${folder}/level0\")
orvel_check_baked_files(TestDataCheck TestData)
")

set(build "${WORK_DIR}/build")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK_DIR}/source" -B "${build}" -G Ninja
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the test project failed:\n${output}")
endif()

# Builds and checks whether the bake ran, and that the baked files hold what the bake writes.
function(build_expecting step baked)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step}: the build failed:\n${output}")
  endif()
  string(FIND "${output}" "Baking the test data" at)
  if(baked AND at EQUAL -1)
    message(FATAL_ERROR "${step}: the data was not baked:\n${output}")
  elseif(NOT baked AND NOT at EQUAL -1)
    message(FATAL_ERROR "${step}: the data was baked again, though nothing changed:\n${output}")
  endif()
  foreach(name mainData level0)
    file(READ "${build}/Data/${name}" contents)
    if(NOT contents STREQUAL "the baked contents\n")
      message(FATAL_ERROR "${step}: Data/${name} holds \"${contents}\" after the build")
    endif()
  endforeach()
endfunction()

build_expecting("the first build" TRUE)
build_expecting("a build with nothing changed" FALSE)
# As a data-builder run into the build's folder would: a file of another size.
file(WRITE "${build}/Data/mainData" "148 bytes of a description of someone's own\n")
build_expecting("a build after mainData was overwritten" TRUE)
build_expecting("the build after that" FALSE)
file(REMOVE "${build}/Data/level0")
build_expecting("a build after level0 was removed" TRUE)
message(STATUS "A hand-written baked file is baked again, and an unchanged one is not")
