#include "api/temp_buffers.h"

#include "platform/slim_lock.h"

#include <array>
#include <mutex>

namespace api {
namespace {

template <typename Text>
Text& next_in_ring() {
    static tool::slim_lock lock;
    static std::array<Text, 16> buffers;
    static std::size_t index = 0;

    const std::lock_guard guard(lock);
    index = (index + 1) % buffers.size();
    buffers[index].clear();
    return buffers[index];
}

} // namespace

tool::string& next_temp_buffer() {
    return next_in_ring<tool::string>();
}

tool::ustring& next_temp_wbuffer() {
    return next_in_ring<tool::ustring>();
}

} // namespace api
