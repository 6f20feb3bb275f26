#include "api/acting_origin.h"
#include "api/window.h"
#include "product_behaviors/custom_behavior_list.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/product_form.h"
#include "product_behaviors/product_page.h"
#include "product_behaviors/small_behaviors.h"
#include "runner/scratch_folder.h"
#include "script/script_runs.h"
#include "support/live_window.h"
#include "support/spy.h"

namespace test {
namespace {

constexpr std::string_view served_url = "http://pages.example/inner.htm";

/// Documents from the outermost in, each shown in a frame of the one before; `same_origin` when all are local.
struct nesting {
    const char* name;
    std::vector<std::string> urls;
    bool same_origin;
};

const std::vector<nesting>& nestings() {
    static const std::vector<nesting> all{
        {"a local page around a served frame", {std::string(page::default_url), std::string(served_url)}, false},
        {"a served page in a local frame of a local page",
         {std::string(page::default_url), "res:middle.htm", std::string(served_url)},
         false},
        {"a local page in a served frame", {std::string(served_url), "res:inner.htm"}, false},
        {"a local page in a local frame", {std::string(page::default_url), "res:inner.htm"}, true},
    };
    return all;
}

/// Answers "getCurrentObjects" with one item.
struct object_source final : product::custom_behavior {
    object_source() : custom_behavior(api::event_group::method_call) {}
    bool on_script_call(api::element_handle, const char* name, std::uint32_t, const tool::value*,
                        tool::value& result) override {
        if (std::string_view(name) != "getCurrentObjects")
            return false;
        tool::value_array items;
        items.push(tool::value(L"planted"));
        result = tool::value::make_array(items);
        return true;
    }
};

/// The innermost document has `inner_body`; every one around it has `outer_body` with its level in place of "N",
/// followed by a frame #fN that shows the next. The product behaviours answer for every document.
class nested_pages : public page {
public:
    nested_pages(const nesting& documents, std::string_view inner_sheet, std::string_view inner_body,
                 std::string_view outer_body) {
        view().make_host_behavior = product_behavior;
        const std::vector<std::string>& urls = documents.urls;
        serve(urls.back(), document_with_body(inner_sheet, inner_body));
        for (std::size_t level = urls.size() - 1; level-- > 0;) {
            std::string body(outer_body);
            for (std::size_t at; (at = body.find('N')) != std::string::npos;)
                body.replace(at, 1, std::to_string(level));
            body += "<frame id=f" + std::to_string(level) + " src='" + urls[level + 1] + "'></frame>";
            const std::string html = document_with_body("frame { display: block; height: 80px }", body);
            if (level > 0)
                serve(urls[level], html);
            else
                load(html, urls[0]);
        }
        flush();
    }

    std::string text(std::string_view selector) { return (*this)[selector].inner_text().to_utf8().c_str(); }

    /// The texts of the children of each list, each followed by "|".
    std::string list_texts() {
        std::string texts;
        for (dom::element* list : all("ul"))
            for (int i = 0; i < list->child_count(); ++i)
                texts += std::string(list->child_at(i)->inner_text().to_utf8().c_str()) + "|";
        return texts;
    }
};

/// A behaviour that a page names searches, climbs, reads and writes only the documents of its own page's origin,
/// whichever way the documents of other origins lie around it; among pages of one origin it works as before.
TEST(page_origin, keeps_each_behaviour_to_the_documents_of_its_own_origin) {
    auto& registered = product::custom_behavior_list::instance();
    const auto source = std::make_shared<object_source>();
    registered.push("object-source", source);
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents,
                           "#copy { behavior: link-kovd } #ed { behavior: object-source richtext-current-objects }",
                           "<div#copy fillfrom=secret>mine</div><div#ed objects-list='ul'>e</div>",
                           "<p#oN linkto=secret>outer text</p><ul#lN><li>kept</li></ul>");
        const bool reaches = documents.same_origin;
        EXPECT_EQ(shown.text("#copy"), reaches ? "outer text" : "mine") << documents.name;
        EXPECT_EQ(bool(shown["#ed"].behaviors().find("richtext-current-objects")), reaches) << documents.name;
        api::element_send_event(&shown["#ed"], api::behavior_code::selection_changed, nullptr, 0, nullptr);
        shown.flush();
        std::string untouched;
        for (std::size_t outer = 1; outer < documents.urls.size(); ++outer)
            untouched += "kept|";
        EXPECT_EQ(shown.list_texts(), reaches ? "planted|" : untouched) << documents.name;
    }
    registered.remove(*source);
}

/// A behaviour that a served sheet names on a local element looks for its parts as that sheet's, from the moment it is
/// made: beyond its own page it finds nothing, where the same name in the page's own sheet finds the page around it.
TEST(page_origin, looks_for_a_behaviours_parts_as_what_named_it) {
    constexpr std::string_view rule = "#ed { behavior: richtext-current-objects }";
    for (const bool served_sheet : {false, true}) {
        page shown;
        shown.view().make_host_behavior = product_behavior;
        shown.serve("http://pages.example/names.css", rule);
        const std::string link = served_sheet ? "<link rel=stylesheet href='http://pages.example/names.css'>" : "";
        shown.serve("res:inner.htm",
                    document_with_body(served_sheet ? "" : rule, link + "<div#ed objects-list='ul'>e</div>"));
        shown.load(document_with_body("frame { display: block; height: 80px }",
                                      "<ul#outer><li>kept</li></ul><frame src='res:inner.htm'></frame>"));
        shown.flush();
        EXPECT_EQ(bool(shown["#ed"].behaviors().find("richtext-current-objects")), !served_sheet) << served_sheet;
    }
}

/// The flat functions, called for a behaviour of the innermost document and for the host.
TEST(page_origin, ends_every_walk_and_search_of_a_behaviour_at_the_edge_of_its_origin) {
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents, "", "<p#in linkto=x>inner</p>", "<p#oN linkto=x>outer N</p>");
        dom::element& inner_root = *shown["#in"].document();
        dom::element& outer = shown["#o0"];
        const auto outcomes = [&] {
            std::vector<bool> reached;
            api::element_handle found = nullptr;
            api::element_get_parent(&inner_root, &found);
            reached.push_back(found != nullptr);
            found = nullptr;
            api::element_get_nth_child(&shown["#f0"], 0, &found);
            reached.push_back(found != nullptr);
            found = nullptr;
            api::element_select_parent(&shown["#in"], "frame", 0, &found);
            reached.push_back(found != nullptr);
            int matches = 0;
            api::element_select_by_attribute(
                &shown.document(), nullptr, "linkto", nullptr,
                [](api::element_handle, void* count) { return ++*static_cast<int*>(count), false; }, &matches);
            reached.push_back(matches == int(documents.urls.size()));
            const wchar_t* text = nullptr;
            reached.push_back(api::element_get_inner_text(&outer, &text) == api::ok);
            reached.push_back(api::element_set_attribute_by_name(&outer, "planted", L"1") == api::ok);
            reached.push_back(api::element_post_event(&shown["#in"], 0, &outer, 0) == api::ok);
            return reached;
        };
        const std::vector<bool> everything(7, true);
        EXPECT_EQ(outcomes(), everything) << "the host, for " << documents.name;
        set_attribute(outer, "planted", nullptr);
        {
            const api::acting_scope acting(&shown["#in"]);
            EXPECT_EQ(outcomes(), std::vector<bool>(7, documents.same_origin)) << documents.name;
            EXPECT_EQ(product::root_of(&shown["#in"]), documents.same_origin ? &shown.document() : &inner_root)
                << documents.name;
            const api::acting_scope host = api::acting_scope::host();
            EXPECT_EQ(product::root_of(&shown["#in"]), &shown.document()) << "the host within, " << documents.name;
        }
        EXPECT_EQ(outer.attributes.contains(html::attribute_atom("planted")), documents.same_origin) << documents.name;
    }
}

/// The host's procedures act for the host, also when a served page's behaviour set off the event that they hear.
TEST(page_origin, lets_the_host_reach_everything_from_inside_a_behaviours_call) {
    nested_pages shown(nestings()[0], "", "<p#in>inner</p>", "<p#oN>outer</p>");
    struct heard {
        dom::element* inner_root;
        bool reached = false;
    } record{shown["#in"].document()};
    const auto procedure = [](void* tag, api::element_handle, std::uint32_t group, void*) -> BOOL {
        auto& seen = *static_cast<heard*>(tag);
        api::element_handle parent = nullptr;
        if (group == api::event_group::behavior_event && api::element_get_parent(seen.inner_root, &parent) == api::ok)
            seen.reached = seen.reached || parent != nullptr;
        return FALSE;
    };
    shown.view().attach_window_handler(
        *tool::make_handle<api::callback_bridge>("", procedure, &record, api::event_group::behavior_event));
    const api::acting_scope acting(&shown["#in"]);
    api::element_send_event(&shown["#in"], 0, nullptr, 0, nullptr);
    EXPECT_TRUE(record.reached);
}

/// The product form of a served page looks for its target among the frames of its own page alone.
TEST(page_origin, finds_no_target_for_a_served_form_outside_its_page) {
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents, "", "<form#form target=named action=a.htm><input name=a value=1></form>",
                           "<frame#nameN name=named></frame>");
        const api::acting_scope acting(&shown["#form"]);
        const product::element target = product::behavior_form::find_target(&shown["#form"]);
        EXPECT_EQ(target == &shown["#name0"], documents.same_origin) << documents.name;
        EXPECT_TRUE(target == &shown["#form"] || documents.same_origin) << documents.name;
    }
}

/// Ctrl+C in a served page sums up that page, not the title of the local page around it.
TEST(page_origin, serializes_the_title_of_the_behaviours_own_page) {
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents, "", "<div#list><p><b>item</b></p></div>", "<title>Outer N</title>");
        const api::acting_scope acting(&shown["#list"]);
        const std::wstring summary = product::behavior_serialize::summary_of(&shown["#list"]);
        EXPECT_EQ(summary.find(L"Outer") != std::wstring::npos, documents.same_origin) << documents.name;
        EXPECT_NE(summary.find(L"item"), std::wstring::npos) << documents.name;
    }
}

/// What a page names as a file is asked of the shell for local pages alone, and what a served include in a local page
/// names is not.
TEST(page_origin, asks_the_shell_about_files_for_local_pages_only) {
    const struct {
        std::string_view page_url, include_url;
        bool asks;
    } cases[] = {
        {page::default_url, "", true},
        {served_url, "", false},
        {page::default_url, "icons.htm", true},
        {page::default_url, "http://pages.example/icons.htm", false},
    };
    for (const auto& [page_url, include_url, asks] : cases) {
        page shown({40, 40});
        shown.view().make_host_behavior = product_behavior;
        const std::string icon = "<div filename='report.txt'></div>";
        if (!include_url.empty())
            shown.serve(include_url, icon);
        shown.load(document_with_body("div { behavior: shell-icon; width: 40px; height: 40px }",
                                      include_url.empty() ? icon : "<include src='" + std::string(include_url) + "'>"),
                   page_url);
        const int ink = 40 * 40 - shown.paint().count_of(css::rgb(255, 255, 255));
        EXPECT_EQ(ink > 0, asks) << page_url << " " << include_url;
    }
}

/// Keeps the bytes that arrive for its element.
struct data_sink final : product::custom_behavior {
    data_sink() : custom_behavior(api::event_group::data_arrived) {}
    bool on_data_arrived(api::element_handle, api::element_handle, const BYTE* data, std::uint32_t size,
                         std::uint32_t) override {
        received.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string received;
};

/// A URL that a behaviour asks for is judged as the page's own, also through the function by which the host names
/// local files for a served page.
TEST(page_origin, reads_a_local_file_for_a_served_page_only_when_the_host_asks) {
    const scratch_folder files;
    const std::filesystem::path secret = files.write("secret.txt", "FILESECRET");
    const std::wstring url = L"file:///" + secret.generic_wstring();
    auto& registered = product::custom_behavior_list::instance();
    const auto sink = std::make_shared<data_sink>();
    registered.push("data-sink", sink);
    page served;
    served.view().make_host_behavior = product_behavior;
    served.load(document_with_body("p { behavior: data-sink }", "<p>served</p>"), served_url);
    served.flush();
    {
        const api::acting_scope acting(&served["p"]);
        api::element_request_host_data(&served["p"], url.c_str(), api::data_type::element_data, nullptr);
        served.flush();
        EXPECT_EQ(sink->received, "");
    }
    api::element_request_host_data(&served["p"], url.c_str(), api::data_type::element_data, nullptr);
    served.flush();
    EXPECT_EQ(sink->received, "FILESECRET");
    registered.remove(*sink);
}

/// On "write", writes an attribute and a style property of its element and asks for a file for it, through the flat
/// functions; keeps what arrives.
struct element_writer final : product::custom_behavior {
    element_writer() : custom_behavior(api::event_group::method_call | api::event_group::data_arrived) {}
    bool on_script_call(api::element_handle element, const char* name, std::uint32_t, const tool::value*,
                        tool::value&) override {
        if (std::string_view(name) != "write")
            return false;
        api::element_set_attribute_by_name(element, "src", L"pic.png");
        api::element_set_style_attribute(element, "context-menu", L"url(menu.htm)");
        api::element_request_data(element, file_url.c_str(), api::data_type::element_data, nullptr);
        return true;
    }
    bool on_data_arrived(api::element_handle, api::element_handle, const BYTE* data, std::uint32_t size,
                         std::uint32_t) override {
        received.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::wstring file_url;
    std::string received;
};

/// Names the origin of a source in a local page: "local", "pages", "other", or "mixed" for two servers.
std::string origin_name(std::string_view source) {
    if (source.empty() || view::origin::of_url(source).is_local())
        return "local";
    if (view::origin::of_url(source) == view::origin::of_url(served_url))
        return "pages";
    if (view::origin::of_url(source) == view::origin::of_url("http://other.example/"))
        return "other";
    return source == view::mixed_source ? "mixed" : std::string(source);
}

/// What a behaviour writes and asks for through the flat functions is stamped as who acts now, as a script's writes
/// are: as the sheet that named it, and as every script that called it; of two servers, as neither. Only a local
/// page's own code, calling a behaviour that a local sheet named, writes as local and reads a local file.
TEST(page_origin, stamps_a_behaviours_writes_as_what_named_it_and_every_caller) {
    const scratch_folder files;
    const std::filesystem::path secret = files.write("secret.txt", "FILESECRET");
    auto& registered = product::custom_behavior_list::instance();
    const auto writer = std::make_shared<element_writer>();
    writer->file_url = L"file:///" + secret.generic_wstring();
    registered.push("element-writer", writer);
    const struct {
        const char* name;
        const char* sheet_url;  ///< Of the sheet that names the behaviour; empty for the page's own.
        const char* caller_url; ///< Of the include whose script calls it; empty for the page's own script.
        const char* stamped;
    } cases[] = {
        {"a local page's own code", "", "", "local"},
        {"a local sheet of another file", "style.css", "", "local"},
        {"a served sheet on a local element", "http://pages.example/style.css", "", "pages"},
        {"a served include calling a local behaviour", "", "http://pages.example/part.htm", "pages"},
        {"a served include calling another server's behaviour", "http://other.example/style.css",
         "http://pages.example/part.htm", "mixed"},
    };
    for (const auto& [name, sheet_url, caller_url, stamped] : cases) {
        writer->received.clear();
        page shown;
        shown.view().make_host_behavior = product_behavior;
        const std::string naming = "#w { behavior: element-writer }";
        const std::string call = "assigned!: $1(#w).write();";
        std::string head, body = "<div#w/>";
        if (*sheet_url) {
            shown.serve(sheet_url, naming);
            head = "<link rel=stylesheet href='" + std::string(sheet_url) + "'>";
        }
        if (*caller_url) {
            shown.serve(caller_url, "<div style='" + call + "'></div>");
            body += "<include src='" + std::string(caller_url) + "'></include>";
        } else {
            body += "<div#go/>";
        }
        shown.load_body((*sheet_url ? "" : naming) + (*caller_url ? "" : " #go { " + call + " }"), head + body);
        shown.flush();
        dom::element& written = shown["#w"];
        ASSERT_EQ(written.attributes.get_narrow(html::attr::src), "pic.png") << name;
        EXPECT_EQ(origin_name(written.attribute_source(html::attr::src).view()), stamped) << name;
        EXPECT_EQ(origin_name(written.computed_style().context_menu_source.view()), stamped) << name;
        EXPECT_EQ(writer->received, std::string(stamped) == "local" ? "FILESECRET" : "") << name;
    }
    registered.remove(*writer);
}

/// Whoever calls a flat function that writes or clears attributes is their writer, the host too: the last writer
/// gives the value, while the element stays as of the least of all that wrote it. What served code writes or takes
/// away of a local tab index leaves the page's own in force for the user's Tab, and a later local write replaces it.
TEST(page_origin, records_the_caller_of_every_flat_attribute_write_as_its_writer) {
    enum class caller { host, local, served };
    enum class change { set, remove, clear };
    struct step {
        caller by;
        change what;
    };
    const struct {
        const char* name;
        std::vector<step> steps;
        const char* giver;
        const char* markup;
        int tab_index;
    } cases[] = {
        {"served set", {{caller::served, change::set}}, "pages", "pages", 0},
        {"served clear", {{caller::served, change::clear}}, "pages", "pages", 0},
        {"served remove", {{caller::served, change::remove}}, "pages", "pages", 0},
        {"served, then the host", {{caller::served, change::set}, {caller::host, change::set}}, "local", "pages", 3},
        {"served, then local code", {{caller::served, change::set}, {caller::local, change::set}}, "local", "pages", 3},
        {"served, then the host clears",
         {{caller::served, change::set}, {caller::host, change::clear}},
         "local",
         "pages",
         dom::no_tab_index},
        {"the host, then served", {{caller::host, change::set}, {caller::served, change::set}}, "pages", "pages", 3},
        {"the host clears", {{caller::host, change::clear}}, "local", "local", dom::no_tab_index},
    };
    for (const auto& [name, steps, giver, markup, tab_index] : cases) {
        page shown;
        shown.load_body("", "<p#p tabindex=0 role=x>p</p><p#code>code</p>");
        shown.flush();
        dom::element& p = shown["#p"];
        for (const auto& [by, what] : steps) {
            // A behaviour of another element, which a served sheet or the page's own named.
            std::optional<api::acting_scope> acting;
            if (by != caller::host)
                acting.emplace(&shown["#code"], by == caller::served ? served_url : std::string_view());
            if (what == change::clear)
                api::element_clear_attributes(&p);
            else
                set_attribute(p, "tabindex", what == change::set ? (by == caller::served ? L"-1" : L"3") : nullptr);
        }
        EXPECT_EQ(origin_name(p.attribute_giver(html::attr::tabindex).view()), giver) << name;
        EXPECT_EQ(origin_name(p.markup_source().view()), markup) << name;
        EXPECT_EQ(p.tab_index(), tab_index) << name;
    }
}

/// A copy that served code makes of a local element is made by that code as well; the host's and local code's copies
/// are as local as what they copy.
TEST(page_origin, makes_a_copy_as_of_the_code_that_copies) {
    for (const bool served : {true, false}) {
        page shown;
        shown.load_body("", "<div#d><p#p tabindex=0>p</p></div>");
        shown.flush();
        const api::acting_scope acting(&shown["#d"], served ? served_url : std::string_view());
        api::element_handle copy = nullptr;
        ASSERT_EQ(api::element_clone(&shown["#d"], &copy), api::ok);
        const tool::handle<dom::element> held(copy);
        api::element_unuse(copy);
        for (dom::element* made : {held.get(), held->child_at(0)})
            EXPECT_EQ(origin_name(made->maker_source().view()), served ? "pages" : "local") << served;
    }
}

/// A role that served code took away from a local button stays in force for the button alone: a copy that the same
/// code makes of it is its own markup, and has no role; a copy that local code makes keeps the page's role in force.
TEST(page_origin, gives_a_copy_no_setting_that_the_copier_took_away) {
    for (const bool served : {true, false}) {
        page shown;
        shown.load_body("", "<div#d><p#ok role=default-button tabindex=0>ok</p></div><p#code>code</p>");
        shown.flush();
        {
            const api::acting_scope taking(&shown["#code"], served_url);
            for (const char* name : {"role", "tabindex"})
                ASSERT_EQ(api::element_set_attribute_by_name(&shown["#ok"], name, nullptr), api::ok);
        }
        const api::acting_scope copying(&shown["#code"], served ? served_url : std::string_view());
        api::element_handle copy = nullptr;
        ASSERT_EQ(api::element_clone(&shown["#d"], &copy), api::ok);
        const tool::handle<dom::element> held(copy);
        api::element_unuse(copy);
        dom::element& button = *held->child_at(0);
        const std::optional<tool::ustring> role = button.input_attribute(html::attr::role).text;
        EXPECT_EQ(role ? role->to_utf8() : "none", served ? "none" : "default-button") << served;
        EXPECT_EQ(button.input_attribute(html::attr::tabindex).text.has_value(), !served) << served;
    }
}

/// An access key takes the user's key to its element as what may act for that element gave it: a served include that
/// takes a local button's key away, or changes it, leaves the page's key in force and gives none of its own; a local
/// include changes it as the page's own code would.
TEST(page_origin, takes_access_keys_as_what_may_act_for_their_element_gave_them) {
    const struct {
        bool served;
        const char* writing;
        int key;
        bool clicks;
    } cases[] = {
        {true, "0", 'S', true},
        {true, "$1(#save).accesskey = self.none", 'S', true},
        {true, "$1(#save).accesskey = \"!T\"", 'S', true},
        {true, "$1(#save).accesskey = \"!T\"", 'T', false},
        {true, "$1(#other).accesskey = \"!T\"", 'T', false},
        {false, "$1(#save).accesskey = self.none", 'S', false},
        {false, "$1(#save).accesskey = \"!T\"", 'S', false},
        {false, "$1(#save).accesskey = \"!T\"", 'T', true},
    };
    css::install_script_runner();
    for (const auto& [served, writing, key, clicks] : cases) {
        page shown;
        shown.view().make_host_behavior = product_behavior;
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<div style='assigned!: self.start-timer(20); timer!: " + std::string(writing) +
                                     ", cancel;'></div>");
        shown.load_body("html { behavior: accesskeys }",
                        "<include src='" + include_url +
                            "'></include><input#local><p#save accesskey='!S'>save</p><p#other>o</p>");
        shown.flush();
        std::vector<std::string> clicked;
        for (const char* button : {"#save", "#other"}) {
            spy::on(shown[button]).method = [&clicked](dom::element& self, behavior::method_call& call) {
                if (call.kind != behavior::method_kind::click)
                    return false;
                clicked.push_back(name_of(&self));
                return true;
            };
        }
        shown.advance(200);
        shown.focus("#local");
        shown.press(key);
        EXPECT_EQ(clicked, clicks ? std::vector<std::string>{"save"} : std::vector<std::string>{})
            << writing << (served ? " served" : " local") << " " << char(key);
    }
}

/// To a behaviour of a served page, a local window is no window: it may neither name its elements, nor listen to it,
/// nor replace its document.
TEST(page_origin, leaves_a_local_window_alone_for_a_served_behaviour) {
    page served;
    served.load(document_with_body("", "<p>served</p>"), served_url);
    live_window window("", "<p#mine>mine</p>");
    const std::string other = document_with_body("", "<p#theirs>theirs</p>");
    const auto bytes = reinterpret_cast<const BYTE*>(other.data());
    const auto listener = [](void*, api::element_handle, std::uint32_t, void*) -> BOOL { return FALSE; };
    const auto outcomes = [&] {
        api::element_handle root = nullptr;
        api::window_get_root_element(window.handle(), &root);
        return std::vector<bool>{
            root != nullptr,
            api::window_attach_event_handler(window.handle(), listener, nullptr, api::event_group::key) == api::ok,
            api::window_load_html_with_base(window.handle(), bytes, UINT(other.size()), L"")};
    };
    {
        const api::acting_scope acting(&served["p"]);
        EXPECT_EQ(outcomes(), std::vector<bool>(3, false));
    }
    EXPECT_NO_THROW(window["#mine"]);
    EXPECT_EQ(outcomes(), std::vector<bool>(3, true));
    EXPECT_NO_THROW(window["#theirs"]);
}

/// What a behaviour reads of an element's whole content takes in the documents of its frames: of a frame that shows a
/// page of another origin, the behaviour reads nothing, as the host reads everything.
TEST(page_origin, reads_no_text_of_a_frame_of_another_origin_for_a_behaviour) {
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents, "", "<p#in>INNER</p>", "<p#oN>outer N</p>");
        const auto texts = [&] {
            const wchar_t* text = nullptr;
            const char* markup = nullptr;
            const char* utf8 = nullptr;
            tool::value value;
            api::element_get_inner_text(&shown["#f0"], &text);
            api::element_get_html(&shown["body"], &markup, true);
            api::element_get_text_utf8(&shown["body"], &utf8);
            api::element_get_value(&shown["#f0"], &value);
            const std::wstring summary = product::behavior_serialize::summary_of(&shown["body"]);
            const auto holds = [](std::wstring_view seen) { return seen.find(L"INNER") != seen.npos; };
            return std::vector<bool>{holds(text ? text : L""),
                                     std::string_view(markup ? markup : "").find("INNER") != std::string_view::npos,
                                     std::string_view(utf8 ? utf8 : "").find("INNER") != std::string_view::npos,
                                     holds(value.to_text().c_str()), holds(summary)};
        };
        EXPECT_EQ(texts(), std::vector<bool>(5, true)) << "the host, for " << documents.name;
        const api::acting_scope acting(&shown["#o0"]);
        EXPECT_EQ(texts(), std::vector<bool>(5, documents.same_origin)) << documents.name;
    }
}

/// Closing the popup that holds a behaviour's element climbs no further than its own page: a served page in a frame of
/// a local popup does not close that popup.
TEST(page_origin, closes_no_popup_of_another_origin_around_a_behaviours_page) {
    for (const nesting& documents : nestings()) {
        nested_pages shown(documents, "", "<p#in>inner</p>", "<p#oN>outer N</p>");
        dom::element& outer_body = shown["body"];
        outer_body.store_state(dom::element_state::popup);
        {
            const api::acting_scope acting(&shown["#in"]);
            api::element_hide_popup(&shown["#in"]);
        }
        EXPECT_EQ(outer_body.has_state(dom::element_state::popup), !documents.same_origin) << documents.name;
        outer_body.store_state(dom::element_state::popup);
        api::element_hide_popup(&shown["#in"]);
        EXPECT_FALSE(outer_body.has_state(dom::element_state::popup)) << "the host, for " << documents.name;
    }
}

} // namespace
} // namespace test
