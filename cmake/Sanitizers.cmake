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
