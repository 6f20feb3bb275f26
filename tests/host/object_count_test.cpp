// What a host may hold past its window's end, and when it may unload the module.

#include "host/host.h"

#include <oleacc.h>

namespace test {
namespace {

/// Lets go of one object that the host holds.
using letting_go = std::function<void()>;

// The caller names the type that belongs to the key, as nothing here checks the pair. The held
// print job and image go on using their table after the window is gone.
template <class Table>
const Table* table_of(const host_window& window, FunctionTableKey key) {
    return reinterpret_cast<const Table*>(SendMessageW(window.handle, function_table_message, key.wparam, key.lparam));
}

Ref<IAccessible> client_object(const host_window& window) {
    // OBJID_CLIENT is negative; the cast to DWORD keeps its sign from filling the upper half of a
    // 64-bit LPARAM.
    const LRESULT answer = SendMessageW(window.handle, WM_GETOBJECT, 0, static_cast<DWORD>(OBJID_CLIENT));
    Ref<IAccessible> root;
    // Turns the message's answer into an interface pointer, which the returned Ref owns.
    EXPECT_EQ(ObjectFromLresult(answer, __uuidof(IAccessible), 0, root.PutVoid()), S_OK);
    return root;
}

/// Each kind of object that a host can be handed: it takes one from a shown window and answers how to let it go.
struct held_kind {
    const char* name;
    // The answer owns one reference through a raw pointer or handle, so it has to be called
    // exactly once: not at all leaks the object, twice releases it twice.
    letting_go (*take)(const library& module, const host_window& window);
};

// The second test pairs these entries by index with what it took, so both have to keep the same
// order.
const held_kind held_kinds[] = {
    {"accessible object",
     [](const library&, const host_window& window) -> letting_go {
         // Detach hands the reference to the lambda, which gives it back with the Release at its
         // end.
         IAccessible* const root = client_object(window).Detach();
         return [root] {
             // Past its window, the object still answers, of nothing.
             VARIANT self{};
             self.vt = VT_I4;
             self.lVal = CHILDID_SELF;
             BSTR name = nullptr;
             root->get_accName(self, &name);
             SysFreeString(name);
             long children = -1;
             root->get_accChildCount(&children);
             IDispatch* parent = nullptr;
             // A parent that is handed out comes with its own reference, which would keep the
             // count above zero.
             if (root->get_accParent(&parent) == S_OK && parent)
                 parent->Release();
             VARIANT next{};
             root->accNavigate(NAVDIR_FIRSTCHILD, self, &next);
             // Clearing releases any object that the variant holds.
             VariantClear(&next);
             VARIANT hit{};
             root->accHitTest(5, 5, &hit);
             VariantClear(&hit);
             root->Release();
         };
     }},
    {"accessible child",
     [](const library&, const host_window& window) -> letting_go {
         VARIANT first{};
         first.vt = VT_I4;
         // Child identifiers count from 1, as 0 is CHILDID_SELF.
         first.lVal = 1;
         IDispatch* child = nullptr;
         // The root is a temporary that goes at the end of this statement, so the child alone is
         // held.
         EXPECT_EQ(client_object(window)->get_accChild(first, &child), S_OK);
         return [child] { child->Release(); };
     }},
    {"print object",
     [](const library&, const host_window& window) -> letting_go {
         const auto* print = table_of<PrintFunctions>(window, print_table_key);
         PrintHandle job = nullptr;
         EXPECT_EQ(print->create(print, &job), PrintResult::ok);
         const std::string html = "<body><p>printed</p>";
         EXPECT_EQ(print->load_html(print, job, "", reinterpret_cast<const BYTE*>(html.data()), UINT(html.size())),
                   PrintResult::ok);
         // Runs after the window's end, so neither the table nor the job may depend on the window.
         return [print, job] { EXPECT_EQ(print->destroy(print, job), PrintResult::ok); };
     }},
    {"image",
     [](const library&, const host_window& window) -> letting_go {
         const auto* images = table_of<ImageFunctions>(window, image_table_key);
         const std::string png = plain_png(0x00FF00);
         ImageHandle image = nullptr;
         EXPECT_EQ(images->load_bytes(images, reinterpret_cast<const BYTE*>(png.data()), UINT(png.size()), &image),
                   ImageResult::ok);
         return [images, image] { EXPECT_EQ(images->release(images, image), ImageResult::ok); };
     }},
    {"element",
     [](const library&, const host_window& window) -> letting_go {
         IElement* const element = window.find("button").Detach();
         return [element] {
             // Past its window, the element still answers.
             Ref<IString> text;
             // The results go unchecked, because what counts is that the calls return without a
             // document on show. `text` and `found` let go of theirs when the lambda returns.
             element->GetElementInnerText(text.Put());
             Ref<ICollection> found;
             element->Find("*", found.Put());
             RECT box{};
             element->GetElementLocation(&box, location_area::border_box | location_origin::view);
             element->Release();
         };
     }},
    {"resource",
     [](const library& module, const host_window&) -> letting_go {
         // Comes from the module's own factory, with no tie to the window.
         IResource* const resource = module.make<IResource>(class_id::resource).Detach();
         return [resource] { resource->Release(); };
     }},
    {"edit box",
     [](const library&, const host_window& window) -> letting_go {
         // The element is released at the end of this statement; only the edit box interface keeps
         // it in use.
         IEditBox* const box = Query<IEditBox>(window.find("input").Get()).Detach();
         return [box] { box->Release(); };
     }},
    {"class factory",
     [](const library& module, const host_window&) -> letting_go {
         // Held without making anything from it, so that the factory itself has to count.
         pelorid::IClassFactory* const factory = module.factory(class_id::behavior_manager).Detach();
         return [factory] { factory->Release(); };
     }},
    {"behaviour manager",
     [](const library& module, const host_window&) -> letting_go {
         IBehaviorManager* const manager = module.make<IBehaviorManager>(class_id::behavior_manager).Detach();
         return [manager] { manager->Release(); };
     }},
    {"elements found",
     [](const library&, const host_window& window) -> letting_go {
         ICollection* found = nullptr;
         EXPECT_EQ(window.find("body")->Find("button, input", &found), S_OK);
         // Only the collection is released, as no element was taken out of it.
         return [found] { found->Release(); };
     }},
};

// The entries above look for the button, the input and the body, and the second test reads the
// paragraph, so each has to stay in the page.
constexpr const char* page = "<body><button>Go</button><input><p>Some text</p>";

TEST(object_count, counts_each_kind_of_object_that_a_host_holds_past_its_window) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        // The inner block ends the module, and all that came from it, before CoUninitialize.
        const library module;
        for (const held_kind& kind : held_kinds) {
            // Declared outside the window's block, so that it can be called after the window is
            // gone.
            letting_go let_go;
            {
                const host_window window(module, page);
                let_go = kind.take(module, window);
                // Destroyed while the object is still held; the end of the block then drops the
                // window object and the frame.
                window->DestroyWindow();
            }
            // With the window gone, only the held object can keep the count up. Trying one kind at
            // a time shows which one is not counted, or does not go away.
            EXPECT_GT(module.object_count(), 0) << kind.name;
            let_go();
            EXPECT_EQ(module.object_count(), 0) << kind.name;
        }
    }
    CoUninitialize();
}

TEST(object_count, reaches_zero_with_the_last_object_and_the_module_then_unloads) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // A string is the shared runtime's, which stays loaded: it may outlive the module.
    Ref<IString> text;
    {
        std::vector<letting_go> held;
        const library module;
        {
            const host_window window(module, page);
            // Here all ten kinds are held at once, taken from one window.
            for (const held_kind& kind : held_kinds)
                held.push_back(kind.take(module, window));
            EXPECT_EQ(window.find("p")->GetElementInnerText(text.Put()), S_OK);
            window->DestroyWindow();
        }
        // Lets go in reverse, from index 9 down to 0; the test comes before the decrement, so the
        // unsigned index does not wrap inside the body. The count has to stay above zero up to the
        // last one.
        for (std::size_t kind = held.size(); kind-- > 0;) {
            EXPECT_GT(module.object_count(), 0) << "before letting go of the " << held_kinds[kind].name;
            held[kind]();
        }
        EXPECT_EQ(module.object_count(), 0);
    }
    // The library's end has freed the module, and no object was left to keep it loaded.
    EXPECT_EQ(GetModuleHandleW((binary_folder() / "pelorid.dll").c_str()), nullptr);
    // Reads the string after its maker is unloaded, so neither its characters nor its methods may
    // lie in the module.
    EXPECT_EQ(std::wstring(text->GetText()), L"Some text");
    // Let go by hand, since `text` would otherwise last until after CoUninitialize.
    text = nullptr;
    CoUninitialize();
}

} // namespace
} // namespace test
