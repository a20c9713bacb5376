# C# assemblies of the scripting layer: compiled with mcs (4.5 profile) into Data/Managed/ of
# the build tree, next to the runtime's class libraries and configuration copied from the
# installed runtime (and its native library into Data/lib/), so the engine finds everything
# below its own data folder.
include_guard(GLOBAL)

find_program(ORVEL_MCS mcs REQUIRED)
find_package(PkgConfig REQUIRED)

# Where the installed runtime keeps its 4.5 class libraries and its configuration.
pkg_get_variable(ORVEL_MONO_LIBDIR mono-2 libdir)
pkg_get_variable(ORVEL_MONO_SYSCONFDIR mono-2 sysconfdir)
if(NOT ORVEL_MONO_LIBDIR OR NOT EXISTS "${ORVEL_MONO_LIBDIR}/mono/4.5/mscorlib.dll")
  message(FATAL_ERROR "The runtime's 4.5 class libraries were not found (pkg-config mono-2 libdir)")
endif()

set(ORVEL_DATA_DIR "${CMAKE_BINARY_DIR}/Data" CACHE INTERNAL "The bundle's data folder in the build tree")
set(ORVEL_MANAGED_DIR "${ORVEL_DATA_DIR}/Managed" CACHE INTERNAL "Folder of every managed assembly")
set(ORVEL_CLASS_LIBRARIES mscorlib System System.Core System.Xml CACHE INTERNAL "Class libraries shipped in Data/Managed")

# Copies the class libraries and the runtime configuration into Data/Managed (target
# OrvelClassLibraries). The configuration goes where the runtime looks for it below its
# configuration folder: mono/config and mono/4.5/machine.config.
function(orvel_copy_class_libraries)
  set(outputs "")
  set(commands "")
  foreach(library ${ORVEL_CLASS_LIBRARIES})
    set(source "${ORVEL_MONO_LIBDIR}/mono/4.5/${library}.dll")
    set(output "${ORVEL_MANAGED_DIR}/${library}.dll")
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVEL_MANAGED_DIR}"
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
      DEPENDS "${source}"
      COMMENT "Copying class library ${library}.dll" VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  foreach(config mono/config mono/4.5/machine.config)
    set(source "${ORVEL_MONO_SYSCONFDIR}/${config}")
    set(output "${ORVEL_MANAGED_DIR}/${config}")
    get_filename_component(folder "${output}" DIRECTORY)
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
      DEPENDS "${source}"
      COMMENT "Copying runtime configuration ${config}" VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  # The class library calls into the runtime's native library (number formatting, files, ...)
  # where the configuration's dllmap names it: $mono_libdir/libmono-native.so, which the
  # runtime resolves to the folder "lib" beside Data/Managed.
  set(source "${ORVEL_MONO_LIBDIR}/libmono-native.so")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The runtime's native library was not found: ${source} (package mono-runtime-common)")
  endif()
  set(output "${ORVEL_DATA_DIR}/lib/libmono-native.so")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ORVEL_DATA_DIR}/lib"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}"
    DEPENDS "${source}"
    COMMENT "Copying the runtime's native library" VERBATIM)
  list(APPEND outputs "${output}")
  add_custom_target(OrvelClassLibraries ALL DEPENDS ${outputs})
endfunction()

# orvel_csharp_assembly(NAME SOURCES_DIR dir [REFERENCES assembly...] [SYSTEM_REFERENCES library...]
#                       [EXCLUDE_TESTS])
# Compiles every .cs below SOURCES_DIR (without its tests/ folder when EXCLUDE_TESTS is given)
# into Data/Managed/NAME.dll with its debug symbols. REFERENCES names other assemblies built by
# this function; SYSTEM_REFERENCES class libraries besides mscorlib. The target is NAME; the
# assembly is rebuilt only when one of its sources or referenced assemblies changes.
function(orvel_csharp_assembly name)
  cmake_parse_arguments(ARG "EXCLUDE_TESTS" "SOURCES_DIR" "REFERENCES;SYSTEM_REFERENCES" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    message(FATAL_ERROR "orvel_csharp_assembly(${name}): SOURCES_DIR is required")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_SOURCES_DIR}/*.cs")
  if(ARG_EXCLUDE_TESTS)
    list(FILTER sources EXCLUDE REGEX "/tests/")
  endif()
  list(SORT sources)
  if(NOT sources)
    message(FATAL_ERROR "orvel_csharp_assembly(${name}): no sources below ${ARG_SOURCES_DIR}")
  endif()

  set(output "${ORVEL_MANAGED_DIR}/${name}.dll")
  set(references "-r:${ORVEL_MANAGED_DIR}/mscorlib.dll")
  set(dependencies "${ORVEL_MANAGED_DIR}/mscorlib.dll")
  foreach(library ${ARG_SYSTEM_REFERENCES})
    list(APPEND references "-r:${ORVEL_MANAGED_DIR}/${library}.dll")
    list(APPEND dependencies "${ORVEL_MANAGED_DIR}/${library}.dll")
  endforeach()
  foreach(reference ${ARG_REFERENCES})
    list(APPEND references "-r:${ORVEL_MANAGED_DIR}/${reference}.dll")
    list(APPEND dependencies "${ORVEL_MANAGED_DIR}/${reference}.dll")
  endforeach()

  add_custom_command(OUTPUT "${output}" "${output}.mdb"
    COMMAND ${ORVEL_MCS} -nologo -noconfig -nostdlib -target:library -debug -warnaserror+
            ${references} "-out:${output}" ${sources}
    DEPENDS ${sources} ${dependencies}
    COMMENT "Compiling C# assembly ${name}.dll" VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${output}")
  add_dependencies(${name} OrvelClassLibraries ${ARG_REFERENCES})
  set_target_properties(${name} PROPERTIES ORVEL_ASSEMBLY_FILE "${output}")
endfunction()

# orvel_csharp_tests(NAME SOURCES_DIR dir [REFERENCES assembly...] [SYSTEM_REFERENCES library...]
#                    [NATIVE_LIBS target...] [NATIVE_SOURCES file...])
# Compiles the test assembly NAME.dll (against OrvelTestSupport) and a native host NAMEHost that
# starts the embedded runtime, loads it and registers one GoogleTest test per [Test] method;
# each becomes a CTest test "NAME.<Class>.<Method>". The host relinks, and its tests are
# listed again, whenever the test assembly changes. NATIVE_LIBS are linked whole into the host,
# which exports its symbols, so that the tested scripts find their platform-invoke entry points
# in it; NATIVE_SOURCES add native code of the tests (its OrvelManagedTestHostPrepare runs
# before the assemblies load).
set(ORVEL_MANAGED_TEST_HOST_SOURCE "${CMAKE_CURRENT_LIST_DIR}/../Scripting/TestSupport/Host/ManagedTestHost.cpp"
    CACHE INTERNAL "Source of the native host of the managed tests")
function(orvel_csharp_tests name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "REFERENCES;SYSTEM_REFERENCES;NATIVE_LIBS;NATIVE_SOURCES" ${ARGN})
  orvel_csharp_assembly(${name} SOURCES_DIR "${ARG_SOURCES_DIR}" REFERENCES OrvelTestSupport ${ARG_REFERENCES}
                        SYSTEM_REFERENCES ${ARG_SYSTEM_REFERENCES})
  get_target_property(assembly ${name} ORVEL_ASSEMBLY_FILE)

  add_executable(${name}Host "${ORVEL_MANAGED_TEST_HOST_SOURCE}")
  target_compile_options(${name}Host PRIVATE ${ORVEL_WARNINGS})
  target_link_libraries(${name}Host PRIVATE Mono GTest::gtest)
  if(ARG_NATIVE_SOURCES)
    target_sources(${name}Host PRIVATE ${ARG_NATIVE_SOURCES})
  endif()
  foreach(library ${ARG_NATIVE_LIBS})
    target_link_libraries(${name}Host PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
  if(ARG_NATIVE_LIBS)
    set_target_properties(${name}Host PROPERTIES ENABLE_EXPORTS ON)
  endif()
  # The host loads the engine and test-support assemblies itself; the other references reach it
  # in one definition, which cannot carry a list separator.
  set(references ${ARG_REFERENCES})
  list(REMOVE_ITEM references OrvelEngine OrvelTestSupport)
  list(LENGTH references referenceCount)
  if(referenceCount GREATER 1)
    message(FATAL_ERROR "orvel_csharp_tests(${name}): the host loads at most one module besides the engine")
  endif()
  target_compile_definitions(${name}Host PRIVATE
    ORVEL_TEST_ASSEMBLY="${name}.dll"
    ORVEL_TEST_REFERENCES="${references}"
    ORVEL_TEST_DATA_DIR="${ORVEL_DATA_DIR}")
  add_dependencies(${name}Host ${name} OrvelEngine OrvelTestSupport)
  set_property(TARGET ${name}Host APPEND PROPERTY LINK_DEPENDS "${assembly}")
  gtest_discover_tests(${name}Host
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
