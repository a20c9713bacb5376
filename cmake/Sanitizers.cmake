# -DORVEL_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
option(ORVEL_SANITIZE "Build with ASan and UBSan" OFF)
if(ORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# -DORVEL_SANITIZE_THREAD=ON builds everything with ThreadSanitizer (not together with the above).
option(ORVEL_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(ORVEL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Every executable of a sanitized build (the fuzz build aside, whose targets libFuzzer drives) is
# compiled with cmake/SanitizerDefaults.cpp.in: the sanitizers' settings and suppressions each of
# its runs needs, whoever starts it.
if((ORVEL_SANITIZE OR ORVEL_SANITIZE_THREAD) AND NOT ORVEL_FUZZ)
  set(ORVEL_THREAD_SANITIZER_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/scripts/thread-sanitizer-suppressions.txt)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp.in ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  add_library(OrvelSanitizerDefaults INTERFACE)
  target_sources(OrvelSanitizerDefaults INTERFACE
                 $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp>)
  link_libraries(OrvelSanitizerDefaults)
endif()
