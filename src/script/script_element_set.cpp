/*
 * Spreads a script's assignments and calls over a list of elements and sorts that list by a script
 * comparator. Each operation walks the copy that elements() returns, so handlers that run
 * meanwhile may replace elements_ without disturbing the loop. Sorting first orders a copy, then
 * stores it, then moves the elements within their parent to match.
 */
#include "script/script_element_set.h"

#include "script/element_methods.h"
#include "script/element_properties.h"
#include "script/script_element.h"
#include "tool/eval/vm.h"
#include "tool/quick_sort.h"

#include <bit>

namespace css {
namespace {

/// A comparator's answer counts by its payload, so unlike in a condition 0px and -0.0 differ from 0 and +0.0.
bool says_less(const tool::value& answer) {
    using tool::value_type;
    // Undefined, null and false mean "not less". The real case compares bits: +0.0 is all zero
    // bits, but -0.0 has its sign bit set and so means "less". Types that fall to the default mean
    // "less" whatever they hold.
    switch (answer.type()) {
    case value_type::undefined:
    case value_type::null: return false;
    case value_type::boolean:
    case value_type::integer:
    case value_type::length: return answer.as_int() != 0;
    case value_type::real: return std::bit_cast<std::uint64_t>(answer.as_float()) != 0;
    case value_type::date_time:
    case value_type::currency: return answer.as_int64() != 0;
    case value_type::script_object: return answer.as_script_object() != nullptr;
    default: return true;
    }
}

/// Exchanges children until `sorted` stand side by side from `position` on, or one of them cannot.
void arrange(view::view& view, dom::element& parent, int position, const dom::element_list& sorted) {
    // Example: with children A B C D, the sorted pair D, B and position 1, D changes places with B
    // (A D C B), then B with C (A D B C). C was not in the set but still moves, to D's old place.
    for (const auto& element : sorted) {
        // The comparator is script code and may have changed the tree, so parent and index are
        // checked again for each element. Stopping here keeps the exchanges already made.
        if (element->parent != &parent || !parent.children.has_index(position) ||
            !parent.children.has_index(element->index) || parent.children[element->index] != element)
            return;
        if (const int old_position = element->index; old_position != position) {
            std::swap(parent.edit_children()[old_position], parent.edit_children()[position]);
            // Both stored indexes must follow the swap, because later rounds find their elements
            // through them.
            element->index = position;
            if (dom::element* displaced = parent.children[old_position])
                displaced->index = old_position;
            view.updates.schedule(view, &parent, true);
        }
        ++position;
    }
}

} // namespace

dom::element_list script_element_set::elements(int steps) const {
    if (scope_->has_ended())
        return {};
    // Widened before multiplying, so that a large set cannot overflow int.
    tool::eval::take_steps(std::int64_t{steps} * elements_.size());
    return elements_;
}

bool script_element_set::set_attribute(tool::wrange name, const tool::value& value) {
    // Null is handed on as undefined here, unlike in set_style.
    for (const auto& element : elements(tool::eval::object_operation_steps))
        set_script_attribute(*scope_, *element, name, value.is_null() ? tool::value() : value);
    return true;
}

bool script_element_set::set_style(tool::wrange name, const tool::value& value) {
    for (const auto& element : elements(tool::eval::object_operation_steps))
        set_script_style(*scope_, *element, name, value);
    return true;
}

bool script_element_set::set_property(tool::wrange name, const tool::value& value) {
    for (const auto& element : elements(tool::eval::object_operation_steps))
        set_script_property(*scope_->view, *element, name, value, focus_timing::at_once);
    // Answers by the name alone: results for single elements are dropped, and an empty set accepts
    // the same names.
    return is_script_property(name);
}

bool script_element_set::call(tool::wrange name, script_arguments arguments, tool::value& result) {
    // A sort without exactly one comparator of two or more parameters is accepted and does
    // nothing.
    if (name != L"sort") {
        for (const auto& element : elements(tool::eval::object_operation_steps))
            call_element_method({*scope_, *element, name, arguments, result});
    } else if (arguments.size() == 1 && scope_->machine && scope_->machine->param_count(arguments[0]) >= 2) {
        sort(arguments[0]);
    }
    return true;
}

void script_element_set::visit(const tool::eval::script_callback& callback) {
    for (const auto& element : elements()) {
        if (!callback(script_element::make_value(*scope_, element)))
            break;
    }
}

void script_element_set::sort(const tool::value& comparator) {
    dom::element_list sorted = elements();
    if (sorted.empty() || !sorted.front()->parent)
        return;
    // Parent and position come from the front element before sorting, since another may be in
    // front afterwards.
    const tool::handle<dom::element> parent = sorted.front()->parent;
    const int first_position = sorted.front()->index;

    tool::quick_sort(std::span(sorted), [&](dom::element* a, dom::element* b) {
        tool::eval::take_steps(1);
        const tool::value pair[] = {script_element::make_value(*scope_, a), script_element::make_value(*scope_, b)};
        return says_less(scope_->machine->call(comparator, pair));
    });
    elements_ = sorted;
    arrange(*scope_->view, *parent, first_position, sorted);
}

} // namespace css
