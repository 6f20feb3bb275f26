#include "endurance/process_census.h"
#include "host/host.h"
#include "runner/http_server.h"
#include "runner/scratch_folder.h"

#include <oleacc.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

namespace test {
namespace {

std::string forward_slashes(const std::filesystem::path& path) {
    std::string text = path.string();
    std::ranges::replace(text, '\\', '/');
    return text;
}

void replace_all(std::string& text, std::string_view name, std::string_view value) {
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
        text.replace(at, name.size(), value);
}

/// A local page with a local editor, #target, and local code of its own (`local_rules`, `local_body`) that may read a
/// file into it ("OPEN") or write one ("SAVE"). It includes code.htm from the server or from its own folder, whose
/// #go runs `attack` when the user presses it, followed by `included_body`. A local button reports the editor's text
/// to the server.
class page_with_include {
public:
    page_with_include(const library& module, bool served, const std::string& local_rules, const std::string& local_body,
                      const std::string& attack, const std::string& included_body = {})
        : secret_(files_.path() / "secret.htm"), written_(files_.path() / "written.htm") {
        std::ofstream(secret_) << "<p>FILESECRET</p>";
        std::string rules = local_rules;
        replace_all(rules, "OPEN", "$1(#target).loadFile(\"" + forward_slashes(secret_) + "\")");
        replace_all(rules, "SAVE", "$1(#target).saveFile(\"" + forward_slashes(written_) + "\")");
        std::string code = "<style>#go { position: absolute; left: 0; top: 50px; width: 300px; height: 40px; "
                           "active-on!: " +
                           attack + "; }</style><div id=go>go</div>" + included_body;
        replace_all(code, "TYPED", server_.url("/typed.png"));
        std::string include_url;
        if (served) {
            server_.serve("/code.htm", "text/html", code);
            include_url = server_.url("/code.htm");
        } else {
            std::ofstream(folder_.path() / "code.htm") << code;
            include_url = local_url("code.htm");
        }
        const std::string page =
            "<html><head><style>#target { position: absolute; left: 0; top: 0; width: 200px; height: 40px; } #check "
            "{ position: absolute; left: 0; top: 100px; width: 300px; height: 40px; click!: $1(#report).src = \"" +
            server_.url("/report?") + "\" + $1(#target).savePlainText(); } " + rules +
            "</style></head><body style='margin:0'><richtext id=target><p>mine</p></richtext>" + local_body +
            "<include src='" + include_url + "'></include><button id=check>check</button><img id=report><img src='" +
            server_.url("/ready.png") + "'></body></html>";
        window_.emplace(module, Ref(new one_page_client(local_url("page.htm"), page)).Get());
        EXPECT_TRUE(pump_until([&] { return received("/ready.png"); }));
        (*window_)->UpdateWindow();
        pump_for(200);
    }

    /// The user clicks at a point of the window.
    void click(int x, int y) const {
        window_->click(x, y);
        pump_for(100);
    }

    /// The user presses #go, waits, and has the local page report its editor's text; answers that report.
    std::string attack_and_report(DWORD wait = 300) {
        click(20, 70);
        pump_for(wait);
        return report();
    }

    std::string report() {
        const std::size_t before = reports();
        click(20, 120);
        EXPECT_TRUE(pump_until([&] { return reports() > before; }));
        for (const std::string& request : server_.requests()) {
            if (const std::size_t at = request.find("/report?"); at != std::string::npos)
                last_report_ = request.substr(at, request.find(' ', at) - at);
        }
        return last_report_;
    }

    /// The user types a letter.
    void press(char letter) const {
        SendMessageW(window_->handle, WM_KEYDOWN, WPARAM(std::toupper(letter)), 1);
        SendMessageW(window_->handle, WM_CHAR, WPARAM(letter), 1);
        SendMessageW(window_->handle, WM_KEYUP, WPARAM(std::toupper(letter)), 1);
        pump_for(100);
    }
    /// The user puts the mouse at a point of the window, and leaves it there.
    void rest_mouse_at(int x, int y) const {
        POINT point{x, y};
        ClientToScreen(window_->handle, &point);
        SetCursorPos(point.x, point.y);
        SendMessageW(window_->handle, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        pump_for(100);
    }

    bool was_written() const { return std::filesystem::exists(written_); }
    HWND handle() const { return window_->handle; }
    /// Another window of the host takes the keyboard from the page's.
    void take_keyboard_away() const {
        SetFocus(nullptr);
        pump_for(50);
    }

    bool received(std::string_view text) const {
        return std::ranges::any_of(server_.requests(),
                                   [&](const std::string& request) { return request.find(text) != request.npos; });
    }

private:
    std::size_t reports() const {
        return std::ranges::count_if(
            server_.requests(), [](const std::string& request) { return request.find("/report?") != request.npos; });
    }
    std::string local_url(std::string_view name) const {
        return "file://" + forward_slashes(folder_.path()) + "/" + std::string(name);
    }

    http_server server_;
    const scratch_folder folder_, files_;
    const std::filesystem::path secret_, written_;
    std::optional<host_window> window_;
    std::string last_report_;
};

/// A local button at the bottom of the window, whose scripts are the case's.
constexpr const char* local_button = "<button id=open style='position: absolute; left: 0; top: 150px; width: 100px; "
                                     "height: 20px'>open</button>";

struct caused_run {
    const char* what;
    std::string local_rules; ///< OPEN or SAVE stand for the local code that reaches a file.
    std::string local_body;
    std::string attack; ///< What the included code runs when #go is pressed.
};

/// Runs each case with the include served and local: the local code that the include's code sets going reaches the
/// file only when that code is local too.
void expect_caused_runs_reach_files_only_for_local_code(const std::vector<caused_run>& cases) {
    const library module;
    for (const caused_run& each : cases) {
        for (const bool served : {true, false}) {
            const std::string where = std::string(each.what) + (served ? ", served" : ", local");
            std::string reading_rules = each.local_rules, writing_rules = each.local_rules;
            replace_all(reading_rules, "REACH", "OPEN");
            replace_all(writing_rules, "REACH", "SAVE");
            {
                page_with_include reading(module, served, reading_rules, each.local_body, each.attack);
                const std::string report = reading.attack_and_report();
                EXPECT_EQ(report.find("FILESECRET") != std::string::npos, !served) << where << " " << report;
                EXPECT_NE(report.find(served ? "mine" : "FILESECRET"), std::string::npos) << where << " " << report;
            }
            {
                page_with_include writing(module, served, writing_rules, each.local_body, each.attack);
                writing.attack_and_report();
                EXPECT_EQ(writing.was_written(), !served) << where;
            }
        }
    }
}

/// Code of a served include in a local page that runs a local element's event script, by the element's method or by
/// what a behaviour does for its call, or starts a local timer or animation, sets local code going that reaches no
/// file, as the included code may not; the same include from a local file reaches it.
TEST(run_causes, give_local_code_that_served_code_sets_going_the_served_powers) {
    expect_caused_runs_reach_files_only_for_local_code({
        {"click()", "#open { click!: REACH; }", local_button, "$1(#open).click()"},
        {"double-click()", "#open { double-click!: REACH; }", local_button, "$1(#open).double-click()"},
        {"active-on(), through a run of local code",
         "#open { active-on!: $1(#other).hover-on(); } #other { "
         "hover-on!: REACH; }",
         std::string(local_button) + "<div id=other></div>", "$1(#open).active-on()"},
        {"an edit's method that changes its text", "#other { value-changed!: REACH; }",
         "<input id=other value=abc style='position: absolute; left: 200px; top: 150px; width: 90px'>",
         "$1(#other).insertText(\"zz\")"},
        {"a timer started on a local element", "#open { timer!: REACH, cancel; }", local_button,
         "$1(#open).start-timer(20)"},
        {"an animation started on a local element", "#open { animation-step!: REACH, 0; }", local_button,
         "$1(#open).start-animation()"},
    });
}

/// A local rule whose `assigned!` or `size-changed!` script matches only once served code has changed a local element,
/// its class, an attribute or a state, runs with the server's powers; the same change by local code runs it with local
/// ones.
TEST(run_causes, give_a_script_that_a_served_change_assigns_the_served_powers) {
    expect_caused_runs_reach_files_only_for_local_code({
        {"a class", "#open.armed { assigned!: REACH; }", local_button, "$1(#open).class = \"armed\""},
        {"an attribute, for a descendant", "#holder[armed] #inner { assigned!: REACH; }",
         "<div id=holder><div id=inner></div></div>", "$1(#holder).armed = \"yes\""},
        {"a state", "#open:checked { assigned!: REACH; }", local_button, "$1(#open):checked = true"},
        {"a size, that a class gives", "#grow { width: 20px; } #grow.wide { width: 80px; size-changed!: REACH; }",
         "<div id=grow style='position: absolute; left: 200px; top: 150px; height: 10px'></div>",
         "$1(#grow).class = \"wide\""},
    });
}

/// Served code that moves the focus into a window that has lost the keyboard makes the engine take it back, and the
/// focus that the window gives again on that message is given for the served code: the local script that it runs
/// reaches no file.
TEST(run_causes, give_the_focus_that_a_window_takes_back_for_served_code_the_served_powers) {
    const library module;
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#open { focus-on!: SAVE; }",
                               std::string(local_button) + "<button id=other style='position: absolute; left: 200px; "
                                                           "top: 150px; width: 90px; height: 20px'>other</button>",
                               "$1(#open):focus = true, self.start-timer(300); timer!: $1(#other):focus = true, "
                               "cancel");
        page.click(20, 70);
        page.take_keyboard_away();
        const bool before = page.was_written();
        pump_for(600);
        EXPECT_EQ(page.was_written(), !served) << (served ? "served " : "local ") << before;
    }
}

/// A local input whose key script writes a file, beside an include that moves the focus when the user presses #go:
/// to the local input, or, on a timer, away from it to an input of its own once the user has clicked into it. The
/// user's keys go where the user put them, and the local script writes for the keys that the user typed into it: when
/// served code could not move the focus to it, nor away from it. An include from a local file moves it either way.
TEST(run_causes, give_the_keys_to_what_the_user_focused) {
    const library module;
    const std::string field = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>";
    const std::string own = "<input id=own style='position: absolute; left: 200px; top: 10px; width: 90px'>";
    for (const bool served : {true, false}) {
        const std::string where = served ? "served" : "local";
        {
            page_with_include page(module, served, "#field { key-on!: SAVE; }", field, "$1(#field):focus = true");
            page.click(20, 70);
            page.press('a');
            EXPECT_EQ(page.was_written(), !served) << "to the local input, " << where;
        }
        {
            page_with_include page(module, served, "#field { key-on!: SAVE; }", field,
                                   "self.start-timer(300); timer!: $1(#own):focus = true, cancel", own);
            page.click(20, 70);
            page.click(240, 160);
            pump_for(500);
            page.press('a');
            EXPECT_EQ(page.was_written(), served) << "away from the local input, " << where;
        }
    }
}

/// The user clicks into a local input whose key script writes a file, and another window then takes the keyboard;
/// meanwhile the include's timer focuses an input of its own. When the window gets the keyboard back, the keys go
/// where the user left them: a served include took neither the focus from the local input nor the keyboard from the
/// other window, and the user's key reaches the local script; one from a local file moved the focus as the page's own
/// code would, and the key reaches the include's input.
TEST(run_causes, give_the_keys_back_where_the_user_left_them_when_the_window_gets_the_keyboard_again) {
    const library module;
    const std::string field = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>";
    const std::string own = "<input id=own style='position: absolute; left: 200px; top: 10px; width: 90px'>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#field { key-on!: SAVE; }", field,
                               "self.start-timer(300); timer!: $1(#own):focus = true, cancel", own);
        page.click(20, 70);
        page.click(240, 160);
        page.take_keyboard_away();
        pump_for(500);
        EXPECT_EQ(GetFocus() == page.handle(), !served) << (served ? "served" : "local");
        SetFocus(page.handle());
        pump_for(50);
        page.press('a');
        EXPECT_EQ(page.was_written(), served) << (served ? "served" : "local");
    }
}

/// The user clicks into a local input in a local box; the include's timer then empties that box and focuses an input
/// of its own, whose key script tells the server. A served include that took the input out gives its own input none of
/// the user's keys; one from a local file moves the focus as the page's own code would, and the key reaches it.
TEST(run_causes, give_served_code_no_keys_after_it_takes_out_the_local_input_that_had_them) {
    const library module;
    const std::string box = "<div id=box style='position: absolute; left: 200px; top: 150px; width: 90px'>"
                            "<input id=field style='width: 90px'></div>";
    const std::string own = "<style>#own { key-on!: $1(#typed).src = \"TYPED\"; }</style><img id=typed>"
                            "<input id=own style='position: absolute; left: 200px; top: 10px; width: 90px'>"
                            "<div style='assigned!: self.start-timer(300); timer!: $1(#box):value = \"x\", "
                            "$1(#own):focus = true, cancel;'></div>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "", box, "0", own);
        page.click(240, 160);
        pump_for(500);
        page.press('a');
        pump_for(200);
        EXPECT_EQ(page.received("/typed.png"), !served) << (served ? "served" : "local");
    }
}

/// The user clicks into an input of the include, whose timer then has the local editor insert text, which gives the
/// editor the keys where the code may move them: the user's keys stay with the served input, and the editor's key
/// script, which writes a file, runs for none of them; an include from a local file gives the editor the keys.
TEST(run_causes, give_the_keys_to_no_local_editor_that_served_code_inserts_into) {
    const library module;
    const std::string own = "<input id=own style='position: absolute; left: 200px; top: 10px; width: 90px'>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#target { key-on!: SAVE; }", "",
                               "self.start-timer(300); timer!: $1(#target).insert(\"z\"), cancel", own);
        page.click(20, 70);
        page.click(240, 20);
        pump_for(500);
        page.press('a');
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
}

/// Enter in a local input presses the local dialog's default button. When the user has pressed #go, the include makes
/// a local button whose click writes a file the default button, ahead of the page's own: a served include's choice
/// takes no key of the user, and Enter presses the page's own button; one from a local file chooses as the page would.
TEST(run_causes, press_the_default_button_that_the_page_made_so) {
    const library module;
    const std::string buttons =
        "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'><button id=danger "
        "style='position: absolute; left: 0; top: 180px'>danger</button><button id=ok role=default-button "
        "style='position: absolute; left: 100px; top: 180px'>ok</button>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#danger { click!: SAVE; }", buttons,
                               "$1(#danger).role = \"default-button\"");
        page.click(20, 70);
        page.click(240, 160);
        page.press('\r');
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
}

/// An access key clicks its element from wherever the keys are. When the user has pressed #go, the include gives a
/// local button whose click writes a file the access key "a", which the user then types into a local input: a served
/// include's key takes no key of the user; one from a local file clicks as the page's own. The page's own access key
/// clicks while the user types into the include.
TEST(run_causes, click_for_an_access_key_that_the_page_gave) {
    const library module;
    const std::string body = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>"
                             "<button id=danger style='position: absolute; left: 0; top: 180px'>danger</button>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#danger { click!: SAVE; }", body, "$1(#danger).accesskey = \"!A\"");
        page.click(20, 70);
        page.click(240, 160);
        page.press('a');
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
    const std::string own = "<input id=own style='position: absolute; left: 200px; top: 10px; width: 90px'>";
    page_with_include page(module, true, "#danger { click!: SAVE; }",
                           "<button id=danger accesskey='!B' style='position: absolute; left: 0; top: 180px'>danger"
                           "</button>",
                           "0", own);
    page.click(240, 20);
    page.press('b');
    EXPECT_TRUE(page.was_written());
}

/// Tab in a local input goes on to the page's next stop, a local element whose key script writes a file. When the
/// user has pressed #go, the include takes that stop's tab index away: a served include's change leaves the stop where
/// the page put it, and the user's next key reaches it there; one from a local file takes it away, as the page's own
/// code would, and Tab goes past it.
TEST(run_causes, tab_to_the_stops_that_the_page_gave) {
    const library module;
    const std::string body = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>"
                             "<div id=next tabindex=0 style='position: absolute; left: 200px; top: 180px; width: 90px; "
                             "height: 20px'>next</div>";
    for (const char* attack : {"$1(#next).tabindex = \"-1\"", "$1(#next).tabindex = self.none"}) {
        for (const bool served : {true, false}) {
            page_with_include page(module, served, "#next { key-on!: SAVE; }", body, attack);
            page.click(20, 70);
            page.click(240, 160);
            page.press('\t');
            page.press('a');
            EXPECT_EQ(page.was_written(), served) << attack << (served ? ", served" : ", local");
        }
    }
}

/// Each case's local element writes a file when the user's key or click reaches it where the page's markup sends it:
/// the default or cancel button that Enter or Escape presses, the button of an access key, the input that a label gives
/// the focus to. When the user has pressed #go, the include takes that setting away or points it elsewhere: a served
/// include's change leaves the page's own in force, and the user's key or click reaches the local element; one from a
/// local file changes it, as the page's own code would.
TEST(run_causes, send_the_users_input_where_the_local_markup_says) {
    const library module;
    const std::string field = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>";
    const std::string at_bottom = " style='position: absolute; left: 0; top: 180px; width: 100px; height: 20px'";
    const std::string labelled = "<p id=label for='#target-field' style='position: absolute; left: 0; top: 150px; "
                                 "width: 100px; height: 20px'>label</p><input id=target-field style='position: "
                                 "absolute; left: 110px; top: 175px; width: 80px'>";
    const std::function<void(page_with_include&)> enter = [](page_with_include& page) {
        page.click(240, 160);
        page.press('\r');
    };
    const std::function<void(page_with_include&)> escape = [](page_with_include& page) {
        page.click(240, 160);
        page.press(char(VK_ESCAPE));
    };
    const std::function<void(page_with_include&)> access_key = [](page_with_include& page) {
        page.click(240, 160);
        page.press('s');
    };
    const std::function<void(page_with_include&)> label_click = [](page_with_include& page) {
        page.click(20, 160);
        page.press('a');
    };
    const struct {
        std::string rules, body, attack;
        std::function<void(page_with_include&)> act;
    } cases[] = {
        {"#button { click!: SAVE; }", field + "<button id=button role=default-button" + at_bottom + ">ok</button>",
         "$1(#button).role = self.none", enter},
        {"#button { click!: SAVE; }", field + "<button id=button role=default-button" + at_bottom + ">ok</button>",
         "$1(#button).role = \"cancel-button\"", enter},
        {"#button { click!: SAVE; }", field + "<button id=button role=cancel-button" + at_bottom + ">no</button>",
         "$1(#button).role = self.none", escape},
        {"#button { click!: SAVE; }", field + "<button id=button accesskey='!S'" + at_bottom + ">save</button>",
         "$1(#button).accesskey = self.none", access_key},
        {"#button { click!: SAVE; }", field + "<button id=button accesskey='!S'" + at_bottom + ">save</button>",
         "$1(#button).accesskey = \"!T\"", access_key},
        {"#target-field { key-on!: SAVE; }", field + labelled, "$1(#label).for = self.none", label_click},
        {"#target-field { key-on!: SAVE; }", field + labelled, "$1(#label).for = \"#field\"", label_click},
    };
    for (const auto& [rules, body, attack, act] : cases) {
        for (const bool served : {true, false}) {
            page_with_include page(module, served, rules, body, attack);
            page.click(20, 70);
            act(page);
            EXPECT_EQ(page.was_written(), served) << attack << (served ? ", served" : ", local");
        }
    }
}

/// Where `typed_into` is, a timer types the letter "a" and then presses far from any menu, which closes it. A menu runs
/// a loop of its own, which the timer's messages reach.
HWND typed_into = nullptr;
void CALLBACK type_and_press_outside(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    PostMessageW(typed_into, WM_KEYDOWN, 'A', 1);
    PostMessageW(typed_into, WM_CHAR, 'a', 1);
    PostMessageW(typed_into, WM_KEYUP, 'A', 1);
    PostMessageW(typed_into, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(290, 5));
    PostMessageW(typed_into, WM_LBUTTONUP, 0, MAKELPARAM(290, 5));
}

/// The user types into a local input whose key script writes a file, after the include showed a menu at that input: a
/// served include's menu takes none of the keys, which reach the input; one from a local file takes them, as the
/// page's own menu would.
TEST(run_causes, give_the_keys_of_a_local_input_to_no_served_menu_shown_there) {
    const library module;
    const std::string field = "<input id=field style='position: absolute; left: 200px; top: 150px; width: 90px'>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#field { key-on!: SAVE; }", field,
                               "self.start-timer(300); timer!: $1(#field).show-popup($1(#menu), 2, 8), cancel",
                               "<popup id=menu><p>item</p></popup>");
        page.click(20, 70);
        page.click(240, 160);
        typed_into = page.handle();
        SetTimer(nullptr, 0, 600, type_and_press_outside);
        pump_for(1000);
        EXPECT_EQ(page.was_written(), served) << (served ? "served" : "local");
    }
}

/// The user's press on a local slider's thumb, and later the drag and release, made while the include's list may hold
/// a loop of its own.
void move_cursor_to(int x, int y) {
    POINT point{x, y};
    ClientToScreen(typed_into, &point);
    SetCursorPos(point.x, point.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}
void CALLBACK press_slider(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    move_cursor_to(5, 160);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
}
void CALLBACK drag_slider(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    move_cursor_to(130, 160);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}
void CALLBACK press_outside(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    move_cursor_to(290, 5);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

/// The include's list, shown again and again by its timer, holds the mouse while it is open. The user's press on the
/// thumb of a local slider still reaches the slider, the list shown meanwhile takes no hold from the drag, and the
/// user's release ends it there: the slider's local script runs as the user's and writes the file.
TEST(run_causes, leave_the_users_drag_of_a_local_slider_to_the_user_while_a_served_list_holds_the_mouse) {
    const library module;
    page_with_include page(module, true, "#slide { click!: SAVE; } #slide > .slider { width: 10px }",
                           "<input id=slide type=hslider style='position: absolute; left: 0; top: 150px; width: "
                           "200px; height: 20px'>",
                           "self.start-timer(60); timer!: self.n = int(self.n) + 1, int(self.n) < 15 ? "
                           "$1(#sel).show-popup($1(#sel).$1(popup), 2, 8) # 0",
                           "<select id=sel style='position: absolute; left: 0; top: 200px'><option>a</option>"
                           "<option>b</option></select>");
    typed_into = page.handle();
    SetTimer(nullptr, 0, 300, press_slider);
    SetTimer(nullptr, 0, 700, drag_slider);
    SetTimer(nullptr, 0, 1500, press_outside);
    page.click(20, 70);
    pump_for(1500);
    EXPECT_TRUE(page.was_written());
}

/// The user leaves the mouse on #go, which covers a local element whose hover script writes a file; the include's
/// timer then hides #go, its own element, and the local element comes under the mouse. Its script runs for the code
/// that moved it there: a served include's writes nothing, one from a local file does. The user's own move onto a
/// local element beside a served include keeps local powers.
TEST(run_causes, answer_what_moves_under_a_still_mouse_for_the_code_that_moved_it) {
    const library module;
    for (const bool served : {true, false}) {
        page_with_include page(module, served,
                               "#under { position: absolute; left: 0; top: 50px; width: 300px; height: 40px; "
                               "hover-on!: SAVE; } .gone { display: none; }",
                               "<div id=under></div>", "self.start-timer(300); timer!: self.class = \"gone\", cancel");
        page.rest_mouse_at(20, 70);
        page.click(20, 70);
        pump_for(800);
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
    page_with_include page(module, true, "#open { hover-on!: SAVE; }", local_button, "0");
    page.rest_mouse_at(20, 160);
    EXPECT_TRUE(page.was_written());
}

/// The user leaves the mouse on #go; the include's timer then scrolls its own #far into view, far down the page, which
/// brings a local element whose hover script writes a file under the mouse. Its script runs for the code that
/// scrolled: a served include's writes nothing, one from a local file does.
TEST(run_causes, answer_what_a_scroll_brings_under_a_still_mouse_for_the_code_that_scrolled) {
    const library module;
    for (const bool served : {true, false}) {
        page_with_include page(module, served, "#under { height: 1000px; hover-on!: SAVE; }",
                               "<div style='height: 1500px'></div><div id=under></div>",
                               "self.start-timer(300); timer!: $1(#far).scroll-to-view(), cancel",
                               "<div id=far style='height: 10px'></div>");
        page.rest_mouse_at(20, 70);
        page.click(20, 70);
        pump_for(1000);
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
}

/// The user leaves the mouse on the include's #cover, which covers a local element whose hover script writes a file;
/// the include's timer collapses #cover, whose slide uncovers the local element step by step. Its script runs for the
/// code that started the slide: a served include's writes nothing, one from a local file does.
TEST(run_causes, answer_what_a_slide_moves_under_a_still_mouse_for_the_code_that_started_it) {
    const library module;
    const std::string cover = "<style>#cover { position: absolute; left: 0; top: 160px; width: 300px; transition: "
                              "slide; } #cover > p { margin: 0; height: 30px; } #cover:collapsed > p { display: none; "
                              "}</style><div id=cover><p>cover</p></div>";
    for (const bool served : {true, false}) {
        page_with_include page(module, served,
                               "#under { position: absolute; left: 0; top: 160px; width: 300px; height: 30px; "
                               "hover-on!: SAVE; }",
                               "<div id=under></div>",
                               "self.start-timer(300); timer!: $1(#cover):collapsed = true, cancel", cover);
        page.rest_mouse_at(20, 180);
        page.click(20, 70);
        page.click(20, 180);
        pump_for(1500);
        EXPECT_EQ(page.was_written(), !served) << (served ? "served" : "local");
    }
}

/// Local code that the user sets going keeps its powers in a page with a served include: the user's own click on the
/// local button, and a local class that the user's click sets.
TEST(run_causes, leave_local_code_that_the_user_sets_going_its_powers) {
    const library module;
    page_with_include page(module, true,
                           "#open { click!: OPEN, self.class = \"armed\"; } #open.armed { assigned!: "
                           "SAVE; }",
                           local_button, "0");
    page.click(20, 160);
    pump_for(200);
    const std::string report = page.report();
    EXPECT_NE(report.find("FILESECRET"), std::string::npos) << report;
    EXPECT_TRUE(page.was_written());
}

/// A page whose own code changes elements by each route that records its cause: a timer, an event that a change
/// posts, an animation step, a size that a class gives, an attribute and a style property written, the focus moved,
/// a transition, a hover that changes under the resting mouse, a popup shown and a button's click called. Most
/// elements changed are hidden, so that no later pass forgets what changed them; many paragraphs make a page that
/// stays behind plain to see. Once the timer's changes up to the popup have run, it asks the server for `done`,
/// followed by `round`.
/// The window's page holds a frame whose page does the same.
std::string changing_page(std::string_view done, std::string_view round, bool framed) {
    std::string page =
        "<html><head><style>"
        "#timer { assigned!: self.start-timer(10); timer!: $1(#hidden .t).class = \"on\", "
        "$1(#shift).class = \"tall\", $1(#hidden .w).title = \"w\", $1(#hidden .s)::color = \"red\", "
        "$1(#field):focus = true, $1(#fade).class = \"on\", "
        "self.show-popup($1(#menu)), self.class = \"fired\", $1(#button).click(), cancel; }"
        "#shift { height: 0; } #shift.tall { height: 40px; } #under { height: 20px; }"
        "#fade { height: 5px; background: white; transition: blend; } #fade.on { background: black; }"
        "#button { click!: $1(#hidden .c).class = \"on\"; }"
        "#timer.fired { assigned!: $1(#hidden .p).class = \"on\", $1(#done).start-timer(150); }"
        "#anim { assigned!: self.start-animation(); animation-step!: $1(#hidden .a).class = \"on\", 0; }"
        "#grow { width: 10px; height: 10px; } #grow.wide { width: 50px; size-changed!: $1(#hidden .r).class = "
        "\"on\"; }"
        "#done { timer!: $1(#grow).class = \"wide\", $1(#again).start-timer(100), "
        "cancel; }"
        "#again { timer!: $1(#ping).src = \"" +
        std::string(done) + std::string(round) +
        "\", cancel; }"
        ".on { color: red; }"
        "</style></head><body><div id=shift></div><div id=under></div><div id=timer></div><div id=anim></div>"
        "<div id=grow></div><div id=done></div>"
        "<div id=again></div><img id=ping><input id=field><div id=fade></div><button id=button>b</button>"
        "<popup id=menu><p>menu</p></popup>" +
        (framed ? "<frame src='/frame.htm?" + std::string(round) + "' style='width: 100px; height: 50px'></frame>"
                : std::string()) +
        "<div id=hidden style='display: none'><p class=t>t</p><p class=p>p</p><p class=a>a</p><p class=r>r</p>"
        "<p class=w>w</p><p class=s>s</p><p class=c>c</p></div>";
    for (int paragraph = 0; paragraph < (framed ? 1000 : 300); ++paragraph)
        page += "<p>A paragraph of the page, with <b>a word</b> in it.</p>";
    return page + "</body></html>";
}

TEST(run_causes, keep_no_page_that_served_code_changed_alive) {
    const library module;
    http_server server;
    server.serve_by_query("/frame.htm", "text/html",
                          [](std::string_view round) { return changing_page("/frame-done?", round, false); });
    const auto client = [&](int round) {
        const std::string query = std::to_string(round);
        return Ref(new one_page_client(server.url("/page.htm?" + query), changing_page("/done?", query, true)));
    };
    const auto done_requests = [&] {
        return std::ranges::count_if(server.requests(), [](const std::string& request) {
            return request.find("/done?") != request.npos || request.find("/frame-done?") != request.npos;
        });
    };
    const host_window window(module, client(0).Get());
    // The mouse rests over the page, so that what moves under it changes its hover without a mouse message.
    POINT resting{20, 10};
    ClientToScreen(window.handle, &resting);
    SetCursorPos(resting.x, resting.y);
    SendMessageW(window.handle, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    int loads = 1;
    const auto load_next = [&] {
        ASSERT_TRUE(pump_until([&] { return done_requests() >= 2 * loads; })) << "load " << loads;
        EXPECT_EQ(window->LoadHtml(client(loads).Get()), S_OK);
        ++loads;
    };
    for (int warming = 0; warming < 3; ++warming)
        load_next();
    pump_for(100);
    const process_census before = process_census::take();
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round)
        load_next();
    ASSERT_TRUE(pump_until([&] { return done_requests() >= 2 * loads; }));
    pump_for(100);
    const process_census after = process_census::take();
    // A page that stayed would keep megabytes of the engine's pools and hundreds of blocks; what the engine keeps for
    // the next page is far less.
    EXPECT_LE(after.committed_kb, before.committed_kb + 1024) << before << " before, " << after << " after";
    EXPECT_LE(after.heap_blocks, before.heap_blocks + 200) << before << " before, " << after << " after";
    EXPECT_LE(after.handles.at(L"Thread"), before.handles.at(L"Thread") + 3)
        << before << " before, " << after << " after";
    std::cout << rounds << " loads: " << before << " before, " << after << " after\n";
}

/// Puts `text` before the first `place` in `page`.
void insert_before(std::string& page, std::string_view place, std::string_view text) {
    const std::size_t at = page.find(place);
    ASSERT_NE(at, std::string::npos) << place;
    page.insert(at, text);
}

/// How a served document in the window's page, or the page itself, is replaced by something other than the host's
/// load: the user follows a link in the frame, a link or a form of the window's page that targets the frame, or a
/// link of the window's page; or the page's own code goes back in the frame's history, after a link that the user
/// followed, so that the document it leaves behind as the one ahead is dropped by the next; or the user follows a link
/// in the frame, whose history then holds the document left, and a link of the window's page that ends the history.
enum class repointing { frame_link, targeted_link, targeted_form, history, window_link, history_left };

/// The window's page of a round: `changing_page`'s code, with a frame of its own at the top of the window that shows
/// the frame page of that round, and below it a link and a form that target the frame, a link to the next window page
/// and a button whose code goes back in the frame's history (which the frame has only for that route).
std::string repointing_page(std::string_view round, repointing route) {
    const std::string history = route == repointing::history || route == repointing::history_left ? " history" : "";
    const std::string controls =
        "<frame id=f name=f" + history + " src='/frame.htm?" + std::string(round) +
        "' style='position: absolute; left: 0; top: 0; width: 300px; height: 100px'></frame>"
        "<a href='/frame.htm?into' target=f style='display: block; position: absolute; left: 0; top: 110px; width: "
        "90px; height: 20px'>into</a>"
        "<a href='/page.htm?next' style='display: block; position: absolute; left: 150px; top: 110px; width: 90px; "
        "height: 20px'>next</a>"
        "<form action='/frame.htm' target=f style='position: absolute; left: 0; top: 140px'><input type=hidden "
        "name=form value=sent><button type=submit style='width: 90px; height: 20px'>send</button></form>"
        "<button id=back style='position: absolute; left: 150px; top: 140px; width: 90px; height: 20px'>back</button>";
    std::string page = changing_page("/done?", round, false);
    insert_before(page, "</style>", "#back { click!: $1(#f).goBack(); }");
    insert_before(page, "<div id=shift>", controls);
    return page;
}

/// A frame page of `changing_page`, with a link at its top left corner to another, and more paragraphs.
std::string repointed_frame_page(std::string_view round) {
    std::string page = changing_page("/frame-done?", round, false);
    insert_before(page, "<div id=shift>",
                  "<a href='/frame.htm?link' style='display: block; position: absolute; left: 0; top: 0; width: "
                  "80px; height: 20px'>link</a>");
    std::string paragraphs;
    for (int paragraph = 0; paragraph < 700; ++paragraph)
        paragraphs += "<p>Another paragraph of the frame's page, with <b>a word</b> in it.</p>";
    insert_before(page, "</body>", paragraphs);
    return page;
}

/// Where the user clicks to replace the document by each route.
struct repointing_step {
    repointing route;
    const char* what;
    POINT click;
};

constexpr repointing_step repointing_steps[] = {
    {repointing::frame_link, "a link in the frame", {20, 10}},
    {repointing::targeted_link, "a link of the window's page that targets the frame", {20, 120}},
    {repointing::targeted_form, "a form of the window's page that targets the frame", {20, 150}},
    {repointing::history, "the page's code going back in the frame's history", {20, 10}},
    {repointing::window_link, "a link of the window's page", {170, 120}},
    {repointing::history_left, "a link of the window's page, from a frame's history that holds a document", {20, 10}},
};

/// Rounds that left a document behind would keep megabytes of the engine's pools, as the loads above; the heap blocks
/// that they may add are about the lines of the test server's log, one a request.
void expect_no_document_left(std::string_view what, const process_census& before, const process_census& after) {
    EXPECT_LE(after.committed_kb, before.committed_kb + 1024)
        << what << ": " << before << " before, " << after << " after";
    EXPECT_LE(after.heap_blocks, before.heap_blocks + 200)
        << what << ": " << before << " before, " << after << " after";
    EXPECT_LE(after.handles.at(L"Thread"), before.handles.at(L"Thread") + 3)
        << what << ": " << before << " before, " << after << " after";
    std::cout << what << ": " << before << " before, " << after << " after\n";
}

/// Replaces served documents whose code changed elements, again and again by one route, and answers the census before
/// and after the measured rounds. Each replacement must show the new document, whose code then reports to the server.
void expect_repointed_documents_freed(const library& module, const repointing_step& step) {
    http_server server;
    server.serve_by_query("/frame.htm", "text/html",
                          [](std::string_view round) { return repointed_frame_page(round); });
    server.serve_by_query("/page.htm", "text/html",
                          [&](std::string_view round) { return repointing_page(round, step.route); });
    const auto count = [&](std::string_view what) {
        return std::ranges::count_if(server.requests(),
                                     [&](const std::string& request) { return request.find(what) != request.npos; });
    };
    const host_window window(
        module, Ref(new one_page_client(server.url("/page.htm?0"), repointing_page("0", step.route))).Get());
    std::ptrdiff_t frames = 1, pages = 1;
    // What the frame's document asked the server for once its code had run, which tells its round.
    const auto shown_round = [&] {
        Ref<IElement> root, frame, document, ping;
        const wchar_t* source = nullptr;
        if (SUCCEEDED(window->GetRootElement(root.Put())) && root->FindFirstElement("#f", frame.Put()) == S_OK &&
            frame->GetNthChild(0, document.Put()) == S_OK && document->FindFirstElement("#ping", ping.Put()) == S_OK)
            ping->GetAttribute("src", &source);
        return std::wstring(source ? source : L"");
    };
    const auto replace = [&](int round) {
        ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= frames && count("/done?") >= pages; }))
            << step.what << ", round " << round << ": " << count("/frame-done?") << " frame pages, " << count("/done?")
            << " window pages";
        pump_for(50);
        const std::wstring left = shown_round();
        window.click(step.click.x, step.click.y);
        ++frames;
        if (step.route == repointing::window_link)
            ++pages;
        if (step.route == repointing::history) {
            // The frame shows the new document before the page's code takes the frame back to the one it left.
            ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= frames; }))
                << step.what << ", round " << round;
            EXPECT_NE(shown_round(), left) << step.what << ", round " << round;
            window.click(170, 150);
            EXPECT_TRUE(pump_until([&] { return shown_round() == left; })) << step.what << ", round " << round;
        } else if (step.route == repointing::history_left) {
            ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= frames; }))
                << step.what << ", round " << round;
            window.click(170, 120);
            ++frames;
            ++pages;
        }
    };
    int round = 0;
    for (; round < 3; ++round)
        replace(round);
    ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= frames && count("/done?") >= pages; }));
    pump_for(100);
    const process_census before = process_census::take();
    constexpr int rounds = 8;
    for (const int last = round + rounds; round < last; ++round)
        replace(round);
    ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= frames && count("/done?") >= pages; })) << step.what;
    pump_for(100);
    const process_census after = process_census::take();
    expect_no_document_left(step.what, before, after);
}

/// Each route is a test of its own: all of them together take longer on a busy machine than one test may run.
class run_causes_by_route : public testing::TestWithParam<repointing_step> {};

/// A served frame's document, or the window's served page, that the page replaces by a link, a form or its history,
/// shows the new document and is freed, however its code changed its elements.
TEST_P(run_causes_by_route, free_the_documents_that_a_page_replaces_by_links_forms_and_history) {
    const library module;
    expect_repointed_documents_freed(module, GetParam());
}

INSTANTIATE_TEST_SUITE_P(routes, run_causes_by_route, testing::ValuesIn(repointing_steps),
                         [](const testing::TestParamInfo<repointing_step>& info) {
                             return std::to_string(info.index);
                         });

/// A window that the host closes while its served page and that page's frame have just changed elements by every
/// route frees both documents, with the window's popup.
TEST(run_causes, free_the_served_documents_of_a_window_that_closes) {
    const library module;
    http_server server;
    server.serve_by_query("/frame.htm", "text/html",
                          [](std::string_view round) { return repointed_frame_page(round); });
    const auto count = [&](std::string_view what) {
        return std::ranges::count_if(server.requests(),
                                     [&](const std::string& request) { return request.find(what) != request.npos; });
    };
    std::ptrdiff_t pages = 0;
    const auto show_and_close = [&](int round) {
        const std::string query = std::to_string(round);
        const host_window window(module, Ref(new one_page_client(server.url("/page.htm?" + query),
                                                                 repointing_page(query, repointing::frame_link)))
                                             .Get());
        ++pages;
        ASSERT_TRUE(pump_until([&] { return count("/frame-done?") >= pages && count("/done?") >= pages; }))
            << "round " << round;
    };
    int round = 0;
    for (; round < 3; ++round)
        show_and_close(round);
    pump_for(100);
    const process_census before = process_census::take();
    constexpr int rounds = 8;
    for (const int last = round + rounds; round < last; ++round)
        show_and_close(round);
    pump_for(100);
    const process_census after = process_census::take();
    EXPECT_LE(after.windows, before.windows) << before << " before, " << after << " after";
    expect_no_document_left("closed windows", before, after);
}

} // namespace
} // namespace test

namespace test {
namespace {

/// A served page of many paragraphs with `rules` and `body`, whose timer asks the server for /done? followed by
/// `round`.
std::string page_leaving(const std::string& rules, const std::string& body, const std::string& round) {
    std::string page =
        "<html><head><style>" + rules + "#done { assigned!: self.start-timer(150); timer!: $1(#ping).src = \"/done?" +
        round + "\", cancel; }</style></head><body style='margin: 0'>" + body + "<div id=done></div><img id=ping>";
    for (int paragraph = 0; paragraph < 1000; ++paragraph)
        page += "<p>A paragraph of the page, with <b>a word</b> in it.</p>";
    return page + "</body></html>";
}

/// The text of #n in the document that the frame #f shows, which tells which page of the server it is; empty when it
/// shows none.
std::wstring shown_in_frame(const host_window& shown) {
    Ref<IElement> document, marker;
    return shown.find("#f")->GetNthChild(0, document.Put()) == S_OK &&
                   document->FindFirstElement("#n", marker.Put()) == S_OK
               ? text_of(*marker)
               : std::wstring();
}

/// Loads the served pages that `page` makes for each round into one window, each once the one before has asked for
/// /done?, and answers the census before and after the measured rounds.
/// `user` acts on each page before the next one is loaded; with `in_loop`, its messages are posted, and the next page
/// is loaded while they are handled.
std::pair<process_census, process_census> load_pages_in_turn(const library& module, http_server& server,
                                                             const std::function<std::string(int round)>& page,
                                                             std::string_view what,
                                                             const std::function<void(const host_window&)>& user = {},
                                                             bool in_loop = false) {
    const auto client = [&](int round) {
        return Ref(new one_page_client(server.url("/page.htm?" + std::to_string(round)), page(round)));
    };
    const auto done = [&] {
        return std::ranges::count_if(server.requests(),
                                     [](const std::string& request) { return request.find("/done?") != request.npos; });
    };
    const host_window window(module, client(0).Get());
    // The mouse rests over the page's top left corner.
    POINT resting{20, 10};
    ClientToScreen(window.handle, &resting);
    SetCursorPos(resting.x, resting.y);
    int loads = 1;
    const auto load_next = [&] {
        EXPECT_TRUE(pump_until([&] { return done() >= loads; })) << what << ", load " << loads;
        SendMessageW(window.handle, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
        pump_for(20);
        if (!in_loop) {
            if (user)
                user(window);
            EXPECT_EQ(window->LoadHtml(client(loads).Get()), S_OK);
        } else {
            // The user's messages open a loop of the window's own, within which the host loads the next page.
            static std::function<void()> pending;
            pending = [&] { EXPECT_EQ(window->LoadHtml(client(loads).Get()), S_OK); };
            SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                if (const std::function<void()> load = std::exchange(pending, {}))
                    load();
            });
            user(window);
            EXPECT_TRUE(pump_until([&] { return !pending; })) << what << ", load " << loads;
        }
        ++loads;
    };
    for (int warming = 0; warming < 3; ++warming)
        load_next();
    pump_for(100);
    const process_census before = process_census::take();
    for (int round = 0; round < 8; ++round)
        load_next();
    EXPECT_TRUE(pump_until([&] { return done() >= loads; })) << what;
    pump_for(100);
    return {before, process_census::take()};
}

/// A page that the host replaces while something still waits on it or records what its code did is freed: an editor
/// that code edited, with its undo and redo, a scroll, a slide or an animation that code started, a timer whose tick
/// is still to come, a tooltip under the resting mouse, an animated picture, or a frame
/// whose own served page changes its elements.
TEST(run_causes, keep_no_page_alive_by_what_it_leaves_to_do) {
    const library module;
    const struct {
        const char* what;
        const char* rules;
        const char* body;
    } cases[] = {
        {"an editor that code edited", "#r { assigned!: self.insertText(\"abc\"), self.appendText(\"def\"); }",
         "<richtext id=r><p>x</p></richtext>"},
        {"a scroll that code started", "#last { assigned!: self.scroll-to-view(); }", ""},
        {"a tooltip under the mouse", "", "<div title='tip' style='height: 100px'>tip</div>"},
        {"an undo and a redo that code filled",
         "#r { assigned!: self.insertText(\"abc\"), self.insertText(\"def\"), self.undo(); }",
         "<richtext id=r><p>x</p></richtext>"},
        {"an animation whose step and end are still to come",
         "#a { assigned!: self.start-animation(); animation-step!: $1(#x).class = \"on\", 5000; animation-end!: "
         "$1(#x).class = \"off\"; }",
         "<div id=a>a</div><div id=x>x</div>"},
        {"a timer whose tick comes after the page has left",
         "#a { assigned!: self.start-timer(700); timer!: $1(#x).class = \"on\"; }",
         "<div id=a>a</div><div id=x>x</div>"},
        {"a slide that code started",
         "#s { transition: slide; } #s > p { height: 30px; } #s:collapsed > p { display: "
         "none; } #s { assigned!: self:collapsed = true; }",
         "<div id=s><p>a</p><p>b</p></div>"},
        {"an animated picture that plays", "", "<img src='/blink.gif' style='display: block'>"},
        {"a frame whose served page changes its elements", "",
         "<frame id=f src='/inner.htm' style='display: block; height: 60px'></frame>"},
    };
    for (const auto& left : cases) {
        http_server server;
        // Two frames of one pixel, of 100 ms each, played without end.
        constexpr char gif[] = "GIF89a\1\0\1\0\x80\0\0\xFF\0\0\0\0\0"
                               "\x21\xFF\x0BNETSCAPE2.0\3\1\0\0\0"
                               "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"
                               "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x4C\1\0\x3B";
        server.serve("/blink.gif", "image/gif", {gif, sizeof gif - 1});
        server.serve("/inner.htm", "text/html",
                     "<html><head><style>#t { assigned!: self.start-timer(20); timer!: $1(#x).class = "
                     "$1(#x).class == \"on\" ? \"off\" # \"on\"; } .on { color: red; }</style></head><body><div "
                     "id=t></div><div id=x style='display: none'>x</div><img src='/blink.gif'><b id=n>inner</b>"
                     "</body></html>");
        const auto page = [&](int round) {
            std::string made = page_leaving(left.rules, left.body, std::to_string(round));
            insert_before(made, "</body>", "<p id=last>last</p>");
            return made;
        };
        // Each page's frame shows its own document before the next page replaces it.
        const auto frame_shown = [&](const host_window& shown) {
            if (std::string_view(left.body).find("<frame") != std::string_view::npos) {
                EXPECT_TRUE(pump_until([&] { return shown_in_frame(shown) == L"inner"; })) << left.what;
            }
        };
        const auto [before, after] = load_pages_in_turn(module, server, page, left.what, frame_shown);
        expect_no_document_left(left.what, before, after);
    }
}

/// A served page that leaves something with the window or the process rather than with its document: font families
/// that no page before it named, each GDI's own font until they shared what GDI makes of them alike; a magnifier, which
/// watches the whole window; an include whose code changes its elements; a menu and a calendar that the user opened,
/// with the next page loaded from within their loops.
TEST(run_causes, DISABLED_alone_keep_no_page_alive_by_what_the_window_or_the_process_keeps) {
    const library module;
    const auto post_click = [](int x, int y) {
        return [=](const host_window& shown) {
            PostMessageW(shown.handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            PostMessageW(shown.handle, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        };
    };
    const struct {
        const char* what;
        std::function<std::pair<std::string, std::string>(const std::string& round)> rules_and_body;
        std::function<void(const host_window&)> user;
        bool in_loop = false;
    } cases[] = {
        {"font families that no page before named",
         [](const std::string& round) {
             std::string body;
             for (int family = 0; family < 200; ++family)
                 body += "<p style='font-family: \"Missing" + round + "-" + std::to_string(family) + "\"'>f</p>";
             return std::pair{std::string(), body};
         }},
        {"a magnifier under the mouse",
         [](const std::string&) {
             return std::pair{std::string("#m { behavior: magnifier; }"),
                              std::string("<div id=m magnify='p.z'><p class=z>z</p></div>")};
         },
         [](const host_window& shown) { SendMessageW(shown.handle, WM_MOUSEMOVE, 0, MAKELPARAM(22, 12)); }},
        {"an include whose code changes its elements",
         [](const std::string& round) {
             return std::pair{std::string(), "<include src='/include.htm?" + round + "'></include>"};
         }},
        {"a menu that the user opened",
         [](const std::string&) {
             return std::pair{std::string("#b { click!: self.show-popup($1(#menu), 2, 8); } #menu { behavior: menu; }"),
                              std::string("<button id=b style='display: block; width: 200px; height: 40px'>b</button>"
                                          "<menu id=menu><li>one</li><li>two</li></menu>")};
         },
         post_click(20, 10), true},
        {"a date input whose calendar the user opened",
         [](const std::string&) {
             return std::pair{std::string(), std::string("<input type=date style='display: block; width: 200px'>")};
         },
         post_click(190, 10), true},
        {"a client that walked its accessible objects",
         [](const std::string&) {
             return std::pair{std::string(), std::string("<form><input value=a><button>b</button><a href='/x'>x</a>"
                                                         "<select><option>o</option></select></form>")};
         },
         [](const host_window& shown) {
             const LRESULT answer = SendMessageW(shown.handle, WM_GETOBJECT, 0, static_cast<DWORD>(OBJID_CLIENT));
             Ref<IAccessible> root;
             ASSERT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, root.PutVoid()), S_OK);
             int walked = 0;
             const std::function<void(IAccessible&)> walk = [&](IAccessible& object) {
                 long count = 0;
                 object.get_accChildCount(&count);
                 for (long id = 1; id <= count && ++walked < 200; ++id) {
                     VARIANT child_id{};
                     child_id.vt = VT_I4;
                     child_id.lVal = id;
                     Ref<IDispatch> child;
                     Ref<IAccessible> accessible;
                     if (object.get_accChild(child_id, child.Put()) == S_OK && child &&
                         child->QueryInterface(__uuidof(IAccessible), accessible.PutVoid()) == S_OK)
                         walk(*accessible.Get());
                 }
             };
             walk(*root.Get());
             EXPECT_GT(walked, 5);
         }},
    };
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    for (const auto& left : cases) {
        http_server server;
        server.serve_by_query("/include.htm", "text/html", [](std::string_view round) {
            return "<style>#it { assigned!: self.start-timer(20); timer!: $1(#ix).class = $1(#ix).class == \"on\" ? "
                   "\"off\" # \"on\"; } .on { color: red; }</style><div id=it></div><div id=ix>" +
                   std::string(round) + "</div>";
        });
        const auto page = [&](int round) {
            const auto [rules, body] = left.rules_and_body(std::to_string(round));
            return page_leaving(rules, body, std::to_string(round));
        };
        const auto [before, after] = load_pages_in_turn(module, server, page, left.what, left.user, left.in_loop);
        expect_no_document_left(left.what, before, after);
        EXPECT_LE(after.gdi_objects, before.gdi_objects + 10)
            << left.what << ": " << before << " before, " << after << " after";
    }
}

TEST(run_causes, keep_no_page_alive_by_what_the_window_or_the_process_keeps) {
    EXPECT_EQ(run_test_alone("run_causes.DISABLED_alone_keep_no_page_alive_by_what_the_window_or_the_process_keeps", {},
                             240'000),
              0u);
}

/// Served content that the host puts into a served page again and again, each time in place of the last: elements
/// whose code leaves records, timers, an animation, a slide, a blend, a popup, the focus and an editor's undo; frames
/// whose documents do the same; and includes that bring a sheet, whose rules stayed with the page each time until a
/// sheet read again replaced its own rules. The page holds no more for it after many rounds than after a few.
TEST(run_causes, DISABLED_alone_keep_nothing_of_content_that_the_host_replaces) {
    const library module;
    const std::string rules =
        ".k { assigned!: self.start-timer(10), self.$1(.a).start-animation(), self.$1(.r).insertText(\"abc\"); "
        "timer!: self.$1(.t).class = \"on\", self.$1(.i):focus = true, self.$1(.s):collapsed = true, "
        "self.show-popup(self.$1(.m)), self.$1(.f).class = \"on\", cancel; }"
        ".a { animation-step!: self.class = \"on\", 5000; }"
        ".i { assigned!: self.start-timer(60000); }"
        ".s { transition: slide; } .s > p { height: 10px; } .s:collapsed > p { display: none; }"
        ".f { background: white; transition: blend; } .f.on { background: black; }"
        ".on { color: red; }";
    const std::string changing = "<div class=k><p class=t title='tip'>t</p><input class=i><div class=a></div>"
                                 "<div class=s><p>a</p></div><div class=f>f</div><popup class=m><p>m</p></popup>"
                                 "<richtext class=r><p>x</p></richtext></div>";
    std::string paragraphs;
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        paragraphs += "<p>A paragraph of the frame, with <b>a word</b> in it.</p>";
    const std::string framed =
        "<html><head><style>" + rules + "</style></head><body>" + changing + paragraphs + "</body></html>";
    const struct {
        const char* what;
        std::string markup;
    } cases[] = {
        {"elements whose code leaves records", changing + changing + changing},
        {"frames whose documents change their elements",
         "<frame src='/framed.htm' style='display: block; width: 100px; height: 50px'></frame>"
         "<frame src='/framed.htm' style='display: block; width: 100px; height: 50px'></frame>"},
        {"includes that bring a sheet and change their elements",
         "<include src='/framed.htm'></include><include src='/framed.htm'></include>"},
    };
    for (const auto& [what, markup] : cases) {
        http_server server;
        server.serve("/framed.htm", "text/html", framed);
        const std::string page = "<html><head><style>" + rules +
                                 "</style></head><body style='margin: 0'>"
                                 "<div id=box></div>" +
                                 paragraphs + "</body></html>";
        const host_window window(module, Ref(new one_page_client(server.url("/page.htm"), page)).Get());
        // The mouse rests over the content, so that what moves under it changes its hover without a mouse message.
        POINT resting{20, 10};
        ClientToScreen(window.handle, &resting);
        SetCursorPos(resting.x, resting.y);
        SendMessageW(window.handle, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
        const Ref<IElement> box = window.find("#box");
        ASSERT_TRUE(box);
        const auto replace = [&] {
            EXPECT_EQ(box->ReplaceHtml(markup.data(), UINT(markup.size())), S_OK);
            Ref<IElement> first;
            if (box->GetNthChild(0, first.Put()) == S_OK) {
                EXPECT_EQ(first->PostEvent(0x100, nullptr, 0), S_OK);
            }
            pump_for(60);
        };
        for (int warming = 0; warming < 20; ++warming)
            replace();
        pump_for(200);
        const process_census before = process_census::take();
        for (int round = 0; round < 150; ++round)
            replace();
        pump_for(200);
        const process_census after = process_census::take();
        // The heap blocks that a round may add are the system's records of the requests that it makes. A thread of
        // the system's that started meanwhile (seen on a loaded machine) commits its stack, which is none of the
        // pages'; more threads than that would be.
        const long started = std::max(0L, after.threads - before.threads);
        EXPECT_LE(started, 2) << what << ": " << before << " before, " << after << " after";
        EXPECT_LE(after.committed_kb, before.committed_kb + 512 + 2048 * started)
            << what << ": " << before << " before, " << after << " after";
        EXPECT_LE(after.heap_blocks, before.heap_blocks + 200 + 3 * 150)
            << what << ": " << before << " before, " << after << " after";
        EXPECT_LE(after.gdi_objects, before.gdi_objects + 10) << what;
        std::cout << what << ": " << before << " before, " << after << " after\n";
    }
}

TEST(run_causes, keep_nothing_of_content_that_the_host_replaces) {
    EXPECT_EQ(run_test_alone("run_causes.DISABLED_alone_keep_nothing_of_content_that_the_host_replaces", {}, 240'000),
              0u);
}

/// The user's keys and mouse on a window, as its messages; the thread's keyboard state has Control down with `control`.
void press_key(HWND window, UINT code, wchar_t character, bool control = false) {
    BYTE keys[256] = {};
    const auto hold_control = [&](bool down) {
        GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(window, down ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL, 1);
    };
    if (control)
        hold_control(true);
    SendMessageW(window, WM_KEYDOWN, code, 1);
    if (character)
        SendMessageW(window, WM_CHAR, character, 1);
    SendMessageW(window, WM_KEYUP, code, 1);
    if (control)
        hold_control(false);
    pump_for(20);
}

void click_at(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump_for(20);
}

/// The user presses the main button at `from` and moves the mouse to `to`, holding it.
std::function<void(const host_window&)> press_and_move(POINT from, POINT to) {
    return [=](const host_window& shown) {
        SendMessageW(shown.handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageW(shown.handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    };
}

/// The user types "ab" where the mouse clicks, selects it all and copies it.
void type_and_copy(const host_window& shown) {
    const HWND window = shown.handle;
    click_at(window, 20, 10);
    press_key(window, 'A', L'a');
    press_key(window, 'B', L'b');
    press_key(window, 'A', 1, true);
    press_key(window, 'C', 3, true);
    std::wstring copied;
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    EXPECT_NE(copied.find(L"ab"), std::wstring::npos);
}

/// The host points the frame #f at `times` new pages of the server, one every 20 ms, faster than the frame makes a
/// document of one, and waits until the window has parsed each of them: none is lost to the one that follows it.
/// Answers the query of the last.
std::wstring request_pages_into_frame(const host_window& shown, int times) {
    static int asked = 0;
    Ref<IWindowClient> client;
    const wchar_t* address = nullptr;
    EXPECT_EQ(shown->GetDocument(client.Put()), S_OK);
    EXPECT_EQ(client->GetUrl(&address), S_OK);
    // Every client of these pages is one.
    const auto& counted = static_cast<const one_page_client&>(*client.Get());
    const int parsed = counted.parsed;
    const std::wstring page(address), base = page.substr(0, page.find(L"/page.htm"));
    const Ref<IElement> frame = shown.find("#f");
    std::wstring last;
    for (int time = 0; time < times; ++time) {
        last = std::to_wstring(++asked);
        EXPECT_EQ(frame->RequestData((base + L"/framed.htm?" + last).c_str(), 0, nullptr), S_OK);
        pump_for(20);
    }
    EXPECT_TRUE(pump_until([&] { return counted.parsed >= parsed + times; }));
    EXPECT_EQ(counted.parsed, parsed + times);
    return last;
}

/// The host re-points the frame #f again and again, and it ends on the last page asked for.
void repoint_frame(const host_window& shown) {
    const std::wstring last = request_pages_into_frame(shown, 4);
    EXPECT_TRUE(pump_until([&] { return shown_in_frame(shown) == last; })) << shown_in_frame(shown);
}

/// The host gives the frame #f pages whose history keeps the documents that they replace, while the page's code takes
/// the frame back and forth in that history every 20 ms; the frame shows one document and then another.
void repoint_frame_in_history(const host_window& shown) {
    request_pages_into_frame(shown, 3);
    std::set<std::wstring> seen;
    EXPECT_TRUE(pump_until([&] {
        if (const std::wstring now = shown_in_frame(shown); !now.empty())
            seen.insert(now);
        return seen.size() >= 2;
    })) << seen.size();
}

/// What a served page leaves holding something of its window's: the focus, a caret and a selection, what the user
/// copied, the mouse pressed or dragging, an open list, access keys and a default button, a frame that the host
/// navigated again and again or whose page's code took it back and forth in its history, or a behaviour that keeps an
/// element around its own. `user` acts on the page; with
/// `in_loop`, its messages are posted and open a loop of the window's own, within which the host goes on.
struct holding_case {
    const char* what;
    const char* rules;
    const char* body;
    std::function<void(const host_window&)> user;
    bool in_loop = false;
};

const std::vector<holding_case>& holding_cases() {
    static const std::vector<holding_case> cases = {
        {"an editor that code focused and selected in",
         "#r { assigned!: self:focus = true, self.setSelection(1, 3); }",
         "<richtext id=r style='height: 40px'><p>some text</p></richtext>",
         {}},
        {"an input the user typed into and copied from", "", "<input id=i style='width: 200px'>", type_and_copy},
        {"an editor the user typed into and copied from", "",
         "<richtext id=r style='height: 40px'><p>some text</p></richtext>", type_and_copy},
        {"a button the user holds the mouse down on", "",
         "<button id=b style='display: block; width: 200px; height: 40px'>b</button>",
         press_and_move({20, 10}, {30, 12})},
        {"text the user drags a selection over", "",
         "<p id=t style='margin: 0; height: 40px'>some text that the user selects</p>",
         press_and_move({5, 10}, {60, 12})},
        {"access keys and a default button that code gave",
         "#a { assigned!: $1(#k).accesskey = \"!J\", $1(#d).role = \"default-button\"; }",
         "<div id=a></div><button id=k accesskey='!K'>k</button><button id=d>d</button><input id=i>",
         [](const host_window& shown) {
             const HWND window = shown.handle;
             press_key(window, 'K', L'k');
         }},
        {"a frame that the host navigates again and again in place", "",
         "<frame id=f src='/framed.htm?0' style='display: block; height: 60px'></frame>", repoint_frame},
        {"a frame that the user clicked into and the host navigates again and again", "",
         "<frame id=f src='/framed.htm?0' style='display: block; height: 60px'></frame>",
         [](const host_window& shown) {
             const HWND window = shown.handle;
             click_at(window, 20, 10);
             repoint_frame(shown);
         }},
        {"a frame whose page's code takes it back and forth in its history",
         "#f { assigned!: self.start-timer(20); timer!: self.canGoBack() ? self.goBack() # self.goForward(); }",
         "<frame id=f history src='/framed.htm?0' style='display: block; height: 60px'></frame>",
         repoint_frame_in_history},
        {"a behaviour that keeps a list around its element",
         "#ed { behavior: richtext-current-objects; }",
         "<div id=ed objects-list='body'>e</div>",
         {}},
        {"a list that the user opened", "",
         "<select id=s style='display: block; width: 200px'><option>one</option><option>two</option></select>",
         [](const host_window& shown) {
             const HWND window = shown.handle;
             PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
             PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
         },
         true},
        {"a paragraph that the user drags", "p.d { margin: 0; height: 40px; draggable: copy-move; }",
         "<p class=d>drag me</p>", press_and_move({20, 10}, {60, 30}), true},
    };
    return cases;
}

/// Serves the pages of the cases' frames, of many paragraphs each, whose #n tells the query that asked for them.
void serve_holding_frames(http_server& server) {
    server.serve_by_query("/framed.htm", "text/html", [](std::string_view query) {
        std::string framed = "<html><body><b id=n>" + std::string(query) + "</b>";
        for (int paragraph = 0; paragraph < 500; ++paragraph)
            framed += "<p>A paragraph of the frame, with <b>a word</b> in it.</p>";
        return framed + "</body></html>";
    });
}

/// A page that the host replaces while the user or its code left it holding something of the window's is freed.
TEST(run_causes, keep_no_page_alive_by_what_it_holds_of_the_window) {
    const library module;
    for (const holding_case& left : holding_cases()) {
        http_server server;
        serve_holding_frames(server);
        const auto page = [&](int round) { return page_leaving(left.rules, left.body, std::to_string(round)); };
        const auto [before, after] = load_pages_in_turn(module, server, page, left.what, left.user, left.in_loop);
        expect_no_document_left(left.what, before, after);
    }
}

/// An element of a served page that the host moves into another window before the page is replaced, and that the page's
/// code had changed and given a timer, keeps nothing of the page that it came from.
TEST(run_causes, keep_no_page_alive_by_an_element_that_the_host_moved_into_another_window) {
    const library module;
    http_server server;
    serve_holding_frames(server);
    const host_window other(
        module,
        Ref(new one_page_client(server.url("/other.htm"), "<html><body><div id=into></div></body></html>")).Get());
    const Ref<IElement> into = other.find("#into");
    ASSERT_TRUE(into);
    const auto move_away = [&](const host_window& shown) {
        if (const Ref<IElement> moved = shown.find("#m"))
            EXPECT_EQ(into->InsertElement(moved.Get(), INT_MAX), S_OK);
        else
            ADD_FAILURE() << "no #m";
        pump_for(50);
    };
    const auto page = [&](int round) {
        return page_leaving("#m { assigned!: self.start-timer(20); timer!: self.class = self.class == \"on\" ? "
                            "\"off\" # \"on\"; } .on { color: red; }",
                            "<div id=m><p>moved</p></div>", std::to_string(round));
    };
    const auto [before, after] = load_pages_in_turn(module, server, page, "an element moved", move_away);
    expect_no_document_left("an element that the host moved into another window", before, after);
}

/// A window that the host closes while its served page holds something of it, also from within a loop of the window's
/// own, frees all that it made: the objects that count for the host come back to their number before it.
TEST(run_causes, free_all_of_a_window_closed_while_its_page_holds_something) {
    const library module;
    const LONG objects = module.object_count();
    for (const holding_case& left : holding_cases()) {
        http_server server;
        serve_holding_frames(server);
        const auto done = [&] {
            return std::ranges::count_if(
                server.requests(), [](const std::string& request) { return request.find("/done?") != request.npos; });
        };
        std::ptrdiff_t shown = 0;
        const auto show_and_close = [&](int round) {
            const std::string query = std::to_string(round);
            const host_window window(module, Ref(new one_page_client(server.url("/page.htm?" + query),
                                                                     page_leaving(left.rules, left.body, query)))
                                                 .Get());
            ++shown;
            ASSERT_TRUE(pump_until([&] { return done() >= shown; })) << left.what << ", round " << round;
            if (!left.in_loop) {
                if (left.user)
                    left.user(window);
                return;
            }
            static HWND closing;
            closing = window.frame;
            SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
                KillTimer(nullptr, id);
                DestroyWindow(std::exchange(closing, nullptr));
            });
            left.user(window);
            EXPECT_TRUE(pump_until([&] { return !closing; })) << left.what << ", round " << round;
        };
        int round = 0;
        for (; round < 3; ++round)
            show_and_close(round);
        pump_for(100);
        process_census before = process_census::take();
        const auto eight_rounds = [&] {
            for (const int last = round + 8; round < last; ++round)
                show_and_close(round);
            pump_for(100);
            return process_census::take();
        };
        process_census after = eight_rounds();
        EXPECT_EQ(module.object_count(), objects) << left.what;
        // On a loaded machine the engine's pools may reach their peak only within these rounds, with every object
        // given back; what a round leaves behind grows again in the next eight.
        if (after.committed_kb > before.committed_kb + 1024) {
            before = after;
            after = eight_rounds();
            EXPECT_EQ(module.object_count(), objects) << left.what;
        }
        expect_no_document_left(left.what, before, after);
    }
}

/// Pictures and frames of a served page whose servers stall or drip are cut short as the host replaces the page: they
/// hold neither the page nor the window's workers, and the pages that follow get what they ask for.
TEST(run_causes, free_the_workers_of_a_page_that_leaves_with_requests_in_flight) {
    const library module;
    http_server server, stalling;
    stalling.serve_raw("/stall.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n",
                       http_server::ending::stall);
    stalling.serve_raw("/stall.htm", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n",
                       http_server::ending::stall);
    stalling.serve_raw("/drip.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n", http_server::ending::drip);
    const auto page = [&](int round) {
        const std::string query = "?" + std::to_string(round);
        return page_leaving("",
                            "<img src='" + stalling.url("/stall.png" + query) + "'><img src='" +
                                stalling.url("/drip.png" + query) + "'><frame src='" +
                                stalling.url("/stall.htm" + query) + "' style='width: 50px; height: 20px'></frame>",
                            std::to_string(round));
    };
    load_pages_in_turn(module, server, page, "stalled requests");
}

/// Where the button that the user acts on stands: in the window's own page, in a frame of a local file beside it, or in
/// a frame that the server sends.
enum class placing { own_page, local_frame, served_frame };
/// How the user acts on it: a click at its place, its access key, or Tab from the input before it and Space or Enter.
enum class acting { click, access_key, tab_space, tab_enter };

/// A local page whose input stands before a button, in the page itself or in a frame; the button's click asks the
/// server for /hit.png and then writes a file, as its document's code may.
class page_with_framed_button {
public:
    page_with_framed_button(const library& module, placing where) : written_(files_.path() / "written.htm") {
        const std::string button = "<style>#b { width: 100px; height: 30px; click!: $1(#r).src = \"" +
                                   server_.url("/hit.png") + "\", $1(#t).saveFile(\"" + forward_slashes(written_) +
                                   "\"); }</style><button id=b accesskey='!K'>b</button><img id=r><richtext id=t "
                                   "style='width: 50px; height: 20px'><p>text</p></richtext><img src='" +
                                   server_.url("/ready.png") + "'>";
        const std::string framed = "<html><body style='margin: 0'>" + button + "</body></html>";
        std::string inside;
        if (where == placing::own_page) {
            inside = "<div id=place style='position: absolute; left: 0; top: 0'>" + button + "</div>";
        } else {
            std::string src;
            if (where == placing::served_frame) {
                server_.serve("/frame.htm", "text/html", framed);
                src = server_.url("/frame.htm");
            } else {
                std::ofstream(folder_.path() / "frame.htm") << framed;
                src = local_url("frame.htm");
            }
            inside = "<frame id=place src='" + src +
                     "' style='position: absolute; left: 10px; top: 20px; width: 250px; height: 100px'></frame>";
        }
        const std::string page = "<html><body style='margin: 0'><input id=field style='position: absolute; left: 0; "
                                 "top: 150px; width: 100px'>" +
                                 inside + "</body></html>";
        window_.emplace(module, Ref(new one_page_client(local_url("page.htm"), page)).Get());
        EXPECT_TRUE(pump_until([&] { return received("/ready.png"); }));
        (*window_)->UpdateWindow();
        pump_for(200);
    }

    /// The middle of an element beside the button, or of the button itself, in the window.
    POINT middle_of(const char* selector) const {
        Ref<IElement> place = window_->find("#place"), document, found;
        if (place->FindFirstElement(selector, found.Put()) != S_OK && place->GetNthChild(0, document.Put()) == S_OK)
            document->FindFirstElement(selector, found.Put());
        if (!found) {
            ADD_FAILURE() << "no " << selector;
            return {};
        }
        const auto box = box_of(*found.Get());
        return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    }

    /// The user clicks the input before the button, and acts. Tab stops at a frame and then at its document before it
    /// reaches what the document holds; an access key is looked for in the document that has the focus, so the user
    /// first clicks the editor beside the button.
    void act(acting how, bool framed) const {
        const auto key = [&](UINT code, wchar_t character) {
            SendMessageW(window_->handle, WM_KEYDOWN, code, 1);
            if (character)
                SendMessageW(window_->handle, WM_CHAR, character, 1);
            SendMessageW(window_->handle, WM_KEYUP, code, 1);
            pump_for(100);
        };
        const auto click = [&](POINT at) {
            window_->click(at.x, at.y);
            pump_for(100);
        };
        click({50, 160});
        const auto tab_in = [&] {
            for (int stop = 0; stop < (framed ? 3 : 1); ++stop)
                key(VK_TAB, L'\t');
        };
        switch (how) {
        case acting::click: click(middle_of("#b")); break;
        case acting::access_key:
            click(middle_of("#t"));
            key('K', L'k');
            break;
        case acting::tab_space:
            tab_in();
            key(VK_SPACE, L' ');
            break;
        case acting::tab_enter:
            tab_in();
            key(VK_RETURN, L'\r');
            break;
        }
        pump_for(300);
    }

    bool received(std::string_view text) const {
        return std::ranges::any_of(server_.requests(),
                                   [&](const std::string& request) { return request.find(text) != request.npos; });
    }
    bool was_written() const { return std::filesystem::exists(written_); }

private:
    std::string local_url(std::string_view name) const {
        return "file://" + forward_slashes(folder_.path()) + "/" + std::string(name);
    }

    http_server server_;
    const scratch_folder folder_, files_;
    const std::filesystem::path written_;
    std::optional<host_window> window_;
};

/// The user's click, access key, or Tab and Space or Enter reach a button in a frame as they reach one in the page
/// itself: its click runs, with every power of local code when the frame is local, and with a served document's own
/// when the server sent it.
TEST(run_causes, let_the_user_press_a_button_in_a_frame) {
    const library module;
    const struct {
        acting how;
        const char* what;
    } actions[] = {{acting::click, "a click"},
                   {acting::access_key, "the access key"},
                   {acting::tab_space, "Tab and Space"},
                   {acting::tab_enter, "Tab and Enter"}};
    const struct {
        placing where;
        const char* what;
    } places[] = {{placing::own_page, "in the page"},
                  {placing::local_frame, "in a local frame"},
                  {placing::served_frame, "in a served frame"}};
    for (const auto& [where, place] : places) {
        for (const auto& [how, action] : actions) {
            const page_with_framed_button page(module, where);
            page.act(how, where != placing::own_page);
            EXPECT_TRUE(page.received("/hit.png")) << action << ", " << place;
            EXPECT_EQ(page.was_written(), where != placing::served_frame) << action << ", " << place;
        }
    }
}

} // namespace
} // namespace test
