#include "tool/link_detection.h"

#include "tool/regexp.h"

namespace tool {
namespace {

const string label = R"([_a-zA-Z0-9\-]+)";
const string host = R"(([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+|)" + label + R"(([\.]+)" + label + ")*)";

regexp complete_address(const char* path_characters) {
    const string pattern = "^([Ff][Tt][Pp]|[Hh][Tt][Tt][Pp][Ss]?)://" + host + "(:[0-9]+)?(/" + path_characters +
                           R"(*)*(\?[_a-zA-Z0-9\&\=\%]+)?(\#[_a-zA-Z0-9\%]+)?$)";
    return regexp(pattern.c_str());
}

} // namespace

string detect_link(range text, path_escapes escapes) {
    static const regexp plain_address = complete_address(R"([_a-zA-Z0-9\.\-])");
    static const regexp escaped_address = complete_address(R"([_a-zA-Z0-9\.\%-])");
    // These accept anything after what they name.
    static const regexp mail_address((R"(^([Mm][Aa][Ii][Ll][Tt][Oo]:)?[_a-zA-Z0-9\.-]+@)" + label).c_str());
    static const regexp web_host((R"(^[Ww][Ww][Ww]\.)" + label).c_str());
    static const regexp ftp_host((R"(^[Ff][Tt][Pp]\.)" + label).c_str());

    if ((escapes == path_escapes::accepted ? escaped_address : plain_address).exec(text))
        return text;
    if (const auto mail = mail_address.exec(text))
        return string::concat(mail.group(1).empty() ? "mailto:" : "", text);
    if (web_host.exec(text))
        return string::concat("http://", text);
    if (ftp_host.exec(text))
        return string::concat("ftp://", text);
    return {};
}

} // namespace tool
