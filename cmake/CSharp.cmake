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
#                       [RESOURCES file...] [EXCLUDE_TESTS] [EXCLUDE_DIRS dir...])
# Compiles every .cs below SOURCES_DIR (without its tests/ folder when EXCLUDE_TESTS is given,
# and without the folders EXCLUDE_DIRS names) into Data/Managed/NAME.dll with its debug symbols. REFERENCES names other assemblies built by
# this function; SYSTEM_REFERENCES class libraries besides mscorlib; RESOURCES files embedded as
# manifest resources named by their file names. The target is NAME; the
# assembly is rebuilt only when one of its sources or referenced assemblies changes.
function(orvel_csharp_assembly name)
  cmake_parse_arguments(ARG "EXCLUDE_TESTS" "SOURCES_DIR" "REFERENCES;SYSTEM_REFERENCES;RESOURCES;EXCLUDE_DIRS" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    message(FATAL_ERROR "orvel_csharp_assembly(${name}): SOURCES_DIR is required")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_SOURCES_DIR}/*.cs")
  if(ARG_EXCLUDE_TESTS)
    list(FILTER sources EXCLUDE REGEX "/tests/")
  endif()
  foreach(excluded ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${excluded}/")
  endforeach()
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
  set(resources "")
  foreach(resource ${ARG_RESOURCES})
    get_filename_component(resourceName "${resource}" NAME)
    list(APPEND resources "-resource:${resource},${resourceName}")
    list(APPEND dependencies "${resource}")
  endforeach()

  add_custom_command(OUTPUT "${output}" "${output}.mdb"
    COMMAND ${ORVEL_MCS} -nologo -noconfig -nostdlib -target:library -debug -warnaserror+
            ${references} ${resources} "-out:${output}" ${sources}
    DEPENDS ${sources} ${dependencies}
    COMMENT "Compiling C# assembly ${name}.dll" VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${output}")
  add_dependencies(${name} OrvelClassLibraries ${ARG_REFERENCES})
  set_target_properties(${name} PROPERTIES ORVEL_ASSEMBLY_FILE "${output}")
endfunction()

# orvel_csharp_tests(NAME SOURCES_DIR dir [REFERENCES assembly...] [SYSTEM_REFERENCES library...]
#                    [NATIVE_LIBS target...] [NATIVE_SOURCES file...] [EXCLUDE_DIRS dir...])
# Compiles the test assembly NAME.dll (against OrvelTestSupport) and a native host NAMEHost that
# starts the embedded runtime, loads it and registers one GoogleTest test per [Test] method;
# each becomes a CTest test "NAME.<Class>.<Method>". The host relinks, and its tests are
# listed again, whenever the test assembly changes. NATIVE_LIBS are linked whole into the host,
# which exports its symbols, so that the tested scripts find their platform-invoke entry points
# in it; NATIVE_SOURCES add native code of the tests (its OrvelManagedTestHostPrepare runs
# before the assemblies load).
# With ENGINE the host runs in engine mode: it starts the shell and the engine headless on a
# bundle of its own (NAMEBundle in the binary folder) whose first data file the data builder
# bakes with a scripting manager that loads the engine, the references and the test assembly;
# the tests build scenes in code and drive frames, the clock and the preferences through
# OrvelTesting.EngineHost. ENGINE_DATA names a description fragment appended to the first data
# file's objects (further managers such as the shader name map, and further files);
# ENGINE_DATA_FILES lists the files its text("<Name>Data/<file>") values read; ENGINE_DATA_LINKS
# names entries of the build's Data folder (level files) linked into the bundle's Data, which a
# fragment's own BuildSettings (object 3) lists. Each CTest test runs in a process of its own, so every test starts
# on a fresh engine.
# The hosts' code is compiled once for all of them (orvel_managed_test_host_objects); what a host
# loads it reads from a settings source of its own. The engine mode's start-up is also linked by
# the benchmarks that start the engine on a test bundle (ORVEL_ENGINE_TEST_HOST_SOURCES).
set(ORVEL_ENGINE_TEST_HOST_SOURCES "$<TARGET_OBJECTS:OrvelEngineTestHost>;$<TARGET_OBJECTS:FoundationTestSupport>"
    CACHE INTERNAL "Objects of the managed test host's engine mode")
set(ORVEL_TEST_HOST_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../Scripting/TestSupport/Host"
    CACHE INTERNAL "Sources of the native host of the managed tests")

# The object libraries of the hosts' code: the plain host's main, the engine-mode host's main and
# the engine mode's start-up.
function(orvel_managed_test_host_objects)
  if(TARGET OrvelManagedTestHost)
    return()
  endif()
  add_library(OrvelManagedTestHost OBJECT "${ORVEL_TEST_HOST_SOURCE_DIR}/ManagedTestHost.cpp")
  add_library(OrvelManagedEngineTestHost OBJECT "${ORVEL_TEST_HOST_SOURCE_DIR}/ManagedTestHost.cpp")
  target_compile_definitions(OrvelManagedEngineTestHost PRIVATE ORVEL_MANAGED_TEST_ENGINE_MODE)
  add_library(OrvelEngineTestHost OBJECT "${ORVEL_TEST_HOST_SOURCE_DIR}/EngineTestHost.cpp")
  find_package(PNG REQUIRED)
  target_link_libraries(OrvelEngineTestHost PUBLIC Classes PNG::PNG GTest::gtest)
  foreach(library OrvelManagedTestHost OrvelManagedEngineTestHost)
    target_link_libraries(${library} PUBLIC ScriptBindings Mono GTest::gtest)
  endforeach()
  foreach(library OrvelManagedTestHost OrvelManagedEngineTestHost OrvelEngineTestHost)
    target_compile_options(${library} PRIVATE ${ORVEL_WARNINGS})
  endforeach()
endfunction()

# VALUE as the text of a C string literal, in OUT.
function(orvel_c_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(orvel_csharp_tests name)
  cmake_parse_arguments(ARG "ENGINE" "SOURCES_DIR;ENGINE_DATA" "REFERENCES;SYSTEM_REFERENCES;NATIVE_LIBS;NATIVE_SOURCES;ENGINE_DATA_FILES;ENGINE_DATA_LINKS;EXCLUDE_DIRS" ${ARGN})
  orvel_csharp_assembly(${name} SOURCES_DIR "${ARG_SOURCES_DIR}" REFERENCES OrvelTestSupport ${ARG_REFERENCES}
                        SYSTEM_REFERENCES ${ARG_SYSTEM_REFERENCES} EXCLUDE_DIRS ${ARG_EXCLUDE_DIRS})
  get_target_property(assembly ${name} ORVEL_ASSEMBLY_FILE)

  orvel_managed_test_host_objects()
  # What this host loads, in the settings source its code reads (ManagedTestHostSettings.h).
  set(references ${ARG_REFERENCES})
  list(REMOVE_ITEM references OrvelEngine OrvelTestSupport)
  list(JOIN references "," joinedReferences)
  set(bundle "")
  if(ARG_ENGINE)
    set(bundle "${CMAKE_CURRENT_BINARY_DIR}/${name}Bundle")
  endif()
  orvel_c_string(assemblyText "${name}.dll")
  orvel_c_string(dataText "${ORVEL_DATA_DIR}")
  orvel_c_string(referencesText "${joinedReferences}")
  orvel_c_string(bundleText "${bundle}")
  set(settings "${CMAKE_CURRENT_BINARY_DIR}/${name}HostSettings.cpp")
  file(CONFIGURE OUTPUT "${settings}" CONTENT
"// What the ${name} test host loads.
#include \"Scripting/TestSupport/Host/ManagedTestHostSettings.h\"

const char* const kManagedTestAssembly = ${assemblyText};
const char* const kManagedTestDataFolder = ${dataText};
const char* const kManagedTestReferences = ${referencesText};
const char* const kManagedTestEngineBundle = ${bundleText};
")
  add_executable(${name}Host "${settings}")
  target_compile_options(${name}Host PRIVATE ${ORVEL_WARNINGS})
  target_link_libraries(${name}Host PRIVATE ScriptBindings Mono GTest::gtest)
  if(ARG_ENGINE)
    target_link_libraries(${name}Host PRIVATE OrvelManagedEngineTestHost)
  else()
    target_link_libraries(${name}Host PRIVATE OrvelManagedTestHost)
  endif()
  if(ARG_NATIVE_SOURCES)
    target_sources(${name}Host PRIVATE ${ARG_NATIVE_SOURCES})
  endif()
  foreach(library ${ARG_NATIVE_LIBS})
    target_link_libraries(${name}Host PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
  if(ARG_NATIVE_LIBS)
    set_target_properties(${name}Host PROPERTIES ENABLE_EXPORTS ON)
  endif()
  if(ARG_ENGINE)
    orvel_engine_test_bundle(${name} "${references}" "${ARG_ENGINE_DATA}" "${ARG_ENGINE_DATA_FILES}"
                             "${ARG_ENGINE_DATA_LINKS}")
  endif()
  add_dependencies(${name}Host ${name} OrvelEngine OrvelTestSupport)
  set_property(TARGET ${name}Host APPEND PROPERTY LINK_DEPENDS "${assembly}")
  gtest_discover_tests(${name}Host
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The engine mode of test host NAME: its bundle (Data/ with the first data file baked here and
# links to the build's assemblies and built-in resources, the application's property list) and
# the shell it starts.
function(orvel_engine_test_bundle name references extraData extraFiles extraLinks)
  set(bundle "${CMAKE_CURRENT_BINARY_DIR}/${name}Bundle")
  set(assemblies "\"OrvelEngine.dll\", \"\", \"OrvelTestSupport.dll\"")
  foreach(reference ${references})
    string(APPEND assemblies ", \"${reference}.dll\"")
  endforeach()
  string(APPEND assemblies ", \"${name}.dll\"")
  set(description "${CMAKE_CURRENT_BINARY_DIR}/${name}Bundle.txt")
  # A fragment may give the resource manager (object 7) itself, with the resources it registers.
  set(resourceManager "  object 7 ResourceManager\n")
  set(buildSettings "  object 3 BuildSettings\n    levels = [\"Scenes/Test\"]\n")
  if(extraData)
    file(STRINGS "${extraData}" ownResourceManager REGEX "^ *object 7 ResourceManager")
    if(ownResourceManager)
      set(resourceManager "")
    endif()
    # Likewise the build settings (object 3), with the levels it links.
    file(STRINGS "${extraData}" ownBuildSettings REGEX "^ *object 3 BuildSettings")
    if(ownBuildSettings)
      set(buildSettings "")
    endif()
  endif()
  file(WRITE "${description}"
"# The first data file of the ${name} engine-mode host: the global managers and an empty first scene.
file \"mainData\"
  object 1 PlayerSettings
  object 2 InputManager
${buildSettings}  object 4 QualitySettings
  object 5 TimeManager
  object 6 GraphicsSettings
${resourceManager}  object 8 TagManager
  object 9 MonoManager
    m_AssemblyNames = [${assemblies}]
  object 12 DelayedCallManager
  object 13 AudioManager
  object 14 PhysicsManager
  object 15 Physics2DSettings
  object 99 NavMeshLayers
  object 98 MasterServerInterface
")
  if(extraData)
    file(READ "${extraData}" extraText)
    file(APPEND "${description}" "${extraText}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${extraData}")
  endif()
  # Files the fragment's text("<name>Data/<file>") values read, copied beside the description.
  set(copiedFiles "")
  foreach(extraFile ${extraFiles})
    get_filename_component(extraFileName "${extraFile}" NAME)
    configure_file("${extraFile}" "${CMAKE_CURRENT_BINARY_DIR}/${name}Data/${extraFileName}" COPYONLY)
    list(APPEND copiedFiles "${CMAKE_CURRENT_BINARY_DIR}/${name}Data/${extraFileName}")
  endforeach()
  set(links "")
  foreach(entry Managed lib "orvel default resources" Resources ${extraLinks})
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E create_symlink "${ORVEL_DATA_DIR}/${entry}" "${bundle}/Data/${entry}")
  endforeach()
  add_custom_command(OUTPUT "${bundle}/Data/mainData"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${bundle}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Data"
    ${links}
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/Classes/Info.conf" "${bundle}/Info.conf"
    COMMAND orvel-databuilder "${description}" "${bundle}/Data"
    DEPENDS orvel-databuilder "${description}" ${copiedFiles}
    COMMENT "Baking the bundle of the ${name} engine-mode host" VERBATIM)
  add_custom_target(${name}Bundle DEPENDS "${bundle}/Data/mainData")
  add_dependencies(${name}Bundle OrvelDefaultResources)
  add_dependencies(${name}Host ${name}Bundle)
  target_link_libraries(${name}Host PRIVATE OrvelEngineTestHost FoundationTestSupport)
  set_target_properties(${name}Host PROPERTIES ENABLE_EXPORTS ON)
endfunction()
