#include <pelorid/pelorid.h>

using namespace pelorid;

constexpr char html[] = "<body style='width: 240px'><h2>Hello</h2><button id=ok role=default-button>OK</button>";

// The host's side of a document: it supplies the bytes and hears the events.
struct Hello : Counted<WindowClientDefaults, DialogCallbackDefaults, IBehaviorEventSink> {
    IWindowControl* dialog = nullptr;

    HRESULT QueryInterface(const GUID& id, void** out) override {
        return QueryAmong<IWindowClient, IDialogCallback, IBehaviorEventSink>(this, id, out);
    }
    HRESULT GetUrl(const wchar_t** out) override { return *out = L"app:hello", S_OK; }
    HRESULT LoadData(const wchar_t*, IResource* data) override { return data->AssignData(html, sizeof html - 1); }
    HRESULT SetWindowControl(IWindowControl* control) override { return dialog = control, S_OK; }
    HRESULT OnBehaviorEvent(IElement*, IElement*, const wchar_t*, IBehaviorEventInfo* event) override {
        return event->GetCommand() == behavior_code::button_click ? dialog->EndDialogNow(IDOK) : S_FALSE;
    }
};

int main() {
    const auto entry = reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"pelorid.dll"), "GetFactory"));
    Ref<pelorid::IClassFactory> factory;
    Ref<IDialog> dialog;
    INT_PTR answer = 0;
    if (entry && SUCCEEDED(reinterpret_cast<GetFactoryFunction>(entry)(class_id::dialog, factory.Put())) &&
        SUCCEEDED(factory->CreateInstance(IDialog::iid, dialog.PutVoid())))
        dialog->CreateModal(nullptr, Ref<Hello>(new Hello).Get(), &answer);
    return answer == IDOK ? 0 : 1;
}
