#include "platform/debug_output.h"

#include <utility>

namespace api {

namespace {

constexpr std::size_t max_message_length = 2047;

debug_output_hook current_hook;

template <class Char>
void deliver(std::basic_string_view<Char> text) {
    for (const Char c : text.substr(0, text.find(Char())))
        current_hook.callback(current_hook.parameter, c);
}

} // namespace

debug_output_hook set_debug_output_hook(debug_output_hook hook) noexcept {
    return std::exchange(current_hook, hook);
}

void detail::debug_print_plain(const char* format, ...) {
    if (!current_hook.callback)
        return;
    char message[max_message_length + 1];
    std::va_list arguments;
    va_start(arguments, format);
    tool::format_narrow(message, sizeof message, format, arguments);
    va_end(arguments);
    deliver<char>(message);
}

void debug_print_wide(std::wstring_view text) {
    if (!current_hook.callback)
        return;
    deliver(text.substr(0, max_message_length));
    deliver<char>("\n\f");
}

} // namespace api
