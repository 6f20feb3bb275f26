#pragma once

namespace agg_svg {

enum class error_code { missing_path_number = 0, missing_point_coordinate = 1, other = 2 };

/// Ends the reading of a document, or of one path's data. What has been drawn stays.
class exception {
public:
    explicit exception(error_code code = error_code::other) : code_(code) {}

    error_code code() const { return code_; }

private:
    error_code code_;
};

/// A value does not follow its grammar.
class parse_exception : public exception {
public:
    using exception::exception;
};

/// A value is out of range, or an element lacks an attribute that it needs.
class render_logic_exception : public exception {
public:
    using exception::exception;
};

} // namespace agg_svg
