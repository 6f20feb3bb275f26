#pragma once

#include <atomic>

namespace platform {

enum class font_quality { system_default = 0, not_antialiased = 1, antialiased = 2, cleartype = 3 };

/// The process-wide engine options. The host sets them on a window's thread; any thread reads them.
struct engine_options {
    /// The `certificate_policy` that asks the user about an untrusted authority. Under any other the request fails.
    static constexpr int ask_about_certificates = 1;

    /// In milliseconds. Each HTTP request reads it as it starts: it bounds connecting and the wait for the answer's
    /// first byte, and three times it bounds reading the whole answer.
    std::atomic<int> connect_timeout = 20000;
    std::atomic<int> certificate_policy = ask_about_certificates;
    /// For the fonts that are created from now on.
    std::atomic<font_quality> fonts = font_quality::system_default;
};

inline constinit engine_options options;

} // namespace platform
