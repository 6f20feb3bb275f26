/*
 * Keeps the plugged channel in one pointer that is never null, since a silent channel with the
 * default answers stands in.
 */
#include "view/host/host_channel.h"

namespace view {
namespace {

class silent_channel final : public host_channel {};

constinit silent_channel nobody;
constinit host_channel* plugged_channel = &nobody;

} // namespace

void set_host_channel(host_channel* channel) {
    plugged_channel = channel ? channel : &nobody;
}

host_channel& current_host_channel() {
    return *plugged_channel;
}

} // namespace view
