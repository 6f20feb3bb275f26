/*
 * Finds the method that a script calls by its name and exact argument count, and carries it out on
 * the editor. The call travels as one bundle of references to the function of the matching table
 * entry. That function's bool tells whether the call was taken, while the script's answer goes
 * into the result, which is left untouched where there is nothing to tell. Plain text has a table
 * of its own, searched before the one for formatted text. Commands run from here carry the calling
 * script's origin, and methods that read or write files, or paste, first ask whether that origin
 * may.
 */
#include "richtext/behaviors/script_methods.h"

#include "richtext/behaviors/richtext_behavior.h"
#include "richtext/behaviors/tools_behavior.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "richtext/editing/selection.h"
#include "richtext/editing/table_editing.h"
#include "view/data_request.h"
#include "view/document.h"
#include "view/origin.h"
#include "view/view.h"

namespace richtext {
namespace {

// What one call works on. It owns nothing: the references and the span hold only while the entry
// point that built it is running, so a copy must not be kept. The table functions index the
// arguments unchecked, because dispatch has already matched their count.
struct call {
    richtext_behavior& editor;
    view::view& view;
    dom::element& element;
    std::span<const tool::value> arguments;
    tool::value& result;

    tool::string narrow_argument(int index) const { return arguments[index].to_text().to_utf8(); }
    /// A path, with or without "file://".
    tool::string path_argument() const {
        tool::string path = narrow_argument(0);
        return path.view().starts_with("file://") ? tool::string(path.view().substr(7)) : path;
    }
    /// A press whose script called the method leaves the keys with the editor, as one that runs a command of the tool
    /// bar does; where the script may not move the focus so, the press places it as ever.
    void give_focus_back() const {
        if (view.may_focus(&element)) {
            view.set_focus(&element);
            // Marks the focus as placed, so that the press which led to this call does not move it
            // on to something else.
            view.focus_moved = true;
        }
    }
    /// Issued by the calling script, whose origin the command is judged by.
    bool run(command code, command_argument argument = {}) const {
        // Overwrites whatever issuer the argument came with, so a table function cannot run a
        // command under another origin. A null issuer stands for the host.
        argument.issuer = editor.calling_origin();
        return execute(editor, code, argument);
    }
    /// A command that a page's button runs through its script gives the keys back to the editor afterwards, as one
    /// that a button of the tool bar runs does.
    bool run_and_give_focus_back(command code, command_argument argument = {}) const {
        // The answer is the command's own. The focus goes back to the editor whether or not the
        // command did anything.
        const bool done = run(code, argument);
        give_focus_back();
        return done;
    }
};

// One row of a method table. A name may stand in several rows with different counts, and these may
// do different things: "indentPlus" with one argument indents, with none it asks whether indenting
// is possible.
struct method {
    std::string_view name;
    int argument_count;
    bool (*run)(const call& on);
};

/// Whether the code that makes the call may use what reaches beyond its document: judged by the origin of the
/// calling script, whatever document the editor is in.
bool may_use(const call& on, view::capability what) {
    return view::may_use(on.editor.calling_origin(), what);
}

// The match is exact, and a keyword that is not in the list embeds no images.
embedding_level level_of(std::wstring_view keyword) {
    constexpr std::pair<std::wstring_view, embedding_level> levels[] = {
        {L"emit-pasted-images", embedding_level::pasted},
        {L"emit-local-images", embedding_level::local},
        {L"emit-all-images", embedding_level::all},
    };
    for (const auto& [name, level] : levels) {
        if (name == keyword)
            return level;
    }
    return embedding_level::none;
}

// The base is what the one-argument form leaves empty. The method counts as taken even if the load
// fails; the script reads the failure from the result.
bool load_html(const call& on, std::string_view base) {
    const tool::string bytes = on.arguments[0].to_text().to_utf8();
    on.result = tool::value(load_html_buffer(on.editor, bytes.view(), base, true));
    return true;
}

// Without a document the call still counts as taken, and the result stays unset.
bool save_html(const call& on, std::wstring_view base, embedding_level level) {
    if (!on.editor.document())
        return true;
    const tool::string html = document_html(on.editor, base, level);
    on.result = tool::value(tool::ustring::from_utf8(html.view()));
    return true;
}

/// A true argument runs the command, a false one asks whether it could run.
bool run_or_ask(const call& on, command code, std::wstring_view name) {
    // The name must be one that find_command_name knows, since the pointer is used without a
    // check. Asking changes neither the document nor the focus; only running gives the focus back.
    if (on.arguments[0].to_bool()) {
        on.result = tool::value(on.run(code));
        on.give_focus_back();
    } else {
        on.result = tool::value(state_of_command(on.editor, *find_command_name(name)).enabled);
    }
    return true;
}

/// The attributes of a map's items that are defined, by their keys.
dom::attribute_list attributes_from_map(const tool::value& map) {
    dom::attribute_list attributes;
    map.visit([&](const tool::value& key, const tool::value& item) {
        // An undefined item is skipped rather than written as text, so a script can leave an
        // attribute out by giving it no value.
        if (!item.is_undefined())
            attributes.set(dom::attribute_name_atom(key.to_text().to_utf8().view()), item.to_text());
        return true;
    });
    return attributes;
}

// The tag name must be a string, and the attributes a map or undefined. Other types make the
// caller refuse the call.
bool has_format_arguments(const call& on) {
    return on.arguments[0].is_string() && (on.arguments[1].is_map() || on.arguments[1].is_undefined());
}

// Turns a block name into its command, so {"h2", map} runs heading_2 with the map's attributes.
// List names are written with their item, as "ul/li"; a bare "ul" is not found and the call is
// refused.
bool set_block(const call& on) {
    constexpr std::pair<std::wstring_view, command> blocks[] = {
        {L"p", command::paragraph},          {L"h1", command::heading_1},
        {L"h2", command::heading_2},         {L"h3", command::heading_3},
        {L"h4", command::heading_4},         {L"h5", command::heading_5},
        {L"h6", command::heading_6},         {L"pre", command::toggle_preformatted},
        {L"ul/li", command::unordered_list}, {L"ol/li", command::ordered_list},
    };
    if (!has_format_arguments(on))
        return false;
    const auto found =
        std::ranges::find(blocks, on.arguments[0].as_text(), &std::pair<std::wstring_view, command>::first);
    if (found == std::end(blocks))
        return false;
    // The command gets a pointer to this local list, so the list has to live until the run below
    // has returned.
    const dom::attribute_list attributes = attributes_from_map(on.arguments[1]);
    return on.run_and_give_focus_back(found->second, {.attributes = &attributes});
}

// Shared by "setForeSpan" and "setBackSpan", which differ only in the command, and so in which of
// the two inline formats is toggled. Only tags of the phrase category are accepted.
bool set_span(const call& on, command code) {
    if (!has_format_arguments(on) || !on.editor.document())
        return false;
    const tag id = tag_id(on.arguments[0].to_text().to_utf8().view());
    if (tag_category(id) != category::phrase)
        return false;
    // The command takes a number, not a tag: the document gives the index that stands for this tag
    // with these attributes. It belongs to this document, which is why a document is required
    // above.
    const int entry = on.editor.document()->format_index(id, attributes_from_map(on.arguments[1]));
    return on.run_and_give_focus_back(code, {.value = entry});
}

// Takes the map that "save" makes. When the argument is no map, or its "html" is no string, the
// editor is left with a blank document and the call answers false; the former content is not kept.
bool load_map(const call& on) {
    const tool::value& saved = on.arguments[0];
    const tool::value html = saved.is_map() ? saved.find_item(tool::value(L"html")) : tool::value();
    if (!html.is_string()) {
        load_blank(on.editor);
        return false;
    }
    const tool::value resources = saved.find_item(tool::value(L"resources"));
    // Has to be set before the load, since the document asks for its images while it is being
    // loaded.
    if (resources.is_map() && resources.item_count() > 0)
        on.editor.set_pending_resources(resources);
    const tool::string bytes = html.to_text().to_utf8();
    const bool loaded = load_html_buffer(on.editor, bytes.view(), {}, true);
    // Cleared whether or not the load succeeded, so that a later load does not find the resources
    // of this one.
    on.editor.set_pending_resources({});
    on.result = tool::value(loaded);
    return true;
}

// Keys of the saved map carry the name unit; the URL keys of the resources carry the url unit
// instead.
tool::value name_key(std::wstring_view name) {
    return tool::value(tool::ustring(name), tool::value_unit::name);
}

/// One image of the document with its bytes, or undefined when it has no encoded form, or when the caller may not have
/// its bytes (`editor::may_give_image`).
tool::value resource_entry(const richtext_behavior& editor, document& whole, const tool::string& url) {
    gfx::image* image = whole.find_image(url.view());
    if (!image || !editor.may_give_image(url))
        return {};
    const gfx::encoded_image encoded = image->encoded_bytes();
    // An image without bytes or without a content type has no usable entry, as the type is one of
    // the items written below.
    if (encoded.bytes.empty() || !encoded.mime_type || !*encoded.mime_type)
        return {};
    tool::value entry = tool::value::make_map();
    entry.set_item(name_key(L"data"), tool::value::make_bytes(encoded.bytes));
    entry.set_item(name_key(L"content-type"), tool::value(tool::ustring::from_ansi(encoded.mime_type)));
    entry.set_item(name_key(L"content-disposition"),
                   tool::value(tool::ustring::from_utf8(image->url().view()), tool::value_unit::url));
    entry.set_item(name_key(L"id"), tool::value(tool::ustring::from_utf8(image->id().view())));
    return entry;
}

/// The document with the images that it refers to, which "load" takes back.
bool save_map(const call& on) {
    // With no document, or with markup that comes out empty, the result stays unset instead of
    // holding an empty map.
    document* whole = on.editor.document();
    if (!whole)
        return true;
    const tool::string html = document_html(on.editor);
    if (html.empty())
        return true;
    tool::value saved = tool::value::make_map();
    saved.set_item(name_key(L"html"), tool::value(tool::ustring::from_utf8(html.view())));
    // Must come before the loop, because each entry records its image's id.
    whole->assign_resource_ids();
    tool::value resources = tool::value::make_map();
    const std::vector<tool::string> urls = whole->resource_urls();
    // Keyed as the saved markup names them, which is what the document asks for when it is loaded back.
    for (auto url = urls.rbegin(); url != urls.rend(); ++url) {
        const tool::string named = whole->base_url().relative_to(tool::url(*url));
        resources.set_item(tool::value(tool::ustring::from_utf8(named.view()), tool::value_unit::url),
                           resource_entry(on.editor, *whole, *url));
    }
    saved.set_item(name_key(L"resources"), resources);
    on.result = saved;
    return true;
}

// The opposite of attributes_from_map: atoms become names again, and the values stay text.
tool::value map_from_attributes(const dom::attribute_list& attributes) {
    tool::value map = tool::value::make_map();
    for (const dom::attribute_pair& pair : attributes)
        map.set_item(tool::value(tool::ustring::from_utf8(html::attribute_name(pair.atom)), tool::value_unit::name),
                     tool::value(pair.text));
    return map;
}

/// Kind 0 the page, 1 an image, 32 a table, 64 a cell and 128 a rule; anything else has none.
dom::attribute_list object_attributes(richtext_behavior& editor, int kind) {
    document* whole = editor.document();
    if (!whole)
        return {};
    if (kind == 0)
        return whole->export_page_attributes();
    constexpr context kinds[] = {context::image, context::table, context::cell, context::rule};
    // The number is the value of the context enumerator itself. Only a single listed kind matches,
    // so 33, which is 1 and 32 together, gives an empty list.
    const auto found = std::ranges::find(kinds, context(kind));
    if (found == std::end(kinds))
        return {};
    // A cell goes through its own function, which may have no answer; that becomes an empty list,
    // as does an object that is not at the caret.
    if (*found == context::cell)
        return current_cell_attributes(editor).value_or(dom::attribute_list());
    const element* object = current_object(editor, *found);
    return object ? object->get_attributes() : dom::attribute_list();
}

/// Indenting is offered where block commands are.
bool can_indent(richtext_behavior& editor) {
    // The same condition as blocks_allowed in state_of_command, so that scripts and the tool bar
    // agree. A change to one belongs in the other too.
    const block_formats& blocks = editor.cached_block_formats();
    return editor.is_editable() && editor.selection().mode() != selection_mode::cells && !blocks.preformatted;
}

// The functions are lambdas without captures, which is what lets the table be constexpr and hold
// plain function pointers; all they need comes through the call.
constexpr method formatted_methods[] = {
    {"undo", 1, [](const call& on) { return run_or_ask(on, command::undo, L"richtext:undo"); }},
    {"redo", 1, [](const call& on) { return run_or_ask(on, command::redo, L"richtext:redo"); }},
    {"copy", 1, [](const call& on) { return run_or_ask(on, command::copy, L"richtext:copy"); }},
    {"cut", 1, [](const call& on) { return run_or_ask(on, command::cut, L"richtext:cut"); }},
    {"paste", 1,
     [](const call& on) {
         // A script without the clipboard capability is refused even when it only asks whether
         // pasting is possible.
         return may_use(on, view::capability::clipboard) && run_or_ask(on, command::paste, L"richtext:paste");
     }},
    {"selectAll", 1,
     [](const call& on) {
         // Running answers with the command's own outcome and sets no result; asking sets the
         // result and is always taken.
         if (on.arguments[0].to_bool())
             return on.run(command::select_all);
         on.result = tool::value(on.editor.document() != nullptr && is_all_selected(on.editor));
         return true;
     }},
    {"load", 1, load_map},
    {"blockType", 1,
     [](const call& on) {
         if (on.arguments[0].is_string()) {
             on.give_focus_back();
             return true;
         }
         // An unknown tag means that no single block type can be named, and the result stays
         // unset.
         const tag block = on.editor.cached_block_formats().block;
         if (block != tag::unknown)
             on.result = tool::value(tool::ustring::from_ansi(tag_name(block)));
         return true;
     }},
    {"insert", 1,
     [](const call& on) {
         // Any argument that is not a string turns the call into a question: markup can be
         // inserted unless table cells are selected.
         if (!on.arguments[0].is_string()) {
             on.result = tool::value(on.editor.selection().mode() != selection_mode::cells);
             return true;
         }
         // The command sees only a view of this string, so it must outlive the run.
         const tool::string markup = on.arguments[0].to_text().to_utf8();
         on.result = tool::value(on.run(command::insert_html, {.html = markup.view()}));
         on.give_focus_back();
         return true;
     }},
    {"showRulers", 1,
     [](const call& on) {
         on.editor.show_rulers(on.arguments[0].to_bool());
         return true;
     }},
    {"indentPlus", 1, [](const call& on) { return on.run_and_give_focus_back(command::increase_indent); }},
    {"indentMinus", 1, [](const call& on) { return on.run_and_give_focus_back(command::decrease_indent); }},
    {"indentPlus", 0,
     [](const call& on) {
         if (can_indent(on.editor))
             on.result = tool::value(true);
         return true;
     }},
    {"indentMinus", 0,
     [](const call& on) {
         // Where indenting is not offered the result stays unset; where it is, the result tells
         // whether the block can go further out, and may be false.
         if (can_indent(on.editor))
             on.result = tool::value(on.editor.cached_block_formats().outdentable);
         return true;
     }},
    {"setBlock", 2, set_block},
    {"save", 0, save_map},
    {"getCurrentObjectAttributes", 1,
     [](const call& on) {
         on.result = map_from_attributes(object_attributes(on.editor, on.arguments[0].to_int()));
         return true;
     }},
    {"setForeSpan", 2, [](const call& on) { return set_span(on, command::toggle_format_a); }},
    {"setBackSpan", 2, [](const call& on) { return set_span(on, command::toggle_format_b); }},
    {"loadHTML", 1, [](const call& on) { return load_html(on, {}); }},
    {"loadHTML", 2, [](const call& on) { return load_html(on, on.narrow_argument(1).view()); }},
    {"loadFile", 1,
     [](const call& on) {
         // Judged before the path is looked at. The refusal returns false, as a call to an unknown
         // method does.
         if (!may_use(on, view::capability::files))
             return false;
         on.result = tool::value(load_file_url(on.editor, on.path_argument().view()));
         return true;
     }},
    {"saveFile", 1,
     [](const call& on) {
         if (!may_use(on, view::capability::files))
             return false;
         on.result = tool::value(save_file(on.editor, on.path_argument(), true));
         return true;
     }},
    {"saveHTML", 0, [](const call& on) { return save_html(on, {}, embedding_level::none); }},
    {"saveHTML", 2,
     [](const call& on) {
         return save_html(on, on.arguments[0].to_text().view(), level_of(on.arguments[1].to_text().view()));
     }},
    {"savePlainText", 0,
     [](const call& on) {
         // Unlike "saveHTML", this gives an empty string and not an unset result when there is no
         // document.
         on.result = tool::value(on.editor.document() ? plain_text(*on.editor.document()) : tool::ustring());
         return true;
     }},
    {"readOnly", 0,
     [](const call& on) {
         on.result = tool::value(behavior::is_read_only(on.element));
         return true;
     }},
    {"readOnly", 1,
     [](const call& on) {
         on.element.drop_style(false);
         if (on.arguments[0].to_bool())
             on.element.set_state(on.view, dom::element_state::read_only);
         else
             on.element.clear_state(on.view, dom::element_state::read_only);
         return true;
     }},
    {"getCurrentObjects", 0,
     [](const call& on) {
         const std::vector<tool::ustring> names = current_object_names(on.editor);
         // No objects at the caret leaves the result unset; the script does not get an empty
         // array.
         if (names.empty())
             return true;
         tool::value list = tool::value::make_array();
         for (const tool::ustring& name : names)
             list.push(tool::value(name));
         on.result = list;
         return true;
     }},
};

// An end offset of 268435455, used where the script gives no end, so that the selection runs from
// the start to the end of the text.
constexpr int whole_text = 0xFFFFFFF;

bool insert_plain(const call& on, bool at_end) {
    if (!on.editor.history() || !on.editor.document())
        return true;
    // The caret moves first because insert_text works at the selection; this is all that sets
    // "appendText" apart from "insertText".
    if (at_end)
        move_caret(on.editor, caret_move::document_end);
    on.result = tool::value(insert_text(on.editor, on.arguments[0].to_text().view()));
    on.give_focus_back();
    return true;
}

// No value without a document, which the callers turn into an unset result.
std::optional<int> offset_of(richtext_behavior& target, bool end) {
    document* whole = target.document();
    if (!whole)
        return std::nullopt;
    const selection& current = target.selection();
    return position_to_offset(*whole, end ? current.end() : current.start());
}

constexpr method plain_methods[] = {
    {"selectionStart", 0,
     [](const call& on) {
         if (const std::optional<int> offset = offset_of(on.editor, false))
             on.result = tool::value(*offset);
         return true;
     }},
    {"selectionEnd", 0,
     [](const call& on) {
         if (const std::optional<int> offset = offset_of(on.editor, true))
             on.result = tool::value(*offset);
         return true;
     }},
    {"selectionText", 0,
     [](const call& on) {
         if (on.editor.document())
             on.result = tool::value(selected_plain_text(on.editor));
         return true;
     }},
    {"setSelection", 0,
     [](const call& on) {
         select_offsets(on.editor, 0, whole_text);
         return true;
     }},
    {"setSelection", 1,
     [](const call& on) {
         select_offsets(on.editor, on.arguments[0].to_int(), whole_text);
         return true;
     }},
    {"setSelection", 2,
     [](const call& on) {
         select_offsets(on.editor, on.arguments[0].to_int(), on.arguments[1].to_int(whole_text));
         return true;
     }},
    {"insertText", 1, [](const call& on) { return insert_plain(on, false); }},
    {"appendText", 1, [](const call& on) { return insert_plain(on, true); }},
};

// The first row with the right name and count wins. "saveHTML" with one argument matches neither
// its row for 0 nor that for 2, and counts as not found. The flag is needed because a method that
// was found may itself answer false.
bool dispatch(std::span<const method> table, const call& on, std::string_view name, bool& found) {
    for (const method& entry : table) {
        if (entry.name == name && entry.argument_count == static_cast<int>(on.arguments.size())) {
            found = true;
            return entry.run(on);
        }
    }
    found = false;
    return false;
}

} // namespace

bool call_script_method(richtext_behavior& target, view::view& view, dom::element& element, std::string_view name,
                        std::span<const tool::value> arguments, tool::value& result) {
    bool found = false;
    return dispatch(formatted_methods, {target, view, element, arguments, result}, name, found);
}

bool call_plain_text_method(richtext_behavior& target, view::view& view, dom::element& element, std::string_view name,
                            std::span<const tool::value> arguments, tool::value& result) {
    bool found = false;
    // The fallback depends on the flag, not on the answer: a plain-text method that was found and
    // answered false is not looked up again in the other table.
    const bool answer = dispatch(plain_methods, {target, view, element, arguments, result}, name, found);
    return found ? answer : call_script_method(target, view, element, name, arguments, result);
}

} // namespace richtext
