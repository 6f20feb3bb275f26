#include "host/host.h"

namespace test {
namespace {

constexpr char box[] = "<body style='margin:0;padding:0'><div style='width:240px;height:90px'></div>";

/// Runs `when_shown` from a timer, once the dialog is on the screen.
struct dialog_client final : basic_client<DialogCallbackDefaults> {
    dialog_client() : basic_client(box) {}

    HRESULT SetWindowControl(IWindowControl* given) override { return control = given, S_OK; }
    HRESULT OnReady(IWindow*) override { return control->GetHwnd(&window), control->SetTimer(1, 1); }
    HRESULT OnTimer(UINT_PTR id) override {
        KillTimer(window, id);
        when_shown();
        return S_OK;
    }

    IWindowControl* control = nullptr;
    HWND window = nullptr;
    std::function<void()> when_shown = [] {};
};

TEST(dialog, takes_the_size_of_its_document_and_ends_when_closed) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    document->when_shown = [&] {
        wchar_t class_name[32];
        GetClassNameW(document->window, class_name, 32);
        EXPECT_STREQ(class_name, L"PeloridDialog");
        EXPECT_TRUE(IsWindowVisible(document->window));
        RECT area{};
        int width = 0, height = 0;
        document->control->GetClientRect(&area);
        document->control->GetMinWidth(&width);
        document->control->GetMinHeight(&height);
        EXPECT_GE(width, 240);
        EXPECT_EQ(std::pair(int(area.right), int(area.bottom)), std::pair(width, height));
        EXPECT_EQ(document->control->DestroyWindow(), E_FAIL);
        document->control->PostMessage(WM_CLOSE, 0, 0);
    };
    INT_PTR code = 0;
    EXPECT_EQ(dialog->CreateModal(nullptr, document.Get(), &code), S_OK);
    EXPECT_EQ(code, IDCLOSE);
}

TEST(dialog, is_high_enough_for_its_text_at_its_width) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    document->files[L"page.htm"] = "<body style='margin:0;padding:0'><p>words that need several lines at this width</p>"
                                   "<div style='width:150px;height:10px'></div>";
    document->when_shown = [&] {
        RECT area{};
        document->control->GetClientRect(&area);
        EXPECT_THAT(box_of(*find_in(*Query<IWindow>(dialog.Get()), "div")),
                    testing::ElementsAre(0, area.bottom - 10, 150, area.bottom));
        dialog->EndDialog(0);
    };
    INT_PTR code = 0;
    EXPECT_EQ(dialog->CreateModal(nullptr, document.Get(), &code), S_OK);
}

TEST(dialog, is_ended_from_another_thread_and_runs_once_at_a_time) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    std::future<HRESULT> ending;
    document->when_shown = [&] {
        INT_PTR unused = 0;
        EXPECT_EQ(dialog->CreateModal(nullptr, document.Get(), &unused), S_FALSE);
        ending = std::async(std::launch::async, [&] { return dialog->EndDialog(42); });
    };
    INT_PTR code = 0;
    EXPECT_EQ(dialog->CreateModal(nullptr, document.Get(), &code), S_OK);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(ending.get(), S_OK);
}

TEST(dialog, without_a_modal_run_stays_open_until_its_window_is_ended) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    HWND window = nullptr;
    ASSERT_EQ(dialog->Create(nullptr, document.Get(), &window), S_OK);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(pump_until([&] { return IsWindowVisible(window); }));
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog->EndDialog(1), S_FALSE);
    EXPECT_EQ(from_other_thread([&] { return dialog->EndWindow(); }), S_OK);
    EXPECT_FALSE(IsWindow(window));
}

TEST(dialog, fails_when_its_document_cannot_be_loaded) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    document->files.clear();
    HWND window = nullptr;
    INT_PTR code = 0;
    EXPECT_EQ(dialog->Create(nullptr, document.Get(), &window), E_FAIL);
    EXPECT_EQ(document->control->IsWindow(), S_FALSE);
    EXPECT_EQ(dialog->CreateModal(nullptr, document.Get(), &code), E_FAIL);
    EXPECT_EQ(code, -1);
}

TEST(dialog, answers_the_system_error_when_it_ends_without_a_code) {
    const library module;
    const Ref<IDialog> dialog = module.make<IDialog>(class_id::dialog);
    const Ref<dialog_client> document(new dialog_client);
    for (const INT_PTR given : {INT_PTR{-1}, INT_PTR{0}, INT_PTR{7}}) {
        document->when_shown = [&] {
            SetLastError(ERROR_CANCELLED);
            document->control->EndDialogNow(given);
            SetLastError(ERROR_CANCELLED);
        };
        INT_PTR code = 0;
        const HRESULT result = dialog->CreateModal(nullptr, document.Get(), &code);
        EXPECT_EQ(code, given);
        EXPECT_EQ(result, given < 1 ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : S_OK) << given;
    }
}

struct sheet_page final : basic_client<IPropertyPage> {
    sheet_page() : basic_client(box) {}

    HRESULT SetSite(IPropertySheetSite*) override { return S_OK; }
    HRESULT SetRootElement(IElement* element) override { return root = element, S_OK; }
    HRESULT OnHelp() override { return S_OK; }
    HRESULT OnFinish() override {
        // The sheet stays open: a page that ends it closes the dialog that holds its document.
        HWND shown = nullptr;
        if (closes_on_finish && root && root->GetElementHwnd(&shown, TRUE) == S_OK)
            PostMessageW(GetAncestor(shown, GA_ROOT), WM_CLOSE, 0, 0);
        return S_OK;
    }
    HRESULT OnBack(int*) override { return move_answer; }
    HRESULT OnNext(int*) override { return move_answer; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT Reserved9() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT Reserved11() override { return E_NOTIMPL; }

    HRESULT move_answer = S_OK;
    bool closes_on_finish = false;
    Ref<IElement> root;
};

/// Clicks a button of the sheet's own document, and answers the active index with the buttons that are enabled then.
std::string click(IPropertySheet& sheet, const char* id) {
    Ref<IElement> root, button;
    Query<IWindowClient>(&sheet)->GetRootElement(root.Put());
    root->GetElementByID(id, button.Put());
    button->SendEvent(behavior_code::button_click, button.Get(), 0, nullptr);

    UINT index = 0;
    sheet.GetActiveIndex(&index);
    std::string state = std::to_string(index);
    for (const std::string name : {"back", "next"}) {
        root->GetElementByID(name.c_str(), button.Put());
        state += button->IsElementEnabled() == S_OK ? " " + name : "";
    }
    return state;
}

TEST(property_sheet, moves_between_the_pages_that_allow_it) {
    const library module;
    const Ref<IPropertySheet> sheet = module.make<IPropertySheet>(class_id::property_sheet);
    const Ref<sheet_page> pages[] = {new sheet_page, new sheet_page, new sheet_page};
    sheet->AddPage(pages[0].Get());
    sheet->AddPage(pages[2].Get());
    sheet->InsertPage(pages[1].Get(), 0);
    EXPECT_EQ(sheet->AddPage(Ref(new client(box)).Get()), E_FAIL);
    EXPECT_EQ(sheet->SetActivePage(0), E_FAIL);
    sheet->SetTitle(L"Three pages");

    auto user = std::async(std::launch::async, [&] {
        HWND dialog = nullptr;
        ASSERT_TRUE(
            pump_until([&] { return IsWindowVisible(dialog = FindWindowW(dialog_class_name, L"Three pages")); }));
        EXPECT_EQ(click(*sheet, "help"), "0 next");
        EXPECT_EQ(click(*sheet, "next"), "1 back next");
        EXPECT_EQ(click(*sheet, "next"), "2 back");
        EXPECT_EQ(click(*sheet, "back"), "1 back next");
        pages[1]->move_answer = S_FALSE;
        EXPECT_EQ(click(*sheet, "next"), "1 back next");
        pages[1]->unload_answer = S_FALSE;
        EXPECT_EQ(sheet->SetActivePage(0), S_FALSE);
        pages[1]->unload_answer = S_OK;
        EXPECT_EQ(sheet->SetActivePage(3), E_FAIL);
        EXPECT_EQ(sheet->SetActivePageObject(pages[0].Get()), S_OK);
        EXPECT_EQ(click(*sheet, "finish"), "0 next");
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(sheet->Activate(nullptr, 0), S_OK);
}

TEST(property_sheet, ends_when_a_page_closes_its_dialog) {
    const library module;
    const Ref<IPropertySheet> sheet = module.make<IPropertySheet>(class_id::property_sheet);
    const Ref<sheet_page> page(new sheet_page);
    page->closes_on_finish = true;
    sheet->AddPage(page.Get());
    sheet->SetTitle(L"One page");
    auto user = std::async(std::launch::async, [&] {
        ASSERT_TRUE(pump_until([&] { return IsWindowVisible(FindWindowW(dialog_class_name, L"One page")); }));
        Ref<IElement> root, finish;
        Query<IWindowClient>(sheet.Get())->GetRootElement(root.Put());
        root->GetElementByID("finish", finish.Put());
        finish->SendEvent(behavior_code::button_click, finish.Get(), 0, nullptr);
    });
    EXPECT_EQ(sheet->Activate(nullptr, 0), S_OK);
    EXPECT_EQ(FindWindowW(dialog_class_name, L"One page"), nullptr);
}

// The buttons of a sheet stand in one row: Help at the left, the other three at the right, in their order.
TEST(property_sheet, shows_its_buttons_in_one_row) {
    const library module;
    const Ref<IPropertySheet> sheet = module.make<IPropertySheet>(class_id::property_sheet);
    const Ref<sheet_page> pages[] = {new sheet_page, new sheet_page};
    for (const auto& page : pages)
        sheet->AddPage(page.Get());
    sheet->SetTitle(L"Two pages");

    auto user = std::async(std::launch::async, [&] {
        HWND dialog = nullptr;
        ASSERT_TRUE(pump_until([&] { return IsWindowVisible(dialog = FindWindowW(dialog_class_name, L"Two pages")); }));
        Ref<IElement> root, row;
        Query<IWindowClient>(sheet.Get())->GetRootElement(root.Put());
        root->GetElementByID("buttons", row.Put());
        const auto box = [&](const char* id) {
            Ref<IElement> button;
            root->GetElementByID(id, button.Put());
            return box_of(*button);
        };
        const auto help = box("help"), back = box("back"), next = box("next"), finish = box("finish"),
                   buttons = box_of(*row);
        for (const auto& button : {back, next, finish})
            EXPECT_EQ(button[1], help[1]);
        EXPECT_EQ(help[0], buttons[0]);
        EXPECT_EQ(finish[2], buttons[2]);
        EXPECT_GT(back[0], help[2] + 6);
        EXPECT_LT(back[2], next[0]);
        EXPECT_LT(next[2], finish[0]);
        EXPECT_LE(help[3] - buttons[1], buttons[3] - buttons[1]);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(sheet->Activate(nullptr, 0), S_OK);
}

} // namespace
} // namespace test
