#include "fuzz/corpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fuzz {
namespace {

constexpr std::size_t shortest_word = 2;
constexpr std::size_t longest_word = 40;

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// Reads the escape after a backslash at `at`, and answers the index after it.
std::size_t read_escape(std::string_view source, std::size_t at, std::string& out) {
    if (at >= source.size())
        return at;
    const char c = source[at++];
    const auto read_number = [&](int base, std::size_t most) {
        unsigned value = 0;
        std::size_t count = 0;
        while (at < source.size() && count < most) {
            const int digit = hex_digit(source[at]);
            if (digit < 0 || digit >= base)
                break;
            value = value * base + digit;
            ++at, ++count;
        }
        return value;
    };
    static constexpr std::string_view simple_from = "ntr0abfv", simple_to{"\n\t\r\0\a\b\f\v", 8};
    if (c == 'x') {
        out += static_cast<char>(read_number(16, 2));
    } else if (c == 'u' || c == 'U') {
        append_utf8(out, read_number(16, c == 'u' ? 4 : 8));
    } else if (c >= '0' && c <= '7') {
        --at;
        out += static_cast<char>(read_number(8, 3));
    } else if (const std::size_t simple = simple_from.find(c); simple != std::string_view::npos) {
        out += simple_to[simple];
    } else {
        out += c;
    }
    return at;
}

/// A literal that starts with its quote at `at`; answers the index after it, or npos when it does not end.
std::size_t read_literal(std::string_view source, std::size_t at, bool raw, std::string& out) {
    if (raw) {
        const std::size_t open = source.find('(', at);
        if (open == std::string_view::npos)
            return open;
        const std::string closing = ")" + std::string(source.substr(at + 1, open - at - 1)) + "\"";
        const std::size_t close = source.find(closing, open);
        if (close == std::string_view::npos)
            return close;
        out += source.substr(open + 1, close - open - 1);
        return close + closing.size();
    }
    for (++at; at < source.size();) {
        const char c = source[at++];
        if (c == '"')
            return at;
        if (c == '\n')
            return std::string_view::npos;
        if (c == '\\')
            at = read_escape(source, at, out);
        else
            out += c;
    }
    return std::string_view::npos;
}

bool is_identifier_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

std::vector<std::string> string_literals(std::string_view source) {
    std::vector<std::string> literals;
    std::string current;
    bool joining = false;
    for (std::size_t at = 0; at < source.size();) {
        const char c = source[at];
        if (source.substr(at, 2) == "//") {
            at = source.find('\n', at);
            continue;
        }
        if (source.substr(at, 2) == "/*") {
            const std::size_t end = source.find("*/", at + 2);
            at = end == std::string_view::npos ? end : end + 2;
            continue;
        }
        if (c == '\'') {
            // A character literal, which may hold a quote; a digit separator is passed over alike.
            at += at + 2 < source.size() && source[at + 1] == '\\' ? 4 : 3;
            continue;
        }
        if (c == '"') {
            std::size_t prefix = at;
            while (prefix > 0 && is_identifier_char(source[prefix - 1]))
                --prefix;
            const std::string_view word = source.substr(prefix, at - prefix);
            const bool raw = !word.empty() && word.back() == 'R';
            if (!joining)
                current.clear();
            const std::size_t end = read_literal(source, at, raw, current);
            if (end == std::string_view::npos)
                break;
            at = end;
            // A suffix such as "sv" or "s" belongs to the literal.
            while (at < source.size() && is_identifier_char(source[at]))
                ++at;
            joining = true;
            std::size_t next = at;
            while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
                ++next;
            std::size_t next_quote = next;
            while (next_quote < source.size() && is_identifier_char(source[next_quote]))
                ++next_quote;
            if (next_quote >= source.size() || source[next_quote] != '"' || next_quote - next > 2) {
                literals.push_back(current);
                joining = false;
            }
            continue;
        }
        ++at;
    }
    return literals;
}

void collect_words(std::string_view text, std::vector<std::string>& words) {
    const auto is_word_char = [](char c) { return is_identifier_char(c) || c == '-' || c == '@'; };
    for (std::size_t at = 0; at < text.size();) {
        if (!is_word_char(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && is_word_char(text[end]))
            ++end;
        const std::string_view word = text.substr(at, end - at);
        const bool starts_well = std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '@';
        if (starts_well && word.size() >= shortest_word && word.size() <= longest_word)
            words.emplace_back(word);
        at = end;
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::filesystem::path> files_with(const std::filesystem::path& folder,
                                              const std::vector<std::string_view>& extensions) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (it->is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void make_unique(std::vector<std::string>& items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    if (!items.empty() && items.front().empty())
        items.erase(items.begin());
}

} // namespace fuzz
