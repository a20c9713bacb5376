# Runs a managed test host on its HostEndTests (HOST, MARKER given with -D) and checks that it
# ended as the player ends: exit code 0, and the marker object the test kept alive was finalized
# by the scripting runtime's shut-down, which writes MARKER.
file(REMOVE "${MARKER}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "ORVEL_TEST_END_MARKER=${MARKER}" "${HOST}" "--gtest_filter=HostEndTests.*"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${HOST} ended with ${result}\n${output}\n${errors}")
endif()
if(NOT output MATCHES "1 test.*PASSED")
  message(FATAL_ERROR "${HOST} did not run its HostEndTests\n${output}\n${errors}")
endif()
if(NOT EXISTS "${MARKER}")
  message(FATAL_ERROR "${HOST} ended without shutting the scripting runtime down: the object alive at the end was "
                      "never finalized\n${output}\n${errors}")
endif()
file(READ "${MARKER}" marker)
if(NOT marker STREQUAL "finalized at the end of the run\n")
  message(FATAL_ERROR "${MARKER} holds '${marker}'")
endif()
file(REMOVE "${MARKER}")
