# What a host gets: within this build, and from `cmake --install`.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

add_library(public_headers INTERFACE)
target_include_directories(public_headers INTERFACE ${PROJECT_SOURCE_DIR}/include)
add_library(Pelorid::Pelorid ALIAS public_headers)

# Within this build, all programs and DLLs share one folder.
function(pelorid_provide_dlls host)
    add_dependencies(${host} pelorid)
endfunction()

install(TARGETS pelorid runtime LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/pelorid TYPE INCLUDE)

set(package_folder ${CMAKE_INSTALL_DATADIR}/cmake/Pelorid)
configure_package_config_file(cmake/PeloridConfig.cmake.in PeloridConfig.cmake
    INSTALL_DESTINATION ${package_folder} PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(PeloridConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PeloridConfig.cmake ${PROJECT_BINARY_DIR}/PeloridConfigVersion.cmake
    DESTINATION ${package_folder})

# The licence notice of a library that is linked into the DLLs.
function(pelorid_install_notice name file)
    install(FILES ${file} RENAME ${name}.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)
endfunction()

pelorid_install_notice(agg /usr/share/doc/libagg-dev/copyright)
pelorid_install_notice(gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright)
pelorid_install_notice(libjpeg-turbo ${PELORID_CACHE}/sources/libjpeg-turbo/LICENSE.md)
pelorid_install_notice(libjpeg-turbo-ijg ${PELORID_CACHE}/sources/libjpeg-turbo/README.ijg)
pelorid_install_notice(libpng ${PELORID_CACHE}/sources/libpng1.6/LICENSE)
pelorid_install_notice(mingw-w64-runtime /usr/share/doc/mingw-w64-common/copyright)
pelorid_install_notice(zlib /usr/share/doc/libz-mingw-w64-dev/copyright)
