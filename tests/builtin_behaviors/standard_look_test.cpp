// What the master style sheet makes of the plain controls.

#include "platform/module.h"
#include "support/debug_log.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(master_sheet, parses_without_a_message) {
    page site;
    debug_log log;
    // The master sheet is loaded here as if it were the document's own, so that it is parsed while
    // the log listens.
    site.load_body(tool::as_text(*api::load_master_css()), "");
    EXPECT_EQ(log.take(), "");
}

TEST(master_sheet, gives_each_control_its_behaviours) {
    // The names are compared as one text, so their order counts too. Attributes can replace a
    // behaviour as well as add one: type=menu adds popup-menu to button, while for=input gives
    // "clickable for" and no button.
    const struct {
        const char *markup, *behaviors;
    } cases[] = {
        {"<button id=it></button>", "button"},
        {"<input id=it type=submit>", "button"},
        {"<button id=it for=input></button>", "clickable for"},
        {"<button id=it type=menu></button>", "button popup-menu"},
        {"<widget id=it type=checkbox></widget>", "check"},
        {"<button id=it type=radio></button>", "radio"},
        {"<input id=it>", "edit"},
        {"<input id=it type=masked>", "masked-edit"},
        {"<widget id=it type=decimal></widget>", "decimal"},
        {"<frame id=it history>", "history frame"},
        {"<frameset id=it history></frameset>", "history frame-set"},
    };
    for (const auto& [markup, behaviors] : cases)
        EXPECT_EQ(page("", markup).property_of("#it", "behavior"), behaviors) << markup;
    // The minus button isn't in the markup; the number field builds it, and it must get its
    // behaviour from the sheet all the same.
    EXPECT_EQ(page("", "<input type=number step=1>").property_of(".minus", "behavior"), "clickable");
}

// The master sheet binds controls by their types and roles whatever their case, as older markup writes them; an
// author's sheet keeps the case that it asks for.
TEST(master_sheet, binds_controls_by_type_and_role_ignoring_case) {
    // The two markups of a case differ in nothing but the case of names and values, so a
    // difference in the results comes from a rule that minds the case.
    const struct {
        const char *written, *lower;
    } cases[] = {
        {"<INPUT id=it TYPE=CHECKBOX>", "<input id=it type=checkbox>"},
        {"<input id=it type=Radio>", "<input id=it type=radio>"},
        {"<input id=it type=TEXT>", "<input id=it type=text>"},
        {"<input id=it type=Password>", "<input id=it type=password>"},
        {"<widget id=it type=VScrollBar></widget>", "<widget id=it type=vscrollbar></widget>"},
        {"<input id=it type=HSlider>", "<input id=it type=hslider>"},
        {"<button id=it type=MENU></button>", "<button id=it type=menu></button>"},
        {"<select id=it multiple=Checks><option>a</select>", "<select id=it multiple=checks><option>a</select>"},
        {"<input id=it type=Hidden>", "<input id=it type=hidden>"},
        {"<input id=it type=SUBMIT value=Go>", "<input id=it type=submit value=Go>"},
    };
    for (const auto& [written, lower] : cases) {
        page as_written("", written), as_lower("", lower);
        for (const char* property : {"behavior", "display", "style-set"})
            EXPECT_EQ(as_written.property_of("#it", property), as_lower.property_of("#it", property))
                << written << " " << property;
        EXPECT_EQ(as_written.box_of("#it"), as_lower.box_of("#it")) << written;
    }
    // Guards the loop above: if property_of gave an empty text for everything, its comparisons
    // would all hold and prove nothing.
    EXPECT_NE(page("", "<input id=it>").property_of("#it", "behavior"), "");

    // The operator = minds the case, so the rule for checkbox misses CHECKBOX and #a keeps its
    // margin from the master sheet. The operator == ignores it and reaches RADIO.
    page authored("[type=checkbox]{margin-left:7px} [type==radio]{margin-left:9px}",
                  "<input id=a type=CHECKBOX><input id=b type=RADIO>");
    // The margin expected for #a isn't written as a number but taken from its top margin, so this
    // holds as long as the master sheet gives both sides the same.
    EXPECT_EQ(authored.property_of("#a", "margin-left"), authored.property_of("input", "margin-top"));
    EXPECT_EQ(authored.property_of("#b", "margin-left"), "9px");
}

TEST(master_sheet, controls_of_one_line_share_their_height_and_their_top) {
    page form("", "<p><input size=3><input type=number step=1 size=3><input type=masked mask=##>"
                  "<input type=button value=a><button>b</button></p>");
    // The vertical extent holds top and bottom together, so one comparison covers both position
    // and height.
    for (const gfx::rect& box : form.boxes_of("p > *"))
        EXPECT_EQ(box.rows(), form.box_of("input").rows());
    const gfx::rect field = form.box_of("[type=number]");
    EXPECT_TRUE(field.contains(form.content_box_of(".plus") | form.content_box_of(".minus")));
    // Edges are inclusive, so a top one past the bottom means that the two buttons meet without a
    // gap or an overlap.
    EXPECT_EQ(form.content_box_of(".plus").bottom + 1, form.content_box_of(".minus").top);
}

/// A field is at least as wide as its columns, unless the document lowers its minimal width too.
TEST(master_sheet, a_field_takes_a_declared_width_above_its_columns) {
    page form("#wide{width:300px} #narrow{width:60px} #free{width:60px;min-width:0}",
              "<input#wide><input#styled style='width:250px'><input#narrow><input#free><input#plain>");
    EXPECT_EQ(form.content_box_of("#wide").width(), 300);
    EXPECT_EQ(form.content_box_of("#styled").width(), 250);
    // #narrow asks for 60 pixels but is held at the width of #plain, which declares none. #free
    // gets its 60 because it sets min-width to 0.
    EXPECT_EQ(form.content_box_of("#narrow").width(), form.content_box_of("#plain").width());
    EXPECT_EQ(form.content_box_of("#free").width(), 60);
}

TEST(master_sheet, a_control_shows_that_it_is_hovered_and_focused) {
    for (const char* markup : {"<input id=it>", "<button id=it>a</button>", "<input id=it type=checkbox>"}) {
        page form("", markup);
        // Styles are told apart by address. The handle keeps the plain style alive, so its address
        // can't be taken by a new style while the two are compared.
        const dom::style_handle plain = &form.style_of("#it");
        form.move_mouse("#it");
        EXPECT_NE(&form.style_of("#it"), plain) << markup;
        // The mouse must leave before the first picture is taken, or the end of hovering could
        // account for a difference that should come from the focus alone.
        form.leave_with_mouse();
        const picture unfocused = form.paint();
        form.press(VK_TAB);
        EXPECT_NE(form.paint(), unfocused) << markup;
    }
}

TEST(master_sheet, a_tooltip_is_as_wide_as_its_text) {
    page text("", "<p title='a hint of a few words'>a hint of a few words</p>");
    text.move_mouse("p");
    // The idle event, sent with the mouse resting on the paragraph, is what brings the tooltip up.
    text.view().mouse_input(view::mouse_code::idle, 0, 0, text.box_of("p").center());
    ASSERT_TRUE(text.view().has_popups());
    // The paragraph holds the same words as its title, so it serves as the measure: the tooltip
    // must be as wide as the text unbroken and as high as the paragraph.
    EXPECT_EQ(text["popup"].size, (gfx::size{text["p"].max_intrinsic_width(text.view()), text["p"].size.height}));
}

TEST(master_sheet, a_list_of_checks_keeps_the_text_of_its_checked_options) {
    // In this kind of list a choice shows by its mark, not by a highlight. A checked option must
    // therefore look like an unchecked one in colour and background, in a disabled list as well.
    for (const char* attributes : {"", " disabled"}) {
        page form("", std::string("<select size=3 multiple=checks") + attributes +
                          "><option#on selected>on</option><option#off>off</option></select>");
        EXPECT_EQ(form.property_of("#on", "color"), form.property_of("#off", "color")) << attributes;
        EXPECT_EQ(form.property_of("#on", "background-color"), "transparent") << attributes;
    }
}

TEST(master_sheet, menus_and_fields_have_a_background_of_their_own) {
    page form("", "<button type=menu>Go<menu.popup#popup><li>a</li></menu></button><menu.context#context><li>b</li>"
                  "</menu><input#edit><select#list size=2><option>c</option></select><input#calendar type=calendar>");
    // The menus are never opened here; their styles are read as they stand in the document.
    for (const char* selector : {"#popup", "#context", "#edit", "#list", "#calendar"})
        EXPECT_EQ(form.property_of(selector, "background-color"), "#ffffff") << selector;
}

} // namespace
} // namespace test
