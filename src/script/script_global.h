#pragma once

#include "script/script_run_scope.h"

namespace css {

/// The global object of an event script: the sheet's constants, the selector functions and the event. The names that
/// it does not know go to the window's handlers.
class script_global final : public tool::eval::script_object {
public:
    /// `event` lasts as long as the run does.
    script_global(script_run_scope& scope, const view::event_record& event) : scope_(&scope), event_(event) {}

    bool get_constant(tool::wrange name, tool::value& result) override;
    bool call(tool::wrange name, script_arguments arguments, tool::value& result) override;
    bool truth() const override { return true; }

private:
    tool::value key_code(script_arguments candidates) const;

    tool::handle<script_run_scope> scope_;
    const view::event_record& event_;
};

} // namespace css
