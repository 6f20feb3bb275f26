#include "runner/paths.h"

namespace test {
namespace {

/// Wine shows the build machine's files as drive Z.
std::filesystem::path from_build_machine(const char* path) {
    return std::filesystem::path(std::string("Z:") + path).make_preferred();
}

} // namespace

std::filesystem::path source_folder() {
    return from_build_machine(SOURCE_FOLDER);
}

std::filesystem::path library_source_folder(const char* package) {
    return from_build_machine(CACHE_FOLDER) / "sources" / package;
}

} // namespace test
