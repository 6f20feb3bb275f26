// How the text of an edit changes: typing, the input method, deletion, the clipboard and undo.

#include "builtin_behaviors/edit/edit.h"

#include "view/host/clipboard.h"
#include "view/view.h"

namespace behavior {
namespace {

// Windows sends this character for Control with Backspace. The word is deleted on the key-down,
// and filter_admits refuses only what lies below the blank, so type_char has to test for it
// separately.
constexpr wchar_t delete_code = 127;

void beep() {
    MessageBeep(MB_ICONEXCLAMATION);
}

/// A filter lists characters, and ranges such as "0~9". With a '^' in front it lists those that it refuses.
bool filter_admits(std::wstring_view filter, wchar_t unit) {
    // Tested before the filter, so that neither an empty filter nor one with '^' lets a control
    // character in.
    if (unit < L' ')
        return false;
    if (filter.empty())
        return true;
    const bool lists_refused = filter.starts_with(L'^');
    filter.remove_prefix(lists_refused);

    // Lets a leading '~' stand for itself. The loop alone would miss it in "~~9", which it reads
    // as a range from '~' to '9' that holds nothing.
    bool is_listed = unit == L'~' && filter.starts_with(L'~');
    while (!filter.empty() && !is_listed) {
        // A range needs both its ends: "0~9a" is read as the range 0 to 9 and then 'a', but "a~"
        // as two single characters.
        const bool is_range = filter.size() >= 3 && filter[1] == L'~';
        is_listed = unit >= filter[0] && unit <= filter[is_range ? 2 : 0];
        filter.remove_prefix(is_range ? 3 : 1);
    }
    // For '5', "0~9" gives true != false and admits it; "^0~9" gives true != true and refuses it.
    return is_listed != lists_refused;
}

tool::ustring filter_of(dom::element& element) {
    static const html::attr filter = html::attribute_atom("filter");
    return element.attributes.get(filter);
}

} // namespace

// ---- What may be entered ----

bool edit::accept_char(dom::element& element, wchar_t unit) {
    // insert_text goes by filter_text, which looks at the attribute and not at this virtual
    // method. Input that must obey an override has to ask here first, as paste does.
    return filter_admits(filter_of(element), unit);
}

std::wstring edit::filter_text(dom::element& element, std::wstring_view text) {
    const tool::ustring filter = filter_of(element);
    std::wstring kept(text);
    std::erase_if(kept, [&](wchar_t unit) { return !filter_admits(filter, unit); });
    return kept;
}

// ---- Announcing and undoing ----

void edit::notify_changing(view::view& view, dom::element& element, change_reason reason) {
    // A held snapshot is kept, so one undo takes back every change since the last one: after
    // typing "abc" into an empty field it returns to the empty text. This must run before the text
    // is touched.
    if (reason != change_reason::undo && !undo_)
        undo_ = snapshot{edit_text(element), caret_, anchor_};
    dom::behavior_event event(&element, &element, event_code::value_changing, static_cast<int>(reason));
    // Positions taken before this call may be stale after it. Callers read the caret and the
    // selection again afterwards.
    view.send_behavior_event(event);
}

void edit::notify_changed(view::view& view, dom::element& element, change_reason reason) {
    view.refresh_element_area(element);
    view.post_behavior_event({&element, &element, event_code::value_changed, static_cast<int>(reason)});
}

bool edit::undo(view::view& view, dom::element& element) {
    if (!can_undo(element))
        return false;
    // Copied, because the member is reset before the text is put back.
    const snapshot before = *undo_;
    notify_changing(view, element, change_reason::undo);
    undo_.reset();
    // The range belongs to the text that is being replaced; if kept, end_composition would later
    // cut characters out of the restored text.
    composition_.reset();
    // The text goes in before the selection, whose positions were taken in it.
    store_text(element, before.text);
    show_placeholder = before.text.empty();
    select(view, element, before.anchor, before.caret);
    notify_changed(view, element, change_reason::undo);
    return true;
}

// ---- Inserting ----

bool edit::type_char(view::view& view, dom::element& element, int code) {
    const auto unit = static_cast<wchar_t>(code);
    if (code < L' ' || code == delete_code || !is_editable(element))
        return false;
    if (!accept_char(element, unit)) {
        beep();
        return false;
    }
    if (!insert_char(view, element, unit))
        return false;
    // insert_char left the caret before the new character. Mirroring the move cancels the
    // mirroring in move_caret, so the caret passes the character in right-to-left text too.
    move_caret(view, element, mirrored(element, caret_move::right), false);
    return true;
}

/// Leaves the caret before the character. A full field answers true.
bool edit::insert_char(view::view& view, dom::element& element, wchar_t unit) {
    // Provisional and selected characters go before the room is counted. In a full field of three
    // with the "b" of "abc" selected, typing "x" therefore gives "axc".
    end_composition(view, element);
    delete_selection(view, element);
    if (room_left(element) == 0) {
        beep();
        return true;
    }
    notify_changing(view, element, change_reason::typed);
    if (!put_char(element, unit))
        return false;
    reveal_caret(view, element);
    notify_changed(view, element, change_reason::typed);
    return true;
}

bool edit::put_char(dom::element& element, wchar_t unit) {
    if (overwrite_mode() && !accept_char_at(element, unit, caret(element))) {
        beep();
        return false;
    }
    // Read here and not by the caller, since listeners of notify_changing may have shortened the
    // text.
    const int place = caret(element);
    // The bool adds 0 or 1: with the caret at 2 the range is {2, 2}, which inserts, or {2, 3} in
    // overwrite mode, which replaces one character.
    splice_text(element, {place, place + overwrite_mode()}, {&unit, 1});
    return true;
}

int edit::insert_text(dom::element& element, std::wstring_view text) {
    // Filtering comes before cutting, so refused characters use up no room: with the filter "0~9"
    // and room for three, "1-2-3" goes in as "123".
    const std::wstring inserted = filter_text(element, text).substr(0, room_left(element));
    const int place = caret(element);
    splice_text(element, {place, place}, inserted);
    // The caret itself is not moved; the caller sets it to this position, which is behind the
    // inserted text.
    return place + static_cast<int>(inserted.size());
}

/// Scripts and hosts insert into a read-only field too, where the selection stays.
void edit::replace_selection(view::view& view, dom::element& element, std::wstring_view text) {
    // This sends its own pair of events, so listeners hear of a deleted selection before they hear
    // of the insertion.
    delete_selection(view, element);
    notify_changing(view, element, change_reason::inserted);
    // insert_text runs first, as an argument, so the new caret position is applied to the longer
    // text.
    set_caret(view, element, insert_text(element, text), false);
    notify_changed(view, element, change_reason::inserted);
}

// ---- Deleting ----

int edit::delete_range(dom::element& element, text_range range) {
    splice_text(element, range, {});
    return range.start;
}

bool edit::delete_selection(view::view& view, dom::element& element) {
    if (is_read_only(element) || selection(element).empty())
        return false;
    notify_changing(view, element, change_reason::selection_deleted);
    // The selection is read again after the event, and both ends are set together so that none
    // remains.
    caret_ = anchor_ = delete_range(element, selection(element));
    notify_changed(view, element, change_reason::selection_deleted);
    reveal_caret(view, element);
    return true;
}

/// In overwrite mode the character at the caret goes, whichever way the caret then moves.
bool edit::delete_char(view::view& view, dom::element& element, bool forward) {
    const caret_move step = mirrored(element, forward ? caret_move::right : caret_move::left);
    // Backspace is a step back followed by a forward deletion: in "abc" with the caret at 2 it
    // moves to 1, then removes {1, 2} and leaves "ac". At the start of the text the move fails and
    // nothing is deleted.
    if (!overwrite_mode() && !forward && !move_caret(view, element, step, false))
        return false;
    if (caret(element) == edit_length(element))
        return false;

    notify_changing(view, element, change_reason::char_deleted);
    delete_range(element, {caret(element), caret(element) + 1});
    notify_changed(view, element, change_reason::char_deleted);
    // Overwrite mode steps only after the deletion, because it is the character at the old caret
    // that goes.
    if (overwrite_mode())
        move_caret(view, element, step, false);
    reveal_caret(view, element);
    return true;
}

bool edit::delete_by_key(view::view& view, dom::element& element, bool forward, bool word) {
    const caret_move over_word = mirrored(element, forward ? caret_move::word_right : caret_move::word_left);
    // Extending the selection over the word lets delete_selection do the rest.
    const bool took_word = word && move_caret(view, element, over_word, true);
    if (!is_editable(element))
        return false;
    // `took_word` prevents a stray deletion. If the extension brings the caret back onto the
    // anchor, the selection is empty, and delete_char would otherwise take a character that was
    // not asked for.
    return delete_selection(view, element) || (!took_word && delete_char(view, element, forward));
}

// ---- The clipboard ----

bool edit::copy(view::view&, dom::element& element) {
    if (selection(element).empty() || !can_copy())
        return false;
    const auto [start, end] = selection(element);
    const std::wstring_view shown = display_text(element);
    view::clipboard::empty();
    // The positions come from the stored text, but the characters from the displayed one. The
    // start is limited because substr throws beyond the end; too large a count it shortens itself.
    view::clipboard::put_text(shown.substr(std::min<std::size_t>(start, shown.size()), end - start));
    return true;
}

bool edit::cut(view::view& view, dom::element& element) {
    // The deletion depends on the copy, so text that can_copy withholds is not lost from the field
    // either.
    if (is_read_only(element) || !copy(view, element))
        return false;
    delete_selection(view, element);
    return true;
}

bool edit::paste(view::view& view, dom::element& element) {
    const std::optional<tool::ustring> offered = is_read_only(element) ? std::nullopt : view::clipboard::get_text();
    if (!offered)
        return false;
    // One line holds no tab: it parts what it parted as a blank.
    std::wstring text(offered->view());
    // Has to precede the filtering, which drops control characters: "a\tb" becomes "a b" and not
    // "ab".
    std::ranges::replace(text, L'\t', L' ');
    std::erase_if(text, [&](wchar_t unit) { return !accept_char(element, unit); });
    replace_selection(view, element, text);
    return true;
}

// ---- The input method ----

void edit::end_composition(view::view& view, dom::element& element) {
    if (!composition_)
        return;
    // The member is cleared before the text is changed, so no composition is held any longer while
    // its characters are taken out.
    if (const text_range held = *std::exchange(composition_, std::nullopt); !held.empty()) {
        splice_text(element, held, {});
        // The caret returns to where the composition began, limited in case the text has become
        // shorter.
        caret_ = anchor_ = std::min(held.start, edit_length(element));
    }
    view.refresh_element_area(element);
    reveal_caret(view, element);
}

void edit::compose(view::view& view, dom::element& element, std::wstring_view text) {
    // An empty text only cancels the composition, and so leaves a selection alone.
    if (!text.empty())
        delete_selection(view, element);
    // Each call replaces the whole provisional text, so the previous one is removed before the
    // caret is read for the new range.
    end_composition(view, element);
    if (text.empty())
        return;

    text_range held{caret(element), caret(element)};
    for (const wchar_t unit : text) {
        if (accept_char(element, unit)) {
            // The range grows only by what was accepted. From caret 4, "k1" with a filter that
            // refuses digits gives {4, 5}. No change is announced for these characters.
            splice_text(element, {held.end, held.end}, {&unit, 1});
            ++held.end;
        } else {
            beep();
        }
    }
    composition_ = held;
    set_caret(view, element, held.end, false);
    view.refresh_element_area(element);
}

void edit::commit_composition(view::view& view, dom::element& element, std::wstring_view text) {
    delete_selection(view, element);
    // Takes the provisional characters out before notify_changing, so that a snapshot taken there
    // does not contain them.
    end_composition(view, element);
    notify_changing(view, element, change_reason::inserted);
    for (const wchar_t unit : text) {
        if (!accept_char(element, unit))
            beep();
        else if (room_left(element) > 0 && put_char(element, unit))
            move_caret(view, element, mirrored(element, caret_move::right), false);
    }
    notify_changed(view, element, change_reason::typed);
}

// ---- Keys ----

bool edit::on_key(view::view& view, dom::element& element, view::key_event& event) {
    using enum view::key_code;
    if (event.is(down))
        return (event.key_state & view::key_modifier::alt) == 0 &&
               on_key_down(view, element, event.key, event.key_state);
    if (event.is(character))
        return type_char(view, element, event.key);
    if (!event.is(composition) && !event.is(composition_result))
        return false;
    // A field that cannot be edited ignores the input method's text, yet the event still counts as
    // handled.
    if (is_editable(element))
        event.is(composition) ? compose(view, element, event.text) : commit_composition(view, element, event.text);
    return true;
}

bool edit::on_key_down(view::view& view, dom::element& element, int key, int key_state) {
    using enum caret_move;
    const bool control = key_state & view::key_modifier::control;
    const bool shift = key_state & view::key_modifier::shift;
    const bool editable = is_editable(element);
    switch (key) {
    // The moves are passed as the keys name them, without mirrored(), since move_caret does the
    // mirroring itself.
    case VK_HOME: return move_caret(view, element, home, shift);
    case VK_END: return move_caret(view, element, end, shift);
    case VK_LEFT: return move_caret(view, element, control ? word_left : left, shift);
    case VK_RIGHT: return move_caret(view, element, control ? word_right : right, shift);
    case VK_BACK: return delete_by_key(view, element, false, control);
    // Shift is looked at before Control, so with both held Delete cuts and Insert pastes.
    case VK_DELETE: return shift ? editable && cut(view, element) : delete_by_key(view, element, true, control);
    case VK_INSERT: return shift ? editable && paste(view, element) : control && copy(view, element);
    case VK_SHIFT: return control && switch_direction(view, element);
    case 'A':
        if (control)
            select_all(view, element);
        // Without Control the letter is not handled here, and arrives as a character for
        // type_char.
        return control;
    case 'C': return control && copy(view, element);
    case 'V': return control && editable && paste(view, element);
    case 'X': return control && editable && cut(view, element);
    case 'Z': return control && editable && undo(view, element);
    default: return false;
    }
}

/// Control with the right Shift key turns the text right-to-left, and with the left one back.
bool edit::switch_direction(view::view& view, dom::element& element) {
    if (!css::is_set(element.computed_style(view).direction))
        return false;
    // VK_SHIFT does not tell the two keys apart, so the right one is asked for; a negative state
    // means that it is down.
    element.set_attribute(html::attr::dir, GetKeyState(VK_RSHIFT) < 0 ? L"rtl" : L"ltr");
    element.request_update(true);
    move_caret(view, element, caret_move::none, false);
    return true;
}

} // namespace behavior
