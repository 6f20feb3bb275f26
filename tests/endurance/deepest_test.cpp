#include "host/host.h"
#include "runner/crash_report.h"

#include <array>
#include <functional>
#include <iostream>

namespace test {
namespace {

/// Runs `work` on a thread with the stack that a host's threads have unless they ask for more.
void on_host_stack(const std::function<void()>& work) {
    const auto run = [](void* function) -> DWORD {
        (*static_cast<const std::function<void()>*>(function))();
        return 0;
    };
    const HANDLE thread = CreateThread(nullptr, 1 << 20, run, const_cast<std::function<void()>*>(&work),
                                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

std::string repeated(std::string_view part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

/// The largest count up to `most` for which `holds` does, when it holds for all smaller counts and fails for larger.
int largest_that_holds(int most, const std::function<bool(int)>& holds) {
    int low = 0, high = most + 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (holds(middle) ? low : high) = middle;
    }
    return low;
}

std::wstring attribute(IElement& element, const char* name) {
    const wchar_t* text = nullptr;
    return element.GetAttribute(name, &text) == S_OK && text ? text : L"";
}

/// The ways in which a script nests: each as the text before and after the innermost value, repeated.
constexpr std::pair<std::string_view, std::string_view> script_forms[] = {{"(", ")"}, {"max(", ")"}, {"1 + (", ")"}};
constexpr std::size_t calls = std::size(script_forms);

/// How deep the sheet and each form of the script nest; the last count is that of calls made one inside another.
using depths = std::array<int, calls + 2>;

/// A sheet whose rule stands in nested blocks, and a script that nests in each of its forms.
std::string deep_style(const depths& depth) {
    std::string script =
        "#in { assigned!: f = @(g, n) n ? g(g, n - 1) # 1, self.f = f(f, " + std::to_string(depth[calls + 1]) + ")";
    for (std::size_t form = 0; form < calls; ++form) {
        const auto& [before, after] = script_forms[form];
        const int levels = depth[1 + form];
        script += ", self.s" + std::to_string(form) + " = " + repeated(before, levels) + "1" + repeated(after, levels);
    }
    return "<style>" + repeated("@media all {", depth[0]) + "#in { height: 7px; }" + repeated("}", depth[0]) + script +
           "; }</style>";
}

/// Whether the rule of the sheet applied and each form of the script ran.
bool takes_effect(const library& module, const depths& depth) {
    const host_window window(module, deep_style(depth) + "<body style='margin:0'><div id=in></div>");
    const Ref<IElement> inner = window.find("#in");
    const auto box = box_of(*inner);
    bool ran = attribute(*inner, "f") == L"1";
    for (std::size_t form = 0; form < calls; ++form)
        ran = ran && !attribute(*inner, ("s" + std::to_string(form)).c_str()).empty();
    return box[3] - box[1] == 7 && ran;
}

/// The deepest tree that the markup can build, under the most deeply nested sheet and script that the limits allow, is
/// parsed, styled, laid out, painted and hit on a host's thread; and a window answers after what they refuse.
TEST(deepest_inputs, that_the_limits_allow_run_on_a_hosts_stack) {
    set_deadline(std::chrono::seconds(120));
    const library module;
    on_host_stack([&] {
        depths deepest;
        deepest.fill(1);
        for (std::size_t part = 0; part < deepest.size(); ++part) {
            depths tried = deepest;
            deepest[part] = largest_that_holds(1 << 14, [&](int count) {
                tried[part] = count;
                return takes_effect(module, tried);
            });
            EXPECT_GE(deepest[part], 16) << part;
            EXPECT_LT(deepest[part], 1 << 14) << part;
            depths beyond = deepest;
            ++beyond[part];
            EXPECT_FALSE(takes_effect(module, beyond)) << part;
        }
        for (const int depth : deepest)
            std::cout << depth << " ";
        std::cout << "deep: the sheet's blocks, the script's forms and its calls\n";

        const std::string tree = repeated("<div>", 4 * 256) + "x" + repeated("</div>", 4 * 256) + "<div id=in></div>";
        const host_window window(module, "<style>div { padding-left: 1px; }</style>" + deep_style(deepest) +
                                             "<body style='margin:0'>" + tree);
        window->UpdateWindow();
        const canvas picture(300, 200);
        EXPECT_EQ(window->RenderToBitmap(picture.bitmap, nullptr), S_OK);
        EXPECT_EQ(attribute(*window.find("#in"), "f"), L"1");

        Ref<IElement> innermost = window.find("body"), found;
        int depth = 0;
        for (Ref<IElement> child; innermost->GetNthChild(0, child.Put()) == S_OK; ++depth)
            innermost = std::exchange(child, nullptr);
        EXPECT_GE(depth, 200);
        EXPECT_EQ(text_of(*innermost), L"x");
        const auto box = box_of(*innermost);
        const POINT middle{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
        ASSERT_EQ(window->FindElement(&middle, found.Put()), S_OK);
        EXPECT_EQ(found->IsSameElement(innermost.Get()), S_OK);
    });
}

} // namespace
} // namespace test
