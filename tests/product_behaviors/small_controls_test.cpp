#include "product_behaviors/custom_behavior_list.h"
#include "product_behaviors/element.h"
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

TEST(collapsible_by_icon, toggles_state_from_its_icon_only) {
    product_page shown(
        ".s { behavior: collapsible-by-icon } .icon { display: block; width: 10px; height: 10px } p { height: 10px }",
        "<div#a.s><span#ia.icon/><p#body>x</p></div><div#b.s state=CLOSE><span#ib.icon/></div>");
    shown.click("#body");
    EXPECT_EQ(shown.attribute_of("#a", "state"), "<absent>");
    const struct {
        const char* icon;
        const char* section;
        const char* state;
    } clicks[] = {{"#ia", "#a", "close"}, {"#ia", "#a", "open"}, {"#ib", "#b", "open"}};
    for (const auto& [icon, section, expected] : clicks) {
        shown.click(icon);
        EXPECT_EQ(shown.attribute_of(section, "state"), expected) << icon;
    }
}

TEST(collapsible_by_icon, keyboard_twin_toggles_and_moves_between_sections) {
    product_page shown(".h { behavior: collapsible-by-icon-ex; height: 10px }",
                       "<div#s1><div#h1.h>one</div></div><div#s2><div#h2.h>two</div></div>");
    shown.focus("#h1");
    EXPECT_TRUE(shown.press(VK_RETURN));
    EXPECT_EQ(shown.attribute_of("#h1", "state"), "close");
    EXPECT_TRUE(shown.press(VK_DOWN));
    EXPECT_TRUE(shown.has_state("#h2", state::focus));
    EXPECT_TRUE(shown.press(VK_DOWN)) << "the last section answers too";
    EXPECT_TRUE(shown.has_state("#h2", state::focus));
}

/// The texts of the element's children, each ended by "|".
std::wstring child_texts(dom::element& parent) {
    const product::element list(&parent);
    std::wstring texts;
    for (int i = 0; i < list.child_count(); ++i)
        texts += list.child(i).inner_text() + L"|";
    return texts;
}

/// Answers "getCurrentObjects" with the items it is given.
struct object_source final : product::custom_behavior {
    object_source() : custom_behavior(0x200) {}
    bool on_script_call(api::element_handle, const char* name, std::uint32_t, const tool::value*,
                        tool::value& result) override {
        if (std::string_view(name) != "getCurrentObjects")
            return false;
        result = objects;
        return true;
    }
    tool::value objects;
};

TEST(richtext_current_objects, fill_the_named_list_on_each_selection_change) {
    auto& list = product::custom_behavior_list::instance();
    const auto source = std::make_shared<object_source>();
    list.push("object-source", source);
    product_page shown("#ed { behavior: object-source richtext-current-objects } #lone { behavior: "
                       "richtext-current-objects }",
                       "<div#ed objects-list='#objects'>e</div><ul#objects><li>old</li></ul>"
                       "<div#lone objects-list='#missing'>x</div>");
    tool::value_array items;
    items.push(tool::value(L"table"));
    items.push(tool::value(7));
    source->objects = tool::value::make_array(items);
    api::element_send_event(&shown["#ed"], api::behavior_code::selection_changed, nullptr, 0, nullptr);
    shown.flush();
    EXPECT_EQ(child_texts(shown["#objects"]), L"table|7|");
    EXPECT_FALSE(shown["#lone"].behaviors().find("richtext-current-objects"));

    source->objects = tool::value::make_array(0);
    api::element_send_event(&shown["#ed"], api::behavior_code::selection_changed, nullptr, 0, nullptr);
    shown.flush();
    EXPECT_EQ(child_texts(shown["#objects"]), L"");
    list.remove(*source);
}

TEST(path, paints_the_text_itself) {
    product_page shown("#p { behavior: path; width: 300px; height: 20px; color: black }", "<div#p>C:\\a&b</div>");
    EXPECT_GT(shown.paint().count_of(css::rgb(0, 0, 0)), 0);
}

} // namespace
} // namespace test
