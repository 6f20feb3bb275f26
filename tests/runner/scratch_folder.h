#pragma once

#include "platform/win32.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace test {

/// A new, empty folder that goes with this object.
class scratch_folder {
public:
    scratch_folder() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("pelorid-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder() {
        // Libraries that are still loaded cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

    /// Writes a file, and the folders on its way; answers its whole path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const {
        const std::filesystem::path file = (path_ / name).make_preferred();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace test
