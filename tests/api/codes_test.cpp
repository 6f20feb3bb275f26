/*
 * Holds a table of pairs, each a public behaviour code and the engine code that must have the same
 * number, and compares them one after the other. The test works on constants alone, so it needs no
 * window, document or running behaviour. Renumbering either side of a listed pair without the
 * other makes it fail.
 */
#include "api/codes.h"
#include "view/events.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using behavior::event_code;

// A host switches on the public names; the behaviours send the engine's own codes. The two lists are written apart,
// so every code that reaches a host is held against the one that is sent.
TEST(behavior_codes, name_what_the_behaviours_send) {
    // Rows are paired by meaning, not by spelling. The engine's `selection_changed` belongs to the
    // host's `selection_or_date_changed`, while the host's `selection_changed` belongs to the
    // engine's `text_selection_changed`; matching these by name would pair the wrong codes. The
    // table is kept by hand, so a new code is checked once it has a row here.
    const struct {
        std::uint32_t host;
        event_code sent;
        const char* name;
    } cases[] = {
        {api::behavior_code::button_click, event_code::click, "button_click"},
        {api::behavior_code::button_press, event_code::press, "button_press"},
        {api::behavior_code::state_changed, event_code::state_changed, "state_changed"},
        {api::behavior_code::edit_value_changing, event_code::value_changing, "edit_value_changing"},
        {api::behavior_code::edit_value_changed, event_code::value_changed, "edit_value_changed"},
        {api::behavior_code::selection_or_date_changed, event_code::selection_changed, "selection_or_date_changed"},
        {api::behavior_code::content_changed, event_code::content_changed, "content_changed"},
        {api::behavior_code::popup_request, event_code::popup_opening, "popup_request"},
        {api::behavior_code::popup_ready, event_code::popup_shown, "popup_ready"},
        {api::behavior_code::popup_dismissed, event_code::popup_hidden, "popup_dismissed"},
        {api::behavior_code::menu_item_active, event_code::menu_item_active, "menu_item_active"},
        {api::behavior_code::menu_item_click, event_code::menu_item_click, "menu_item_click"},
        {api::behavior_code::context_menu_setup, event_code::context_menu_opening, "context_menu_setup"},
        {api::behavior_code::context_menu_request, event_code::context_menu_request, "context_menu_request"},
        {api::behavior_code::visibility_changed, event_code::visibility_changed, "visibility_changed"},
        {api::behavior_code::hyperlink_click, event_code::hyperlink_click, "hyperlink_click"},
        {api::behavior_code::activate_item, event_code::activation_request, "activate_item"},
        {api::behavior_code::selection_changed, event_code::text_selection_changed, "selection_changed"},
        {api::behavior_code::form_submit, event_code::form_submit, "form_submit"},
        {api::behavior_code::form_reset, event_code::form_reset, "form_reset"},
        {api::behavior_code::document_complete, event_code::document_complete, "document_complete"},
        {api::behavior_code::history_push, event_code::history_push, "history_push"},
        {api::behavior_code::history_drop, event_code::history_drop, "history_drop"},
        {api::behavior_code::go_back, event_code::go_back, "go_back"},
        {api::behavior_code::go_forward, event_code::go_forward, "go_forward"},
        {api::behavior_code::history_changed, event_code::history_changed, "history_changed"},
    };
    // The expectation does not stop the test, so one run reports every pair that differs. The cast
    // brings both sides to the same integer type, and `name` is added to the message because two
    // bare numbers would not tell which row failed.
    for (const auto& [host, sent, name] : cases)
        EXPECT_EQ(host, static_cast<std::uint32_t>(sent)) << name;
}

} // namespace
} // namespace test
