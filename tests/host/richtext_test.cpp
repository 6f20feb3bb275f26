#include "host/host.h"

namespace test {
namespace {

std::wstring value_of(IElement& editor) {
    Ref<IString> html;
    if (Query<IEditBox>(&editor)->GetValue(html.Put()) != S_OK)
        return L"(no value)";
    return html->GetText();
}

// The example of docs/host-guide.md, as it stands there, with the checks around it.
TEST(richtext, is_loaded_read_and_saved_by_its_host) {
    const library module;
    const host_window window(module,
                             // The markup inside the element is the document that the editor starts with. The
                             // page's script loads the document that the host leaves in the attribute "incoming".
                             "<body><richtext id=letter><p>Dear <b>Ann</b>,</p></richtext>"
                             "<style>#letter { click!: self.loadHTML(self.incoming), cancel; }</style>");
    Ref<IElement> root, letter;
    window->GetRootElement(root.Put());
    root->FindFirstElement("#letter", letter.Put());

    // Reading, or saving: the value is the edited document, as HTML.
    Ref<IString> saved;
    Query<IEditBox>(letter.Get())->GetValue(saved.Put());

    // Loading: the host hands the page's script the document, and sends the event that runs it.
    letter->SetAttributeValue("incoming", L"<p>Dear <i>Bo</i>,</p>");
    letter->SendEvent(behavior_code::button_click, letter.Get(), 0, nullptr);

    EXPECT_EQ(std::wstring(saved->GetText()), L"<!--StartFragment-->\r\n  <p>Dear <b>Ann</b>,</p><!--EndFragment-->");
    EXPECT_THAT(value_of(*letter), testing::HasSubstr(L"<p>Dear <i>Bo</i>,</p>"));

    // What the user types is in the value; what the host saved loads back as it was.
    window.click(40, 10);
    SendMessageW(window.handle, WM_CHAR, 'Z', 0);
    EXPECT_THAT(value_of(*letter), testing::HasSubstr(L"Z"));
    letter->SetAttributeValue("incoming", saved->GetText());
    letter->SendEvent(behavior_code::button_click, letter.Get(), 0, nullptr);
    EXPECT_EQ(value_of(*letter), saved->GetText());
}

TEST(richtext, keeps_its_document_through_the_calls_that_change_the_element) {
    const library module;
    const host_window window(module, "<body><div id=holder><richtext id=letter><p>Dear Ann,</p></richtext></div>");
    const Ref<IElement> letter = window.find("#letter");
    const std::wstring before = value_of(*letter);
    ASSERT_THAT(before, testing::HasSubstr(L"<p>Dear Ann,</p>"));

    // The element's own children, and its attribute, are not the edited document.
    EXPECT_EQ(letter->ReplaceHtml("<p>Dear Bo,</p>", 15), S_OK);
    EXPECT_EQ(letter->SetAttributeValue("value", L"<p>Dear Bo,</p>"), S_OK);
    EXPECT_EQ(Query<IEditBox>(letter.Get())->EditSetText(L"<p>Dear Bo,</p>", -1), S_FALSE);
    EXPECT_EQ(value_of(*letter), before);
    Ref<IString> children;
    letter->GetElementHtml(children.Put(), FALSE);
    EXPECT_THAT(std::wstring(children->GetText()), testing::HasSubstr(L"<p>Dear Bo,</p>"));

    // No method id of the host's reaches the editor.
    EXPECT_EQ(letter->CallBehaviorMethod(method_id::script_call), E_INVALIDARG);
    EXPECT_EQ(letter->CallBehaviorMethod(method_id::set_text), E_FAIL);

    // A new element in the old one's place starts with the markup inside it.
    const std::string next = "<richtext id=letter><p>Dear Bo &amp; Cy,</p></richtext>";
    EXPECT_EQ(window.find("#holder")->ReplaceHtml(next.data(), static_cast<UINT>(next.size())), S_OK);
    EXPECT_THAT(value_of(*window.find("#letter")), testing::HasSubstr(L"<p>Dear Bo &amp; Cy,</p>"));
}

} // namespace
} // namespace test
