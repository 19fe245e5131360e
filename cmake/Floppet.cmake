# Shared build settings and the helpers every folder uses to declare its targets.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Floating-point results that host and clients must agree on (shattering, replication) may not
# depend on whether the compiler fused a multiply and an add, so contraction is off everywhere.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(FLOPPET_WERROR)
  add_compile_options(-Werror)
endif()

if(FLOPPET_SANITIZE)
  string(REPLACE "," ";" _san_list "${FLOPPET_SANITIZE}")
  add_compile_options(-fsanitize=${FLOPPET_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${FLOPPET_SANITIZE})
endif()
if(FLOPPET_FUZZ)
  # clang 14's function-type check cannot emit its data for coroutine bodies ("cannot represent a
  # difference across sections"), so that one check is left out of the fuzz build.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(FLOPPET_ROOT ${CMAKE_SOURCE_DIR})

# floppet_add_library(<name> [DEPS <targets...>] [PKG <pkg-config modules...>] [PUBLIC_PKG <modules...>])
# A static library of every .cpp in the calling folder (not its subfolders that have their own
# CMakeLists). Includes are written from the repository root: "engine/math/Vector3.h".
# PKG libraries link PRIVATE: their include paths reach this target's own sources only, so code
# that uses the library through our wrapper cannot include it by accident. PUBLIC_PKG passes the
# include paths on to every user; it is for a target whose public headers still name library
# types, until those move behind a private implementation.
function(floppet_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PKG;PUBLIC_PKG" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${FLOPPET_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  foreach(_scope PRIVATE PUBLIC)
    if(_scope STREQUAL "PRIVATE")
      set(_mods ${ARG_PKG})
    else()
      set(_mods ${ARG_PUBLIC_PKG})
    endif()
    foreach(mod IN LISTS _mods)
      string(MAKE_C_IDENTIFIER "pkg_${mod}" _id)
      if(NOT TARGET PkgConfig::${_id})
        pkg_check_modules(${_id} REQUIRED IMPORTED_TARGET GLOBAL ${mod})
      endif()
      target_link_libraries(${name} ${_scope} PkgConfig::${_id})
    endforeach()
  endforeach()
endfunction()

# floppet_add_test(<name> [DEPS <targets...>] [LABELS <labels...>] [RESOURCE_LOCK <name>])
# One GoogleTest program of every .cpp in the calling folder, its cases registered with CTest.
function(floppet_add_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${FLOPPET_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # One value per property: gtest_discover_tests splits a ';' list into separate arguments, which
  # would push LABELS out of place (and lose the second variable).
  set(_props ENVIRONMENT "FLOPPET_ASSETS=${FLOPPET_ROOT}/assets"
             ENVIRONMENT_MODIFICATION "FLOPPET_BUILD=set:${CMAKE_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  endif()
  # Cases that measure rates and time-outs over real sockets run one at a time among themselves,
  # so a parallel test run cannot starve one of them into a false failure.
  if(ARG_RESOURCE_LOCK)
    list(APPEND _props RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${_props})
endfunction()

# floppet_add_bench(<name> SOURCES <files...> [DEPS <targets...>])
function(floppet_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${FLOPPET_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# floppet_add_fuzz(<name> SOURCE <file> [DEPS <targets...>] [CORPUS <dir>])
# With FLOPPET_FUZZ (clang) this is a libFuzzer program. Otherwise the same entry point is linked
# with a small driver that replays the seed corpus and a batch of pseudo-random inputs, so the
# target compiles and runs in every ordinary test build too.
function(floppet_add_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "DEPS" ${ARGN})
  if(FLOPPET_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY FLOPPET_FUZZ_TARGETS ${name})
  else()
    add_executable(${name} ${ARG_SOURCE} ${FLOPPET_ROOT}/tests/fuzz/ReplayMain.cpp)
    add_test(NAME ${name}.replay COMMAND ${name} ${ARG_CORPUS})
  endif()
  target_include_directories(${name} PRIVATE ${FLOPPET_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# floppet_add_subdirs(): add every direct subfolder that has a CMakeLists.txt, in name order.
function(floppet_add_subdirs)
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(child IN LISTS _children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
