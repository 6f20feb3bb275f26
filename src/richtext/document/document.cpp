#include "richtext/document/document.h"

#include "gfx/codecs/codecs.h"
#include "richtext/document/style/default_styles.h"
#include "richtext/document/text/text_block.h"
#include "richtext/document/urls.h"
#include "tool/bytes.h"
#include "tool/narrow_url.h"

namespace richtext {
namespace {

std::uint32_t format_hash(tag id, const dom::attribute_list& attributes) {
    auto hash = static_cast<std::uint32_t>(id);
    for (const auto& [atom, text] : attributes)
        hash =
            hash * 31 + static_cast<std::uint32_t>(atom) + static_cast<std::uint32_t>(std::hash<tool::ustring>()(text));
    return hash;
}

/// The bullet of a list item changes with the number of lists around it.
css::list_style_type bullet_of(const element& item) {
    int lists = 0;
    for (const element* node = &item; node; node = node->parent())
        lists += is_list(node->tag()) ? 1 : 0;
    if (lists <= 1)
        return css::list_style_type::disc;
    return lists == 2 ? css::list_style_type::circle : css::list_style_type::square;
}

} // namespace

document::document(document_owner& owner, std::string_view base_url)
    : owner_(&owner), tables_(tool::make_handle<numbered_tables>()), base_url_(base_url) {}

document::document(document& target, std::string_view base_url)
    : owner_(target.owner_), target_(&target), tables_(target.tables_), base_url_(base_url) {}

document::~document() {
    if (root_)
        root_->document_ = nullptr;
}

void document::set_owner(document_owner& owner) {
    owner_ = &owner;
    reset_styles();
}

// The tree and the page

body_element& document::make_root(tag id) {
    if (!root_) {
        root_ = tool::make_handle<body_element>(id);
        root_->document_ = this;
    }
    return *root_;
}

bool document::ensure_root() {
    return make_root(tag::body).ensure_text_block() != nullptr;
}

dom::attribute_list document::export_page_attributes() const {
    dom::attribute_list attributes = root_ ? root_->get_attributes() : dom::attribute_list();
    attributes.set(html::attr::title, title_);
    // A page has no margins of its own, so these are the texts of unset lengths.
    for (const char* margin : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
        attributes.set(dom::attribute_name_atom(margin), css::length_to_text({}));
    return attributes;
}

// Character formats and embedded objects

int document::format_index(tag id, const dom::attribute_list& attributes) {
    const std::uint32_t hash = format_hash(id, attributes);
    const int found = tables_->formats.find(
        hash, [&](const attribute_holder& entry) { return entry.tag() == id && entry.attributes() == attributes; });
    return 1 + (found >= 0 ? found : tables_->formats.add(hash, tool::make_handle<attribute_holder>(id, attributes)));
}

const attribute_holder* document::format_entry(int index) const {
    return index > 0 && index <= tables_->formats.size() ? tables_->formats[index - 1] : nullptr;
}

int document::add_embedded_object(tool::handle<inline_object> object) {
    tables_->objects.push_back(std::move(object));
    return static_cast<int>(tables_->objects.size());
}

inline_object* document::embedded_object(int index) const {
    return index > 0 && index <= std::ssize(tables_->objects) ? tables_->objects[index - 1].get() : nullptr;
}

std::vector<object_element*> document::object_elements() const {
    std::vector<object_element*> found;
    for (inline_object* object : tables_->objects) {
        if (object->parent() && object->kind() == element_kind::object)
            found.push_back(object->as<object_element>());
    }
    return found;
}

// Images

tool::string document::image_key(const tool::ustring& url) const {
    const tool::ustring resolved = resolve_url(base_url_, url);
    if (target_)
        return target_->image_key(resolved);
    tool::string key = tool::narrow_url(resolved.view());
    key.replace_char('\\', '/');
    return key;
}

tool::map_entry_ref document::image_by_url(const tool::ustring& url) {
    const tool::string key = image_key(url);
    if (!owner_->may_name_image(key, markup_source_)) {
        const tool::map_entry_ref refused = tables_->refused_images.find(key);
        return refused ? refused : tables_->refused_images.set(key, nullptr);
    }
    tool::map_entry_ref slot = tables_->images.find(key);
    if (!slot) {
        slot = tables_->images.set(key, nullptr);
        tables_->image_sources.emplace(key, markup_source_);
        owner_->request_image(key, markup_source_);
    }
    return slot;
}

gfx::image* document::find_image(std::string_view url) const {
    return tables_->images.find(url).item_as<gfx::image>();
}

const tool::string& document::image_source(std::string_view url) const {
    static const tool::string own;
    const auto found = tables_->image_sources.find(tool::string(url));
    return found == tables_->image_sources.end() ? own : found->second;
}

bool document::set_image_data(const tool::string& url, gfx::byte_view bytes) {
    return register_image(url, gfx::decode_image(bytes, url, gfx::keep_source::always, owner_->image_budget()));
}

bool document::register_image(const tool::string& url, tool::handle<gfx::image> image, const tool::string& given_by) {
    if (!image)
        return false;
    tables_->image_sources.emplace(url, given_by);
    // The "src" that names the image has to name its SCRIPT in a saved document.
    if (url.starts_with(embedded_scheme))
        image->set_id(url.view().substr(embedded_scheme.size()));
    tables_->images.set(url, image);
    tables_->images_changed = true;
    return true;
}

void document::load_resource(const tool::string& name, const tool::ustring& url, std::string_view base64) {
    const bool is_named = url.empty() || !name.empty();
    const tool::string key = is_named ? embedded_scheme + name : image_key(url);
    if (find_image(key))
        return;
    tables_->images.find_or_add(key, true);
    const tool::byte_array bytes = tool::base64_decode(base64);
    const tool::string image_url = is_named ? tool::narrow_url(url.view()) : key;
    const tool::handle<gfx::image> image =
        gfx::decode_image(bytes, image_url, gfx::keep_source::always, owner_->image_budget());
    register_image(key, image, markup_source_);
    // A saved document names the image by its URL, and carries it so that it shows where that URL finds nothing.
    if (const tool::string url_key = image_key(url); image && is_named && !url.empty() && !find_image(url_key))
        register_image(url_key, image, markup_source_);
}

std::vector<tool::string> document::resource_urls() const {
    tool::string_table urls;
    const auto collect = [&](element& node) {
        for (int offset = 0; node.has_char_at(offset); ++offset) {
            const element* object = node.element_at(offset);
            const image_element* picture = object ? object->as<image_element>() : nullptr;
            if (picture && !picture->image_url().empty())
                urls.add(picture->image_url());
        }
        return false;
    };
    if (root_)
        root_->visit(collect);
    return {urls.begin(), urls.end()};
}

void document::assign_resource_ids() {
    for (const auto& [url, item] : tables_->images) {
        if (gfx::image* image = find_image(url); image && image->id().empty())
            image->set_id(tool::string::unique_id());
    }
}

// Styles

tool::handle<const style> document::style_of_element(const element& target) {
    const style& inherited = target.parent() ? target.parent()->computed_style() : owner_->default_style();
    style_sheet& sheet = owner_->content_style_sheet();

    style computed;
    computed.merge_character_part(inherited);
    computed.merge_paragraph_part(inherited);
    computed.merge(tag_default_style(target.tag(), target.attributes()));
    if (target.tag() == tag::li && computed.list_style_type == css::list_style_type::disc)
        computed.list_style_type = bullet_of(target);
    sheet.apply_rules(computed, target.tag(), target.attributes().get(html::attr::class_), target.takes_rule_sizes());
    target.adjust_style(computed);
    computed.resolve_against(inherited);
    return sheet.intern_style(computed);
}

/// What a format declares. It inherits nothing, and its font size may be relative.
const style* document::style_of_entry(int index) {
    const attribute_holder* entry = format_entry(index);
    if (entry && !entry->style_) {
        style_sheet& sheet = owner_->content_style_sheet();
        style declared = tag_default_style(entry->tag(), entry->attributes());
        sheet.apply_rules(declared, entry->tag(), entry->attributes().get(html::attr::class_));
        entry->style_ = sheet.intern_style(declared);
    }
    return entry ? entry->style_.get() : nullptr;
}

tool::handle<const style> document::style_of_run(const element& block, format_word format) {
    const style& inherited = block.computed_style();
    tool::handle<const style>& cached = run_styles_[{&inherited, format.format_a, format.format_b}];
    if (!cached) {
        style computed;
        computed.merge_character_part(inherited);
        for (const int index : {format.format_b, format.format_a}) {
            if (const style* declared = style_of_entry(index))
                computed.merge(*declared);
        }
        computed.resolve_against(inherited);
        cached = owner_->content_style_sheet().intern_style(computed);
    }
    return cached;
}

void document::reset_styles() {
    run_styles_.clear();
    for (attribute_holder* entry : tables_->formats)
        entry->style_.release();
    reset_layout(true);
}

// Layout, painting and hit testing

gfx::size document::layout(gfx::graphics& surface, gfx::size view_size) {
    if (!root_)
        return view_size;
    if (std::exchange(tables_->images_changed, false))
        reset_layout(true);
    const edges around = root_->outer_edges();
    root_->set_position({around.left, around.top});
    root_->layout(surface, view_size.width - around.horizontal());
    return root_->content_rect().size();
}

void document::reset_layout(bool deep) {
    if (root_)
        root_->reset_layout(deep);
}

gfx::size document::content_size() const {
    return root_ ? root_->document_margin_rect().size() : gfx::size();
}

void document::paint(gfx::graphics& surface, paint_context& context) {
    if (root_)
        root_->paint(surface, context, root_->position());
}

element* document::element_at_point(gfx::point point) const {
    return root_ ? root_->element_at_point(point) : nullptr;
}

position_hit document::position_at_point(gfx::point point) const {
    return root_ ? root_->position_at_point(point - root_->position()) : position_hit();
}

gfx::rect document::object_rect_at(const bookmark& position) const {
    const inline_object* object = embedded_object(position.format_word().object);
    return object ? object->document_content_rect() : gfx::rect();
}

} // namespace richtext
