#include "richtext/behaviors/richtext_behavior.h"
#include "script/script_runs.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view editor_sheet = "richtext { width: 300px; height: 100px; padding: 0; border: none }";

/// A local page whose editor #e's own markup shows a local picture, one of the server's and one of another server,
/// beside an empty editor #f; a sheet from the server or beside the page runs `code` when #go is pressed.
struct editor_page : test::page {
    static constexpr std::string_view pictures = "<img src=secret.png><img src='http://pages.example/own.png'>"
                                                 "<img src='http://other.example/pic.png'>";

    editor_page(bool served, const std::string& code) {
        css::install_script_runner();
        const std::string dot = test::plain_png({2, 2}, css::rgb(0, 128, 0));
        for (const char* url : {"file:///C:/site/secret.png", "file://C:/site/secret.png",
                                "http://pages.example/own.png", "http://other.example/pic.png"})
            view().resources[url] = dot;
        const std::string sheet_url = served ? "http://pages.example/code.css" : "code.css";
        serve(sheet_url, "#go { height: 20px; active-on!: t = $1(#e), " + code + "; }");
        load("<html><head><style>" + std::string(editor_sheet) + "</style><link rel=stylesheet href='" + sheet_url +
             "'></head><body style='margin:0'><richtext#e><p>mine" + std::string(pictures) +
             "</p></richtext><div id=go></div><richtext#f><p>x</p></richtext></body></html>");
        paint();
    }

    richtext::richtext_behavior& editor(std::string_view selector = "#e") {
        return static_cast<richtext::richtext_behavior&>(*(*this)[selector].find_behavior("richtext"));
    }

    /// Presses #go, and answers what its code stored in "saved".
    std::string run() {
        focus("#e");
        click("#go");
        return (*this)["#go"].attributes.get_narrow(html::attribute_atom("saved")).c_str();
    }
};

bool embeds(const std::string& saved, std::string_view url) {
    return saved.find("content-disposition=\"" + std::string(url) + "\"") != std::string::npos;
}

/// Code gets the bytes of an editor's picture only where its origin may read the picture: a served caller those of its
/// own server, and no local ones, whichever document the editor saves them into; local code every one of them.
TEST(richtext_reads, embed_for_a_caller_only_the_pictures_that_its_origin_may_read) {
    const struct {
        const char* url;
        bool served_reads;
    } pictures[] = {
        {"file://C:/site/secret.png", false},
        {"http://pages.example/own.png", true},
        {"http://other.example/pic.png", false},
    };
    for (const char* level : {"emit-all-images", "emit-local-images"}) {
        for (const bool served : {true, false}) {
            editor_page shown(served, std::string("self.saved = t.saveHTML(\"\", \"") + level + "\")");
            const std::string saved = shown.run();
            const bool every = std::string_view(level) == "emit-all-images";
            for (const auto& [url, served_reads] : pictures) {
                const bool embedded = every || std::string_view(url).starts_with("file:");
                EXPECT_EQ(embeds(saved, url), embedded && (served_reads || !served))
                    << level << " " << url << (served ? ", served" : ", local") << " " << saved;
            }
        }
    }
}

/// How many images in the editor's text show a picture.
int pictures_shown(richtext::document& whole) {
    int shown = 0;
    whole.root()->visit([&](richtext::element& node) {
        for (int offset = 0; node.has_char_at(offset); ++offset) {
            const richtext::element* object = node.element_at(offset);
            const auto* picture = object ? object->as<richtext::image_element>() : nullptr;
            shown += picture && picture->image() ? 1 : 0;
        }
        return false;
    });
    return shown;
}

/// What "save" gives served code holds no bytes of a picture that it may not read: another editor that it loads with
/// them shows only the servers' pictures, which it may ask for itself, and not the local one. Local code moves all.
TEST(richtext_reads, save_for_a_caller_only_the_pictures_that_its_origin_may_read) {
    for (const bool served : {true, false}) {
        editor_page shown(served, "$1(#f).load(t.save())");
        shown.run();
        EXPECT_EQ(pictures_shown(*shown.editor("#f").document()), served ? 2 : 3) << (served ? "served" : "local");
    }
}

/// Markup that served code hands to the editor names the local picture that the editor's own markup shows already,
/// and does not show it, so its size stays unknown to that code; the same from local code does.
TEST(richtext_reads, show_no_local_picture_that_a_served_caller_names_from_what_the_editor_has) {
    for (const bool served : {true, false}) {
        editor_page shown(served, "t.insert(\"<img src=secret.png>\")");
        ASSERT_EQ(pictures_shown(*shown.editor().document()), 3);
        shown.run();
        EXPECT_EQ(pictures_shown(*shown.editor().document()), served ? 3 : 4) << (served ? "served" : "local");
    }
}

/// An editor that a served sheet named on a local element acts as that sheet, whoever hands it markup: the local
/// picture that the page's own script inserts is named as the server's, and not shown. Where a sheet beside the page
/// named it, the same script's picture is shown.
TEST(richtext_reads, name_what_is_handed_to_an_editor_that_a_served_sheet_named_as_that_sheets) {
    for (const bool served : {true, false}) {
        css::install_script_runner();
        test::page shown;
        for (const char* url : {"file:///C:/site/secret.png", "file://C:/site/secret.png"})
            shown.view().resources[url] = test::plain_png({2, 2}, css::rgb(0, 128, 0));
        const std::string sheet_url = served ? "http://pages.example/editor.css" : "editor.css";
        shown.serve(sheet_url, "#s { behavior: richtext; width: 300px; height: 100px }");
        shown.load("<html><head><link rel=stylesheet href='" + sheet_url +
                   "'><style>#go { height: 20px; active-on!: $1(#s).insert(\"<img src=secret.png>\"); }</style>"
                   "</head><body style='margin:0'><div#s><p>x</p></div><div id=go></div></body></html>");
        shown.paint();
        auto& editor = static_cast<richtext::richtext_behavior&>(*shown["#s"].find_behavior("richtext"));
        shown.focus("#s");
        shown.click("#go");
        EXPECT_EQ(pictures_shown(*editor.document()), served ? 0 : 1) << (served ? "served" : "local");
    }
}

/// Makes a bitmap of two red pixels all that the clipboard holds.
void offer_bitmap() {
    const struct {
        BITMAPINFOHEADER header = {sizeof header, 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        BYTE pixels[8] = {0, 0, 255, 0, 0, 255};
    } packed;
    const HGLOBAL block = GlobalAlloc(GHND, sizeof packed);
    std::memcpy(GlobalLock(block), &packed, sizeof packed);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
}

/// A picture that the user pastes into a local editor is the user's: a save that embeds the pasted pictures gives its
/// bytes to local code, and none of them to served code.
TEST(richtext_reads, embed_a_pasted_picture_only_for_local_code) {
    for (const bool served : {true, false}) {
        test::page shown;
        css::install_script_runner();
        const std::string sheet_url = served ? "http://pages.example/code.css" : "code.css";
        shown.serve(sheet_url, "#go { height: 20px; active-on!: self.saved = $1(#e).saveHTML(\"\", "
                               "\"emit-pasted-images\"); }");
        shown.load("<html><head><style>" + std::string(editor_sheet) + "</style><link rel=stylesheet href='" +
                   sheet_url +
                   "'></head><body style='margin:0'><richtext#e allow-clipboard-images=yes><p>mine</p></richtext>"
                   "<div id=go></div></body></html>");
        shown.paint();
        offer_bitmap();
        shown.focus("#e");
        shown.press('V', view::key_modifier::control);
        shown.focus("#e");
        shown.click("#go");
        const std::string saved = shown["#go"].attributes.get_narrow(html::attribute_atom("saved")).c_str();
        EXPECT_NE(saved.find("<img"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("text/base64") != std::string::npos, !served) << (served ? "served " : "local ") << saved;
    }
}

} // namespace
