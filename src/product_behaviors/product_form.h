#pragma once

#include "product_behaviors/custom_behavior.h"
#include "product_behaviors/element.h"
#include "tool/value.h"

#include <map>
#include <string>

namespace product {

/// The registered entry of the product "form": each element gets a `behavior_form` of its own.
class form_entry final : public custom_behavior {
public:
    form_entry() : custom_behavior(api::event_group::behavior_event) {}

    std::shared_ptr<custom_behavior> instance_for(element_handle element) override;
};

/// An HTML form: it remembers the first values of its named controls, restores them on a reset button, submits the
/// current ones as an HTTP request on a submit button, presses its default button on Enter and shows the answer.
class behavior_form final : public custom_behavior {
public:
    /// Control values by name, in the order of the names' units.
    using value_map = std::map<std::wstring, tool::value>;
    /// Where the markup of an htmlarea's value came from, by the control's name, where that is of another origin than
    /// its document (`api::element_get_markup_source`); the markup written back keeps that origin.
    using source_map = std::map<std::wstring, std::string>;

    behavior_form()
        : custom_behavior(api::event_group::key | api::event_group::data_arrived | api::event_group::behavior_event) {}

    void attached(element_handle element) override;
    bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                std::uint32_t keys) override;
    bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                           std::uint32_t reason) override;
    bool on_data_arrived(element_handle element, element_handle initiator, const BYTE* data, std::uint32_t size,
                         std::uint32_t type) override;

    /// The values of the first control of each name below `form`; false when there is none.
    static bool collect_values(const element& form, value_map& values);
    static tool::value value_of(const element& control);
    /// The markup of an htmlarea's value is read from `source`.
    static void apply_value(const element& control, const tool::value& value, const std::string& source = {});
    /// False when no value was applied.
    static bool restore_values(const element& form, const value_map& values, const source_map& sources = {});
    /// Where the answer of a submission goes: a named frame, the enclosing frame, or the form.
    static element find_target(const element& form);

private:
    bool submit(const element& form);

    value_map initial_values_;
    source_map initial_sources_;
    std::wstring action_url_; ///< Of the last submission; the base of its answer.
};

} // namespace product
