#include "script/script_runs.h"

#include "dom/script_runner.h"
#include "platform/debug_output.h"
#include "platform/thread_slot.h"
#include "script/script_element.h"
#include "script/script_global.h"
#include "script/script_size_global.h"
#include "tool/eval/vm.h"
#include "view/actor.h"

#include <optional>

namespace css {
namespace {

// Scripts start other elements' scripts, which nest on the native stack and can multiply at each level.
constexpr int max_run_depth = 32;
constexpr int max_nested_runs = 100'000;
tool::thread_slot<int> run_depth;
tool::thread_slot<int> nested_runs;

/// One run of one program for one element, from the guard's consent to the cutting loose of its objects.
class script_run {
public:
    script_run(view::view& view, dom::element& element, tool::eval::program& program)
        : document_(element.document()), entry_(&element, &program) {
        nested_runs = run_depth == 0 ? 0 : std::min(nested_runs + 1, max_nested_runs);
        if (!document_ || run_depth == max_run_depth || nested_runs == max_nested_runs ||
            std::ranges::count(document_->running_scripts, entry_) > 0)
            return;
        // Whatever set the script going, a script that called it, fired its event or changed its element, leads to
        // it: the run acts with the least powers of them all.
        acting_.emplace(view::actor(view::source_origin(*document_, program.source), document_, program.source));
        const view::actor& acting = acting_->acting();
        const std::optional<view::origin> judged = acting.least_origin();
        if (!judged) {
            acting_.reset();
            return;
        }
        scope_ = tool::make_handle<script_run_scope>(view, element, *document_, program.source, acting, *judged);
        // The document of a window spends a budget of its own; those of its frames share the pass's too.
        account_.emplace(document_->script_steps, document_ != view.root_element());
        document_->running_scripts.push_back(entry_);
        ++run_depth;
    }

    script_run(const script_run&) = delete;
    script_run& operator=(const script_run&) = delete;

    ~script_run() {
        if (!scope_)
            return;
        --run_depth;
        std::erase(document_->running_scripts, entry_);
        scope_->end();
    }

    /// Null when the script may not run: it is running for this element already, or too much else is.
    script_run_scope* scope() const { return scope_; }

    /// The script's value; nothing after a runtime error, which is reported. A measure gives a length other than a
    /// share in pixels, so that its em, ex and percentages refer to what its own do.
    std::optional<tool::value> execute(tool::eval::script_object& global, tool::eval::script_object& self,
                                       bool is_measure = false) {
        tool::eval::vm machine(*entry_.second, global, self);
        // Once a pass has spent its budget each later run ends so; without an exception, thousands of them cost
        // little more than the scripts that did run.
        if (const std::optional<tool::eval::runtime_error> refused = machine.refusal()) {
            api::debug_print("KLIV! RUNTIME ERROR:%s\n", refused->message);
            return std::nullopt;
        }
        scope_->machine = &machine;
        try {
            tool::value result = machine.run();
            int pixels = 0;
            if (is_measure && result.is_length() && result.as_length_unit() != tool::length_unit::share &&
                machine.length_pixels(result, pixels))
                result = tool::value::make_length(pixels, tool::length_unit::px);
            return result;
        } catch (const tool::eval::runtime_error& error) {
            api::debug_print("KLIV! RUNTIME ERROR:%s\n", error.message);
            return std::nullopt;
        }
    }

private:
    tool::handle<view::document> document_;
    std::pair<dom::element*, tool::eval::program*> entry_;
    tool::handle<script_run_scope> scope_;
    std::optional<tool::eval::charged_account> account_;
    /// What the script has done, the focus that it moves or the markup that it hands over for instance, is done on its
    /// behalf.
    std::optional<view::actor_scope> acting_;
};

class element_script_runner final : public dom::script_runner {
public:
    bool run_event_script(dom::element& self, view::view& view, view::event_record& event, tool::eval::program& program,
                          tool::value* result) override {
        script_run run(view, self, program);
        if (!run.scope())
            return false;
        const auto value = run.execute(*tool::make_handle<script_global>(*run.scope(), event),
                                       *tool::make_handle<script_element>(*run.scope(), &self));
        if (value && tool::eval::is_cancel(*value))
            return true;
        if (value && result)
            *result = *value;
        return false;
    }

    tool::value run_size_script(dom::element& self, tool::eval::program& program, bool horizontal,
                                std::optional<int> percent_base) override {
        view::view* view = self.view();
        if (!view)
            return {};
        script_run run(*view, self, program);
        if (!run.scope())
            return {};
        const auto global = tool::make_handle<script_size_global>(*run.scope(), horizontal, percent_base);
        return run.execute(*global, *global, true).value_or(0);
    }
};

} // namespace

void install_script_runner() {
    static element_script_runner runner;
    dom::set_script_runner(&runner);
}

} // namespace css
