#pragma once

// A page whose host answers requests for behaviours as the window object does, from the product behaviour list.

#include "api/callback_bridge.h"
#include "api/element.h"
#include "builtin_behaviors/event_log.h"
#include "pelorid/events/attach_behavior.h"
#include "support/live_window.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace test {

/// The window object's answer to a request for a behaviour, wrapped as the engine wraps it.
inline tool::handle<behavior::event_handler> product_behavior(dom::element& element, std::string_view name) {
    const tool::string terminated(name);
    api::attach_behavior_notification record{};
    record.element = &element;
    record.name = terminated.c_str();
    pelorid::AttachBehaviorByName(record);
    if (!record.procedure)
        return {};
    return tool::make_handle<api::callback_bridge>(terminated, record.procedure, record.tag, record.subscription,
                                                   record.built_in != 0);
}

/// Through the flat interface, as the behaviours see it. A null value removes the attribute.
inline void set_attribute(dom::element& element, const char* name, const wchar_t* value) {
    api::element_set_attribute_by_name(&element, name, value);
}
/// Null when absent.
inline const wchar_t* attribute_of(dom::element& element, const char* name) {
    const wchar_t* value = nullptr;
    api::element_get_attribute_by_name(&element, name, &value);
    return value;
}

/// A live window whose host answers requests for behaviours from the product list.
inline void serve_product_behaviors(live_window& window) {
    window.on_notice = [](NMHDR& header) {
        if (header.code == api::nc_attach_behavior)
            pelorid::AttachBehaviorByName(reinterpret_cast<api::attach_behavior_notification&>(header));
        return LRESULT{0};
    };
}

/// Through the flat interface, as the behaviours see it.
inline std::uint32_t state_of(dom::element& element) {
    std::uint32_t bits = 0;
    api::element_get_state(&element, &bits);
    return bits;
}

class product_page : public page {
public:
    product_page(std::string_view sheet, std::string_view body, gfx::size size = default_size) : page(size) {
        view().make_host_behavior = product_behavior;
        load_body(sheet, body);
        flush();
    }

    std::uint32_t state_of(std::string_view selector) {
        std::uint32_t bits = 0;
        api::element_get_state(&(*this)[selector], &bits);
        return bits;
    }
    bool has_state(std::string_view selector, std::uint32_t bits) { return (state_of(selector) & bits) == bits; }
    std::string attribute_of(std::string_view selector, const char* name) {
        const wchar_t* value = test::attribute_of((*this)[selector], name);
        return value ? std::string(tool::ustring(value).to_utf8().c_str()) : "<absent>";
    }
};

} // namespace test
