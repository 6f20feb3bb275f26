# The language, the warnings and the two build types.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Keeps the whole command line in ccache's sight.
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)

# At -O2, GCC 12 reports bounds, overreads and initialisation faults inside its own std::string, std::wstring and
# std::optional that are not there (a wide string made from L"" is read as four bytes of two); the checked build keeps
# these warnings.
#
# Functions, branch targets and labels are not padded to 16 bytes, which takes some 0.12 MB off the engine's DLL; loops
# still are, since those are where padding pays.
set(CMAKE_CXX_FLAGS_RELEASE
    "-O2 -DNDEBUG -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-maybe-uninitialized \
-falign-functions=1 -falign-jumps=1 -falign-labels=1")
set(CMAKE_CXX_FLAGS_CHECKED "-Og -g1 -D_GLIBCXX_ASSERTIONS -fsanitize=undefined -fsanitize-undefined-trap-on-error")

option(PELORID_EDGE_COVERAGE "Count the edges that the engine's code takes, for the fuzzer" OFF)

add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# Records are filled with designated initialisers that leave the other fields at their defaults.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-Wno-missing-field-initializers>")

# With the run-time libraries linked in, a module imports only Windows's own DLLs.
add_link_options(-static)

# LLD links the large programs many times faster, and drops the inline and template functions that nothing calls,
# which takes some 0.3 MB off the engine's DLL.
add_link_options(-B${CMAKE_CURRENT_LIST_DIR}/lld -fno-use-linker-plugin)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_link_options(-Wl,--gc-sections)
endif()

# Paths are made relative, so that checkouts share their objects.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
