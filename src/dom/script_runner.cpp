/*
 * Passes an element's compiled scripts to the one installed runner; with none installed, event
 * scripts report false and size scripts give a default value.
 */
#include "dom/script_runner.h"

#include "dom/child_walks.h"
#include "tool/eval/program.h"

namespace dom {
namespace {

// Not owned here; set_script_runner only replaces the pointer.
script_runner* installed_runner = nullptr;

} // namespace

void set_script_runner(script_runner* runner) {
    installed_runner = runner;
}

bool element::run_event_script(view::view& view, view::event_record& event, event_script which, tool::value* result) {
    const tool::handle<tool::eval::program> program = computed_style(view).script(which);
    if (!program || !installed_runner)
        return false;
    // The program and the element are both held, since the script may change or remove either.
    const auto self = keep_alive(*this);
    return installed_runner->run_event_script(*this, view, event, *program, result);
}

tool::value element::evaluate_script(tool::eval::program& program, bool horizontal, std::optional<int> percent_base) {
    const tool::handle<tool::eval::program> held = &program;
    return installed_runner ? installed_runner->run_size_script(*this, program, horizontal, percent_base)
                            : tool::value();
}

} // namespace dom
