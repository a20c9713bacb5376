# The 2D physics library: Box2D 2.4.1 from Debian's source package (fetched by
# scripts/fetch-box2d-source.sh, which the install script runs), patched with the project's own
# patch into the build tree and built as the static library box2d. The patched copy is made again
# only when the patch changes.
set(ORVEL_BOX2D_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.cache/box2d" CACHE PATH
    "Folder holding Debian's box2d source package, unpacked (box2d-2.4.1/)")
set(box2d_source "${ORVEL_BOX2D_SOURCE_DIR}/box2d-2.4.1")
set(box2d_patch "${PROJECT_SOURCE_DIR}/Runtime/Physics2D/box2d/box2d-2.4.1-runtime-settings.patch")
set(box2d_patched "${CMAKE_BINARY_DIR}/box2d-2.4.1")

if(NOT EXISTS "${box2d_source}/include/box2d/box2d.h")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "ORVEL_BOX2D_SOURCE_DIR=${ORVEL_BOX2D_SOURCE_DIR}"
                          "${PROJECT_SOURCE_DIR}/scripts/fetch-box2d-source.sh"
                  RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0 OR NOT EXISTS "${box2d_source}/include/box2d/box2d.h")
    message(FATAL_ERROR "Box2D source package missing in ${ORVEL_BOX2D_SOURCE_DIR}: run scripts/install-deps.sh")
  endif()
endif()

file(SHA256 "${box2d_patch}" box2d_patch_hash)
set(box2d_stamp "${box2d_patched}/orvel-patch.sha256")
set(box2d_applied "")
if(EXISTS "${box2d_stamp}")
  file(READ "${box2d_stamp}" box2d_applied)
endif()
if(NOT box2d_applied STREQUAL box2d_patch_hash)
  file(REMOVE_RECURSE "${box2d_patched}")
  file(COPY "${box2d_source}/include" "${box2d_source}/src" DESTINATION "${box2d_patched}")
  execute_process(COMMAND patch -p1 -s -i "${box2d_patch}" WORKING_DIRECTORY "${box2d_patched}"
                  RESULT_VARIABLE patch_result)
  if(NOT patch_result EQUAL 0)
    message(FATAL_ERROR "The Box2D patch does not apply to ${box2d_source}")
  endif()
  file(WRITE "${box2d_stamp}" "${box2d_patch_hash}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${box2d_patch}")

if(ORVEL_FUZZ_PREBUILT_DIR AND NOT "Physics2D" IN_LIST ORVEL_FUZZ_INSTRUMENTED)
  # A fuzz build over prebuilt libraries links the prebuilt folder's copy.
  orvel_prebuilt_library(box2d)
  target_include_directories(box2d SYSTEM INTERFACE "${box2d_patched}/include")
  return()
endif()
file(GLOB box2d_sources "${box2d_patched}/src/*/*.cpp")
add_library(box2d STATIC ${box2d_sources})
target_include_directories(box2d SYSTEM PUBLIC "${box2d_patched}/include")
target_include_directories(box2d PRIVATE "${box2d_patched}/src")
# The library's own code, compiled as it is.
target_compile_options(box2d PRIVATE -w)
