# Shared build settings of the project's own targets.

if(OUTPOST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Under the sanitizers the project's libraries (the engine, the game, the
# programs' shared parts: everything the tests run) are compiled at -O1, the
# tests themselves at the build type's level: the suite then runs in less
# than half the time, for a build about a tenth longer. Switch it off to
# step through the libraries at -O0.
option(OUTPOST_SANITIZE_LIBRARIES_O1 "With OUTPOST_SANITIZE, compile the project's libraries at -O1" ON)
function(outpost_sanitized_libraries_o1 dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    outpost_sanitized_libraries_o1(${subdir})
  endforeach()
endfunction()

# Every build of project code warns with -Wall -Wextra; third-party headers
# come in as SYSTEM includes and are not affected. Warnings are errors with
# OUTPOST_WERROR, which the presets (and so CI) switch on. It is off by
# default so that a build with other flags or another compiler version (a
# packager's plain Release build at -O3) is not stopped by a false warning
# that the presets never see.
function(outpost_warnings target)
  # GCC 12 raises false -Wrestrict errors on std::string concatenation at -O3.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict> $<$<BOOL:${OUTPOST_WERROR}>:-Werror>)
endfunction()

# outpost_library(NAME DIR [DEPS ...]): a static library from every .cpp in DIR
# (new files are picked up at the next build without touching CMake).
function(outpost_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    outpost_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# outpost_test(NAME DIRS dir... DEPS lib...): one GoogleTest program from every
# .cpp in the given folders (relative to the calling CMakeLists.txt).
function(outpost_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} outpost_test_support GTest::gtest GTest::gmock)
  outpost_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "OUTPOST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Links the game library whole: components register themselves from their own
# source files, and a plain static link would drop files nothing refers to.
# A program of the game also gets the top of the engine (every module and
# RegisterEngineComponents).
function(outpost_link_game target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,outpost_game>" outpost_engine_all)
endfunction()

# Links only the game's state library, whole (its records and components
# register themselves): for programs that read and write saves and nothing else.
function(outpost_link_game_state target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,outpost_game_state>")
endfunction()

# Unity builds (CMAKE_UNITY_BUILD, on in the sanitizer preset; the release
# preset batches only the tests, OUTPOST_UNITY_TESTS) compile a target's
# sources a batch at a time, so the headers they share are read once per
# batch. A file that defines a file-local name another file of its target
# defines as well (a helper in an anonymous namespace, a constant) cannot
# share a batch with it: outpost_compile_alone(FILE...) keeps such files out
# of the batches. Call it where the target is defined. The files of a batch
# count as headers to GCC, which then warns that a class declared there
# uses a file-local type; that holds for a header, not for a batch.
if(CMAKE_UNITY_BUILD OR OUTPOST_UNITY_TESTS)
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()
function(outpost_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()


# Tests never see the user's own folders. Every test runs with HOME set to a
# folder of its own, <build>/test-homes/<test name>, emptied each time ctest
# reads the tests, and with the XDG folder variables, OUTPOST_DATA_DIR and
# LANGUAGE (the texts' language list, which a desktop may set)
# unset: a test, or a program it starts, that does not name its own folders
# finds a fresh account's empty ones in the build tree. Tests that set their
# own folders (an override, a variable for a child process) keep them.
#
# outpost_isolate_tests(), called in a CMakeLists.txt that defines tests,
# does this for that folder's tests once the folder has been read: those of
# add_test and those gtest_discover_tests finds when ctest runs. A test
# program's own additions to the environment go in its target property
# OUTPOST_TEST_ENVIRONMENT_MODIFICATION (a list of ENVIRONMENT_MODIFICATION
# entries), not in the PROPERTIES of gtest_discover_tests, which would be
# overwritten. A folder that defines tests without the call stops the
# configuration.
set(OUTPOST_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
set(OUTPOST_TEST_ISOLATION
  "XDG_CONFIG_HOME=unset:" "XDG_DATA_HOME=unset:" "XDG_STATE_HOME=unset:" "XDG_CACHE_HOME=unset:"
  "OUTPOST_DATA_DIR=unset:" "LANGUAGE=unset:")

function(outpost_isolate_tests)
  set_property(DIRECTORY PROPERTY OUTPOST_TESTS_ISOLATED ON)
  cmake_language(DEFER CALL _outpost_isolate_directory_tests)
endfunction()

# The folder of a test: its name with anything but letters, digits, '.', '_'
# and '-' made '_'. The same rule is written into the ctest include file below.
function(_outpost_test_home out test)
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" name "${test}")
  set(${out} "${OUTPOST_TEST_HOMES}/${name}" PARENT_SCOPE)
endfunction()

function(_outpost_isolate_directory_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  string(CONCAT script
    "# Written by outpost_isolate_tests (cmake/Outpost.cmake): every test of this\n"
    "# folder gets an empty HOME of its own; see there.\n"
    "function(_outpost_fresh_home out test)\n"
    "  string(REGEX REPLACE \"[^A-Za-z0-9_.-]\" \"_\" name \"\${test}\")\n"
    "  set(home \"${OUTPOST_TEST_HOMES}/\${name}\")\n"
    "  file(REMOVE_RECURSE \"\${home}\")\n"
    "  file(MAKE_DIRECTORY \"\${home}\")\n"
    "  set(\${out} \"\${home}\" PARENT_SCOPE)\n"
    "endfunction()\n")
  # The tests of add_test exist now: their environment is set here, their
  # folders are emptied when ctest reads this folder.
  foreach(test ${tests})
    _outpost_test_home(home "${test}")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "HOME=set:${home}" ${OUTPOST_TEST_ISOLATION})
    string(APPEND script "_outpost_fresh_home(home [==[${test}]==])\n")
  endforeach()
  # gtest_discover_tests lists a program's tests in <target>_TESTS when
  # ctest reads its include file, which comes before this one.
  list(JOIN OUTPOST_TEST_ISOLATION ";" isolation)
  foreach(file ${includes})
    if(NOT file MATCHES "/([^/]+)\\[[0-9]+\\]_include\\.cmake$")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    get_target_property(extra ${target} OUTPOST_TEST_ENVIRONMENT_MODIFICATION)
    set(mods "${isolation}")
    if(extra)
      list(JOIN extra ";" extra)
      string(APPEND mods ";${extra}")
    endif()
    string(APPEND script
      "foreach(test IN LISTS ${target}_TESTS)\n"
      "  _outpost_fresh_home(home \"\${test}\")\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION \"HOME=set:\${home};${mods}\")\n"
      "endforeach()\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/outpost_test_homes.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# At the end of the configuration: every folder that defines tests isolates them.
function(_outpost_check_test_isolation dir)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  get_property(includes DIRECTORY ${dir} PROPERTY TEST_INCLUDE_FILES)
  get_property(isolated DIRECTORY ${dir} PROPERTY OUTPOST_TESTS_ISOLATED)
  if((tests OR includes) AND NOT isolated)
    message(FATAL_ERROR "${dir} defines tests without outpost_isolate_tests() (cmake/Outpost.cmake): "
                        "they would run with the user's HOME")
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    _outpost_check_test_isolation(${subdir})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _outpost_check_test_isolation ${CMAKE_SOURCE_DIR})
