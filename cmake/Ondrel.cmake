# Build rules shared by every folder of the project.
#
# Each folder is one static library whose sources are globbed, so adding a file never
# touches a shared list; its tests live in tests/ and build into one binary per folder.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

find_program(ONDREL_CCACHE ccache)
if(ONDREL_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ONDREL_CCACHE})
endif()

# lld links the large test binaries in a fraction of the default linker's time.
find_program(ONDREL_LLD ld.lld)
if(ONDREL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The sanitizer and fuzz builds keep line tables only: enough for the sanitizers' reports,
# at a fraction of the cost of full debug information. ONDREL_FULL_DEBUG_INFO gives them, the
# test sources included, full debug information, for stepping through a failure in a debugger.
option(ONDREL_FULL_DEBUG_INFO "Full debug information in the sanitizer and fuzz builds" OFF)
if((ONDREL_SANITIZE OR ONDREL_SANITIZE_THREAD OR ONDREL_FUZZ) AND NOT ONDREL_FULL_DEBUG_INFO)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
  else()
    set(CMAKE_CXX_FLAGS_DEBUG "-g1")
  endif()
endif()

# Deliverables and tools side by side: this is the program's folder at run time.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
# The programs load the libLinkdesk.so of their own folder (the tests' copies of a program,
# elsewhere, that of the build) before any LD_LIBRARY_PATH names: a library of another build
# or installation never loads into them. The loader reads DT_RPATH before LD_LIBRARY_PATH,
# DT_RUNPATH (the linkers' default) only after it.
set(CMAKE_BUILD_RPATH "\$ORIGIN")
set(CMAKE_INSTALL_RPATH "\$ORIGIN")
add_link_options(LINKER:--disable-new-dtags)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(ONDREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${ONDREL_GENERATED_DIR})

# Warnings fail the build only where the test command and CI build (ONDREL_WERROR): a user's
# build, of any build type, compiles with whatever warnings a newer compiler adds.
add_compile_options(-Wall -Wextra)
if(ONDREL_WERROR)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ collects its own garbage whenever its heap has grown by a small share since the last
  # collection: on the project's large unity sources that is a twentieth of the compile time.
  # It collects only past a heap of half a gigabyte here (a unity source peaks at about one).
  add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=524288)
  # g++ 12 reports overlaps that cannot happen in inlined std::string assignments at -O3.
  add_compile_options(-Wno-restrict)
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12, optimising, also reports reads past the end of a source of the library's own
    # vector insertions (a known fault of its range analysis of inlined code, not of ours).
    add_compile_options(-Wno-stringop-overread)
  endif()
endif()
if(ONDREL_SANITIZE OR ONDREL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ONDREL_SANITIZE_THREAD)
  if(ONDREL_SANITIZE OR ONDREL_FUZZ)
    message(FATAL_ERROR "ONDREL_SANITIZE_THREAD excludes ONDREL_SANITIZE and ONDREL_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(ONDREL_FUZZ)
  # Coverage for libFuzzer everywhere; only the fuzz targets link its driver. Optimised
  # (-O1): without it every inline library function is an instrumented call of its own, and
  # libFuzzer's bookkeeping of the setup of each input costs as much as running it.
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

# The targets compile with their own options on top of the build's (optimisation, sanitizers),
# and therefore without the libraries' precompiled header, made with the build's options
# (a header precompiled with other options is refused or gives other code).
function(_ondrel_compile_with_options options)
  foreach(_target ${ARGN})
    target_compile_options(${_target} PRIVATE ${options})
    set_target_properties(${_target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()

# ondrel_fuzz_plain(TARGET...): in the fuzz build, the targets that no fuzz target feeds its
# input through (the windowing toolkit's upper layers and the seed writers) compile
# without instrumentation and unoptimised: instrumented, they would cost
# the build several times as long and check nothing the fuzzers reach.
function(ondrel_fuzz_plain)
  if(ONDREL_FUZZ)
    _ondrel_compile_with_options("-fno-sanitize=all;-O0" ${ARGN})
  endif()
endfunction()

# ondrel_fuzz_harness(TARGET...): in the fuzz build, the test support that fuzz targets drive
# the code under test with (stand-in sessions and hosts, recorders, renderers) compiles
# without sanitizers and coverage: the fuzzers check the code it drives, whose own
# instrumentation still catches a fault in the memory the support hands it. It stays
# optimised like the instrumented code, so that each input runs as fast.
function(ondrel_fuzz_harness)
  if(ONDREL_FUZZ)
    _ondrel_compile_with_options(-fno-sanitize=all ${ARGN})
  endif()
endfunction()

# ondrel_pixel_code(TARGET...): the libraries that fill, copy and compose windows' pixels,
# and the test support that reads them back from the X server and compares them, compile
# optimised (-O1) in the sanitizer builds, every check kept: unoptimised, each pixel of a
# picture made, filled or freed is a chain of calls through the pixel vectors' allocator, a
# third of the time of the tests that show windows.
function(ondrel_pixel_code)
  if(ONDREL_SANITIZE OR ONDREL_SANITIZE_THREAD)
    _ondrel_compile_with_options(-O1 ${ARGN})
  endif()
endfunction()

# ondrel_build_tool(TARGET...): the build's own tools, run while building, compile without
# instrumentation and unoptimised in the fuzz and ThreadSanitizer builds, which check neither
# (the sanitizer build, whose tests run them, keeps them checked).
function(ondrel_build_tool)
  if(ONDREL_FUZZ OR ONDREL_SANITIZE_THREAD)
    _ondrel_compile_with_options("-fno-sanitize=all;-O0;-g0" ${ARGN})
  endif()
endfunction()

# Unity builds: each library and test binary compiles its sources in batches, one
# translation unit per batch, so the heavy headers are parsed once per batch instead of
# once per file. File-local names must therefore differ between the files of a folder.
# By default a batch is the whole target (0): a cold build on a small machine takes a
# third less time than with batches of 16, which suit rebuilds after small edits.
option(ONDREL_UNITY "Compile each target's sources in unity batches" ON)
set(ONDREL_UNITY_BATCH 0 CACHE STRING "Sources per unity batch (0: the whole target)")
if(ONDREL_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ONDREL_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ takes a type of an anonymous namespace in an included source for one of a
    # header, and warns when a test fixture derives from it.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

if(ONDREL_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()

# GoogleTest's headers cost a second and a half of parsing in every test binary: they are
# precompiled once, in a small executable of their own (the test binaries are executables
# too, and a precompiled header serves only code compiled with the same flags), and every
# test binary takes them from there (ondrel_tests). ccache caches such compilations when
# it may ignore the time stamps of the header and of what it includes and the macros it
# leaves undefined, when g++ names the header in its preprocessed output and clang writes
# no time stamp into the header.
# In the sanitizer builds the test binaries' own sources are checked by AddressSanitizer
# alone: the code under test, in the libraries, keeps UndefinedBehaviorSanitizer's checks
# too, which in the tests' macros would double the time they take to compile. Nor does
# AddressSanitizer poison each of their locals when its scope ends (the libraries' locals
# it still does): the temporaries of the tests' macros made that a third of the time they
# took to compile. They carry no debug information either (a fifth of their compile time;
# ONDREL_FULL_DEBUG_INFO keeps it): a failed assertion names its own file and line, and the
# libraries' frames in a sanitizer's report keep theirs.
# g++ checks the tests' memory accesses through calls of the sanitizer's run-time library in
# place of inline checks (the same checks): less code to generate for the tests' large
# function bodies, which take little of the tests' run time.
set(ONDREL_TEST_COMPILE_OPTIONS)
if(ONDREL_SANITIZE)
  set(ONDREL_TEST_COMPILE_OPTIONS -fno-sanitize=undefined -fno-sanitize-address-use-after-scope)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND ONDREL_TEST_COMPILE_OPTIONS --param=asan-instrumentation-with-call-threshold=0)
  endif()
endif()
if((ONDREL_SANITIZE OR ONDREL_SANITIZE_THREAD) AND NOT ONDREL_FULL_DEBUG_INFO)
  list(APPEND ONDREL_TEST_COMPILE_OPTIONS -g0)
endif()

# The standard library's headers that the project's sources use most: the libraries' and the
# test binaries' precompiled headers hold them.
set(ONDREL_STANDARD_PCH_HEADERS
    <algorithm> <array> <atomic> <charconv> <chrono> <condition_variable> <cstddef> <cstdint>
    <cstring> <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set>
    <span> <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

option(ONDREL_TEST_PCH "Precompile GoogleTest's headers once for all test binaries" ON)
if(ONDREL_TESTS AND ONDREL_TEST_PCH)
  set(_pch_source ${PROJECT_BINARY_DIR}/ondrel_test_pch.cpp)
  file(CONFIGURE OUTPUT ${_pch_source}
       CONTENT "// Holds the precompiled GoogleTest headers that the test binaries share.\n")
  add_executable(ondrel_test_pch ${_pch_source})
  target_link_libraries(ondrel_test_pch PRIVATE GTest::gmock GTest::gtest_main)
  # With them, the standard headers that GoogleTest leaves out, which the tests' sources and
  # the project's headers they include would parse again in every test binary.
  target_precompile_headers(ondrel_test_pch PRIVATE ${ONDREL_STANDARD_PCH_HEADERS}
                                                    <gmock/gmock.h> <gtest/gtest.h>)
  # Threads' compile option (_REENTRANT) must be the same in the header and its users: some
  # test binaries get it from the libraries they use, so all have it.
  target_compile_options(ondrel_test_pch PRIVATE -pthread ${ONDREL_TEST_COMPILE_OPTIONS})
  set_target_properties(ondrel_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                   ${PROJECT_BINARY_DIR}/tests/pch)
endif()

# Every test binary's main function (test_main.cpp) pins the ANSI code page and gives
# fontconfig the tests' own configuration, which names only the fonts of the test packages.
if(ONDREL_TESTS)
  set(ONDREL_TEST_FONT_CACHE ${PROJECT_BINARY_DIR}/test-fonts/cache)
  set(ONDREL_TEST_FONTCONFIG_FILE ${PROJECT_BINARY_DIR}/test-fonts/fonts.conf)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/test_fonts.conf.in ${ONDREL_TEST_FONTCONFIG_FILE} @ONLY)
  add_library(ondrel_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
  target_link_libraries(ondrel_test_main PUBLIC GTest::gtest)
  target_compile_definitions(ondrel_test_main PRIVATE
                             ONDREL_TEST_FONTCONFIG_FILE="${ONDREL_TEST_FONTCONFIG_FILE}")
endif()

# ondrel_use_test_pch(TARGET): a test binary made outside ondrel_tests compiles with the
# test binaries' options and their shared precompiled header too, and has their main.
function(ondrel_use_test_pch target)
  target_compile_options(${target} PRIVATE ${ONDREL_TEST_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE ondrel_test_main)
  if(NOT TARGET ondrel_test_pch)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ondrel_test_pch)
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# The standard library's headers cost the libraries' unity sources about three seconds of
# parsing each in the sanitizer builds: they are precompiled once, in a small library of their
# own, and every library takes them from there (ondrel_use_library_pch). In the fuzz build the
# plainly compiled targets, whose options differ, go without (ondrel_fuzz_plain).
option(ONDREL_LIBRARY_PCH "Precompile the standard library's headers once for all libraries" ON)
if(ONDREL_LIBRARY_PCH)
  set(_pch_source ${PROJECT_BINARY_DIR}/ondrel_library_pch.cpp)
  file(CONFIGURE OUTPUT ${_pch_source}
       CONTENT "// Holds the precompiled standard headers that the libraries share.\n")
  add_library(ondrel_library_pch STATIC ${_pch_source})
  target_precompile_headers(ondrel_library_pch PRIVATE ${ONDREL_STANDARD_PCH_HEADERS})
  # The same compile option for threads in the header and its users (see the tests' header).
  target_compile_options(ondrel_library_pch PRIVATE -pthread)
endif()

# ondrel_use_library_pch(TARGET): a library compiles with the shared precompiled standard
# headers.
function(ondrel_use_library_pch target)
  if(NOT TARGET ondrel_library_pch)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ondrel_library_pch)
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# ondrel_without_interposition(TARGET): calls between the library's own functions stay
# direct and may be inlined. g++ otherwise assumes that any of them may be replaced at load
# time, which position-independent code allows but nothing here does (clang assumes the same
# by default). The shared precompiled header would bring back g++'s default, so the library
# goes without it.
function(ondrel_without_interposition target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  endif()
endfunction()

if((ONDREL_TESTS AND ONDREL_TEST_PCH OR TARGET ondrel_library_pch) AND ONDREL_CCACHE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    if(TARGET ondrel_test_pch)
      target_compile_options(ondrel_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    if(TARGET ondrel_library_pch)
      target_compile_options(ondrel_library_pch PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ONDREL_CCACHE})
endif()

# Libraries and the shared library that holds them
#
# A shared library of ondrel_shared_library (Linkdesk) holds whole the static libraries it
# depends on, so a process has each of them once, inside it. The rule that keeps it so:
#
#   A target that links a shared library takes every archive that library holds from it,
#   never as an archive of its own.
#
# A library defined after such a shared library may still name the archives it uses in its
# DEPS (the emulation, its screen and its display name the foundation, the key maps and the
# platform libraries, and run without Linkdesk in their tests, tools and fuzz targets).
# ondrel_library marks each such dependency as held: it is linked into a target only when
# that target does not reach the holding library. A process that links the holder beside
# such a library (the terminal session, the program) gets those archives from the holder.
# When every folder is read, each target that reaches a shared library is marked with
# ONDREL_LINKS_<library>, which drops the held dependencies from its link line, and
# configuring fails when a target still reaches a held archive by another route.

# The form of a dependency on `library` that `holder` holds (see above).
function(_ondrel_held_dependency out library holder)
  set(${out} "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:ONDREL_LINKS_${holder}>>>:${library}>"
      PARENT_SCOPE)
endfunction()

# The dependencies as a library declares them: those that a shared library holds become
# held dependencies.
function(_ondrel_declared_dependencies out)
  get_property(_shared GLOBAL PROPERTY ONDREL_SHARED_LIBRARIES)
  set(_declared)
  foreach(_dependency ${ARGN})
    set(_item ${_dependency})
    foreach(_holder ${_shared})
      get_target_property(_embedded ${_holder} ONDREL_EMBEDDED_ARCHIVES)
      if(_dependency IN_LIST _embedded)
        _ondrel_held_dependency(_item ${_dependency} ${_holder})
        break()
      endif()
    endforeach()
    list(APPEND _declared "${_item}")
  endforeach()
  set(${out} ${_declared} PARENT_SCOPE)
endfunction()

# ondrel_library(NAME [DEPS lib...] [SOURCES extra...])
# A static library of the *.cpp files of the calling folder.
function(ondrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  _ondrel_declared_dependencies(_dependencies ${ARG_DEPS})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources AND NOT ARG_SOURCES)
    # A folder of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${ONDREL_GENERATED_DIR})
    target_link_libraries(${name} INTERFACE ${_dependencies})
    return()
  endif()
  add_library(${name} STATIC ${_sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ONDREL_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${_dependencies})
  ondrel_use_library_pch(${name})
endfunction()

# The project's libraries that the given link items reach, directly or through the link
# interfaces of the static and header-only libraries among them (a shared library's own
# dependencies are its own: not walked). A held dependency counts only when its holder is
# not reached. Imported targets are left out.
function(_ondrel_reached_libraries out)
  set(_pending ${ARGN})
  set(_seen)
  set(_held)
  while(_pending OR _held)
    if(NOT _pending)
      # Every plain item is walked: the held ones whose holder was not reached follow.
      foreach(_entry ${_held})
        string(REPLACE "|" ";" _pair "${_entry}")
        list(GET _pair 0 _holder)
        list(GET _pair 1 _library)
        if(NOT _holder IN_LIST _seen)
          list(APPEND _pending ${_library})
        endif()
      endforeach()
      set(_held)
      continue()
    endif()
    list(POP_FRONT _pending _item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _item "${_item}")
    if(_item MATCHES "^\\$<\\$<NOT:\\$<BOOL:\\$<TARGET_PROPERTY:ONDREL_LINKS_([A-Za-z0-9_]+)>>>:([A-Za-z0-9_]+)>$")
      list(APPEND _held "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
      continue()
    endif()
    if(NOT TARGET ${_item} OR _item IN_LIST _seen)
      continue()
    endif()
    get_target_property(_imported ${_item} IMPORTED)
    if(_imported)
      continue()
    endif()
    list(APPEND _seen ${_item})
    get_target_property(_type ${_item} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY" OR _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_dependencies ${_item} INTERFACE_LINK_LIBRARIES)
      if(_dependencies)
        list(APPEND _pending ${_dependencies})
      endif()
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# The static libraries of the project that the given targets need, themselves included,
# found through their link interfaces (header-only folders are walked, not returned).
function(_ondrel_static_closure out)
  _ondrel_reached_libraries(_reached ${ARGN})
  set(_static)
  foreach(_item ${_reached})
    get_target_property(_type ${_item} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY")
      list(APPEND _static ${_item})
    endif()
  endforeach()
  set(${out} ${_static} PARENT_SCOPE)
endfunction()

# ondrel_shared_library(NAME [DEPS lib...] [SOURCES extra...])
# A shared library libNAME.so, in the program's folder, of the *.cpp files of the calling
# folder. The project's static libraries it depends on (DEPS and everything below them)
# are linked into it whole, so that a process holds each of them once, inside the shared
# library: its users get those libraries' headers and their code from it, never their
# archives again (see the rule above). Symbols keep the default visibility, so everything
# the embedded libraries define is exported; no other copy of them may be linked beside it.
function(ondrel_shared_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} SHARED ${_sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ONDREL_GENERATED_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  ondrel_use_library_pch(${name})
  # Each embedded archive is named once between --whole-archive marks, ahead of the
  # objects; its plain occurrences on the link line then add nothing. (CMake's own
  # WHOLE_ARCHIVE feature repeats archives that take part in dependency cycles, which
  # would define their symbols twice.)
  _ondrel_static_closure(_embedded ${ARG_DEPS})
  set(_archives)
  foreach(_library ${_embedded})
    list(APPEND _archives $<TARGET_FILE:${_library}>)
  endforeach()
  target_link_options(${name} PRIVATE LINKER:--push-state,--whole-archive ${_archives}
                      LINKER:--pop-state)
  foreach(_library ${_embedded})
    target_include_directories(${name} INTERFACE
                               $<TARGET_PROPERTY:${_library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set_property(TARGET ${name} PROPERTY ONDREL_EMBEDDED_ARCHIVES ${_embedded})
  set_property(GLOBAL APPEND PROPERTY ONDREL_SHARED_LIBRARIES ${name})
endfunction()

# ondrel_library_part(NAME OF shared)
# The *.cpp files of the calling folder compiled into the shared library `shared`: a folder
# of its own (its own place in the code map, its own tests) inside one deliverable. NAME is
# an interface target that links the shared library, for the folder's tests.
function(ondrel_library_part name)
  cmake_parse_arguments(ARG "" "OF" "" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${ARG_OF} PRIVATE ${_sources})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_OF})
endfunction()

# Every target of the directory and of the directories below it.
function(_ondrel_targets_below directory out)
  get_property(_targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(_subdirectory ${_subdirectories})
    _ondrel_targets_below(${_subdirectory} _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Marks every target that reaches a shared library of ondrel_shared_library, so that its
# held dependencies drop out (see the rule above), and fails the configuration when such a
# target still reaches one of the archives that library holds: the process would hold two
# copies of every global of that archive. Runs once every folder is read.
function(_ondrel_check_embedded_links)
  get_property(_shared GLOBAL PROPERTY ONDREL_SHARED_LIBRARIES)
  if(NOT _shared)
    return()
  endif()
  _ondrel_targets_below(${PROJECT_SOURCE_DIR} _targets)
  set(_faults)
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_target IN_LIST _shared OR _type STREQUAL "UTILITY" OR _type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(_links ${_target} LINK_LIBRARIES)
    if(NOT _links)
      set(_links)
    endif()
    _ondrel_reached_libraries(_closure ${_links})
    foreach(_library ${_shared})
      if(NOT _library IN_LIST _closure)
        continue()
      endif()
      set_property(TARGET ${_target} PROPERTY ONDREL_LINKS_${_library} ON)
      get_target_property(_embedded ${_library} ONDREL_EMBEDDED_ARCHIVES)
      set(_twice)
      foreach(_archive ${_embedded})
        if(_archive IN_LIST _closure)
          list(APPEND _twice ${_archive})
        endif()
      endforeach()
      if(_twice)
        list(JOIN _twice ", " _names)
        list(APPEND _faults "${_target} links ${_library} and also ${_names}, which ${_library} holds")
      endif()
    endforeach()
  endforeach()
  if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "Libraries linked twice (list ${_shared} in DEPS instead):\n  ${_text}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _ondrel_check_embedded_links)

# ondrel_tsan_suites(BINARY FILTER pattern... [SOURCES file...] [SECONDS n])
# The threading suites of the folder's test binary BINARY (made by ondrel_tests above this
# call), for the ThreadSanitizer configuration; elsewhere the call does nothing. The CTest
# test BINARY_tsan, labelled "tsan", runs the tests that the FILTER patterns (GoogleTest
# filter patterns) pick. The binary holds only the SOURCES among the folder's tests/*.cpp
# (relative to the folder; without SOURCES, all of them), so that the sanitizer build
# compiles no test it does not run. The test BINARY_tsan_filter, also labelled "tsan",
# fails when a pattern selects no test of the binary (check_test_filter.cmake). The target
# tsan_tests builds every binary that a "tsan" test runs. SECONDS, for the suites that run
# longest, is about how long they run (see ondrel_tests).
if(ONDREL_TESTS AND ONDREL_SANITIZE_THREAD)
  add_custom_target(tsan_tests)
endif()
function(ondrel_tsan_suites binary)
  if(NOT ONDREL_TESTS OR NOT ONDREL_SANITIZE_THREAD)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "FILTER;SOURCES" ${ARGN})
  if(NOT TARGET ${binary} OR NOT ARG_FILTER)
    message(FATAL_ERROR "ondrel_tsan_suites(${binary}): needs FILTER, after the binary is made")
  endif()
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    foreach(_source ${ARG_SOURCES})
      if(NOT EXISTS ${_source})
        message(FATAL_ERROR "ondrel_tsan_suites(${binary}): ${_source} does not exist")
      endif()
    endforeach()
    get_target_property(_all ${binary} SOURCES)
    set(_kept)
    foreach(_source ${_all})
      get_filename_component(_folder ${_source} DIRECTORY)
      if(NOT _folder STREQUAL "${CMAKE_CURRENT_SOURCE_DIR}/tests" OR _source IN_LIST ARG_SOURCES)
        list(APPEND _kept ${_source})
      endif()
    endforeach()
    set_property(TARGET ${binary} PROPERTY SOURCES ${_kept})
  endif()
  list(JOIN ARG_FILTER ":" _filter)
  add_test(NAME ${binary}_tsan COMMAND ${binary} --gtest_brief=1 --gtest_filter=${_filter})
  set_tests_properties(${binary}_tsan PROPERTIES LABELS tsan TIMEOUT 900)
  if(ARG_SECONDS)
    set_tests_properties(${binary}_tsan PROPERTIES COST ${ARG_SECONDS})
  endif()
  add_test(NAME ${binary}_tsan_filter
           COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${binary}> -DFILTER=${_filter}
                   -P ${PROJECT_SOURCE_DIR}/cmake/check_test_filter.cmake)
  set_tests_properties(${binary}_tsan_filter PROPERTIES LABELS tsan TIMEOUT 120)
  add_dependencies(tsan_tests ${binary})
endfunction()

# ondrel_tests(NAME [DEPS lib...] [SECONDS n])
# One GoogleTest binary NAME_tests of the folder's tests/*.cpp, labelled NAME in CTest.
# SECONDS, for the binaries that run longest, is about how long it runs: CTest starts the
# costliest first, and a build folder without measured costs would start them in folder
# order, a long binary last running alone at the end.
function(ondrel_tests name)
  if(NOT ONDREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name}_tests ${_sources})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest)
  ondrel_use_test_pch(${name}_tests)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # The tests find their fixtures below their own folder, wherever they run from and however
  # the compiler spells source paths (a compiler cache may make __FILE__ relative).
  target_compile_definitions(${name}_tests PRIVATE
                             ONDREL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  # One CTest test per binary: a process per test case would cost a sanitizer start-up
  # each, which adds up to minutes over the whole project.
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT 900)
  if(ARG_SECONDS)
    set_tests_properties(${name} PROPERTIES COST ${ARG_SECONDS})
  endif()
endfunction()

# ondrel_x11_tests(NAME SOURCES file... [DEPS lib...] [SECONDS n] [TEST test] [LABEL label])
# A test binary of windows shown on an X server of the binary's own (Xvfb, bare or under a
# window manager): the sources with the X11 test support (platform_x11_testing) and the
# libraries named, its fixtures in the calling folder's tests/ (ONDREL_TEST_SOURCE_DIR),
# registered with CTest as TEST (NAME unless given) and labelled LABEL (the test's name
# unless given: the folder's label puts it beside the folder's other tests).
function(ondrel_x11_tests name)
  if(NOT ONDREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS;TEST;LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TEST)
    set(ARG_TEST ${name})
  endif()
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${ARG_TEST})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_x11_testing GTest::gmock
                        GTest::gtest)
  ondrel_use_test_pch(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
                             ONDREL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  add_test(NAME ${ARG_TEST} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${ARG_TEST} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 900)
  if(ARG_SECONDS)
    set_tests_properties(${ARG_TEST} PROPERTIES COST ${ARG_SECONDS})
  endif()
endfunction()

# ondrel_window_manager_test(NAME TARGET LABEL FILTER [SECONDS n])
# The X server tests of the test binary TARGET that FILTER (a GoogleTest filter) picks, run
# again with a window manager (openbox) on their server, as a person's desktop has one: the
# sizes, places, stacking and focus it decides differ from those of a bare server. The test
# NAME is labelled LABEL. SECONDS is about how long it runs (see ondrel_tests).
function(ondrel_window_manager_test name target label filter)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "" ${ARGN})
  add_test(NAME ${name} COMMAND ${target} --gtest_brief=1 --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 900
                       ENVIRONMENT ONDREL_X11_WINDOW_MANAGER=openbox RESOURCE_LOCK ${target})
  if(ARG_SECONDS)
    set_tests_properties(${name} PROPERTIES COST ${ARG_SECONDS})
  endif()
  # The bare run of the same binary waits for it: two runs of one binary's windows at once
  # double the load that their focus and timing tests meet.
  if(TEST ${label})
    set_tests_properties(${label} PROPERTIES RESOURCE_LOCK ${target})
  endif()
endfunction()

# ondrel_benchmark_only(TARGET...): benchmarks that no test runs. Their numbers come from a
# build without sanitizers, so the sanitizer builds (the tests') make them only on request.
function(ondrel_benchmark_only)
  if(ONDREL_SANITIZE OR ONDREL_SANITIZE_THREAD)
    set_target_properties(${ARGN} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# ondrel_fuzzers(NAME [LIBRARY lib] [DEPS lib...])
# One libFuzzer target NAME_fuzz_STEM for each fuzz/STEM.cpp of the folder, built only
# with ONDREL_FUZZ (clang). scripts/fuzz runs them for a bounded time, seeded from
# fuzz/STEM/ when that folder exists. The targets link the library NAME, or LIBRARY in its
# place: a small library of just the readers they feed, where NAME would bring a stack of
# libraries (the windows, dialogs and controls) that no fuzz input reaches and that the
# fuzz build would otherwise compile instrumented.
function(ondrel_fuzzers name)
  if(NOT ONDREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LIBRARY" "DEPS" ${ARGN})
  if(NOT ARG_LIBRARY)
    set(ARG_LIBRARY ${name})
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(_source ${_sources})
    get_filename_component(_stem ${_source} NAME_WE)
    set(_target ${name}_fuzz_${_stem})
    add_executable(${_target} ${_source})
    target_link_libraries(${_target} PRIVATE ${ARG_LIBRARY} ${ARG_DEPS})
    target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY ONDREL_FUZZ_MANIFEST
                 "$<TARGET_FILE:${_target}> ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${_stem}")
    set_property(GLOBAL APPEND PROPERTY ONDREL_FUZZ_TARGETS ${_target})
  endforeach()
endfunction()

# ondrel_fuzz_library(NAME SOURCES file... DEPS lib...)
# In the fuzz build only, a static library NAME of the given sources (relative to the
# calling folder) on the given libraries: what a folder's fuzz targets link as the LIBRARY
# of ondrel_fuzzers in place of the folder's own library.
function(ondrel_fuzz_library name)
  if(NOT ONDREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ONDREL_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Writes build/fuzz/targets.txt: one line per fuzz target, its binary and its seed folder;
# the target fuzz_targets builds the fuzz targets and nothing else.
function(ondrel_write_fuzz_manifest)
  if(NOT ONDREL_FUZZ)
    return()
  endif()
  get_property(_targets GLOBAL PROPERTY ONDREL_FUZZ_TARGETS)
  add_custom_target(fuzz_targets DEPENDS ${_targets})
  get_property(_lines GLOBAL PROPERTY ONDREL_FUZZ_MANIFEST)
  list(JOIN _lines "\n" _content)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz/targets.txt CONTENT "${_content}\n")
endfunction()

# ondrel_message_table(TARGET tgt SOURCE file.mc NAME tableName HEADER relative/path.h)
# Compiles a message-table source with the msgtable tool: the header (the table's extern
# declaration and one constant per symbolic name) goes to ${ONDREL_GENERATED_DIR}/HEADER,
# the table itself is compiled into TARGET.
function(ondrel_message_table)
  cmake_parse_arguments(ARG "" "TARGET;SOURCE;NAME;HEADER" "" ${ARGN})
  foreach(_argument TARGET SOURCE NAME HEADER)
    if(NOT ARG_${_argument})
      message(FATAL_ERROR "ondrel_message_table: ${_argument} is missing")
    endif()
  endforeach()
  get_filename_component(_source ${ARG_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_header ${ONDREL_GENERATED_DIR}/${ARG_HEADER})
  set(_table ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.cpp)
  get_filename_component(_header_dir ${_header} DIRECTORY)
  add_custom_command(
    OUTPUT ${_table} ${_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_header_dir}
    COMMAND msgtable ${_source} ${_table} ${_header} ${ARG_NAME}
    DEPENDS ${_source} msgtable
    COMMENT "Compiling message table ${ARG_NAME} from ${ARG_SOURCE}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${_table} ${_header})
  # A library below TARGET that reports these messages includes the header only: it
  # depends on NAME_header, which makes the header before that library compiles.
  add_custom_target(${ARG_NAME}_header DEPENDS ${_header})
endfunction()

# ondrel_resources(TARGET tgt SOURCE file.rc NAME tableName HEADER relative/path.h)
# Compiles a resource script (dialog templates, string tables, menus, accelerators, and
# icons, cursors and bitmaps from PNG files) with the rescomp tool: the header (the tables'
# extern declaration and one constant per #define) goes to ${ONDREL_GENERATED_DIR}/HEADER,
# the tables themselves are compiled into TARGET. The tool names the image files it read in
# a dependency file, so that a changed image compiles the tables again.
function(ondrel_resources)
  cmake_parse_arguments(ARG "" "TARGET;SOURCE;NAME;HEADER" "" ${ARGN})
  foreach(_argument TARGET SOURCE NAME HEADER)
    if(NOT ARG_${_argument})
      message(FATAL_ERROR "ondrel_resources: ${_argument} is missing")
    endif()
  endforeach()
  get_filename_component(_source ${ARG_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(_header ${ONDREL_GENERATED_DIR}/${ARG_HEADER})
  set(_table ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.cpp)
  get_filename_component(_header_dir ${_header} DIRECTORY)
  set(_depfile ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.d)
  add_custom_command(
    OUTPUT ${_table} ${_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_header_dir}
    COMMAND rescomp ${_source} ${_table} ${_header} ${ARG_NAME} ${_depfile}
    DEPENDS ${_source} rescomp
    DEPFILE ${_depfile}
    COMMENT "Compiling resources ${ARG_NAME} from ${ARG_SOURCE}"
    VERBATIM)
  # The generated tables' file-local names would meet those of other files in a batch; in a
  # test binary they need no test headers either.
  set_source_files_properties(${_table} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                                                   SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${ARG_TARGET} PRIVATE ${_table} ${_header})
endfunction()
