/*
 * Pages are built from short markup and then questioned through IAccessible, the way a screen
 * reader would do it. The class seen wraps one such object, owns its reference and turns the
 * answers into plain strings and numbers, and helpers on top of it collect children, walk siblings
 * or gather the answers for one child id. Tests of roles, names and values get by with a page,
 * while those that need boxes, screen points or window messages open a live window. A recurring
 * demand is that child ids, navigation and hit tests agree on what the children are.
 */
#include "support/live_window.h"
#include "view/access/accessible_object.h"

#include <gmock/gmock.h>

namespace {

using test::page;
using testing::ElementsAre;

// CHILDID_SELF is 0 and asks about the object itself; its children are numbered from 1.
VARIANT child_id(long id = CHILDID_SELF) {
    VARIANT variant{};
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

/// An accessible object, as a client asks it. A text that it does not answer is "-".
class seen {
public:
    // Takes over the caller's reference without adding one, so the caller must not release it;
    // copies of a seen share it, and the last one releases it. The pointer must not be null,
    // because shared_ptr runs a custom deleter for a null pointer as well. The cast is a plain
    // downcast, so the object must really be an IAccessible and not just some IDispatch.
    explicit seen(IDispatch* adopted) : object_(static_cast<IAccessible*>(adopted), [](auto* o) { o->Release(); }) {}
    explicit seen(dom::element& element) : seen(view::accessible_for(element)) {}

    IAccessible* operator->() const { return object_.get(); }
    std::wstring name() const { return text(&IAccessible::get_accName); }
    std::wstring value() const { return text(&IAccessible::get_accValue); }
    long role() const { return number(&IAccessible::get_accRole); }
    long state() const { return number(&IAccessible::get_accState); }

    // The count starts at 0, so an object that fails to answer has no children. A child that is
    // not given as an object is skipped, and from there on the position in the vector is no longer
    // the id minus 1.
    std::vector<seen> children() const {
        long count = 0;
        object_->get_accChildCount(&count);
        std::vector<seen> all;
        for (long id = 1; id <= count; ++id) {
            if (IDispatch* child = nullptr; object_->get_accChild(child_id(id), &child) == S_OK)
                all.emplace_back(child);
        }
        return all;
    }

private:
    // Only S_OK counts as an answer, which keeps an empty text apart from no text: the first gives
    // an empty string, the second "-". The text is copied before the BSTR is freed, and
    // SysFreeString accepts the null that remains when nothing was answered.
    std::wstring text(HRESULT (IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR answer = nullptr;
        const std::wstring copy = ((*object_).*get)(child_id(), &answer) == S_OK ? answer : L"-";
        SysFreeString(answer);
        return copy;
    }
    // The result code is ignored: the VARIANT starts zeroed, so a call that fails without writing
    // to it reads as 0.
    long number(HRESULT (IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT answer{};
        ((*object_).*get)(child_id(), &answer);
        return answer.lVal;
    }

    std::shared_ptr<IAccessible> object_;
};

// The element with id x is the one examined in each row. Its name may come from a title, an alt
// text or its words, and a title goes before the image inside a link. The hyphen belongs to a
// role's name: page-tab and Menu-Item are known, but tool-bar is not and leaves the div a pane.
TEST(accessibility, gives_roles_and_names) {
    const struct {
        const char* markup;
        long role;
        const wchar_t* name;
    } cases[] = {
        {"<button id=x>OK</button>", ROLE_SYSTEM_PUSHBUTTON, L"OK"},
        {"<p><a id=x href=#>go</a></p>", ROLE_SYSTEM_LINK, L"go"},
        {"<div id=x role=toolbar title=Tools><p>a</p></div>", ROLE_SYSTEM_TOOLBAR, L"Tools"},
        // Roles compare ignoring case, as the master sheet and the controls compare them.
        {"<div id=x role=Toolbar><p>a</p></div>", ROLE_SYSTEM_TOOLBAR, L"-"},
        {"<div id=x role=PAGE-TAB><p>a</p></div>", ROLE_SYSTEM_PAGETAB, L"a"},
        {"<div id=x role=tool-bar><p>a</p></div>", ROLE_SYSTEM_PANE, L"-"},
        {"<div id=x role=Menu-Item>Open <b>all</b></div>", ROLE_SYSTEM_MENUITEM, L"Open all"},
        {"<menu><li id=x>Open <b>all</b></li></menu>", ROLE_SYSTEM_MENUITEM, L"Open all"},
        {"<img id=x alt=Logo>", ROLE_SYSTEM_GRAPHIC, L"Logo"},
        {"<p id=x>words</p>", ROLE_SYSTEM_STATICTEXT, L"words"},
        {"<div id=x>words</div>", ROLE_SYSTEM_PANE, L"-"},
        {"<ul><li id=x>item</li></ul>", ROLE_SYSTEM_LISTITEM, L"item"},
        // What is heard by its words is named by all of them, whatever markup holds them; a paragraph is read by its
        // runs of text.
        {"<p><a id=x href=x>link <i>it</i></a></p>", ROLE_SYSTEM_LINK, L"link it"},
        {"<p><a id=x href=x title=Home><img alt=Logo></a></p>", ROLE_SYSTEM_LINK, L"Home"},
        {"<button id=x>OK <b>now</b></button>", ROLE_SYSTEM_PUSHBUTTON, L"OK now"},
        {"<ul><li id=x>item <b>one</b></li></ul>", ROLE_SYSTEM_LISTITEM, L"item one"},
        {"<ul><li id=x><p>item</p></li></ul>", ROLE_SYSTEM_LISTITEM, L"item"},
        {"<select type=select><option id=x>One <b>more</b></option></select>", ROLE_SYSTEM_LISTITEM, L"One more"},
        {"<div id=x role=option>One <b>more</b></div>", ROLE_SYSTEM_LISTITEM, L"One more"},
        {"<div id=x role=page-tab>Page <b>one</b></div>", ROLE_SYSTEM_PAGETAB, L"Page one"},
        {"<table><tr><td id=x>cell <b>one</b></td></tr></table>", ROLE_SYSTEM_CELL, L"cell one"},
        {"<label id=x>Name <b>*</b></label>", ROLE_SYSTEM_STATICTEXT, L"Name *"},
        {"<p id=x title=words>Hello <b>big</b></p>", ROLE_SYSTEM_STATICTEXT, L"-"},
    };
    for (const auto& [markup, role, name] : cases) {
        page p("", markup);
        EXPECT_EQ(seen(p["#x"]).role(), role) << markup;
        EXPECT_EQ(seen(p["#x"]).name(), name) << markup;
    }
}

TEST(accessibility, gives_the_value_of_an_edit_but_nothing_of_a_password) {
    page p("", "<input type=text value=open><input type=password name=pin value=secret>");
    EXPECT_EQ(seen(p["[type=text]"]).value(), L"open");

    // The name comes from the name attribute here. An ordinary edit is named by its value, as the
    // form further down shows with Ann, and doing the same for a password would reveal it.
    const seen password(p["[type=password]"]);
    EXPECT_EQ(password.value(), L"-");
    EXPECT_EQ(password.name(), L"pin");
    EXPECT_TRUE(password.state() & STATE_SYSTEM_PROTECTED);
    EXPECT_TRUE(password.children().empty());

    // A password that keeps its characters in a child gives them to no client that walks down to it.
    page held("", "<div id=x style='behavior:password'></div>");
    tool::value typed(tool::ustring(L"sesame"));
    held["#x"].set_value(typed);
    // These two checks make sure that the characters really sit in a child; without them the
    // silence expected below would prove nothing. That child is reached, yet answers neither name
    // nor value, hence two dashes.
    ASSERT_FALSE(held["#x"].children.empty());
    ASSERT_EQ(held["#x"].children[0]->text(), L"sesame");
    const seen child = seen(held["#x"]).children().at(0);
    EXPECT_EQ(child.name() + child.value(), L"--");
}

// The editor's value is a document in markup: a client hears the text that it shows, and its name is its own.
TEST(accessibility, reads_a_rich_text_editor_by_its_text) {
    page p("", "<richtext id=x title=Notes><p>Hello <b>world</b></p><p>again</p></richtext><richtext id=y></richtext>");
    const seen editor(p["#x"]);
    EXPECT_EQ(editor.role(), ROLE_SYSTEM_PANE);
    EXPECT_EQ(editor.name(), L"Notes");
    EXPECT_EQ(editor.value(), L"Hello world\r\nagain");
    // An empty editor still answers for its value, with an empty text, whereas a missing title
    // leaves the name unanswered.
    EXPECT_EQ(seen(p["#y"]).name(), L"-");
    EXPECT_EQ(seen(p["#y"]).value(), L"");
}

// Each stretch of text between visible inline elements becomes one child, with the spaces at its
// ends removed. The hidden i neither appears nor splits the text around it, so " wide" and " world
// " join into one run.
TEST(accessibility, divides_text_among_runs_and_visible_inline_elements) {
    page p("", "<p>Hello <b>big</b> wide<i style='display:none'>x</i> world </p>");
    std::vector<std::wstring> names;
    for (const seen& child : seen(p["p"]).children())
        names.push_back(child.name());
    EXPECT_THAT(names, ElementsAre(L"Hello", L"big", L"wide world"));
}

/// What a call that answers for children too gives for child `id`: its result and its text or number.
struct addressed_answer {
    HRESULT description, shortcut, state, location;
    std::wstring description_text, shortcut_text;
    long state_bits;
    std::array<long, 4> box;

    // Result codes are compared together with texts, state and box, so a refused call does not
    // equal one that answered with an empty text.
    bool operator==(const addressed_answer&) const = default;
};

addressed_answer ask_about(const seen& object, long id) {
    addressed_answer answer{};
    BSTR text = nullptr;
    answer.description = object->get_accDescription(child_id(id), &text);
    answer.description_text = text ? text : L"";
    // The pointer is reset while it is freed. If the next call fails without writing to it, the
    // second SysFreeString gets null and not the same text again.
    SysFreeString(std::exchange(text, nullptr));
    answer.shortcut = object->get_accKeyboardShortcut(child_id(id), &text);
    answer.shortcut_text = text ? text : L"";
    SysFreeString(text);
    VARIANT state{};
    answer.state = object->get_accState(child_id(id), &state);
    answer.state_bits = state.lVal;
    // The names are references to the elements of box, so accLocation writes straight into the
    // answer.
    auto& [left, top, width, height] = answer.box;
    answer.location = object->accLocation(&left, &top, &width, &height, child_id(id));
    return answer;
}

// The paragraph has four children: the run Hello, b, the run wide, and i. Asking the paragraph
// about id 2 must give just what b says about itself, down to its box on the screen. The styles
// give b and i a fixed size, and the live window gives them a place.
TEST(accessibility, numbers_the_children_of_a_text_block_alike_in_every_call) {
    test::live_window window("b, i { display: inline-block; width: 40px; height: 20px; }",
                             "<p title=words accesskey=w>Hello <b title=bold accesskey=b disabled>big</b> wide "
                             "<i title=italic accesskey=i>it</i></p>");
    const seen paragraph(window["p"]);
    const std::vector<seen> children = paragraph.children();
    ASSERT_EQ(children.size(), 4u);
    for (long id = 1; id <= 4; ++id) {
        const addressed_answer by_number = ask_about(paragraph, id);
        EXPECT_EQ(by_number, ask_about(children[static_cast<std::size_t>(id - 1)], CHILDID_SELF)) << id;
        EXPECT_EQ(by_number.description, S_OK) << id;
        EXPECT_EQ(by_number.location, S_OK) << id;
    }
    EXPECT_EQ(ask_about(paragraph, 2).description_text, L"bold");
    EXPECT_EQ(ask_about(paragraph, 4).shortcut_text, L"i");
    EXPECT_TRUE(ask_about(paragraph, 2).state_bits & STATE_SYSTEM_UNAVAILABLE);

    // Name, value and role answer for the block alone; an id past the last child names nothing in any call.
    BSTR name = nullptr;
    EXPECT_EQ(paragraph->get_accName(child_id(3), &name), S_FALSE);
    EXPECT_EQ(paragraph->get_accName(child_id(5), &name), E_INVALIDARG);
    VARIANT role{};
    EXPECT_EQ(paragraph->get_accRole(child_id(4), &role), S_FALSE);
    const addressed_answer beyond = ask_about(paragraph, 5);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{beyond.description, beyond.shortcut, beyond.state, beyond.location}),
              (std::array{E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, E_INVALIDARG}));
    IDispatch* none = nullptr;
    EXPECT_EQ(paragraph->get_accChild(child_id(5), &none), E_INVALIDARG);
}

/// The roles and names of all that a client reaches below `object`, depth first, without the text and the panes that
/// hold it.
std::vector<std::pair<long, std::wstring>> reached_below(const seen& object) {
    std::vector<std::pair<long, std::wstring>> found;
    for (const seen& child : object.children()) {
        if (const long role = child.role(); role != ROLE_SYSTEM_STATICTEXT && role != ROLE_SYSTEM_PANE)
            found.emplace_back(role, child.name());
        std::ranges::move(reached_below(child), std::back_inserter(found));
    }
    return found;
}

// The div in the form does not show up, but the field in it does, named by its value Ann and not
// by who. A menu item that holds a submenu is named by the words of both, and the submenu then
// follows as a popup without a name.
TEST(accessibility, reaches_what_lies_inside_a_control_of_any_type) {
    using reached = std::vector<std::pair<long, std::wstring>>;
    const struct {
        const char* markup;
        reached below;
    } cases[] = {
        {"<form id=x><div><input name=who value=Ann></div><button>Send</button></form>",
         {{ROLE_SYSTEM_TEXT, L"Ann"}, {ROLE_SYSTEM_PUSHBUTTON, L"Send"}}},
        {"<select id=x type=select><option>One</option><option>Two</option></select>",
         {{ROLE_SYSTEM_LISTITEM, L"One"}, {ROLE_SYSTEM_LISTITEM, L"Two"}}},
        {"<button id=x><img alt=Logo></button>", {{ROLE_SYSTEM_GRAPHIC, L"Logo"}}},
        {"<input id=x value=Ann>", {}},
        {"<menu id=x><li>File<menu><li>Open</li></menu></li></menu>",
         {{ROLE_SYSTEM_MENUITEM, L"File\r\nOpen"}, {ROLE_SYSTEM_MENUPOPUP, L"-"}, {ROLE_SYSTEM_MENUITEM, L"Open"}}},
    };
    for (const auto& [markup, below] : cases) {
        page p("", markup);
        EXPECT_EQ(reached_below(seen(p["#x"])), below) << markup;
    }
}

TEST(accessibility, answers_a_client_through_the_window) {
    test::live_window window("div { margin: 10px 20px; width: 30px; height: 40px; }",
                             "<div title=box disabled><p/></div><hr style='display:none'>");
    // COM has to be initialised on this thread before ObjectFromLresult can turn the window's
    // answer into an interface pointer.
    CoInitialize(nullptr);
    // OBJID_CLIENT is negative, and the cast to DWORD keeps its sign from spreading into the upper
    // half of a 64-bit LPARAM.
    const LRESULT answer = SendMessageW(window.handle(), WM_GETOBJECT, 0, static_cast<DWORD>(OBJID_CLIENT));
    void* object = nullptr;
    ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, &object), S_OK) << answer;
    const seen root(static_cast<IAccessible*>(object));
    const std::vector<seen> parts = root.children().back().children();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].state(), STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(parts[1].state(), STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN);

    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(parts[0]->accLocation(&left, &top, &width, &height, child_id()), S_OK);
    // The margins put the div at 20, 10 in the page, and the answer lies 100 further each way,
    // since accLocation speaks in screen coordinates. The hidden hr has no box and answers
    // S_FALSE.
    EXPECT_THAT((std::array{left, top, width, height}), ElementsAre(120, 110, 30, 40));
    EXPECT_EQ(parts[1]->accLocation(&left, &top, &width, &height, child_id()), S_FALSE);

    VARIANT found{};
    ASSERT_EQ(root->accHitTest(125, 145, &found), S_OK);
    ASSERT_EQ(found.vt, VT_DISPATCH);
    EXPECT_EQ(seen(found.pdispVal).name(), L"box");
    // The hidden hr keeps its place among the siblings, so navigation from it works although it
    // cannot be located. Directions on the screen, such as NAVDIR_UP, are not answered.
    ASSERT_EQ(parts[1]->accNavigate(NAVDIR_PREVIOUS, child_id(), &found), S_OK);
    EXPECT_EQ(seen(found.pdispVal).name(), L"box");
    EXPECT_EQ(parts[1]->accNavigate(NAVDIR_UP, child_id(), &found), S_FALSE);

    // A client may keep an object for longer than its document lives.
    window.load_body("", "");
    // The name outlives the document, but there is no box any more, so the location is refused
    // rather than answered with old numbers.
    EXPECT_EQ(parts[0].name(), L"box");
    EXPECT_EQ(parts[0]->accLocation(&left, &top, &width, &height, child_id()), S_FALSE);
}

// A hit test answers the object that the child ids give for what lies under the point: a control as a whole, and
// within a form, a list or a popup the item itself.
TEST(accessibility, answers_a_hit_test_with_the_thing_under_the_point) {
    test::live_window window("label, input, button, select { display: block; }",
                             "<form><label id=label>Name</label><input id=edit value=Ann><button id=button>OK</button>"
                             "<select id=list type=select size=2><option id=option>One</option><option>Two</option>"
                             "</select><select id=drop><option>Three</option><option id=dropped>Four</option></select>"
                             "</form>");
    const seen root(*window.view().root_element());
    // Takes the middle of the element's box, which is in view coordinates, and converts it to the
    // screen coordinates that accHitTest expects. An answer that is no object becomes role 0 and
    // "-", which matches none of the expectations below.
    const auto thing_at = [&](const char* selector) {
        POINT point = {window[selector].border_box_in_view().center().x,
                       window[selector].border_box_in_view().center().y};
        ClientToScreen(window.handle(), &point);
        VARIANT found{};
        EXPECT_EQ(root->accHitTest(point.x, point.y, &found), S_OK) << selector;
        if (found.vt != VT_DISPATCH)
            return std::pair(0L, std::wstring(L"-"));
        const seen object(found.pdispVal);
        return std::pair(object.role(), object.name());
    };
    EXPECT_EQ(thing_at("#label"), std::pair(long{ROLE_SYSTEM_STATICTEXT}, std::wstring(L"Name")));
    EXPECT_EQ(thing_at("#edit"), std::pair(long{ROLE_SYSTEM_TEXT}, std::wstring(L"Ann")));
    EXPECT_EQ(thing_at("#button"), std::pair(long{ROLE_SYSTEM_PUSHBUTTON}, std::wstring(L"OK")));
    EXPECT_EQ(thing_at("#option"), std::pair(long{ROLE_SYSTEM_LISTITEM}, std::wstring(L"One")));
    EXPECT_EQ(thing_at("#drop").first, ROLE_SYSTEM_COMBOBOX);
    // The button that drops the list down is a part of the combo box, which answers for it; its children are what it
    // shows and its list.
    EXPECT_EQ(thing_at("#drop > button"), thing_at("#drop"));
    // The button is missing from the children, in keeping with the hit test above, and first child
    // and next sibling must lead through the same two parts.
    const seen combo_box(window["#drop"]);
    std::vector<long> roles;
    for (const seen& part : combo_box.children())
        roles.push_back(part.role());
    EXPECT_THAT(roles, ElementsAre(ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_LIST));
    VARIANT shown{}, next{};
    ASSERT_EQ(combo_box->accNavigate(NAVDIR_FIRSTCHILD, child_id(), &shown), S_OK);
    ASSERT_EQ(seen(shown.pdispVal)->accNavigate(NAVDIR_NEXT, child_id(), &next), S_OK);
    EXPECT_EQ(seen(next.pdispVal).role(), ROLE_SYSTEM_LIST);

    // The options of the drop-down get a place on the screen only once the list is open, so the
    // test clicks and waits until the option is visible. The same root then has to answer for a
    // point in the popup.
    window.click(window["#drop"].border_box_in_view().center());
    ASSERT_TRUE(window.settle_until([&] { return window["#dropped"].is_chain_visible(); }));
    EXPECT_EQ(thing_at("#dropped"), std::pair(long{ROLE_SYSTEM_LISTITEM}, std::wstring(L"Four")));
}

} // namespace

namespace {

/// The names of what a client finds by navigating from `object`'s first child to its last, then back.
std::pair<std::vector<std::wstring>, std::vector<std::wstring>> navigated(const seen& object) {
    std::pair<std::vector<std::wstring>, std::vector<std::wstring>> names;
    for (const auto& [from, step, into] : {std::tuple{NAVDIR_FIRSTCHILD, NAVDIR_NEXT, &names.first},
                                           std::tuple{NAVDIR_LASTCHILD, NAVDIR_PREVIOUS, &names.second}}) {
        VARIANT found{};
        if (object->accNavigate(from, child_id(), &found) != S_OK)
            continue;
        // The optional stands for having arrived nowhere, as a seen always holds an object. The
        // step is asked of the current object before the assignment replaces and releases it; any
        // result but S_OK ends the walk.
        for (std::optional<seen> at = seen(found.pdispVal); at;) {
            into->push_back(at->name());
            VARIANT next{};
            at = (*at)->accNavigate(step, child_id(), &next) == S_OK ? std::optional<seen>(seen(next.pdispVal))
                                                                     : std::nullopt;
        }
    }
    return names;
}

std::vector<std::wstring> names_of(const std::vector<seen>& objects) {
    std::vector<std::wstring> names;
    for (const seen& object : objects)
        names.push_back(object.name());
    return names;
}

TEST(accessibility, navigates_the_children_that_the_child_ids_number) {
    page p("", "<div id=x><p id=t>Some <b>bold</b> text.</p><ul><li>one</li><li>two</li></ul><button>OK</button>"
               "</div>");
    for (const char* container : {"#x", "#t", "ul"}) {
        const seen object(p[container]);
        const std::vector<std::wstring> children = names_of(object.children());
        auto [forward, backward] = navigated(object);
        EXPECT_EQ(forward, children) << container;
        std::ranges::reverse(backward);
        EXPECT_EQ(backward, children) << container;
    }
    // The loop above merely compares ways of listing the same children and would accept two empty
    // lists; this line fixes what one of them holds.
    EXPECT_THAT(names_of(seen(p["#t"]).children()), ElementsAre(L"Some", L"bold", L"text."));

    // From a child named by its id, the siblings are those of that child.
    const seen paragraph(p["#t"]);
    VARIANT found{};
    ASSERT_EQ(paragraph->accNavigate(NAVDIR_NEXT, child_id(1), &found), S_OK);
    EXPECT_EQ(seen(found.pdispVal).name(), L"bold");
    ASSERT_EQ(paragraph->accNavigate(NAVDIR_PREVIOUS, child_id(3), &found), S_OK);
    EXPECT_EQ(seen(found.pdispVal).name(), L"bold");
    EXPECT_EQ(paragraph->accNavigate(NAVDIR_NEXT, child_id(3), &found), S_FALSE);
    EXPECT_EQ(paragraph->accNavigate(NAVDIR_NEXT, child_id(4), &found), E_INVALIDARG);
}

// A point over the text of a block that holds inline elements answers the run of text under it, named by its text,
// as the block's child ids give it; the run answers itself there, and a point beside the text answers the block.
TEST(accessibility, answers_a_hit_test_over_text_with_its_run) {
    // The paragraph is wider than its words, which leaves room at its right end for a point that
    // hits the block but no text.
    test::live_window window("p { margin: 0; width: 250px; }", "<p id=t>Hello <b id=b>big</b> world</p>");
    const seen root(*window.view().root_element());
    const seen block(window["#t"]);
    const gfx::rect bold = window["#b"].border_box_in_view();
    const auto screen = [&](int x) {
        POINT point = {x, bold.center().y};
        ClientToScreen(window.handle(), &point);
        return point;
    };
    // Gives role and name when an object is found. An answer in the form of a child id gives that
    // id with "-", and anything else gives -1, so that an object answering for itself can be told
    // from no hit.
    const auto answer = [&](const seen& asked, int x) {
        VARIANT found{};
        EXPECT_EQ(asked->accHitTest(screen(x).x, screen(x).y, &found), S_OK);
        if (found.vt != VT_DISPATCH)
            return std::pair(found.vt == VT_I4 ? found.lVal : -1L, std::wstring(L"-"));
        const seen object(found.pdispVal);
        return std::pair(object.role(), object.name());
    };
    const auto run = [](const wchar_t* text) { return std::pair(long{ROLE_SYSTEM_STATICTEXT}, std::wstring(text)); };
    const int before = window["#t"].border_box_in_view().left + 3, after = bold.right + 10;
    EXPECT_EQ(answer(root, before), run(L"Hello"));
    EXPECT_EQ(answer(root, bold.center().x), run(L"big"));
    EXPECT_EQ(answer(root, after), run(L"world"));
    EXPECT_EQ(answer(block, before), run(L"Hello"));
    EXPECT_EQ(answer(root, window["#t"].border_box_in_view().right - 3),
              std::pair(long{ROLE_SYSTEM_STATICTEXT}, std::wstring(L"-")));

    VARIANT found{};
    ASSERT_EQ(root->accHitTest(screen(after).x, screen(after).y, &found), S_OK);
    ASSERT_EQ(found.vt, VT_DISPATCH);
    const seen world(found.pdispVal);
    // The run lies under the point itself, so it answers with CHILDID_SELF and not with another
    // object.
    EXPECT_EQ(answer(world, after), std::pair(long{CHILDID_SELF}, std::wstring(L"-")));
    // Its box is that of its letters.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(world->accLocation(&left, &top, &width, &height, child_id()), S_OK);
    // The run has to start right of the bold word, contain the point that was hit and stay under
    // 60 pixels, far less than the 250 of its paragraph.
    EXPECT_GT(left, screen(bold.right).x);
    EXPECT_LE(left, screen(after).x);
    EXPECT_GT(left + width, screen(after).x);
    EXPECT_LT(width, 60);
    // screen(0).y is the middle of the bold word on the screen; taking off that middle in the view
    // and adding its top gives the top of the word on the screen, which the run on the same line
    // shares.
    EXPECT_EQ(top, screen(0).y - bold.center().y + bold.top);
    EXPECT_EQ(names_of(block.children()), (std::vector<std::wstring>{L"Hello", L"big", L"world"}));

    // A control is one thing, whatever its text holds: a link answers for its words.
    window.load_body("p { margin: 0; }", "<p><a id=link href=#x>go there <b>now</b></a></p>");
    POINT link = {window["#link"].border_box_in_view().left + 3, window["#link"].border_box_in_view().center().y};
    ClientToScreen(window.handle(), &link);
    // The root is fetched again because load_body has replaced the document that the earlier one
    // belonged to. The point lies 3 pixels into the link, over its plain words, and still the
    // whole link answers.
    const seen reloaded(*window.view().root_element());
    ASSERT_EQ(reloaded->accHitTest(link.x, link.y, &found), S_OK);
    ASSERT_EQ(found.vt, VT_DISPATCH);
    const seen link_object(found.pdispVal);
    EXPECT_EQ(link_object.role(), ROLE_SYSTEM_LINK);
    EXPECT_EQ(link_object.name(), L"go there now");
}

} // namespace
