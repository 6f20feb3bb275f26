/*
 * Turns document positions into plain text, and into numbers and back. One rule for what a
 * position reads as serves both the extracted text and the text offsets, so a change to it shifts
 * the two together. Indexes are a separate measure that counts walker steps, whether or not a
 * position holds text. The character tests at the end sort single characters for word moves and
 * word selection.
 */
#include "richtext/editing/plain_text.h"

#include "platform/win32.h"
#include "richtext/document/document.h"
#include "richtext/editing/editor.h"
#include "richtext/editing/selection.h"

namespace richtext {
namespace {

constexpr std::wstring_view line_end = L"\r\n";

/// What a position reads as. A single character is kept in `unit`.
std::wstring_view text_at(const bookmark& position, wchar_t& unit) {
    const auto& [node, offset] = position;
    if (!node->has_char_at(offset))
        return node->accepts_text() && position.at_end() ? line_end : std::wstring_view();
    if (node->format_at(offset).is_object())
        return {};
    unit = node->char_at(offset);
    return unit == L'\r' || unit == L'\n' ? line_end : std::wstring_view(&unit, 1);
}

/// Walks the document until `stop` holds for a position and its text offset, which it answers.
template <class Predicate>
std::optional<int> walk_offsets(caret_walker& walker, document& whole, Predicate stop) {
    int offset = 0;
    wchar_t unit;
    for (walker.walk_document(whole); walker.is_valid(); walker.next()) {
        if (stop(walker.position(), offset))
            return offset;
        // With paragraphs "ab" and "c", the end of "ab" is offset 2 and "c" starts at 4, since a
        // line end counts as two; objects add nothing.
        offset += static_cast<int>(text_at(walker.position(), unit).size());
    }
    return std::nullopt;
}

unsigned char_type(wchar_t unit) {
    WORD type = 0;
    GetStringTypeW(CT_CTYPE1, &unit, 1, &type);
    return type;
}

} // namespace

tool::ustring plain_text(caret_walker& walker) {
    tool::ustring text;
    const bookmark end = walker.to_end();
    if (walker.first() == end)
        return text;
    for (wchar_t unit; walker.is_valid(); walker.next())
        text += text_at(walker.position(), unit);
    // The end of the last block reads as a line end too, so "ab" and "c" gather as "ab\r\nc\r\n"
    // and lose the final pair. Just one pair goes, which keeps empty paragraphs before it.
    if (text.ends_with(line_end))
        text.cut(text.length() - static_cast<int>(line_end.size()));
    return text;
}

tool::ustring plain_text(document& whole) {
    caret_walker walker;
    walker.walk_document(whole);
    return plain_text(walker);
}

tool::ustring selected_plain_text(const editor& source) {
    if (!source.document())
        return {};
    caret_walker walker;
    walker.set_range(source.selection().start(), source.selection().end());
    return plain_text(walker);
}

std::optional<int> position_to_offset(document& whole, const bookmark& position) {
    caret_walker walker;
    return walk_offsets(walker, whole, [&](const bookmark& met, int) { return met == position; });
}

bookmark offset_to_position(document& whole, int offset) {
    caret_walker walker;
    // Positions without text share an offset with their neighbour, so the first caret stop among
    // them wins. An offset that none has, such as one past the end, gives the last caret stop.
    const auto is_wanted = [&](const bookmark& met, int count) { return count == offset && met.is_caret_stop(); };
    return walk_offsets(walker, whole, is_wanted) ? walker.position() : last_caret_stop(whole);
}

namespace {

/// Puts the walker on the document's last position, which is index 0 counted from the end.
void to_last_position(caret_walker& walker) {
    walker.to_end();
    walker.prev();
}

} // namespace

void select_offsets(editor& target, int anchor, int caret) {
    document* whole = target.document();
    if (!whole)
        return;
    const bookmark from = offset_to_position(*whole, anchor), to = offset_to_position(*whole, caret);
    target.selection().set_caret(from);
    if (to != from)
        target.selection().set_caret(to, true);
}

int position_index(document& whole, const bookmark& reference, const bookmark& position) {
    caret_walker walker;
    walker.walk_document(whole);
    // A position before `reference` counts up from the document's start, any other counts down
    // from its end, so edits on the far side of it leave the number unchanged.
    const bool forward = position.is_before(reference);
    if (!forward)
        to_last_position(walker);
    int index = 0;
    for (; walker.is_valid() && walker.position() != position; index += forward ? 1 : -1)
        forward ? walker.next() : walker.prev();
    return index;
}

bookmark position_at_index(document& whole, int index) {
    caret_walker walker;
    walker.walk_document(whole);
    if (index <= 0)
        to_last_position(walker);
    for (; index > 0 && walker.is_valid(); --index)
        walker.next();
    for (; index < 0 && walker.is_valid(); ++index)
        walker.prev();
    return walker.position();
}

bool is_word_char(wchar_t unit) {
    return unit == L'_' || unit == L'\'' || (char_type(unit) & (C1_ALPHA | C1_DIGIT)) != 0;
}

// Letters and digits give 0. Callers compare whole masks, so a tab, also a control character, is
// in another class than a space, and the apostrophe counts as punctuation here though
// `is_word_char` accepts it.
unsigned separator_class(wchar_t unit) {
    return char_type(unit) & (C1_SPACE | C1_PUNCT | C1_CNTRL | C1_BLANK);
}

} // namespace richtext
