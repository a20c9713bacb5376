# Use ccache when it is installed. The base directory is the source tree, so a clone
# in another folder produces the same relative compiler command lines and hits the cache.
find_program(ORVEL_CCACHE ccache)
if(ORVEL_CCACHE)
  set(ENV{CCACHE_BASEDIR} "${CMAKE_SOURCE_DIR}")
  # The test executables' shared precompiled header (cmake/OrvelTargets.cmake) hits only when the cache
  # trusts the header's macros and time stamps: it is made right before the sources that read it.
  set(CMAKE_C_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${ORVEL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
