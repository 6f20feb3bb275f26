# Included by the projects of the image libraries when scripts/setup builds them. The engine reads pictures on every
# load but writes them only when a host or a script asks for a file, so the code that only writes (the JPEG
# compressor and its forward transforms, the PNG writer) is compiled for size; the readers keep the library's own
# options.
function(pelorid_compact_writers)
    if(PROJECT_NAME STREQUAL "libjpeg-turbo")
        file(GLOB writers ${CMAKE_CURRENT_SOURCE_DIR}/jc*.c ${CMAKE_CURRENT_SOURCE_DIR}/jf*.c
            ${CMAKE_CURRENT_SOURCE_DIR}/jdatadst.c)
    elseif(PROJECT_NAME STREQUAL "libpng")
        file(GLOB writers ${CMAKE_CURRENT_SOURCE_DIR}/pngw*.c)
    endif()
    if(writers)
        set_source_files_properties(${writers} PROPERTIES COMPILE_OPTIONS -Os)
    endif()
endfunction()
cmake_language(DEFER CALL pelorid_compact_writers)
