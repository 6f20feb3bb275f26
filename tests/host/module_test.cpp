/*
 * Checks the module from outside: where it finds its runtime, what stays loaded after it, the
 * function tables it hands out through a window message, and its answers to null identifiers. The
 * viewer is checked as a separate process, through its output, exit code and screenshot. The
 * loading tests build a folder tree of copied DLLs and tell the copies apart by full path.
 * Objects, images and print jobs have to be let go before their library ends, because its
 * destructor expects a count of zero.
 */
#include "host/host.h"
#include "runner/scratch_folder.h"

#include <png.h>

namespace test {
namespace {

namespace fs = std::filesystem;

void copy_binary(const char* name, const fs::path& folder) {
    fs::create_directories(folder);
    // Throws if the file is already there, so each folder can receive a given DLL once.
    fs::copy_file(binary_folder() / name, folder / name);
}

bool runtime_is_loaded_from(const fs::path& folder) {
    // Given a full path, this finds only the copy loaded from that path, and neither loads it nor
    // adds a reference.
    return GetModuleHandleW((folder / "tmL80U.dll").c_str()) != nullptr;
}

TEST(module, loads_the_runtime_from_the_configured_folder) {
    const scratch_folder root;
    // The runtime is put in both folders, so that finding it in `configured` shows a preference
    // and not a fallback.
    const fs::path own = root.path() / "bin", configured = root.path() / "runtime";
    copy_binary("pelorid.dll", own);
    copy_binary("tmL80U.dll", own);
    copy_binary("tmL80U.dll", configured);
    // The file lies one level above the DLL's folder, and its identifier is the one in the
    // registry key below.
    root.write("isolate.ini", "[isolation]\r\nsilo={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n");

    HKEY key = nullptr;
    // The key goes into the 32-bit view of the registry, and being volatile it is gone after a
    // restart. Writing under HKEY_LOCAL_MACHINE normally takes administrator rights.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                    L"Software\\Corvanix\\Isolation\\{01234567-89AB-CDEF-0123-456789ABCDEF}\\Tallowmere", 0, nullptr,
                    REG_OPTION_VOLATILE, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    RegSetValueExW(key, L"TMRootX64", 0, REG_SZ, reinterpret_cast<const BYTE*>(configured.c_str()),
                   configured.native().size() * sizeof(wchar_t));
    RegCloseKey(key);

    // Declared after the scratch folder, so the module is freed before the folder object ends.
    const library module(own);
    EXPECT_TRUE(runtime_is_loaded_from(configured));
    EXPECT_FALSE(runtime_is_loaded_from(own));
}

TEST(module, otherwise_loads_it_from_its_own_folder_only) {
    const scratch_folder root;
    const fs::path own = root.path() / "bin", decoy = root.path() / "current", outer = fs::current_path();
    copy_binary("pelorid.dll", own);
    copy_binary("tmL80U.dll", decoy);
    // The current folder can be part of the DLL search, so a runtime is planted there as bait.
    fs::current_path(decoy);
    // With the bait as the only copy, the load has to fail; the same load works below once the
    // runtime lies beside the module.
    EXPECT_THROW(library{own}, std::runtime_error);

    copy_binary("tmL80U.dll", own);
    const library module(own);
    // Put back before the scratch folder ends, since Windows does not remove a folder that is a
    // process's current one.
    fs::current_path(outer);
    EXPECT_TRUE(runtime_is_loaded_from(own));
    EXPECT_FALSE(runtime_is_loaded_from(decoy));
}

TEST(module, leaves_the_runtime_loaded_once_it_is_freed) {
    { const library module; }
    // A null handle means that no reference to the module is left in the process.
    EXPECT_EQ(GetModuleHandleW(L"pelorid.dll"), nullptr);
    EXPECT_NE(GetModuleHandleW(L"tmL80U.dll"), nullptr);
}

TEST(module, hands_out_the_image_functions) {
    const library module;
    const host_window window(module, "<body></body>");
    // A key that names no table gets zero, which the cast below would turn into a null pointer.
    EXPECT_EQ(SendMessageW(window.handle, function_table_message, 1, 2), 0);
    const auto* images = reinterpret_cast<const ImageFunctions*>(
        SendMessageW(window.handle, function_table_message, image_table_key.wparam, image_table_key.lparam));
    ASSERT_TRUE(images);

    const std::string png = plain_png(0x0000FF);
    const auto* bytes = reinterpret_cast<const BYTE*>(png.data());
    ImageHandle image = nullptr;
    // Starting one byte in breaks the PNG signature, so the data is no image whatever follows.
    EXPECT_EQ(images->load_bytes(images, bytes + 1, 20, &image), ImageResult::undecodable);
    ASSERT_EQ(images->load_bytes(images, bytes, png.size(), &image), ImageResult::ok);
    canvas target(20, 20);
    EXPECT_EQ(images->draw(images, target.dc(), 0, 0, 16, 16, image), ImageResult::ok);
    // The picture is 8 by 8, so colour at (12, 12) shows that it was stretched to 16 by 16. The
    // mask leaves out alpha.
    EXPECT_EQ(target.pixel(12, 12) & 0xFFFFFF, 0x0000FFu);
    // Outside the 16 by 16 target, the canvas keeps its initial zero.
    EXPECT_EQ(target.pixel(18, 18), 0u);
    images->release(images, image);
}

TEST(module, hands_out_the_print_functions) {
    struct : IPrintHost {
        BOOL Load(PrintHandle, const char*) override { return TRUE; }
        // Keeps a copy of the address for the check below; the comma then yields TRUE.
        BOOL Hyperlink(PrintHandle, const RECT*, const char* url) override { return link = url, TRUE; }
        std::string link;
    } host;
    const library module;
    const host_window window(module, "<body></body>");
    const auto* print = reinterpret_cast<const PrintFunctions*>(
        SendMessageW(window.handle, function_table_message, print_table_key.wparam, print_table_key.lparam));
    ASSERT_TRUE(print);

    std::string html = "<body><p><a href='http://example.test/a'>link</a></p>";
    for (int row = 0; row < 10; ++row)
        html += "<p style='height:100px'>row</p>";
    PrintHandle job = nullptr;
    print->create(print, &job);
    // The option carries a bare address, so the pointer is first converted to the interface type
    // that the other side will read it as. `host` is declared before the module and so outlives
    // the job.
    print->set_option(print, job, print_option_host, reinterpret_cast<UINT_PTR>(static_cast<IPrintHost*>(&host)));
    EXPECT_EQ(print->load_html(print, job, "", reinterpret_cast<const BYTE*>(html.data()), html.size()),
              PrintResult::ok);
    canvas paper(300, 300);
    int pages = 0;
    EXPECT_EQ(print->paginate(print, job, paper.dc(), 300, 300, 300, &pages), PrintResult::ok);
    // Ten rows of 100 pixels make at least 1000, and 1000 / 300 needs a fourth page.
    EXPECT_GE(pages, 4);
    EXPECT_EQ(print->render_page(print, job, paper.dc(), 0, 0, 0), PrintResult::ok);
    EXPECT_EQ(host.link, "http://example.test/a");
    // Pages count from 0, so `pages` is the first index out of range.
    EXPECT_EQ(print->render_page(print, job, paper.dc(), 0, 0, pages), PrintResult::invalid_parameter);
    print->destroy(print, job);
}

/// Calls slot `slot` of `object` as a host that passes every identifier by pointer would.
template <class... Arguments>
HRESULT call_slot(void* object, int slot, Arguments... arguments) {
    using method = HRESULT (*)(void*, Arguments...);
    // An object starts with the address of its method table, so the slot indexes that table and
    // the object goes in as the hidden first argument. This allows a null identifier, which a C++
    // reference parameter can't express.
    return (*static_cast<method* const*>(object))[slot](object, arguments...);
}

TEST(module, answers_a_missing_identifier_as_a_bad_argument) {
    constexpr HRESULT bad_argument = 0x80010203;
    const library module;
    const auto get_factory = reinterpret_cast<HRESULT (*)(const GUID*, IClassFactory**)>(
        reinterpret_cast<void*>(GetProcAddress(module.handle(), "GetFactory")));
    // A non-null start value, so that finding null afterwards proves that the callee cleared it.
    auto* const garbage = reinterpret_cast<IClassFactory*>(1);
    IClassFactory* factory = garbage;
    EXPECT_EQ(get_factory(nullptr, &factory), bad_argument);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(get_factory(nullptr, nullptr), bad_argument);

    // Tries slot 0 with a null identifier twice: with an out pointer, which must be cleared, and
    // without one, which must not be written through.
    const auto query_nothing = [&](IObject* object, const char* name) {
        void* out = garbage;
        EXPECT_EQ(call_slot(object, 0, static_cast<const GUID*>(nullptr), &out), bad_argument) << name;
        EXPECT_EQ(out, nullptr) << name;
        EXPECT_EQ(call_slot(object, 0, static_cast<const GUID*>(nullptr), static_cast<void**>(nullptr)), bad_argument)
            << name;
    };
    for (const auto& [id, name] : {std::pair{class_id::dialog, "dialog"},
                                   {class_id::window, "window"},
                                   {class_id::element, "element"},
                                   {class_id::edit_box, "edit box"},
                                   {class_id::resource, "resource"},
                                   {class_id::property_sheet, "property sheet"},
                                   {class_id::behavior_manager, "behaviour manager"}}) {
        Ref<IClassFactory> maker;
        ASSERT_EQ(get_factory(&id, maker.Put()), 0x00010000);
        query_nothing(maker.Get(), name);
        // Taken while the factory is held, so the comparison below shows that the two refused
        // creations left nothing behind.
        const LONG objects = module.object_count();
        void* made = garbage;
        EXPECT_EQ(call_slot(maker.Get(), 3, static_cast<const GUID*>(nullptr), &made), bad_argument) << name;
        EXPECT_EQ(made, nullptr) << name;
        made = garbage;
        EXPECT_EQ(call_slot(maker.Get(), 4, static_cast<const GUID*>(nullptr), &made, nullptr), bad_argument) << name;
        EXPECT_EQ(made, nullptr) << name;
        EXPECT_EQ(module.object_count(), objects) << name;

        Ref<IObject> object;
        ASSERT_EQ(maker->CreateInstance(IObject::iid, object.PutVoid()), 0x00010000) << name;
        query_nothing(object.Get(), name);
    }

    const host_window window(module, "<body><input type=text></body>");
    // The objects from here on come out of a live document, not from a factory, and have to keep
    // the same rule.
    query_nothing(window.object.Get(), "shown window");
    query_nothing(window.find("input").Get(), "shown element");
    Ref<IString> text;
    ASSERT_EQ(window.find("input")->GetElementInnerText(text.Put()), S_OK);
    query_nothing(text.Get(), "string");
    Ref<IElement> root;
    Ref<ICollection> found;
    window->GetRootElement(root.Put());
    ASSERT_EQ(root->Find("input", found.Put()), S_OK);
    query_nothing(found.Get(), "collection");
    void* item = garbage;
    // The index 0 is valid, as the search found the input, so only the identifier can be at fault.
    EXPECT_EQ(call_slot(found.Get(), 5, 0u, static_cast<const GUID*>(nullptr), &item), bad_argument);
    EXPECT_EQ(item, nullptr);
}

/// Runs the viewer, started directly rather than through a command shell; answers its standard output, or nothing
/// when it fails.
std::optional<std::string> view(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0))
        return std::nullopt;
    // Both ends were created inheritable; the viewer is to get only the write end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::wstring command =
        L"\"" + (binary_folder() / "viewer.exe").wstring() + L"\" " + std::wstring(arguments.begin(), arguments.end());
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. Handles are
    // inherited so that the viewer can use the pipe.
    const bool started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The pipe reports its end only when every write handle is closed, so keeping this one would
    // leave the loop below waiting for ever.
    CloseHandle(write_end);
    std::string output;
    char buffer[4096];
    // Read to the end before waiting for the process: a viewer that fills the pipe would otherwise
    // block, and so would the wait.
    for (DWORD read = 0; started && ReadFile(read_end, buffer, sizeof buffer, &read, nullptr) && read > 0;)
        output.append(buffer, read);
    CloseHandle(read_end);
    if (!started)
        return std::nullopt;
    // Stays a failure if the exit code can't be read.
    DWORD status = 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status == 0 ? std::optional(output) : std::nullopt;
}

TEST(viewer, prints_boxes_and_writes_a_screenshot) {
    const scratch_folder folder;
    folder.write("page.css", "div { height:30px; margin-right:20px; }");
    const std::string page =
        folder
            .write("page.htm", "<html><head><link rel=stylesheet type='text/css' href=page.css></head>"
                               "<body style='margin:0;padding:20px 0 0 10px'><div></div><div></div>")
            .string();
    const fs::path picture = folder.path() / "out.png";
    // Each line is left, top, width and height: padding puts the first box at 10, 20, its width is
    // 200 - 10 - 20 = 170, and the second starts at 20 + 30 = 50. The numbers also depend on the
    // style sheet being loaded.
    EXPECT_EQ(view(page + " --size 200x150 --boxes div --screenshot " + picture.string()),
              "10 20 170 30\n10 50 170 30\n");
    EXPECT_TRUE(fs::exists(picture));
    // The added letter names a file that does not exist; the next call gives a size without a
    // height.
    EXPECT_EQ(view(page + "x --boxes div"), std::nullopt);
    EXPECT_EQ(view(page + " --size 200"), std::nullopt);
}

TEST(viewer, opens_any_file_name_that_windows_allows) {
    const scratch_folder folder;
    // Percent signs and # have a meaning in URLs: decoding `a%20b#c.htm` unescaped would give a
    // space and cut the name at the #. The quotes below keep the space in the first name from
    // splitting the argument.
    for (const char* name : {"50% #1.htm", "%23%.htm", "a%20b#c.htm", "plain.htm"}) {
        const std::string page = folder.write(name, "<body style='margin:0'><div style='height:30px'></div>").string();
        EXPECT_EQ(view("\"" + page + "\" --size 200x150 --boxes div"), "0 0 200 30\n") << name;
    }
}

TEST(viewer, shows_the_window_s_colour_where_the_document_paints_nothing) {
    const scratch_folder folder;
    // Taller than the window: the document leaves room for a scroll bar.
    const std::string page =
        folder.write("page.htm", "<body style='margin:0'><div style='height:600px;background:#00ff00'></div>").string();
    const fs::path picture = folder.path() / "out.png";
    ASSERT_TRUE(view(page + " --size 200x150 --screenshot " + picture.string()));

    png_image image{.version = PNG_IMAGE_VERSION};
    ASSERT_TRUE(png_image_begin_read_from_file(&image, picture.string().c_str()));
    // Set between the two read calls, this makes libpng convert to BGRA, which a little-endian
    // 32-bit word holds as 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(image.width * image.height);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // A COLORREF has red in its lowest byte, so the channels are reordered to match the pixels.
    const std::uint32_t expected = 0xFF000000 | GetRValue(window) << 16 | GetGValue(window) << 8 | GetBValue(window);
    EXPECT_EQ(pixels[75 * image.width + 20], 0xFF00FF00u);
    // Points at the top, middle and bottom of the right edge, from 190 to 199, where the scroll
    // bar's room is left unpainted.
    for (const auto& [x, y] : {std::pair{199u, 0u}, {195u, 75u}, {190u, 149u}})
        EXPECT_EQ(pixels[y * image.width + x], expected) << x << ',' << y;
}

} // namespace
} // namespace test
