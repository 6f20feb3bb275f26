#include "dom/dictionary.h"

#include "dom/style.h"
#include "tool/shared_table.h"

#include <vector>

namespace html {
namespace {

using dom::content_kind;

struct tag_record {
    std::string_view name;
    display_model model;
    content_kind kind;
};

/// In the order of `html::tag`.
constexpr tag_record built_in_tags[] = {
    {"$unknown$", display_model::inline_, content_kind::text_flow},
    {"_unknown", display_model::inline_, content_kind::text_flow},
    {"tt", display_model::inline_, content_kind::text_flow},
    {"i", display_model::inline_, content_kind::text_flow},
    {"b", display_model::inline_, content_kind::text_flow},
    {"u", display_model::inline_, content_kind::text_flow},
    {"strike", display_model::inline_, content_kind::text_flow},
    {"s", display_model::inline_, content_kind::text_flow},
    {"del", display_model::inline_, content_kind::text_flow},
    {"big", display_model::inline_, content_kind::text_flow},
    {"small", display_model::inline_, content_kind::text_flow},
    {"sub", display_model::inline_, content_kind::text_flow},
    {"sup", display_model::inline_, content_kind::text_flow},
    {"em", display_model::inline_, content_kind::text_flow},
    {"strong", display_model::inline_, content_kind::text_flow},
    {"dfn", display_model::inline_, content_kind::text_flow},
    {"code", display_model::inline_, content_kind::text_flow},
    {"samp", display_model::inline_, content_kind::text_flow},
    {"kbd", display_model::inline_, content_kind::text_flow},
    {"var", display_model::inline_, content_kind::text_flow},
    {"cite", display_model::inline_, content_kind::text_flow},
    {"br", display_model::inline_, content_kind::text_flow},
    {"input", display_model::inline_block, content_kind::control},
    {"button", display_model::inline_block, content_kind::control},
    {"select", display_model::inline_block, content_kind::control},
    {"textarea", display_model::inline_block, content_kind::control},
    {"htmlarea", display_model::block, content_kind::control},
    {"richtext", display_model::block, content_kind::control},
    {"plaintext", display_model::block, content_kind::control},
    {"p", display_model::block, content_kind::text_flow},
    {"text", display_model::block, content_kind::text_flow},
    {"ul", display_model::block, content_kind::block},
    {"ol", display_model::block, content_kind::block},
    {"dl", display_model::block, content_kind::block},
    {"dir", display_model::block, content_kind::block},
    {"menu", display_model::block, content_kind::block},
    {"pre", display_model::block, content_kind::block},
    {"div", display_model::block, content_kind::block},
    {"center", display_model::block, content_kind::block},
    {"blockquote", display_model::block, content_kind::block},
    {"dd", display_model::block, content_kind::block},
    {"dt", display_model::block, content_kind::text_flow},
    {"li", display_model::block, content_kind::block},
    {"form", display_model::block, content_kind::block},
    {"hr", display_model::block, content_kind::rule},
    {"table", display_model::block, content_kind::table},
    {"h1", display_model::block, content_kind::text_flow},
    {"h2", display_model::block, content_kind::text_flow},
    {"h3", display_model::block, content_kind::text_flow},
    {"h4", display_model::block, content_kind::text_flow},
    {"h5", display_model::block, content_kind::text_flow},
    {"h6", display_model::block, content_kind::text_flow},
    {"address", display_model::block, content_kind::text_flow},
    {"a", display_model::inline_, content_kind::text_flow},
    {"img", display_model::inline_block, content_kind::image},
    {"font", display_model::inline_, content_kind::text_flow},
    {"basefont", display_model::none, content_kind::text_flow},
    {"map", display_model::none, content_kind::block},
    {"area", display_model::none, content_kind::block},
    {"html", display_model::block, content_kind::block},
    {"body", display_model::block, content_kind::block},
    {"head", display_model::none, content_kind::block},
    {"td", display_model::block, content_kind::cell},
    {"th", display_model::block, content_kind::cell},
    {"tbody", display_model::block, content_kind::block},
    {"thead", display_model::block, content_kind::block},
    {"tfoot", display_model::block, content_kind::block},
    {"caption", display_model::block, content_kind::text_flow},
    {"tr", display_model::inline_, content_kind::row},
    {"title", display_model::none, content_kind::text_flow},
    {"isindex", display_model::none, content_kind::control},
    {"base", display_model::none, content_kind::text_flow},
    {"style", display_model::none, content_kind::text_flow},
    {"meta", display_model::none, content_kind::text_flow},
    {"link", display_model::none, content_kind::text_flow},
    {"script", display_model::none, content_kind::script},
    {"option", display_model::block, content_kind::block},
    {"optgroup", display_model::block, content_kind::block},
    {"options", display_model::block, content_kind::block},
    {"widget", display_model::block, content_kind::control},
    {"param", display_model::none, content_kind::block},
    {"object", display_model::inline_block, content_kind::block},
    {"fieldset", display_model::block, content_kind::fieldset},
    {"legend", display_model::block, content_kind::block},
    {"span", display_model::inline_, content_kind::text_flow},
    {"label", display_model::inline_, content_kind::text_flow},
    {"nobr", display_model::inline_, content_kind::text_flow},
    {"iframe", display_model::block, content_kind::control},
    {"frame", display_model::block, content_kind::block},
    {"frameset", display_model::block, content_kind::block},
    {"popup", display_model::block, content_kind::block},
    {"include", display_model::none, content_kind::text_flow},
    {"picture", display_model::block, content_kind::image},
    {"_service", display_model::none, content_kind::block},
    {"_total", display_model::inline_, content_kind::text_flow},
};
static_assert(std::size(built_in_tags) == static_cast<std::size_t>(tag::total) + 1);

// clang-format off

/// In the order of `html::attr`.
constexpr std::string_view built_in_attributes[] = {
    "UNKNOWN", "MANY", "class", "style", "name", "id", "href", "src", "width", "height",
    "target", "type", "background", "bgcolor", "vspace", "hspace", "border", "bordercolor", "cellpadding", "cellspacing",
    "fixedrows", "fixedcols", "fixedlayout", "align", "valign", "alt", "size", "value", "novalue", "color",
    "nowrap", "rowspan", "colspan", "flow", "minwidth", "minheight", "maxwidth", "maxheight", "face", "tabindex",
    "checked", "selected", "disabled", "readonly", "current", "anchor", "multiple", "label", "popup", "cols",
    "rows", "title", "titleid", "role", "prototype", "max", "maxvalue", "min", "minvalue", "step",
    "maxlength", "dir", "command", "start", "tooltip", "expanded", "collapsed", "visible", "hidden", "for",
    "at",
};
static_assert(std::size(built_in_attributes) == static_cast<std::size_t>(attr::at) + 1);

// clang-format on

constexpr tag_record undefined_tag{"{undefined}", display_model::inline_, content_kind::text_flow};

class tag_dictionary {
public:
    tag_dictionary() {
        for (const auto& [name, model, kind] : built_in_tags)
            define(name, model, kind, nullptr);
    }

    bool define(std::string_view name, display_model model, content_kind kind, dom::style* default_style) {
        const tool::critical_section_guard guard(lock_);
        if (names_.find(name) >= 0)
            return false;
        const int id = names_.add(tool::string(name).to_lower());
        entries_.push_back({{names_[id], model, kind}, default_style});
        return true;
    }

    tag find_or_define(std::string_view name) {
        const tool::critical_section_guard guard(lock_);
        if (name.find(':') != name.npos)
            define(name, display_model::inline_, content_kind::text_flow, nullptr);
        return static_cast<tag>(std::max(names_.find(name), 0));
    }

    tag_record record(tag id) const {
        const tool::critical_section_guard guard(lock_);
        return has(id) ? entries_[index(id)].record : undefined_tag;
    }

    int size() const {
        const tool::critical_section_guard guard(lock_);
        return names_.size();
    }

    tool::handle<dom::style> style(tag id) const {
        const tool::critical_section_guard guard(lock_);
        return has(id) ? entries_[index(id)].default_style : nullptr;
    }

    void set_style(tag id, dom::style* default_style) {
        const tool::critical_section_guard guard(lock_);
        if (has(id))
            entries_[index(id)].default_style = default_style;
    }

    static std::size_t index(tag id) { return static_cast<unsigned>(id); }

private:
    struct entry {
        tag_record record; ///< Its name is the text held by `names_`.
        tool::handle<dom::style> default_style;
    };

    bool has(tag id) const { return index(id) < entries_.size(); }

    mutable tool::critical_section lock_;
    tool::atom_table names_;
    std::vector<entry> entries_;
};

struct attribute_dictionary : tool::shared_atom_table {
    attribute_dictionary() {
        for (const std::string_view name : built_in_attributes)
            add(name);
    }
};

tag_dictionary& tags() {
    static tag_dictionary dictionary;
    return dictionary;
}

attribute_dictionary& attribute_names() {
    static attribute_dictionary dictionary;
    return dictionary;
}

/// Layout asks all the time, so the built-in tags are answered without the lock.
tag_record record_of(tag id) {
    const std::size_t index = tag_dictionary::index(id);
    return index < std::size(built_in_tags) ? built_in_tags[index] : tags().record(id);
}

} // namespace

void init_dictionaries() {
    tags();
    attribute_names();
}

bool define_tag(std::string_view name, display_model model, content_kind kind, dom::style* default_style) {
    return tags().define(name, model, kind, default_style);
}

tag tag_id(std::string_view name) {
    return tags().find_or_define(name);
}

display_model tag_model(tag id) {
    return record_of(id).model;
}

content_kind tag_content(tag id) {
    return record_of(id).kind;
}

std::string_view tag_name(tag id) {
    return record_of(id).name;
}

int tag_count() {
    return tags().size();
}

tool::handle<dom::style> tag_style(tag id) {
    return tags().style(id);
}

void set_tag_style(tag id, dom::style* default_style) {
    tags().set_style(id, default_style);
}

void release_tag_styles() {
    for (int id = 0; id < tag_count(); ++id)
        set_tag_style(static_cast<tag>(id), nullptr);
}

attr attribute_atom(std::string_view name) {
    return static_cast<attr>(attribute_names().add(name));
}

attr find_attribute_atom(std::string_view name) {
    return static_cast<attr>(std::max(attribute_names().find(name), 0));
}

std::string_view attribute_name(attr atom) {
    // The copy shares its text with the table's entry, which is never removed.
    return attribute_names()[static_cast<int>(atom)].view();
}

} // namespace html
