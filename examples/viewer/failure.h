#pragma once

#include <string>

/// Thrown to end the program with a message for the user.
struct Failure {
    std::wstring message;
};
