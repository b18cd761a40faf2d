if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Orvane needs clang 19 or newer (g++ 12 miscompiles coroutines). Use a preset: cmake --preset dev")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Peers must compute the same floats, so multiplications and additions are never fused.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off -fno-math-errno
                    -fno-semantic-interposition -fvisibility-inlines-hidden -fdebug-compilation-dir=. -pthread)
add_link_options(-fuse-ld=mold -Wl,--as-needed)

# libstdc++ 12 trips over its own deprecations in std::stable_sort.
add_compile_options(-Wno-deprecated-declarations)

option(ORVANE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(ORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
option(ORVANE_FUZZ "Instrument everything for libFuzzer and build the fuzzers of tests/fuzz" OFF)
if(ORVANE_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# A precompiled header records its own path, so it is made afresh in every build folder. The cache sees its
# checksum file instead, which lets all checkouts share their objects.
function(orvane_precompiled name)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    target_precompile_headers(${name} PRIVATE ${ARGN})
    target_link_libraries(${name} PRIVATE fmt::fmt Threads::Threads)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    # Compiling waits for custom targets only, not for libraries.
    add_custom_target(${name}_ready DEPENDS ${name})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum
         CONTENT "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${fmt_VERSION} ${GTest_VERSION}")
endfunction()

add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
set(standard_headers <algorithm> <any> <array> <chrono> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem>
    <functional> <map> <memory> <optional> <ranges> <set> <span> <stdexcept> <string> <string_view> <typeindex>
    <unordered_map> <unordered_set> <utility> <variant> <vector> <fmt/format.h>)
orvane_precompiled(pch ${standard_headers})
orvane_precompiled(pch_tests ${standard_headers} <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(pch_tests PRIVATE GTest::gmock)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
        CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
