# How a folder becomes a target. A target's sources are all the .cpp files in and below its folder.

# Adds the folders below `parent` that have a CMakeLists.txt.
function(pelorid_add_folders parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Makes `name` the owner of a precompiled header of the given system headers.
function(pelorid_precompile name)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

set(PELORID_COMMON_HEADERS <windows.h> <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <memory>
    <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
pelorid_precompile(common_headers ${PELORID_COMMON_HEADERS})

# The release build compiles for size the libraries in which loads, layouts and paints spend little of their time: the
# objects that hosts call, the controls, the product's behaviours, the flat interface and the elements as scripts see
# them. That takes some 0.13 MB more off the engine's DLL, and scripts/bench finds no figure slower beyond its noise.
# Their header code is compiled for size too, so they have a precompiled header of their own.
set(PELORID_COMPACT_LIBRARIES object_layer product_behaviors builtin_behaviors api script)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    pelorid_precompile(compact_headers ${PELORID_COMMON_HEADERS})
    target_compile_options(compact_headers PRIVATE -Os)
endif()

# Gives `target` the current folder's sources, the project's include paths and the precompiled header.
function(pelorid_sources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADERS" "")
    if(NOT arg_HEADERS)
        set(arg_HEADERS common_headers)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    target_sources(${target} PRIVATE ${sources} ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
    target_precompile_headers(${target} REUSE_FROM ${arg_HEADERS})
endfunction()

# Compiles for size the given parts of `target`'s folder (sub-folders or .cpp files), in an object library of their
# own that shares the compact precompiled header; `target` keeps their objects. The parts see the project's include
# paths alone.
function(pelorid_compact_parts target)
    set(part_sources)
    foreach(part IN LISTS ARGN)
        set(path ${CMAKE_CURRENT_SOURCE_DIR}/${part})
        if(IS_DIRECTORY ${path})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${path}/*.cpp)
        elseif(EXISTS ${path})
            set(found ${path})
        else()
            message(FATAL_ERROR "${target} has no part ${part}")
        endif()
        list(APPEND part_sources ${found})
    endforeach()
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${part_sources})
    set_target_properties(${target} PROPERTIES SOURCES "${sources}")
    add_library(${target}_compact OBJECT ${part_sources})
    target_include_directories(${target}_compact PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
    target_precompile_headers(${target}_compact REUSE_FROM compact_headers)
    target_compile_options(${target}_compact PRIVATE -Os)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_compact>)
endfunction()

# The current folder as the static library `name`, which calls the libraries that follow. The parts of the folder
# named after COMPACT are compiled for size in the release build, as the compact libraries are.
function(pelorid_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMPACT")
    add_library(${name} STATIC)
    if(TARGET compact_headers AND name IN_LIST PELORID_COMPACT_LIBRARIES)
        pelorid_sources(${name} HEADERS compact_headers)
        target_compile_options(${name} PRIVATE -Os)
    else()
        pelorid_sources(${name})
        if(TARGET compact_headers AND arg_COMPACT)
            pelorid_compact_parts(${name} ${arg_COMPACT})
        endif()
    endif()
    target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
    # The core's libraries call each other, so a linker that reads archives in order needs several passes.
    set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 6 OPTIMIZE_DEPENDENCIES ON)
    # In the fuzzer's build, the engine's code reports each edge it takes to the fuzzer, which alone links there.
    if(PELORID_EDGE_COVERAGE)
        target_compile_options(${name} PRIVATE -fsanitize-coverage=trace-pc)
        if(TARGET ${name}_compact)
            target_compile_options(${name}_compact PRIVATE -fsanitize-coverage=trace-pc)
        endif()
    endif()
endfunction()

# Makes the module `target` one of the product's DLLs, named `name`.dll, with a version resource.
function(pelorid_dll target name description)
    set(file_name ${name}.dll)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name} PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endfunction()

# The current folder as the test program `name`_tests, linked with the libraries that follow.
function(pelorid_tests name)
    add_executable(${name}_tests)
    pelorid_sources(${name}_tests HEADERS test_headers)
    target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}_tests PRIVATE test_runner ${ARGN})
    # The stack that a host's threads have unless it asks for more.
    target_link_options(${name}_tests PRIVATE LINKER:--stack,1048576)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine $<TARGET_FILE:${name}_tests>)
endfunction()
