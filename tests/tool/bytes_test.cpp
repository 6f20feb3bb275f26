/*
 * Checks byte search, CRC-32, base64 and file mapping against fixed inputs and, for the mapping, a
 * temporary file that grows from absent to empty to five bytes to over 4 GB.
 */
#include "tool/bytes.h"

#include "platform/win32.h"
#include "tool/mm_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tool {
namespace {

TEST(bytes, find_gives_the_first_occurrence) {
    const byte_range bytes = as_bytes("abaabcabc!");
    EXPECT_EQ(find_bytes(bytes, as_bytes("abc")), &bytes[3]);
    EXPECT_EQ(find_bytes(bytes, as_bytes("c!")), &bytes[8]);
    EXPECT_EQ(find_bytes(bytes, as_bytes("cc")), nullptr);
    // The view is cut to "ab", so a search that ran past its end would wrongly find "aba" in the
    // bytes behind it.
    EXPECT_EQ(find_bytes(bytes.first(2), as_bytes("aba")), nullptr);
}

TEST(bytes, crc32_has_the_standard_check_value) {
    EXPECT_EQ(crc32({}), 0u);
    EXPECT_EQ(crc32(as_bytes("123456789")), 0xCBF43926);
}

TEST(base64, round_trips_with_padding_and_line_breaks) {
    // 48 bytes encode to exactly one line of 64 characters with no break after it; the 49th byte
    // starts a second line.
    const string line(64, '/');
    const std::pair<string, string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {string(48, '\xFF'), line},
        {string(49, '\xFF'), line + "\r\n/w=="},
    };
    for (const auto& [plain, encoded] : cases) {
        byte_array text;
        utf8_sink sink(text);
        base64_encode(as_bytes(plain), sink);
        EXPECT_EQ(as_text(text), encoded);
        EXPECT_EQ(as_text(base64_decode(encoded)), plain);
    }
    // Blanks, stray bytes and a misplaced '=' are skipped, which leaves "Zm9v".
    EXPECT_EQ(as_text(base64_decode("Z m\xE9=9*v")), "foo");
}

TEST(mm_file, maps_only_a_file_whose_whole_size_it_can_tell) {
    const auto path = std::filesystem::temp_directory_path() / string::unique_id().c_str();
    mm_file file;
    EXPECT_EQ(file.open(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});

    std::ofstream(path).close();
    EXPECT_EQ(file.open(path.c_str()), nullptr);

    std::ofstream(path) << "bytes";
    EXPECT_NE(file.open(path.string().c_str()), nullptr);
    EXPECT_EQ(as_text(file.bytes()), "bytes");
    file.close();
    EXPECT_TRUE(file.bytes().empty());

    const HANDLE writable = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The low 32 bits of this size are 5, so code that looked at them alone would take the file
    // for a five-byte one.
    SetFilePointerEx(writable, {.QuadPart = (1LL << 32) + 5}, nullptr, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(writable));
    CloseHandle(writable);
    EXPECT_EQ(file.open(path.c_str()), nullptr);
    // Windows refuses to delete a file that is still mapped, so this also shows that the failed
    // open left no mapping behind.
    EXPECT_TRUE(std::filesystem::remove(path));
}

} // namespace
} // namespace tool
