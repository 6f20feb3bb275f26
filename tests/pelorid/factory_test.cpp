/*
 * Checks how class factories make the module's objects, how those objects answer before they have
 * a window, and how the trace control block follows its controller. MakeClassFactory turns a class
 * id into a factory, whose CreateInstance hands out an object that a Ref then owns. The Refs must
 * let go before a test ends, because the fixture counts live objects. The tracing test needs no
 * runtime and so uses no fixture. Some result codes are written as numbers, so a constant whose
 * value changes fails here.
 */
#include "pelorid/class_factory.h"
#include "pelorid/layer.h"
#include "pelorid/tracing.h"

namespace pelorid {
namespace {

using factories = test::layer;

TEST_F(factories, make_each_class_with_its_primary_interface) {
    const struct {
        GUID class_id, primary;
    } cases[] = {
        {class_id::dialog, IDialog::iid},
        {class_id::window, IAsyncThreadCallback::iid},
        {class_id::element, IWindowBound::iid},
        {class_id::edit_box, IEditBox::iid},
        {class_id::resource, IResource::iid},
        {class_id::property_sheet, IPropertySheet::iid},
        {class_id::behavior_manager, IBehaviorManager::iid},
    };
    for (const auto& [id, primary] : cases) {
        Ref<IClassFactory> factory;
        ASSERT_EQ(MakeClassFactory(id, factory.Put()), 0x00010000);
        Ref<IObject> object, same;
        ASSERT_EQ(factory->CreateInstance(IObject::iid, object.PutVoid()), 0x00010000);
        // same is filled as an IObject although primary was asked for, and the next check expects
        // the same address: the primary interface has to sit at the start of the object.
        EXPECT_EQ(object->QueryInterface(primary, same.PutVoid()), 0x00010000);
        EXPECT_EQ(same.Get(), object.Get());
        // The factory and the instance make two. same refers to the instance again and adds no
        // object, and the Refs drop everything at the end of each pass.
        EXPECT_EQ(api::live_object::count(), 2);

        void* other = &other;
        // Asking for an interface that the class lacks must clear the output and leave no
        // half-made instance, so the count stays at two.
        EXPECT_EQ(factory->CreateInstance(IString::iid, &other), HRESULT(0x80010200));
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(factory->CreateInstance(primary, nullptr), HRESULT(0x80010203));
        EXPECT_EQ(api::live_object::count(), 2);
        EXPECT_EQ(factory->QueryInterface(IClassFactory::generic_iid, same.PutVoid()), 0x00010000);
    }
}

TEST_F(factories, refuse_an_unknown_class_without_touching_out) {
    // CreateInstance clears its output on failure, but MakeClassFactory leaves it alone, so
    // callers have to look at the result and not at the pointer.
    auto* const untouched = reinterpret_cast<IClassFactory*>(0x10);
    IClassFactory* out = untouched;
    EXPECT_EQ(MakeClassFactory(IWindow::iid, &out), HRESULT(0x80010203));
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(MakeClassFactory(class_id::window, nullptr), HRESULT(0x80010203));
}

TEST_F(factories, keep_the_module_locked_while_a_tracked_object_lives) {
    IModuleTracker* const tracker = shared_runtime.tmGetModuleTracker();
    const HMODULE module = GetModuleHandleW(nullptr);
    Ref<IClassFactory> factory;
    MakeClassFactory(class_id::resource, factory.Put());
    Ref<IResource> resource;
    factory->CreateInstanceEx(IResource::iid, resource.PutVoid(), tracker);

    // This unlock can succeed only because the resource holds a lock. The next line puts the lock
    // back, so that the resource's own release stays balanced; after that no lock is left and a
    // further unlock fails.
    EXPECT_EQ(tracker->UnlockModule(module), S_OK);
    tracker->LockModule(module);
    resource = nullptr;
    EXPECT_EQ(tracker->UnlockModule(module), E_UNEXPECTED);
}

TEST_F(factories, objects_without_a_window_answer_with_errors) {
    Ref<IClassFactory> factory;
    Ref<IWindow> window;
    MakeClassFactory(class_id::window, factory.Put());
    factory->CreateInstance(IWindow::iid, window.PutVoid());
    auto* occupied = reinterpret_cast<IElement*>(0x10);
    Ref<IElement> root;
    Ref<IWindowClient> client;
    Ref<IThreadCallback> callback;
    // The output is judged before the missing window: null gives E_INVALIDARG, an occupied pointer
    // E_POINTER, and only an empty one gets as far as E_UNEXPECTED.
    EXPECT_EQ(window->GetRootElement(nullptr), E_INVALIDARG);
    EXPECT_EQ(window->GetRootElement(&occupied), E_POINTER);
    EXPECT_EQ(window->GetRootElement(root.Put()), E_UNEXPECTED);
    EXPECT_EQ(window->GetDocument(client.Put()), S_FALSE);
    EXPECT_EQ(window->GetAsyncThreadCallback(callback.Put()), E_NOINTERFACE);
    EXPECT_EQ(window->SetFocus(), E_FAIL);

    Ref<IDialog> dialog;
    MakeClassFactory(class_id::dialog, factory.Put());
    factory->CreateInstance(IDialog::iid, dialog.PutVoid());
    INT_PTR code = 0;
    // S_FALSE passes SUCCEEDED, so a caller who must know whether a dialog really ended has to
    // compare with S_OK.
    EXPECT_EQ(dialog->EndWindow(), S_FALSE);
    EXPECT_EQ(dialog->EndDialog(1), S_FALSE);
    EXPECT_EQ(dialog->CreateModal(nullptr, nullptr, &code), E_NOINTERFACE);
    EXPECT_EQ(dialog->DispatchMessage(nullptr), E_POINTER);
    EXPECT_FALSE(Query<IWindow>(dialog.Get()));
}

TEST(tracing, follows_the_controller) {
    TraceControlBlock block;
    EXPECT_FALSE(block.IsEnabled(TraceLevel::error));
    // The level alone is not enough: with flags 0x2 even errors stay off, as bit 0x1 is missing.
    // With 0x1 and level 3, warnings pass and information does not.
    block.Enable(7, 4, 0x2);
    EXPECT_FALSE(block.IsEnabled(TraceLevel::error));
    block.Enable(7, 3, 0x1);
    EXPECT_TRUE(block.IsEnabled(TraceLevel::warning));
    EXPECT_FALSE(block.IsEnabled(TraceLevel::information));

    ULONG size = 9;
    // A refused request sets the size to 0 but leaves tracing as it was; disabling then turns it
    // off and clears the logger.
    EXPECT_EQ(TraceControlCallback(WMI_REGINFO, &block, &size, nullptr), ULONG(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(block.IsEnabled(TraceLevel::warning));
    EXPECT_EQ(TraceControlCallback(WMI_DISABLE_EVENTS, &block, &size, nullptr), 0u);
    EXPECT_FALSE(block.IsEnabled(TraceLevel::error));
    EXPECT_EQ(block.logger, 0u);
}

} // namespace
} // namespace pelorid
