# The script of orvel_checked_bake (cmake/BakedFiles.cmake), run with -DFOLDER=<its folder>:
#   -DRECORD=<name>  after bake <name>: records the size and time of each file <name>.files lists
#                    (one path a line) in <name>.record
#   (no RECORD)      before the bakes: touches <name>.changed of every bake whose files differ
#                    from their record (or that has none), and creates the ones missing
cmake_minimum_required(VERSION 3.20)

function(orvel_describe_baked_files list_file out_var)
  file(STRINGS "${list_file}" files)
  set(description "")
  foreach(file IN LISTS files)
    if(EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
      file(SIZE "${file}" size)
      file(TIMESTAMP "${file}" time "%s" UTC)
      string(APPEND description "${size} ${time} ${file}\n")
    else()
      string(APPEND description "missing ${file}\n")
    endif()
  endforeach()
  set(${out_var} "${description}" PARENT_SCOPE)
endfunction()

if(DEFINED RECORD)
  orvel_describe_baked_files("${FOLDER}/${RECORD}.files" description)
  file(WRITE "${FOLDER}/${RECORD}.record" "${description}")
  return()
endif()

file(GLOB list_files "${FOLDER}/*.files")
foreach(list_file IN LISTS list_files)
  get_filename_component(name "${list_file}" NAME_WE)
  set(stamp "${FOLDER}/${name}.changed")
  set(recorded "")
  if(EXISTS "${FOLDER}/${name}.record")
    file(READ "${FOLDER}/${name}.record" recorded)
  endif()
  orvel_describe_baked_files("${list_file}" description)
  if(NOT EXISTS "${stamp}" OR NOT recorded STREQUAL description)
    if(EXISTS "${FOLDER}/${name}.record")
      message(STATUS "Files of the bake \"${name}\" were changed outside the build: they are baked again")
    endif()
    file(TOUCH "${stamp}")
  endif()
endforeach()
