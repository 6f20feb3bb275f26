/*
 * Checks when behaviours named by the style or attached by hand join an element's chain, in which
 * order they stand there, and when they are told that they leave. A recorder writes its comings,
 * goings and calls into a log that the fixture owns. Tests load a small page, empty the log,
 * change something and compare what was written since. Taking the log flushes the page first, so
 * that pending style changes are included.
 */
#include "dom/behavior/method_call.h"
#include "dom/behavior/registry.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

using dom::element;
using dom::element_state;
using names = std::vector<std::string>;

/// Writes "+name" and "-name" into a log as it comes and goes.
class recorder : public behavior::event_handler {
public:
    // With `yields` set, attach_after_first answers true and the recorder lets the first handler
    // of the chain keep its place.
    recorder(std::string name, names* log, bool yields = false) : name_(std::move(name)), log_(log), yields_(yields) {}

    // Runs inside a method call, so that a test can change the chain while it is being walked.
    std::function<void(view::view&, element&)> when_called;

    std::string_view name() const override { return name_; }
    behavior::control_type control_type() const override { return behavior::control_type::none; }
    bool attach_after_first() const override { return yields_; }
    void on_attached(view::view&, element&) override { log_->push_back("+" + name_); }

    // Asks to be detached again from within its own detachment. The tests still expect a single
    // "-name", so the second request must neither notify again nor recurse.
    void on_detached(view::view& view, element& owner) override {
        log_->push_back("-" + name_);
        owner.detach_behavior(view, *this);
    }

    bool on_method_call(view::view& view, element& owner, behavior::method_call&) override {
        log_->push_back(name_);
        if (when_called)
            when_called(view, owner);
        // Returning false leaves the call unhandled, so it goes on to the next handler in the
        // chain.
        return false;
    }

private:
    std::string name_;
    names* log_;
    bool yields_;
};

class behaviors : public testing::Test {
protected:
    behaviors() {
        // The registry is not part of the fixture, so the names are registered for every test with
        // the address of that test's own log.
        for (const char* name : {"ra", "rb", "rc"})
            behavior::register_behavior<recorder>(name, std::string(name), &log);
        page.view().host_behaviors["host"] = new recorder("host", &log, true);
        // Shares its name with a registered behaviour. Tests that load "ra" expect the registered
        // one, which shows that the host's comes second.
        page.view().host_behaviors["ra"] = new recorder("the host's ra", &log);
    }

    // The reference belongs to the page just loaded, so a later load or removal can end it. The
    // tabindex makes the paragraph focusable, which the click test relies on.
    element& load(const std::string& list) {
        page.load_body("p{behavior:" + list + "}", "<div><p tabindex=0>a</p></div>");
        return page["p"];
    }

    names take_log() {
        page.flush();
        return std::exchange(log, {});
    }

    // Declared before the page and so destroyed after it: handlers that are detached while the
    // page goes away still write into a live log.
    names log;
    test::page page;
};

TEST_F(behaviors, are_chained_last_named_first) {
    EXPECT_EQ(load("ra unknown rb").style_behavior_names(), (names{"rb", "ra"}));
    // Last named first would give host, rb, ra. The host's recorder yields to the first handler
    // and so lands between the two.
    EXPECT_EQ(load("ra rb host").style_behavior_names(), (names{"rb", "host", "ra"}));
    EXPECT_EQ(load("ra ra").style_behavior_names(), (names{"ra", "ra"}));
}

TEST_F(behaviors, follow_the_style_and_leave_unnamed_handlers_alone) {
    element& owner = load("ra rb");
    // The temporary handle is gone at the end of the statement, so from then on the chain has to
    // keep the handler alive.
    owner.attach_behavior(page.view(), *tool::make_handle<recorder>("", &log));
    take_log();
    owner.set_style_text("behavior", L"rb rc");
    // rb is named before and after the change and must not be detached and attached again.
    EXPECT_EQ(take_log(), (names{"-ra", "+rc"}));
    owner.set_style_text("behavior", L"none");
    EXPECT_EQ(take_log(), (names{"-rc", "-rb"}));
    EXPECT_FALSE(owner.behaviors().empty());
}

/// A behaviour keeps who named it: one that a served sheet names is made anew, with the server's URL, when a local rule
/// names it instead, and the other way round; one whose naming stays is left alone.
TEST_F(behaviors, are_made_anew_when_another_origin_names_them) {
    const std::string served = "http://server/a.css";
    page.serve(served, "p { behavior: ra rb }");
    // `p.mine` is more specific than the served `p` rule, so the class decides which sheet names
    // the behaviours. `p.wide` sets no behaviour and must not disturb them.
    page.load("<html><head><link rel=stylesheet href='" + served +
              "'><style>p.mine { behavior: rb ra } p.wide { width: 50px }</style></head><body><p>a</p></body></html>");
    element& owner = page["p"];
    const auto named_by = [&] {
        names sources;
        owner.behaviors().tell([&](behavior::event_handler& handler) { sources.emplace_back(handler.named_by); });
        return sources;
    };
    EXPECT_EQ(named_by(), (names{served, served}));
    take_log();

    owner.set_attribute(html::attr::class_, L"mine");
    // Both names stay the same, yet both handlers are replaced. The old ones leave in chain order,
    // last named first, and the new ones come in the order in which they are named.
    EXPECT_EQ(take_log(), (names{"-rb", "-ra", "+rb", "+ra"}));
    EXPECT_EQ(named_by(), (names{"", ""}));
    owner.set_attribute(html::attr::class_, L"mine wide");
    EXPECT_EQ(take_log(), names{});
    owner.set_attribute(html::attr::class_, L"wide");
    EXPECT_EQ(take_log(), (names{"-ra", "-rb", "+ra", "+rb"}));
    EXPECT_EQ(named_by(), (names{served, served}));
}

// The ways of removal differ, from detaching the element itself to replacing the whole document.
// The element may no longer exist after `remove`, so only the log is looked at.
TEST_F(behaviors, are_told_once_however_their_element_leaves) {
    const std::function<void(element&)> removals[] = {
        [](element& owner) { element::detach(&owner); },
        [](element& owner) { owner.parent->set_text(L"gone"); },
        [](element& owner) { owner.parent->clear_content(owner.view()); },
        [](element& owner) { owner.view()->load_blank(); },
    };
    for (const auto& remove : removals) {
        element& owner = load("ra");
        take_log();
        remove(owner);
        EXPECT_EQ(take_log(), names{"-ra"});
    }
}

TEST_F(behaviors, come_back_with_an_element_that_is_put_back) {
    const tool::handle<element> owner = &load("ra");
    // The handle keeps the element alive. With `true` its behaviours are told at once, whereas a
    // plain detach of a held element leaves them attached, as the next test shows.
    element::detach(owner, true);
    element::insert_child(&page["body"], 0, owner);
    EXPECT_EQ(take_log(), (names{"+ra", "-ra", "+ra"}));
}

TEST_F(behaviors, of_an_element_that_others_hold_stay_until_it_is_let_go) {
    const std::function<void(tool::handle<element>&)> departures[] = {
        [](tool::handle<element>& held) { held = nullptr; },
        [&](tool::handle<element>& held) {
            // This parent stands in no page, so the element goes when `holder` does at the end of
            // the function, and its behaviour must be told then.
            const tool::handle<element> holder = dom::create_element(html::tag::div);
            element::insert_child(holder, 0, held);
            held = nullptr;
        },
        [&](tool::handle<element>&) { page.view().load_blank(); },
    };
    for (const auto& depart : departures) {
        tool::handle<element> held = &load("ra");
        take_log();
        element::detach(held);
        element::insert_child(&page["div"], 0, held);
        element::detach(held);
        // Taking a held element out, putting it back and taking it out again is silent, because
        // the handle still keeps it.
        EXPECT_EQ(take_log(), names{});
        depart(held);
        EXPECT_EQ(take_log(), names{"-ra"});
        // After a blank page was loaded this is the first release of the handle, and it must not
        // tell the behaviour a second time.
        held = nullptr;
        EXPECT_EQ(take_log(), names{});
    }
}

TEST_F(behaviors, may_change_the_chain_while_they_are_asked) {
    element& owner = load("ra rb rc");
    // The function lives in the handler that it detaches, so whoever walks the chain has to keep
    // that handler alive until the call returns.
    static_cast<recorder*>(owner.find_behavior("rc"))->when_called = [](view::view& view, element& self) {
        self.detach_named_behavior(view, "rc");
        self.detach_named_behavior(view, "rb");
    };
    take_log();
    behavior::method_call click;
    EXPECT_FALSE(owner.on_method_call(page.view(), click));
    // The chain is rc, rb, ra. rb is detached before its turn and is not asked, while ra still is.
    EXPECT_EQ(take_log(), (names{"rc", "-rc", "-rb", "ra"}));
    EXPECT_EQ(page.view().focus_element(), &owner);
}

// A handler that returns true from set_state has taken the request, so the state stays unset
// although the request succeeds. Only the check goes to the ancestor here: visited is set in spite
// of the refuser.
TEST_F(behaviors, of_an_ancestor_may_refuse_a_check) {
    struct refuser : recorder {
        using recorder::recorder;
        bool set_state(view::view*, element&, element&, element_state&) override { return true; }
    };
    element& target = load("none");
    page["div"].attach_behavior(page.view(), *tool::make_handle<refuser>("", &log));
    EXPECT_TRUE(target.request_set_state(element_state::checked, &page.view()));
    EXPECT_TRUE(target.request_set_state(element_state::visited, &page.view()));
    EXPECT_EQ(target.state & (element_state::checked | element_state::visited), element_state::visited);
}

/// A request to check an element of a framed page goes to the behaviours around the frame only when their page is of
/// the framed page's origin.
TEST(state_requests, reach_no_behaviour_of_another_origin_around_the_frame) {
    struct taker : recorder {
        using recorder::recorder;
        bool set_state(view::view*, element&, element&, element_state&) override { return true; }
    };
    for (const char* framed : {"http://pages.example/inner.htm", "inner.htm"}) {
        names log;
        test::page page;
        // Has to be served before the page is loaded, because the frame asks for it then.
        page.serve(framed, "<p id=in>in</p>");
        page.load("<div><frame src='" + std::string(framed) + "'></frame></div>");
        // The frame's own behaviour would carry out any request itself.
        page["frame"].detach_named_behavior(page.view(), "frame");
        page["div"].attach_behavior(page.view(), *tool::make_handle<taker>("around", &log));
        page["#in"].request_set_state(element_state::checked, &page.view());
        const bool is_local = std::string_view(framed) == "inner.htm";
        // For the local frame the taker swallows the request and the state stays unset. For the
        // other origin it is not asked, and the element becomes checked.
        EXPECT_EQ(page["#in"].has_state(element_state::checked), !is_local) << framed;
    }
}

TEST_F(behaviors, of_the_host_come_first_for_hyperlinks_only) {
    page.view().host_behaviors["hyperlink"] = new recorder("the host's link", &log);
    EXPECT_EQ(load("hyperlink ra").style_behavior_names(), (names{"ra", "the host's link"}));
}

} // namespace
