# Shared build settings and helper functions.
include_guard(GLOBAL)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_program(SORVIK_CCACHE ccache)
if(SORVIK_CCACHE)
  # Paths are hashed relative to the build folder under the nearest folder
  # that holds both the source tree and the build folder (the source tree
  # itself for a build folder inside it), so any clone whose build folder
  # lies in the same place beside or inside it reuses the same cache entries,
  # those that read the build folder's precompiled header among them.
  set(SORVIK_CCACHE_BASE ${CMAKE_SOURCE_DIR})
  cmake_path(IS_PREFIX SORVIK_CCACHE_BASE "${CMAKE_BINARY_DIR}" _sorvik_base_holds)
  while(NOT _sorvik_base_holds)
    cmake_path(GET SORVIK_CCACHE_BASE PARENT_PATH SORVIK_CCACHE_BASE)
    cmake_path(IS_PREFIX SORVIK_CCACHE_BASE "${CMAKE_BINARY_DIR}" _sorvik_base_holds)
  endwhile()
  if(SORVIK_CCACHE_BASE STREQUAL "/")
    set(SORVIK_CCACHE_BASE ${CMAKE_SOURCE_DIR})   # never the whole file system: system headers stay absolute
  endif()
  set(SORVIK_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${SORVIK_CCACHE_BASE}
      CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${SORVIK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${SORVIK_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SORVIK_CCACHE_LAUNCHER})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ProgramBatches.cmake)

if(SORVIK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC collects its own garbage less often (after 256 MB instead of 128 MB): a
# sixth less compile time on the large test files, at about 100 MB more memory
# per compile; the code made is the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:--param=ggc-min-heapsize=262144>)
endif()
# GCC 12's optimiser reports impossible overlaps inside std::string's own
# copies (-Wrestrict, GCC bug 105329) wherever strings are concatenated.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(SORVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are what the sanitizers' reports need; full debug information
  # makes the test build's objects 40% larger and its compiles slower.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-g1)
  endif()
endif()

# Optimised builds put each function in a section of its own, so that the
# program's link can place the functions its start runs side by side
# (app/main: the start-up order file).
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)

# lld links the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld SORVIK_HAVE_LLD)
if(SORVIK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(SORVIK_SHARED_LIBS)
  set(SORVIK_LIBRARY_KIND SHARED)
else()
  set(SORVIK_LIBRARY_KIND STATIC)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(SORVIK_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

# Adds every direct sub-folder of DIR that has a CMakeLists.txt (targets may refer
# to one another in any order).
function(sorvik_add_folders dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT children)
  foreach(c ${children})
    get_filename_component(d ${c} DIRECTORY)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${d} ${CMAKE_BINARY_DIR}/${dir}/${d})
  endforeach()
endfunction()

function(sorvik_add_folders_flat)
  foreach(d ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# sorvik_library(NAME [SHARED] SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
# Public headers live in <folder>/include; everything else is private.
# With SORVIK_SHARED_LIBS (the test build) every library is a shared library.
function(sorvik_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
    set_property(TARGET ${name} PROPERTY SORVIK_TABLE_KIND shared)
  else()
    add_library(${name} ${SORVIK_LIBRARY_KIND} ${A_SOURCES})
    set_property(TARGET ${name} PROPERTY SORVIK_TABLE_KIND static)
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  # A shared library leaves no symbol undefined: what it calls is in a library
  # it links, below it in the order.
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# sorvik_test(NAME SOURCES ... LIBS ...): one GoogleTest program, run by ctest.
# Every test runs with no display, with its own empty home folder.
# The leak checker does not follow dynamic TLS (intercept_tls_get_addr=0): at
# exit it otherwise can read a stale entry of a thread's dynamic TLS table and
# dies ("Tracer caught signal 11") in about one run of four of a test that
# starts many threads.
function(sorvik_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} sorvik_test_support)
  # The test programs' own sources (assertions and fixtures) are built with
  # the address checker only: the undefined-behaviour checks around every
  # assertion were more than a quarter of their compile time. The code under
  # test keeps every check, and a bad pointer a test follows still ends in the
  # address checker's report.
  # Nor do they poison each local's stack slot at the end of its scope (the
  # address checker's use-after-scope instrumentation, a fifth of their
  # compile time): the code under test keeps that check as well.
  if(SORVIK_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -fno-sanitize-address-use-after-scope)
    endif()
  endif()
  # The precompiled test framework and standard headers (tests/CMakeLists.txt).
  if(TARGET sorvik_test_pch)
    if(A_LIBS MATCHES "Qt6::")
      target_precompile_headers(${name} REUSE_FROM sorvik_test_pch_pic)
    else()
      target_precompile_headers(${name} REUSE_FROM sorvik_test_pch)
    endif()
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
  # Batches of sources (sorvik_source_batches below), made once the folder's
  # CMakeLists.txt has set its sources' properties.
  if(SORVIK_TEST_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL sorvik_source_batches [[${name}]] ${SORVIK_TEST_UNITY_BATCH})")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Ten minutes: the longest programs take three on two cores, more on a
  # machine that other builds share.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  # Long programs start first (tests/CMakeLists.txt lists them), so that a run
  # on few cores does not end waiting on one of them alone.
  if(DEFINED SORVIK_TEST_SECONDS_${name})
    set_tests_properties(${name} PROPERTIES COST ${SORVIK_TEST_SECONDS_${name}})
  endif()
  # The tests' home folders are made in memory (tests/support/test_home.cpp):
  # the registry's store and the logs flush every write to the disk, which took
  # a third of the frame tests' time on a disk that other builds share.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "SORVIK_TEST_HOME_ROOT=/dev/shm;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endfunction()

# Most of a test source's compile is the project's, Qt's and the test
# framework's headers and the inline code they bring: a test program's sources
# are compiled SORVIK_TEST_UNITY_BATCH at a time, each batch one translation
# unit that includes them in the program's order, so that the program's tests
# register and run in the same order as when each source is compiled alone.
# A source marked SKIP_UNITY_BUILD_INCLUSION in its folder's CMakeLists.txt, or
# named in cmake/ProgramBatches.cmake, is compiled alone, in its place. The
# program's parts are batched the same way in every build
# (SORVIK_PROGRAM_BATCHES, SORVIK_PROGRAM_BATCH sources at a time). The sources of one program therefore give
# their file-local helpers names of their own: two helpers of one name with
# different parameters would compile side by side, and a call could bind to
# the neighbour's. scripts/compare-test-batches.py checks that the batches
# compile to the code the sources compile to alone (the program's parts with
# --parts). A batch includes its
# sources by paths relative to itself, so that a clone elsewhere makes the
# same batch files and hits the compiler cache.
function(sorvik_source_batches name size)
  get_target_property(sources ${name} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches)
  set(kept "")
  set(batch "")
  set(count 0)
  set(number 0)
  # Writes the batch so far (only when its text changed) and starts the next.
  macro(sorvik_flush_batch)
    if(count GREATER 0)
      set(file ${dir}/batch_${number}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${batch}" @ONLY)
      list(APPEND kept ${file})
      math(EXPR number "${number} + 1")
      set(batch "")
      set(count 0)
    endif()
  endmacro()
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(skip OFF)
    if(src MATCHES "\\$<" OR NOT src MATCHES "\\.cpp$")
      set(skip ON)
    else()
      get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
      file(RELATIVE_PATH fromroot ${CMAKE_SOURCE_DIR} ${path})
      if(fromroot IN_LIST SORVIK_UNBATCHED)
        set(skip ON)
      endif()
    endif()
    if(skip)
      sorvik_flush_batch()
      list(APPEND kept "${src}")
    else()
      file(RELATIVE_PATH rel ${dir} ${path})
      string(APPEND batch "#include \"${rel}\"\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL size)
        sorvik_flush_batch()
      endif()
    endif()
  endforeach()
  sorvik_flush_batch()
  set_property(TARGET ${name} PROPERTY SOURCES ${kept})
endfunction()

# sorvik_bench(NAME SOURCES ... LIBS ...): one Google Benchmark program (never run by ctest).
function(sorvik_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# The sources of a library: every .cpp under its src/ folder (new files are
# picked up at the next build).
macro(sorvik_glob_sources var)
  file(GLOB_RECURSE ${var} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
endmacro()

# sorvik_program_library(NAME [FOLDERS ...] USES ... PUBLIC_LIBS ... PRIVATE_LIBS ...):
# one part of the program's own code (common, pages, info, a chart library, a
# family of panes or trade windows, a family of app). The parts stand in the
# order of cmake/LayoutRule.cmake: USES names the parts below this one whose
# headers it includes (linked publicly, like PUBLIC_LIBS), and the test
# layout_families checks that every library links only libraries below it.
# In the test build (SORVIK_SHARED_LIBS) every part is a shared library of its
# own that may leave no symbol undefined, so that a reference to a part above
# it fails the link. A part with no sources yet is an interface library. Its
# sources are src/**/*.cpp and its public headers include/ of its folder, or of
# each of the sub-folders FOLDERS names.
function(sorvik_program_library name)
  cmake_parse_arguments(A "" "" "FOLDERS;USES;PUBLIC_LIBS;PRIVATE_LIBS;PRIVATE_INCLUDES" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_FOLDERS)
    list(TRANSFORM A_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  endif()
  set(sources "")
  set(includes "")
  set(privates ${A_PRIVATE_INCLUDES})
  foreach(d ${dirs})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/src/*.cpp)
    list(APPEND sources ${s})
    list(APPEND includes ${d}/include)
    list(APPEND privates ${d}/src)
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${A_USES} ${A_PUBLIC_LIBS})
    set_property(TARGET ${name} PROPERTY SORVIK_TABLE_KIND interface)
    set_property(TARGET ${name} PROPERTY SORVIK_TABLE_LINKS ${A_USES} ${A_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} ${SORVIK_LIBRARY_KIND} ${sources})
  target_include_directories(${name} PUBLIC ${includes} PRIVATE ${privates})
  target_link_libraries(${name} PUBLIC ${A_USES} ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  if(SORVIK_SHARED_LIBS)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
    # No <name>_EXPORTS macro: the parts share one precompiled header
    # (sorvik_program_finish), which a macro of each part's own would refuse.
    set_property(TARGET ${name} PROPERTY DEFINE_SYMBOL "")
  endif()
  set_property(GLOBAL APPEND PROPERTY SORVIK_PROGRAM_PARTS ${name})
  # The part's sources are compiled a batch at a time, as the test programs'
  # are (sorvik_source_batches), in every build: a source that leans on a
  # neighbour's includes then builds or fails alike everywhere.
  if(SORVIK_PROGRAM_BATCHES)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL sorvik_source_batches [[${name}]] ${SORVIK_PROGRAM_BATCH})")
  endif()
  # The link table shows the static build.
  set_property(TARGET ${name} PROPERTY SORVIK_TABLE_KIND static)
  set_property(TARGET ${name} PROPERTY SORVIK_TABLE_LINKS ${A_USES} ${A_PUBLIC_LIBS} ${A_PRIVATE_LIBS})
endfunction()

# With SORVIK_SHARED_LIBS (the test build): five of six of the parts' sources
# read the window layer's headers; they are precompiled once, with the
# standard headers every part reads, in the lowest part and taken from there
# by the others (their compile options are the same). The compiler cache keeps
# the header and its users (-fpch-preprocess and the pch sloppiness of the
# cache's launcher). Called once, after every folder was added.
function(sorvik_program_finish)
  if(NOT SORVIK_SHARED_LIBS OR NOT SORVIK_PROGRAM_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_property(parts GLOBAL PROPERTY SORVIK_PROGRAM_PARTS)
  set(first sorvik_common)
  target_precompile_headers(${first} PRIVATE <win32/afxwin.h> <win32/commctrl.h> <string> <vector>
    <map> <memory> <functional> <algorithm>)
  foreach(p ${parts})
    if(NOT p STREQUAL first)
      target_precompile_headers(${p} REUSE_FROM ${first})
    endif()
    target_compile_options(${p} PRIVATE -fpch-preprocess)
  endforeach()
endfunction()
