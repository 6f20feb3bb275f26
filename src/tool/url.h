#pragma once

#include "tool/string.h"

namespace tool {

/// A URL, or a path with a drive letter, split into its parts. Every text parses.
struct url {
    url() = default;
    explicit url(range source) { parse(source); }

    void parse(range source);
    void clear() { *this = url(); }

    /// Never holds the user or password. A port is written only for a scheme with a default port that differs from it.
    /// With `path_only`, just the path, query and fragment.
    string to_string(bool path_only = false) const;
    /// The file that a "file" URL or a path names: its path, after "//" and the server when it names one, without the
    /// query and the fragment.
    string file_path() const;
    /// The target of an HTTP request.
    string path_and_query() const;

    /// Completes this URL from `base`, unless it has both a scheme and a host, or another scheme than the base.
    void resolve(const url& base);
    /// `target` written against this URL as its base; its whole text when scheme, host or port differ.
    string relative_to(const url& target) const;
    /// Removes the empty, "." and ".." segments.
    void normalize_path();

    /// A '/' or '.' that is the first character does not count as a separator here.
    string directory() const;
    string file_name() const;
    string name_without_extension() const;
    string extension() const;

    /// Percent-encodes what is not safe in a URL, and turns '\' into '/'. With `form_field` the text is a name or value
    /// of a form: a blank becomes '+', and '+', '&', '=' and '\' are encoded too.
    static string escape(range text, bool form_field = false);
    /// Decodes "%%" and every "%XX" but "%00". Everything else, '+' included, stays as it is.
    static string unescape(range text);
    /// Whether `text` has a '%' and otherwise only safe characters.
    static bool is_escaped(range text) noexcept;
    static bool is_safe_char(char c) noexcept;

    string text;   ///< What was parsed, with '/' for every '\'.
    string scheme; ///< Lower case, without the ':'; "file" for a path with a drive letter.
    bool has_authority = false;
    string host;          ///< Lower case.
    int port = 0;         ///< 0 when none is known.
    int default_port = 0; ///< Of the scheme; 0 when it has none.
    string path;
    string fragment; ///< Without the '#'.
    string query;    ///< Without the '?'.
    string user;
    string password;
};

} // namespace tool
