#include "rich_page.h"

#include "gfx/pictures.h"

namespace test {

using namespace richtext;

namespace {

std::string outline_of(const element* node);

std::string outline_of_children(const element& parent) {
    std::string text;
    for (const element* child : parent.children())
        text += (text.empty() ? "" : " ") + outline_of(child);
    return text;
}

std::string outline_of(const element* node) {
    if (!node)
        return "-";
    std::string name(node->tag() == tag::text ? "" : tag_name(node->tag()));
    if (const text_block* block = node->as<text_block>()) {
        tool::ustring text = block->text();
        text.replace_char(line_break_char, L'|');
        text.replace_char(object_char, L'@');
        return name + '(' + std::string(text.to_utf8().view()) + ')';
    }
    if (const auto* cell = node->as<cell_element>(); cell && cell->row_span() * cell->column_span() > 1)
        name += ':' + std::to_string(cell->row_span()) + 'x' + std::to_string(cell->column_span());
    return name + '[' + outline_of_children(*node) + ']';
}

} // namespace

rich_page::rich_page(std::string_view html, std::wstring_view sheet, std::string_view base_url)
    : document_(tool::make_handle<document>(*this, base_url)) {
    default_style_.font_family = "Verdana";
    default_style_.font_size = css::length::pt(10000);
    sheet_.parse(sheet, "sheet.css");
    marks_ = parse_document(*document_, html, false);
}

element& rich_page::at(std::initializer_list<int> path) const {
    element* node = document_->root();
    for (const int index : path)
        node = node->children().at(index);
    return *node;
}

std::string rich_page::outline() const {
    return outline_of(*document_);
}

std::string rich_page::saved(embedding_level level) const {
    caret_walker walker;
    walker.walk_marked_document(*document_, marks_.start, marks_.end);
    return std::string(write_document(walker, "k-drift:richtext", level).view());
}

std::string rich_page::content() const {
    return content_of(saved());
}

void rich_page::layout(int width) {
    gfx::graphics surface;
    document_->layout(surface, {width, 200});
}

tool::handle<gfx::bitmap> rich_page::picture(gfx::size size, paint_context&& context) {
    layout(size.width);
    return gfx::testing::painted_on_white(size, [&](gfx::graphics& surface) { document_->paint(surface, context); });
}

std::string outline_of(const document& whole) {
    return whole.root() ? outline_of_children(*whole.root()) : "no root";
}

std::string content_of(std::string_view saved) {
    saved.remove_prefix(saved.find('>', saved.find("<body")) + 1);
    std::string text(saved.substr(0, saved.rfind("</body>")));
    for (std::size_t at; (at = text.find("\r\n")) != text.npos;)
        text.erase(at, std::min(text.find_first_not_of(' ', at + 2), text.size()) - at);
    return text;
}

} // namespace test
