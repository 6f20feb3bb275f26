#pragma once

#include "script/script_run_scope.h"

namespace css {

/// Both the global object and `self` of a calc() script. It reads the element's attributes as lengths, measures the
/// element and the system, and changes nothing.
class script_size_global final : public tool::eval::script_object {
public:
    /// `horizontal` is the axis that percentages refer to, and `percent_base` what they are of when it is given; else
    /// they are of the parent's content size along that axis.
    script_size_global(script_run_scope& scope, bool horizontal, std::optional<int> percent_base)
        : scope_(&scope), horizontal_(horizontal), percent_base_(percent_base) {}

    bool get_attribute(tool::wrange name, tool::value& result) override;
    bool get_property(tool::wrange name, tool::value& result) override;
    bool call(tool::wrange name, script_arguments arguments, tool::value& result) override;
    bool length_to_pixels(const tool::value& length, int& pixels) override;
    bool truth() const override { return !scope_->has_ended(); }

private:
    tool::handle<script_run_scope> scope_;
    bool horizontal_;
    std::optional<int> percent_base_;
};

} // namespace css
