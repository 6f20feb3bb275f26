/*
 * Tests the style record: how its fields are listed, merged and inherited, when two records count
 * as equal or as having the same layout, and how style_cache keeps equal ones once. The tests set
 * a few fields on fresh records, run an operation and check what changed as well as what had to
 * stay. In a merge the set fields of the record merged last win, so the order of the merge_groups
 * calls matters, and the source of a behaviour or URL has to travel with its value.
 */
#include "css/cascade/list_value.h"
#include "dom/style.h"
#include "dom/style_fields.h"
#include "tool/eval/program.h"

#include <gtest/gtest.h>

namespace {

using css::length;
using dom::style;
using dom::style_groups;

TEST(style_record, lists_every_field) {
    // A field that the list lacks leaves a hole larger than any padding.
    const style record;
    std::vector<std::pair<const char*, std::size_t>> values;
    // The walk below relies on the fields coming in the order in which they lie in memory, as it
    // measures the gap from the end of one to the start of the next.
    dom::for_each_field(
        style_groups::all,
        [&](dom::field_traits, const auto& value) {
            values.emplace_back(reinterpret_cast<const char*>(&value), sizeof value);
        },
        record);

    const char* end = reinterpret_cast<const char*>(&record.font_family);
    for (const auto& [start, size] : values) {
        // The alignment is taken from the size, up to that of a pointer. A 4-byte field after an
        // end at address 6 may start 2 bytes later, at 8.
        const std::size_t alignment = std::min<std::size_t>(size, alignof(void*));
        const std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(end) % alignment) % alignment;
        ASSERT_LE(start - end, std::max<std::ptrdiff_t>(padding, 0)) << start - values[0].first;
        end = start + size;
    }
    // The tail is checked too: event_scripts has to begin less than 8 bytes after the last field
    // visited.
    EXPECT_LT(reinterpret_cast<const char*>(&record.event_scripts) - end, 8);
}

TEST(style_record, merges_the_set_fields_of_the_groups_asked_for) {
    style source;
    source.color = css::rgb(1, 2, 3);
    source.text_indent = length::px(4);
    source.background_colors[2] = css::rgb(5, 6, 7);
    source.opacity = 8;
    source.margins.top = length::px(9);
    source.attribute_declarations.set(dom::attribute_name_atom("-x"), L"y");

    // The groups overlap: inherited brings the color of font along, and background brings the
    // margin, while frame alone leaves the background out. Among these rows, only all brings the
    // declarations.
    const struct {
        style_groups groups;
        bool color, indent, background, margin, declarations;
    } cases[] = {
        {style_groups::font, true, false, false, false, false},
        {style_groups::inherited, true, true, false, false, false},
        {style_groups::frame, false, false, false, true, false},
        {style_groups::background, false, false, true, true, false},
        {style_groups::inherited | style_groups::box, true, true, true, true, false},
        {style_groups::all, true, true, true, true, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.groups));
        style target;
        // The source leaves this side unset, so it has to survive the merge whichever groups are
        // asked for.
        target.margins.left = length::px(1);
        target.merge_groups(&source, expected.groups);
        EXPECT_EQ(target.color == source.color, expected.color);
        EXPECT_EQ(target.text_indent.is_set(), expected.indent);
        EXPECT_EQ(target.background_colors == source.background_colors, expected.background);
        EXPECT_EQ(target.opacity == 8, expected.background);
        EXPECT_EQ(target.margins.top.is_set(), expected.margin);
        EXPECT_EQ(!target.attribute_declarations.empty(), expected.declarations);
        EXPECT_EQ(target.margins.left, length::px(1));
    }
}

TEST(style_record, inherits_unset_fonts_and_marked_box_fields) {
    style parent;
    parent.font_size = length::pt(12000);
    parent.color = css::rgb(1, 2, 3);
    parent.margins = dom::sides<length>::all(length::px(5));
    parent.display = css::display::list_item;
    parent.opacity = 7;
    parent.left = length::px(9);

    style child;
    // Ems and points are given in thousandths: 2000 is 2 em, which makes 24 pt of the parent's 12
    // pt.
    child.font_size = length::em(2000);
    child.line_height = length::em(1500);
    // Box fields take the parent's value only where they are marked: margins.top becomes 5 px,
    // while margins.left stays unset although the parent sets all four sides.
    child.margins.top = child.left = length::inherit();
    child.display = css::display::inherit;
    child.opacity = css::opacity_inherit;
    child.inherit_from(parent);

    EXPECT_EQ(child.font_size, length::pt(24000));
    // The 24 px are 1.5 times the parent's 12 pt, which is 16 px at 96 to the inch.
    EXPECT_EQ(child.line_height, length::px(24));
    EXPECT_EQ(child.color, parent.color);
    EXPECT_EQ(child.margins.top, length::px(5));
    EXPECT_FALSE(child.margins.left.is_set());
    EXPECT_EQ(child.display, css::display::list_item);
    EXPECT_EQ(child.opacity, 7);
    // Unlike margins.top, left still holds its mark afterwards, even though the parent has a value
    // for it.
    EXPECT_TRUE(child.left.is_inherit());
}

TEST(style_record, tells_which_changes_need_a_layout) {
    // The rows marked same change only what is painted or spell out a default. Hidden is among
    // them and collapse is not, so the two visibilities must be told apart.
    const struct {
        const char* name;
        void (*change)(style&);
        bool same;
    } cases[] = {
        {"colour", [](style& s) { s.color = s.background_colors[0] = 1; }, true},
        {"explicit defaults", [](style& s) { s.text_align = css::alignment::left, s.flow = css::flow::vertical; },
         true},
        {"hidden", [](style& s) { s.visibility = css::visibility::hidden; }, true},
        {"dashes", [](style& s) { s.border_styles.top = css::border_style::dashed; }, true},
        {"no border", [](style& s) { s.border_styles.top = css::border_style::none; }, false},
        {"collapse", [](style& s) { s.visibility = css::visibility::collapse; }, false},
        {"display", [](style& s) { s.display = css::display::inline_block; }, false},
        {"position", [](style& s) { s.position = css::position::absolute; }, false},
        {"offset", [](style& s) { s.left = length::px(1); }, false},
        {"alignment", [](style& s) { s.vertical_align = css::alignment::middle; }, false},
        {"spacing", [](style& s) { s.border_spacing = length::px(1); }, false},
        {"content", [](style& s) { s.content = L"x"; }, false},
    };
    for (const auto& [name, change, same] : cases) {
        style before;
        before.display = css::display::block;
        // Starting from a solid border lets one row swap it for another visible style, which keeps
        // the layout, and another row take the border away, which does not.
        before.border_styles.top = css::border_style::solid;
        style after(before);
        change(after);
        EXPECT_EQ(before.same_layout(after), same) << name;
        // The answer must not depend on which record is asked.
        EXPECT_EQ(after.same_layout(before), same) << name;
    }
}

TEST(style_record, compares_and_copies_event_scripts_slot_by_slot) {
    const auto program = tool::make_handle<tool::eval::program>();
    style scripted;
    scripted.event_scripts[static_cast<int>(dom::event_script::click)] = program;
    style cleared;
    cleared.event_scripts[static_cast<int>(dom::event_script::click)] = nullptr;
    const style plain;

    // A record whose scripts were set and cleared again is the same as one that never had any.
    EXPECT_TRUE(cleared.equals(plain));
    // Equal records need equal hashes, or a lookup by hash would miss one that is there.
    EXPECT_EQ(cleared.hash(), plain.hash());
    EXPECT_FALSE(scripted.equals(plain));
    EXPECT_TRUE(scripted.has_programs());
    EXPECT_FALSE(cleared.has_programs());

    const style copy(scripted);
    // The program itself is shared, as the equal pointers show, but the slot that points to it
    // belongs to the copy.
    EXPECT_EQ(copy.script(dom::event_script::click), program.get());
    EXPECT_EQ(copy.script(dom::event_script::hover_on), nullptr);
    scripted.event_scripts[static_cast<int>(dom::event_script::click)] = nullptr;
    EXPECT_EQ(copy.script(dom::event_script::click), program.get()) << "a copy has scripts of its own";

    style merged;
    // The copy has nothing set but its script, so merging this one group has to give an equal
    // record.
    merged.merge_groups(&copy, style_groups::scripts);
    EXPECT_TRUE(merged.equals(copy));
}

/// Who declared a behaviour or a URL goes with the value through merging, and keeps apart records that differ in it.
TEST(style_record, carries_who_declared_its_behaviours_and_urls) {
    const char* const served = "http://server/a.css";
    const auto declared = [](const char* names, std::string_view source) {
        const auto record = tool::make_handle<style>();
        record->behavior_list = names;
        record->behavior_sources = css::list_sources(names, source);
        return record;
    };
    const struct {
        const char* name;
        std::vector<tool::handle<style>> rules;
        const char* names;
        std::vector<std::pair<const char*, const char*>> sources; ///< Each name, and who named it.
    } cases[] = {
        {"served alone", {declared("a b", served)}, "a b", {{"a", served}, {"b", served}}},
        {"local replaces served", {declared("a", served), declared("a", "")}, "a", {{"a", ""}}},
        {"served replaces local", {declared("a", ""), declared("a", served)}, "a", {{"a", served}}},
        {"served joins local", {declared("a", ""), declared("~ b", served)}, "a b", {{"a", ""}, {"b", served}}},
        {"local joins served", {declared("a", served), declared("b ~", "")}, "b a", {{"a", served}, {"b", ""}}},
        {"served names a local name too", {declared("a", ""), declared("~ a", served)}, "a a", {{"a", served}}},
        {"none drops them", {declared("a", served), declared("none", served)}, "none", {{"a", ""}}},
    };
    for (const auto& [name, rules, names, sources] : cases) {
        style merged;
        // A later rule replaces the list, except that ~ keeps the names gathered so far: "~ b"
        // over "a" gives "a b", and "b ~" gives "b a".
        for (const auto& rule : rules)
            merged.merge_groups(rule.get(), style_groups::all);
        EXPECT_EQ(merged.behavior_list, names) << name;
        // The source is looked up by name and not by position, so a name listed twice, as in "a
        // a", has one answer: the served source.
        for (const auto& [behavior, source] : sources)
            EXPECT_EQ(css::source_of_name(merged.behavior_sources, behavior), source) << name << ": " << behavior;
    }

    style menu_of_server, menu_of_page, replaced;
    menu_of_server.context_menu_url = menu_of_page.context_menu_url = "file:///C:/menu.htm";
    // The URLs are the same, so only the source tells these records apart. A merge that took the
    // URL without its source would leave the server's source beside the page's URL.
    menu_of_server.context_menu_source = served;
    EXPECT_FALSE(menu_of_server.equals(menu_of_page));
    replaced.merge_groups(&menu_of_server, style_groups::all);
    replaced.merge_groups(&menu_of_page, style_groups::all);
    EXPECT_TRUE(replaced.equals(menu_of_page));

    dom::style_cache cache;
    EXPECT_NE(cache.intern(menu_of_server), cache.intern(menu_of_page));
    EXPECT_NE(cache.intern(*declared("a", served)), cache.intern(*declared("a", "")));
}

TEST(style_cache, keeps_equal_records_once) {
    dom::style_cache cache;
    style first, second;
    first.font_family = "Tahoma";
    second.font_family = "Tahoma";
    EXPECT_EQ(cache.find_or_add(first, false), -1);
    EXPECT_EQ(cache.intern(first), cache.intern(second));
    second.foreground_layer.position.extra = length::px(1);
    // One nested field is enough to make the record differ from the one held at 0, so it is added
    // at 1.
    EXPECT_EQ(cache.find_or_add(second, true), 1);
}

} // namespace
