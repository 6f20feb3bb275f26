/*
 * Keeps the characters of a paragraph and edits them. text_ and formats_ run in parallel, one
 * format word per character, so an edit has to change both at the same offset and then request a
 * layout. An embedded object is a character whose format word names an entry of the document; the
 * block also sets itself as the object's parent, and lets go of it when it is detached, destroyed
 * or measured again.
 */
#include "richtext/document/text/text_block.h"

#include "richtext/document/document.h"
#include "tool/chars.h"

namespace richtext {

text_block::~text_block() {
    release_objects();
}

void text_block::set_tag(richtext::tag id) {
    tag_ = id;
    relayout();
}

// Reading

wchar_t text_block::char_at(int offset) const {
    return has_char_at(offset) ? text_[offset] : 0;
}

format_word text_block::format_at(int offset) const {
    return has_char_at(offset) ? formats_[offset] : format_word();
}

// A block without a document can't look up its objects and answers null for them.
element* text_block::element_at(int offset) const {
    const format_word format = format_at(offset);
    const richtext::document* owner = format.is_object() ? document() : nullptr;
    return owner ? owner->embedded_object(format.object) : nullptr;
}

// At offset 0 this asks for the character at -1, which char_at answers with 0. With a pair at 3
// and 4, offset 4 is refused.
bool text_block::is_caret_stop(int offset) const {
    const bool inside_pair = tool::is_low_surrogate(char_at(offset)) && tool::is_high_surrogate(char_at(offset - 1));
    return offset >= 0 && offset <= length() && !inside_pair;
}

bool text_block::step_forward(bookmark& position) {
    if (position.offset >= length())
        return false;
    ++position.offset;
    return true;
}

bool text_block::step_backward(bookmark& position) {
    if (position.offset < 0)
        return false;
    --position.offset;
    return true;
}

// Editing

int text_block::insert_text(int offset, std::wstring_view text, format_word format) {
    offset = clamped(offset);
    formats_.insert(formats_.begin() + offset, text.size(), format.without_object());
    text_.insert(offset, text);
    relayout();
    return offset + static_cast<int>(text.size());
}

// The offset is clamped during the insertion, so the object's real place is read from the answer:
// offset 99 in a block of 5 characters gives end 6 and place 5.
int text_block::insert_object(int offset, tool::handle<inline_object> object, format_word format) {
    const int end = insert_char(offset, object_char, format);
    formats_[end - 1].object = document()->add_embedded_object(object);
    adopt_object(*object, end - 1);
    return end;
}

int text_block::insert_range(int offset, element& source, int from, int to) {
    const text_block* other = source.as<text_block>();
    if (!other) {
        split_at(offset);
        return parent() ? parent()->insert_range(index() + 1, source, from, to) : 0;
    }
    offset = clamped(offset);
    from = other->clamped(from);
    // A reversed range counts as empty.
    to = std::max(from, other->clamped(to));
    // Copied first, because the source may be this block.
    const std::vector<format_word> formats(other->formats_.begin() + from, other->formats_.begin() + to);
    // A string can be inserted into itself, but a vector must not be given iterators into its own
    // elements, so only the formats need the copy.
    text_.insert(offset, other->text_, from, to - from);
    formats_.insert(formats_.begin() + offset, formats.begin(), formats.end());
    relayout();
    return offset + to - from;
}

bool text_block::set_char(int offset, wchar_t unit) {
    // The character of an object can't be overwritten, since its format word would go on naming
    // the object.
    if (!has_char_at(offset) || formats_[offset].is_object())
        return false;
    text_[offset] = unit;
    relayout();
    return true;
}

bool text_block::set_format_a(int offset, int entry) {
    return set_format_field(offset, &format_word::format_a, entry);
}

bool text_block::set_format_b(int offset, int entry) {
    return set_format_field(offset, &format_word::format_b, entry);
}

bool text_block::set_format_field(int offset, int format_word::*field, int entry) {
    // The entry is stored in any case; an equal one changes nothing and spares the layout.
    if (!has_char_at(offset) || std::exchange(formats_[offset].*field, entry) == entry)
        return false;
    relayout();
    return true;
}

void text_block::remove_chars(int from, int to) {
    from = clamped(from);
    to = clamped(to);
    if (from >= to)
        return;
    text_.erase(from, to - from);
    formats_.erase(formats_.begin() + from, formats_.begin() + to);
    relayout();
}

void text_block::delete_range(int from, text_block& other, int to) {
    if (&other == this)
        return remove_chars(from, to);
    // With "abcdef" cut from 2 and "uvwxyz" taken from 4 on, this block ends up as "abyz".
    remove_chars(from, length());
    insert_range(length(), other, to, other.length());
}

tool::handle<text_block> text_block::make_successor() const {
    const tool::handle<text_block> successor = element_copy()->as<text_block>();
    if (tag_ == tag::text && !preserves_white_space())
        successor->tag_ = tag::p;
    return successor;
}

tool::handle<text_block> text_block::split_at(int offset) {
    const tool::handle<text_block> second = make_successor();
    // The tail has to be copied before it is removed. An offset at the end gives an empty
    // successor.
    second->insert_range(0, *this, offset, length());
    remove_chars(offset, length());
    if (parent())
        parent()->insert_child(index() + 1, second);
    return second;
}

void text_block::copy_contents(const element& source) {
    // Runs are not copied, and the objects keep their old parent until measure_run adopts them for
    // the copy.
    text_ = source.as<text_block>()->text_;
    formats_ = source.as<text_block>()->formats_;
}

// Embedded objects

void text_block::adopt_object(inline_object& object, int offset) {
    object.parent_ = this;
    object.index_ = offset;
    adopted_.push_back(&object);
}

// The objects are held by handles and can outlive the block, so their plain pointer to it must be
// cleared.
void text_block::release_objects() {
    for (inline_object* object : adopted_) {
        // A copy of this block, or the other half of a split, may have taken the object over.
        if (object->parent_ == this)
            object->parent_ = nullptr;
    }
    adopted_.clear();
}

void text_block::on_detached() {
    release_objects();
    reset_layout(true);
}

} // namespace richtext
