#include "host/host.h"

namespace test {
namespace {

TEST(element, edits_the_tree) {
    const library module;
    const host_window window(module, "<body><div><p>b</p></div>");
    const Ref<IElement> list = window.find("div");
    Ref<IElement> made, copy;
    ASSERT_EQ(list->CreateElement("p", L"a", made.Put()), S_OK);
    EXPECT_EQ(list->InsertElement(made.Get(), 0), S_OK);
    EXPECT_EQ(list->AppendHtml("<p>c</p>", 8), S_OK);
    ASSERT_EQ(made->CloneElement(copy.Put()), S_OK);
    EXPECT_EQ(copy->IsSameElement(made.Get()), S_FALSE);
    EXPECT_EQ(window.find("p")->IsSameElement(made.Get()), S_OK);
    EXPECT_EQ(text_of(*list), L"a\r\nb\r\nc");

    struct descending final : Counted<IElementComparator> {
        HRESULT QueryInterface(const GUID&, void**) override { return object_result::no_interface; }
        HRESULT Compare(IElement* a, IElement* b, int* order) override {
            return *order = text_of(*b).compare(text_of(*a)), S_OK;
        }
    };
    EXPECT_EQ(list->SortChildren(0, 3, Ref(new descending).Get()), S_OK);
    EXPECT_EQ(made->DeleteElement(), S_OK);
    EXPECT_EQ(made->IsElementValid(), S_FALSE);
    EXPECT_EQ(made->DeleteElement(), E_HANDLE);
    EXPECT_EQ(text_of(*list), L"c\r\nb");
    EXPECT_EQ(list->ReplaceHtml(nullptr, 0), S_OK);
    EXPECT_EQ(text_of(*list), L"");
}

/// In a paragraph the index is a text position, where each child element stands for one unit; in a block it counts
/// the children. Beyond the end it appends.
TEST(element, is_inserted_at_a_text_position_or_among_the_children) {
    const library module;
    const host_window window(module, "<body><p id='text'>hello <b>big</b> world</p><div><p>a</p><p>c</p></div>"
                                     "<div id='loose'>hello world</div>");
    const Ref<IElement> paragraph = window.find("#text"), block = window.find("div"), loose = window.find("#loose");
    const auto inner_html = [](IElement& element) {
        Ref<IString> markup;
        element.GetElementHtml(markup.Put(), FALSE);
        return std::wstring(markup->GetText());
    };
    const auto made = [&](const char* tag, const wchar_t* text) {
        Ref<IElement> element;
        EXPECT_EQ(paragraph->CreateElement(tag, text, element.Put()), S_OK);
        return element;
    };
    EXPECT_EQ(paragraph->InsertElement(made("em", L"1").Get(), 1), S_OK);
    EXPECT_EQ(paragraph->InsertElement(made("em", L"2").Get(), 8), S_OK);
    EXPECT_EQ(paragraph->InsertElement(made("em", L"3").Get(), 100), S_OK);
    EXPECT_EQ(inner_html(*paragraph), L"h<em>1</em>ello <b>big</b><em>2</em> world<em>3</em>");
    EXPECT_EQ(block->InsertElement(made("p", L"b").Get(), 1), S_OK);
    EXPECT_EQ(text_of(*block), L"a\r\nb\r\nc");
    // The text of a block stands in a child of its own, which counts one.
    EXPECT_EQ(loose->InsertElement(made("em", L"4").Get(), 1), S_OK);
    EXPECT_EQ(inner_html(*loose), L"hello world<em>4</em>");
}

TEST(element, searches_answer_nothing_each_in_its_own_way) {
    const library module;
    const host_window window(module, "<body><div id='list'><p class='x'>a</p><p title='50%'>b</p></div>");
    const Ref<IElement> list = window.find("div");
    Ref<IElement> found, root;
    Ref<ICollection> all;
    const std::string long_selector = ".x," + std::string(3000, ' ') + "[title='50%']";
    ASSERT_EQ(list->Find(long_selector.c_str(), all.Put()), S_OK);
    EXPECT_EQ(all->GetCount(), 2u);
    EXPECT_EQ(list->GetElementByID("l*", found.Put()), S_OK);

    const wchar_t* text = nullptr;
    window->GetRootElement(root.Put());
    EXPECT_EQ(list->Find("div", all.Put()), S_FALSE);
    EXPECT_EQ(list->FindFirstElement("div", found.Put()), S_FALSE);
    EXPECT_EQ(list->GetElementByID("other", found.Put()), E_FAIL);
    EXPECT_EQ(list->SelectParent("body", 1, found.Put()), E_FAIL);
    EXPECT_EQ(list->GetNthChild(2, found.Put()), E_FAIL);
    EXPECT_EQ(root->GetParentElement(found.Put()), E_INVALIDARG);
    EXPECT_EQ(list->GetAttribute("class", &text), E_FAIL);
    EXPECT_EQ(list->GetWidgetName(window.handle, &text), S_FALSE);
    EXPECT_EQ(list->CallBehaviorMethod(method_id::get_caret_rect), E_FAIL);
    EXPECT_EQ(list->CallBehaviorMethod(method_id::script_call), E_INVALIDARG);
    EXPECT_EQ(list->VisitElements(nullptr, nullptr, nullptr, nullptr, nullptr, 0), E_INVALIDARG);
}

TEST(element, is_an_edit_box_on_any_thread) {
    const library module;
    const host_window window(module, "<body><input type='text'><div></div>");
    const Ref<IEditBox> box = Query<IEditBox>(window.find("input").Get());
    ASSERT_TRUE(box);
    from_other_thread([&] {
        EXPECT_EQ(box->EditSetInteger(-512), S_OK);
        EXPECT_EQ(box->EditSelect(1, 3), S_OK);
        EXPECT_EQ(box->EditSelectionReplace(L"xyz", 1), S_OK);
    });
    Ref<IString> value;
    ASSERT_EQ(box->GetValue(value.Put()), S_OK);
    EXPECT_STREQ(value->GetText(), L"-x2");
    EXPECT_EQ(Query<IEditBox>(window.find("div").Get())->EditSetText(L"a", -1), S_FALSE);
}

TEST(element, sets_the_state_of_a_radio_button_alone_and_clicks_it_in_its_group) {
    const library module;
    const host_window window(module, "<body><input type=radio name=g id=a checked><input type=radio name=g id=b>");
    const Ref<IElement> a = window.find("#a"), b = window.find("#b");
    const auto checked = [](IElement& radio) {
        UINT state = 0;
        radio.GetElementState(&state);
        return (state & element_state::checked) != 0;
    };
    ASSERT_TRUE(checked(*a));
    EXPECT_EQ(b->SetElementState(element_state::checked, 0, TRUE), S_OK);
    EXPECT_TRUE(checked(*a));
    EXPECT_EQ(b->SetElementState(0, element_state::checked, TRUE), S_OK);
    EXPECT_EQ(b->CallBehaviorMethod(method_id::click), S_OK);
    EXPECT_FALSE(checked(*a));
    EXPECT_TRUE(checked(*b));
}

TEST(element, shows_and_hides_a_popup) {
    const library module;
    const host_window window(module, "<body><div style='height:20px'></div><popup style='width:60px'>text</popup>");
    SetForegroundWindow(window.frame);
    const Ref<IElement> popup = window.find("popup");
    ASSERT_EQ(popup->ShowPopup(window.find("div").Get(), popup_placement::below), S_OK);
    HWND shown = nullptr;
    popup->GetElementHwnd(&shown, FALSE);
    EXPECT_NE(shown, window.handle);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(popup->HidePopup(), S_OK);
    EXPECT_TRUE(pump_until([&] { return !IsWindow(shown); }));
}

TEST(element, may_be_held_beyond_its_window) {
    const library module;
    Ref<IElement> kept;
    {
        const host_window window(module, "<body><div style='background-image:url(a.png)'><button>a</button></div>");
        kept = window.find("div");
    }
    RECT box{};
    EXPECT_TRUE(FAILED(kept->GetElementLocation(&box, 0)));
}

/// Once its window is gone no thread takes an element's calls in turn, so none of them runs, on any thread.
TEST(element, refuses_calls_once_its_window_is_gone) {
    const library module;
    Ref<IElement> kept;
    {
        const host_window window(module, "<body><div></div>");
        kept = window.find("div");
        window->DestroyWindow();
    }
    const auto call = [&] {
        const wchar_t* text = nullptr;
        return std::pair(kept->SetAttributeValue("a", L"1"), kept->GetAttribute("a", &text));
    };
    EXPECT_EQ(call(), std::pair(E_UNEXPECTED, E_UNEXPECTED));
    EXPECT_EQ(from_other_thread(call), std::pair(E_UNEXPECTED, E_UNEXPECTED));
}

TEST(element, reports_its_style_sources_in_the_engine_s_order) {
    const library module;
    const host_window window(module, "<html><head><style>\np.a { color:red }\n</style></head>"
                                     "<body><p class='a' style='width:10px'>x</p>");
    const Ref<IElement> paragraph = window.find("p");
    ASSERT_EQ(paragraph->SetStyleAttribute("height", L"5px"), S_OK);

    struct source {
        int kind, line;
        std::wstring text;
        bool operator==(const source&) const = default;
    };
    struct collector final : IStyleSourceVisitor {
        BOOL Visit(IStyleSourceInfo* info, void*) override {
            seen.push_back({info->GetSourceKind(), info->GetRuleNumber(), info->GetStyleText()});
            return TRUE; // Ignored: the walk goes on.
        }
        std::vector<source> seen;
    } visitor;
    ASSERT_EQ(paragraph->EnumStyleRules(&visitor, nullptr), S_OK);
    ASSERT_GE(visitor.seen.size(), 3u);
    const std::vector<source> last(visitor.seen.end() - 3, visitor.seen.end());
    EXPECT_EQ(last[0].kind, int(style_source::rule));
    EXPECT_EQ(last[0].text.substr(0, 3), L"p.a");
    EXPECT_EQ(last[1], (source{int(style_source::style_attribute), -1, L"width:10px"}));
    EXPECT_EQ(last[2], (source{int(style_source::run_time), -1, L""}));
    EXPECT_EQ(paragraph->EnumStyleRules(nullptr, nullptr), E_INVALIDARG);
}

TEST(element, answers_the_result_of_an_update_made_from_another_thread) {
    const library module;
    const host_window window(module, "<body><div></div><p></p>");
    const Ref<IElement> shown = window.find("p"), removed = window.find("div");
    ASSERT_EQ(window.find("div")->DeleteElement(), S_OK);
    from_other_thread([&] {
        EXPECT_EQ(shown->UpdateElement(TRUE), S_OK);
        EXPECT_EQ(removed->UpdateElement(TRUE), E_FAIL);
    });
}

struct probe final : Counted<IClientBehavior, IDrawEventSink, IMouseEventSink> {
    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryAmong<IDrawEventSink, IMouseEventSink>(this, id, out);
    }
    HRESULT GetName(const char** out) override { return *out = "probe", S_OK; }
    HRESULT OnAttached(IElement*) override { return ++attachments, S_OK; }
    HRESULT OnDetached(IElement*) override { return --attachments, ++detachments, S_OK; }
    HRESULT OnMouseEvent(IElement*, IElement*, UINT command, IMouseEventInfo*) override {
        return presses += command == mouse_code::down, S_FALSE;
    }
    HRESULT OnDrawEvent(IElement*, IDrawEventInfo* info) override {
        if (info->GetDrawLayer() != draw_layer::content)
            return S_FALSE;
        FillRect(info->GetDC(), info->GetDrawArea(), static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
        return S_OK;
    }

    int attachments = 0;
    int detachments = 0;
    int presses = 0;
};

TEST(element, reads_a_dashed_setting_that_closes_its_block) {
    const library module;
    const host_window window(module, "<html><head><style>#g { -systembar-color: #f00 } #h { -a: 1; -b: x }"
                                     "</style></head><body><p id='g'>g</p><p id='h' style='-c:2'>h</p>");
    const auto setting = [&](const char* selector, const char* name) {
        const wchar_t* text = nullptr;
        window.find(selector)->GetStyleAttribute(name, &text);
        return std::wstring(text ? text : L"?");
    };
    EXPECT_EQ(setting("#g", "-systembar-color"), L"#f00");
    EXPECT_EQ(setting("#h", "-a"), L"1");
    EXPECT_EQ(setting("#h", "-b"), L"x");
    EXPECT_EQ(setting("#h", "-c"), L"2");
}

TEST(element, is_served_by_a_client_behaviour_that_others_have_left) {
    const library module;
    const Ref<IBehaviorManager> manager = module.make<IBehaviorManager>(class_id::behavior_manager);
    const Ref<probe> behavior(new probe);
    manager->RegisterBehavior(behavior.Get());
    const host_window window(module,
                             "<html><head><style>body { margin:0; padding:0 } div { behavior:probe; height:30px }"
                             "</style></head><body><div></div><div id='last'></div>");
    EXPECT_EQ(behavior->attachments, 2);
    EXPECT_EQ(window.pixel(10, 40) & 0xFFFFFF, 0x3F3F3Fu);

    window.find("#last")->DeleteElement();
    manager->UnregisterBehavior(behavior.Get());
    window.click(10, 10);
    EXPECT_EQ(behavior->presses, 1);
    window->DestroyWindow();
    EXPECT_EQ(behavior->attachments, 0);
}

/// However an element leaves its document, the client behaviours on it hear of it once, by the time the host lets the
/// element go, and the module keeps nothing of their service.
TEST(element, lets_its_client_behaviours_go_once_however_it_leaves_its_document) {
    const library module;
    const Ref<IBehaviorManager> manager = module.make<IBehaviorManager>(class_id::behavior_manager);
    const Ref<probe> behavior(new probe);
    manager->RegisterBehavior(behavior.Get());
    const std::string page = "<html><head><style>body { margin:0 } p { behavior:probe }"
                             "#box { height:40px; hover-on!: self:value = \"gone\"; }</style></head>"
                             "<body><div id='box'><p>a <b>b</b></p></div><div id='out'>c</div>";
    using route = std::function<void(const host_window&, Ref<IElement>&)>;
    const std::pair<const char*, route> routes[] = {
        {"detached", [](const host_window&, Ref<IElement>&) {}},
        {"moved out of the document",
         [](const host_window& window, Ref<IElement>& kept) {
             Ref<IElement> holder;
             window.find("#out")->CreateElement("div", nullptr, holder.Put());
             holder->InsertElement(kept.Get(), 0);
             kept = holder;
         }},
        {"put back, then swapped with an element of no document",
         [](const host_window& window, Ref<IElement>& kept) {
             window.find("#out")->InsertElement(kept.Get(), 0);
             Ref<IElement> other;
             kept->CreateElement("i", L"x", other.Put());
             EXPECT_EQ(kept->SwapElements(other.Get()), S_OK);
         }},
        {"released on another thread",
         [&](const host_window&, Ref<IElement>& kept) {
             from_other_thread([&] { kept = nullptr; });
             // The window's thread lets it go as soon as it runs.
             EXPECT_TRUE(pump_until([&] { return behavior->detachments == 1; }));
         }},
        {"kept while its document unloads",
         [](const host_window& window, Ref<IElement>&) { window->LoadHtml(Ref(new client("<body>")).Get()); }},
        {"put back, then its parent's content replaced",
         [](const host_window& window, Ref<IElement>& kept) {
             window.find("#out")->InsertElement(kept.Get(), 0);
             window.find("#out")->ReplaceHtml("<i>d</i>", 8);
         }},
        {"put back, then removed by a script",
         [](const host_window& window, Ref<IElement>& kept) {
             window.find("#box")->InsertElement(kept.Get(), 0);
             window.click(5, 5);
         }},
    };
    for (const auto& [name, leave] : routes) {
        const host_window window(module, page);
        Ref<IElement> kept = window.find("p");
        ASSERT_EQ(behavior->attachments, 1) << name;
        const LONG objects = module.object_count();
        EXPECT_EQ(kept->DetachElement(), S_OK) << name;
        leave(window, kept);
        kept = nullptr;
        EXPECT_EQ(behavior->detachments, 1) << name;
        EXPECT_EQ(module.object_count(), objects - 2) << name; // The element object and the attachment.
        window->DestroyWindow();
        EXPECT_EQ(behavior->detachments, 1) << name;
        behavior->detachments = 0;
    }
    EXPECT_EQ(behavior->attachments, 0);
    manager->UnregisterBehavior(behavior.Get());
}

} // namespace
} // namespace test
