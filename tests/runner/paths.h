#pragma once

#include <filesystem>

namespace test {

/// The root of the checkout that this program was built from.
std::filesystem::path source_folder();

/// The unpacked source package of a library ("libpng1.6", "libjpeg-turbo"), for the test pictures in it.
std::filesystem::path library_source_folder(const char* package);

} // namespace test
