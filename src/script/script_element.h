#pragma once

#include "script/script_run_scope.h"

namespace css {

/// One element as scripts see it. One that holds none, as a failed search gives, is false and accepts every access.
class script_element final : public tool::eval::script_object {
public:
    /// An element that the script may not see gives an object that holds none.
    script_element(script_run_scope& scope, dom::element* element) : scope_(&scope), element_(scope.seen(element)) {}

    static tool::value make_value(script_run_scope& scope, dom::element* element) {
        return tool::value::make_script_object(tool::make_handle<script_element>(scope, element));
    }

    /// Null once the run has ended.
    dom::element* element() const { return scope_->has_ended() ? nullptr : element_.get(); }

    bool get_attribute(tool::wrange name, tool::value& result) override;
    bool set_attribute(tool::wrange name, const tool::value& value) override;
    bool get_style(tool::wrange name, tool::value& result) override;
    bool set_style(tool::wrange name, const tool::value& value) override;
    bool get_property(tool::wrange name, tool::value& result) override;
    bool set_property(tool::wrange name, const tool::value& value) override;
    bool call(tool::wrange name, script_arguments arguments, tool::value& result) override;
    void visit(const tool::eval::script_callback& callback) override {
        callback(tool::value::make_script_object(this));
    }
    bool truth() const override { return element() != nullptr; }

private:
    tool::handle<script_run_scope> scope_;
    tool::handle<dom::element> element_;
};

} // namespace css
