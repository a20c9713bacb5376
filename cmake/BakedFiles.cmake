# Bakes into a folder that a person may also write into by hand (a data-builder run into the
# build's Data folder, say): each bake lists its files, records their sizes and times once it is
# done, and a check that runs at every build bakes again the bakes whose files no longer match.
# The check touches a bake's stamp only when its files changed, and the build then looks at the
# stamp's time again, so an unchanged folder bakes nothing.
set(ORVEL_BAKED_FILES_DIR "${CMAKE_BINARY_DIR}/BakedFiles" CACHE INTERNAL "The lists and records of checked bakes")
set(ORVEL_CHECK_BAKED_FILES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/CheckBakedFiles.cmake" CACHE INTERNAL "")

# A checked bake NAME of FILES: sets NAME_changed (the stamp its command depends on) and
# NAME_record (the command that ends it, recording its files) in the caller.
function(orvel_checked_bake name)
  set(list "")
  foreach(file ${ARGN})
    string(APPEND list "${file}\n")
  endforeach()
  file(MAKE_DIRECTORY "${ORVEL_BAKED_FILES_DIR}")
  file(CONFIGURE OUTPUT "${ORVEL_BAKED_FILES_DIR}/${name}.files" CONTENT "${list}" @ONLY)
  set_property(GLOBAL APPEND PROPERTY ORVEL_BAKED_STAMPS "${ORVEL_BAKED_FILES_DIR}/${name}.changed")
  set(${name}_changed "${ORVEL_BAKED_FILES_DIR}/${name}.changed" PARENT_SCOPE)
  set(${name}_record COMMAND ${CMAKE_COMMAND} "-DFOLDER=${ORVEL_BAKED_FILES_DIR}" "-DRECORD=${name}"
                             -P "${ORVEL_CHECK_BAKED_FILES_SCRIPT}" PARENT_SCOPE)
endfunction()

# The check of every checked bake declared so far (target TARGET), made a dependency of the
# targets given.
function(orvel_check_baked_files target)
  get_property(stamps GLOBAL PROPERTY ORVEL_BAKED_STAMPS)
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=${ORVEL_BAKED_FILES_DIR}" -P "${ORVEL_CHECK_BAKED_FILES_SCRIPT}"
    BYPRODUCTS ${stamps}
    COMMENT "Checking the baked files for changes made outside the build"
    VERBATIM)
  foreach(dependent ${ARGN})
    add_dependencies(${dependent} ${target})
  endforeach()
endfunction()
