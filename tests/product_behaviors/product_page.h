#pragma once

// Pages whose views find the product behaviours as a host's window object offers them.

#include "api/callback_bridge.h"
#include "api/element.h"
#include "pelorid/events/attach_behavior.h"
#include "support/page.h"

namespace test {

/// The behaviour that the window object answers for `name`, or null.
inline tool::handle<behavior::event_handler> product_behavior(dom::element& element, std::string_view name) {
    const tool::string terminated(name);
    api::attach_behavior_notification record{};
    record.element = &element;
    record.name = terminated.c_str();
    pelorid::AttachBehaviorByName(record);
    if (!record.procedure)
        return nullptr;
    return tool::make_handle<api::callback_bridge>(terminated, record.procedure, record.tag, record.subscription);
}

/// Through the flat interface, as the behaviours see it. A null value removes the attribute.
inline void set_attribute(dom::element& element, const char* name, const wchar_t* value) {
    api::element_set_attribute_by_name(&element, name, value);
}
inline const wchar_t* attribute_of(dom::element& element, const char* name) {
    const wchar_t* value = nullptr;
    api::element_get_attribute_by_name(&element, name, &value);
    return value;
}

/// `body` under `sheet`, where a `behavior` may name product behaviours.
class product_page : public page {
public:
    product_page(std::string_view sheet, std::string_view body, gfx::size size = default_size) : page(size) {
        view().host_behavior_factory = product_behavior;
        load_body(sheet, body);
    }
};

} // namespace test
