/*
 * Checks that a resource object fetches bytes by URL, from a module's resources or from a file,
 * and keeps, extends and saves them. ResolveUrl picks the source by scheme, with the help of a
 * locator where the URL names no module it can find alone, and replaces the contents only when it
 * answers S_OK. ContentsOf makes that visible. The last test covers reference counts of the shared
 * runtime's strings and collections.
 */
#include "pelorid/dialog/property_sheet.h"
#include "pelorid/layer.h"
#include "pelorid/resource/resource_object.h"
#include "pelorid/startup/isolation.h"
#include "runner/scratch_folder.h"

namespace pelorid {
namespace {

using resources = test::layer;

// Copies the bytes that ViewData lends, so the result stays valid when the resource changes; a
// size of 0 gives an empty string.
std::string ContentsOf(IResource& resource) {
    const BYTE* bytes = nullptr;
    UINT size = 0;
    resource.ViewData(&bytes, &size);
    return {bytes, bytes + size};
}

TEST_F(resources, resolve_each_form_of_url) {
    // The URLs below name this very program as a module, so the test relies on the executable
    // having this name and holding property_sheet.html as an HTML resource.
    const std::filesystem::path program = ModuleFolder(nullptr) + L"\\pelorid_tests.exe";
    // S_FALSE means not found but passes SUCCEEDED, so callers must compare with S_OK. The mui
    // form has a part ahead of the module name and the pelres form one behind it; both work
    // without a locator. A mui URL that lacks the part is not found.
    const struct {
        std::wstring url;
        HRESULT with_locator, without;
    } cases[] = {
        {L"property_sheet.html", S_OK, E_FAIL},
        {L"res:property_sheet.html", S_OK, E_FAIL},
        {L"RES://property_sheet.html//", S_OK, S_FALSE},
        {L"res://other.HTM/property_sheet.html", S_OK, S_FALSE},
        {L"res://pelorid_tests.exe/property_sheet.html", S_OK, S_FALSE},
        {L"res://" + program.wstring() + L"/property_sheet.html", S_OK, S_FALSE},
        {L"mui://./pelorid_tests.exe/property_sheet.html", S_OK, S_OK},
        {L"pelres://pelorid_tests.exe/unused/property_sheet.html", S_OK, S_OK},
        {L"mui://pelorid_tests.exe/property_sheet.html", S_FALSE, S_FALSE},
        {L"res://missing.html", S_FALSE, S_FALSE},
        {L"res://pelorid_tests.exe/missing.html", S_FALSE, S_FALSE},
        {L"other://property_sheet.html", S_FALSE, S_FALSE},
        {L"://property_sheet.html", S_FALSE, S_FALSE},
        {L"file://C:/missing.htm", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {L"file:///C:/missing.htm", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    };
    const Ref<CPropertySheetImpl> locator(new CPropertySheetImpl);
    for (const auto& [url, with_locator, without] : cases) {
        const Ref<IResource> resource(new CResourceImpl);
        // Known contents show that an unresolved URL leaves the earlier bytes in place.
        resource->AssignData("old", 3);
        EXPECT_EQ(resource->ResolveUrl(url.c_str(), RT_HTML, locator.Get()), with_locator)
            << std::filesystem::path(url);
        EXPECT_EQ(ContentsOf(*resource).substr(0, 6), with_locator == S_OK ? "<html>" : "old");
        EXPECT_EQ(resource->ResolveUrl(url.c_str(), RT_HTML, nullptr), without) << std::filesystem::path(url);
    }
}

TEST_F(resources, open_a_file_by_either_spelling_of_its_drive_without_query_or_fragment) {
    const test::scratch_folder folder;
    std::wstring path = folder.write("a.css", "p{}").wstring();
    std::ranges::replace(path, L'\\', L'/');
    // The path ends at the first ? or #, whichever comes first, so "a.css?2022.1#top" and
    // "a.css#top?x" both open a.css.
    for (const std::wstring& url :
         {L"file://" + path, L"file:///" + path, L"file:///" + path + L"?2022.1#top", L"FILE://" + path + L"#top?x"}) {
        const Ref<IResource> resource(new CResourceImpl);
        EXPECT_EQ(resource->ResolveUrl(url.c_str(), RT_HTML, nullptr), S_OK) << std::filesystem::path(url);
        EXPECT_EQ(ContentsOf(*resource), "p{}");
    }
    const Ref<IResource> resource(new CResourceImpl);
    EXPECT_EQ(resource->LoadFile((L"/" + path).c_str()), S_OK);
    EXPECT_EQ(ContentsOf(*resource), "p{}");
}

TEST_F(resources, keep_their_bytes_through_files_and_their_own_views) {
    const test::scratch_folder folder;
    const std::filesystem::path file = folder.write("data", "");
    const Ref<IResource> resource(new CResourceImpl);
    EXPECT_EQ(resource->LoadFile(file.c_str()), S_OK);
    EXPECT_EQ(resource->AppendData(nullptr, 1), E_FAIL);
    resource->AppendData("abcd", 4);

    const Ref<IByteBuffer> buffer = Query<IByteBuffer>(resource.Get());
    // The source lies inside the buffer that is about to grow, so the resource must cope with its
    // own bytes moving. "abcd" becomes "abcdabcd", and five bytes from offset 2 then give "cdabc".
    // GetData is called afresh because the old pointer may be stale.
    EXPECT_EQ(resource->AppendData(buffer->GetData(), 4), S_OK);
    EXPECT_EQ(resource->AssignData(buffer->GetData() + 2, 5), S_OK);
    EXPECT_EQ(resource->SaveFile(file.c_str(), false), HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
    EXPECT_EQ(resource->SaveFile(file.c_str(), true), S_OK);
    // The buffer is another interface of the same resource, so this empties it and the text
    // checked below must come from the file.
    buffer->Clear();
    EXPECT_EQ(resource->LoadFile(file.c_str()), S_OK);
    EXPECT_EQ(ContentsOf(*resource), "cdabc");
}

TEST_F(resources, strings_and_collections_come_with_one_reference) {
    IString* const text = shared_runtime.tmMakeStringFromUtf8("a\xD0\x96");
    EXPECT_EQ(std::wstring(text->GetText(), text->GetLength()), L"a\u0416");
    ICollection* const collection = shared_runtime.tmMakeCollection();
    // The collection takes its own reference to the text. Releasing the collection first gives
    // that one up, which is why the text's last Release can reach 0.
    EXPECT_TRUE(collection->Append(text));
    void* item = nullptr;
    EXPECT_EQ(collection->GetItem(1, IString::iid, &item), object_result::bad_argument);
    EXPECT_EQ(collection->Release(), 0u);
    EXPECT_EQ(text->Release(), 0u);
}

} // namespace
} // namespace pelorid
