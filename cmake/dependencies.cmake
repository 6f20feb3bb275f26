# The libraries that scripts/setup installs or builds.
if(DEFINED ENV{PELORID_CACHE})
    set(default_cache $ENV{PELORID_CACHE})
else()
    set(default_cache $ENV{HOME}/.cache/pelorid)
endif()
set(PELORID_CACHE ${default_cache} CACHE PATH "Where scripts/setup keeps the libraries")

if(NOT EXISTS ${PELORID_CACHE}/libraries)
    message(FATAL_ERROR "The libraries are not in ${PELORID_CACHE}: run scripts/setup first.")
endif()

function(pelorid_import name archive)
    find_library(${name}_archive ${archive} HINTS ${PELORID_CACHE}/libraries/lib REQUIRED CMAKE_FIND_ROOT_PATH_BOTH)
    add_library(${name} STATIC IMPORTED)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION ${${name}_archive}
        INTERFACE_INCLUDE_DIRECTORIES ${PELORID_CACHE}/libraries/include
        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

pelorid_import(zlib libz.a)
pelorid_import(png libpng16.a zlib)
pelorid_import(jpeg libjpeg.a)
pelorid_import(gtest libgtest.a)
pelorid_import(gmock libgmock.a gtest)

# Only AGG's templates are used, so its headers are enough.
add_library(agg INTERFACE IMPORTED)
set_target_properties(agg PROPERTIES INTERFACE_INCLUDE_DIRECTORIES /usr/include/agg2)

add_library(win32 INTERFACE)
target_link_libraries(win32 INTERFACE
    advapi32 comctl32 gdi32 imm32 ole32 oleacc oleaut32 shell32 shlwapi user32 uuid wininet winmm)
