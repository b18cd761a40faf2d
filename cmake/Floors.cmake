# Generated models, images, sounds and bundles. The engine reads this folder together with content/.
set(ORVANE_GENERATED ${PROJECT_BINARY_DIR}/content)
file(MAKE_DIRECTORY ${ORVANE_GENERATED})
add_custom_target(content ALL)
add_custom_target(benchmarks)

function(orvane_common_settings target header)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC fmt::fmt Threads::Threads)
    # By a relative path, which REUSE_FROM cannot give: the compiler cache would take an absolute one for a change.
    target_compile_options(${target} PRIVATE "SHELL:-include-pch CMakeFiles/${header}.dir/cmake_pch.hxx.pch")
    add_dependencies(${target} ${header}_ready)
    # Programs take the same code model as libraries, or they could not share the precompiled header.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# Links Debian libraries, by their pkg-config names, without passing their headers on.
function(orvane_link_packages target)
    foreach(package IN LISTS ARGN)
        pkg_check_modules(${package} REQUIRED QUIET ${package})
        target_include_directories(${target} SYSTEM PRIVATE ${${package}_INCLUDE_DIRS})
        target_compile_options(${target} PRIVATE ${${package}_CFLAGS_OTHER})
        target_link_libraries(${target} PRIVATE ${${package}_LINK_LIBRARIES})
    endforeach()
endfunction()

# orvane_floor(engine/physics USES engine/render PACKAGES bullet LINK Recast EXCLUDE "Main.cpp$")
#
# Makes the library engine_physics from every source below the calling folder, and with it
#   support_engine_physics  from tests/support/physics/ (it also brings the fixtures of the floors used),
#   test_engine_physics     from tests/engine/physics/,
#   bench_engine_physics    from bench/engine/physics/.
function(orvane_floor floor)
    cmake_parse_arguments(arg "" "EXCLUDE" "USES;PACKAGES;LINK" ${ARGN})
    string(REPLACE "/" "_" target ${floor})
    string(REPLACE "/" "_" uses "${arg_USES}")

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    add_library(${target} STATIC ${sources} ${PROJECT_BINARY_DIR}/pch.cpp)
    orvane_common_settings(${target} pch)
    target_link_libraries(${target} PUBLIC ${uses} PRIVATE ${arg_LINK})
    orvane_link_packages(${target} ${arg_PACKAGES})

    get_filename_component(leaf ${floor} NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/${leaf}/*.cpp)
    add_library(support_${target} STATIC EXCLUDE_FROM_ALL ${sources} ${PROJECT_BINARY_DIR}/pch.cpp)
    orvane_common_settings(support_${target} pch_tests)
    list(TRANSFORM uses PREPEND support_)
    target_include_directories(support_${target} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(support_${target} PUBLIC ${target} ${uses} GTest::gmock)

    orvane_tests(${floor} support_${target})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${floor}/*.cpp)
    if(sources)
        add_executable(bench_${target} EXCLUDE_FROM_ALL ${sources} ${PROJECT_SOURCE_DIR}/bench/support/Figures.cpp)
        orvane_common_settings(bench_${target} pch_tests)
        target_include_directories(bench_${target} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(bench_${target} PRIVATE support_${target} benchmark::benchmark
                              $<TARGET_NAME_IF_EXISTS:bench_reference>)
        add_dependencies(benchmarks bench_${target})
    endif()
endfunction()

function(orvane_tests folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*Test.cpp)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" target test_${folder})
    add_executable(${target} ${sources})
    orvane_common_settings(${target} pch_tests)
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gmock_main)
    get_filename_component(label ${folder} NAME)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX ${label}.
                         PROPERTIES LABELS ${label} TIMEOUT 600
                                    # Keeps the programs that tests start away from the user's own local server.
                                    ENVIRONMENT XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-data)
endfunction()

# orvane_program(orvane-pack SOURCES pack/Main.cpp LINK app)
function(orvane_program name)
    cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    orvane_common_settings(${name} pch)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
endfunction()

# orvane_generator(sounds SOURCES sounds/Main.cpp LINK engine_audio)
#
# Builds generate-sounds and runs it with the generated-content folder as its argument, as part of `content`.
function(orvane_generator name)
    orvane_program(generate-${name} ${ARGN})
    set(stamp ${PROJECT_BINARY_DIR}/generated-${name}.stamp)
    add_custom_command(OUTPUT ${stamp} DEPENDS generate-${name} COMMENT "Generating ${name}"
                       COMMAND generate-${name} ${ORVANE_GENERATED} COMMAND ${CMAKE_COMMAND} -E touch ${stamp})
    add_custom_target(content_${name} DEPENDS ${stamp})
    add_dependencies(content content_${name})
endfunction()

# orvane_fuzzer(Scene engine_scene): fuzz-Scene from tests/fuzz/SceneFuzzer.cpp. Outside the fuzz preset the file
# is only compiled, so that it cannot rot.
function(orvane_fuzzer name)
    set(source ${PROJECT_SOURCE_DIR}/tests/fuzz/${name}Fuzzer.cpp)
    if(ORVANE_FUZZ)
        add_executable(fuzz-${name} ${source})
        target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_library(fuzz-${name} OBJECT ${source})
    endif()
    orvane_common_settings(fuzz-${name} pch_tests)
    target_link_libraries(fuzz-${name} PRIVATE ${ARGN} GTest::gmock)
endfunction()
