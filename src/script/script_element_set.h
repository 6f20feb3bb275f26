#pragma once

#include "script/script_run_scope.h"

namespace css {

/// The elements that a selector matched when it ran. Assignments and calls go to each of them; nothing can be read.
class script_element_set final : public tool::eval::script_object {
public:
    /// Leaves out the elements that the script may not see.
    script_element_set(script_run_scope& scope, dom::element_list elements)
        : scope_(&scope), elements_(std::move(elements)) {
        elements_.remove_if([&](const auto& element) { return !scope.seen(element); });
    }

    bool set_attribute(tool::wrange name, const tool::value& value) override;
    bool set_style(tool::wrange name, const tool::value& value) override;
    bool set_property(tool::wrange name, const tool::value& value) override;
    bool call(tool::wrange name, script_arguments arguments, tool::value& result) override;
    void visit(const tool::eval::script_callback& callback) override;
    bool truth() const override { return !elements_.empty(); }

private:
    /// A copy, since what is done to one element may sort the set; none once the run has ended. Each element counts
    /// as `steps` of the run.
    dom::element_list elements(int steps = 1) const;

    void sort(const tool::value& comparator);

    tool::handle<script_run_scope> scope_;
    dom::element_list elements_;
};

} // namespace css
