// Strings and values written to a stream, for diagnostics. Kept apart from the strings themselves, so that only a
// program that prints them links the streams and their locale.
#include "tool/string.h"
#include "tool/value.h"
#include "tool/xjson.h"

#include <ostream>

namespace tool {

std::ostream& operator<<(std::ostream& out, const string& text) {
    return out << text.view();
}

std::ostream& operator<<(std::ostream& out, const ustring& text) {
    return out << text.to_utf8();
}

std::ostream& operator<<(std::ostream& out, const value& shown) {
    return out << xjson::to_text(shown);
}

} // namespace tool
