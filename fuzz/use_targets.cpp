#include "fuzz/use_targets.h"

#include "endurance/random_use.h"
#include "pelorid/class_factory.h"
#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"
#include "random_user.h"
#include "richtext/editing/typing.h"
#include "support/engine.h"

#include <random>
#include <stdexcept>

namespace fuzz {
namespace {

constexpr int choice_series = 12;
constexpr std::size_t choices_per_series = 800;
constexpr int most_edits = 300;
/// Splitting every cell of a table again and again doubles it each time: past this size the edits stop, since the time
/// that they take says nothing of the editor.
constexpr std::size_t largest_outline = 6000;

/// The object layer linked into this program in place of the module.
const test::window_module& linked_module() {
    static const bool bound = [] {
        test::start_engine();
        return pelorid::BindSharedRuntime(GetModuleHandleW(nullptr));
    }();
    if (!bound)
        throw std::runtime_error("the shared runtime cannot be bound");
    static const test::window_module module{pelorid::MakeClassFactory, [] { return api::live_object::count(); }};
    return module;
}

} // namespace

void run_window_use(const input& choices) {
    test::use_at_random(linked_module(), tool::as_bytes(choices));
}

void run_random_edits(const input& choices) {
    std::size_t at = 0;
    test::test_editor subject(test::random_edit_page);
    test::random_user user(
        subject, [&] { return at < choices.size() ? unsigned(static_cast<unsigned char>(choices[at++])) : 0u; });
    for (int step = 0; step < most_edits && at < choices.size() && subject.outline().size() < largest_outline; ++step) {
        user.act();
        if (const std::string fault = test::unsound_edit(subject); !fault.empty())
            throw std::runtime_error(fault);
    }
    richtext::remove_composition(subject);
    subject.redo_all();
    if (const std::string fault = subject.reversal_fault(); !fault.empty())
        throw std::runtime_error(fault);
    subject.picture();
}

std::vector<input> made_choices() {
    std::vector<input> series;
    for (int number = 1; number <= choice_series; ++number) {
        std::mt19937 random(number);
        input bytes(choices_per_series, '\0');
        for (char& byte : bytes)
            byte = char(random());
        series.push_back(std::move(bytes));
    }
    return series;
}

} // namespace fuzz
