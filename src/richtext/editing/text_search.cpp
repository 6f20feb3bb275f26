#include "richtext/editing/text_search.h"

#include "platform/thread_slot.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"

#include <cwctype>
#include <vector>

namespace richtext {
namespace {

wchar_t folded(wchar_t unit, bool match_case) {
    return match_case ? unit : static_cast<wchar_t>(std::towlower(unit));
}

/// For each length k of a partial match, the length of the longest proper prefix of the text that also ends it.
std::vector<int> fallbacks_of(std::wstring_view text) {
    std::vector<int> fallback(text.size());
    for (std::size_t i = 1, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != text[k])
            k = fallback[k - 1];
        if (text[i] == text[k])
            ++k;
        fallback[i] = static_cast<int>(k);
    }
    return fallback;
}

/// A check of the words goes on over several calls. It may be limited to a range, which is kept by uid, and by the
/// distance of its end from the end of its element, so that corrections before it do not move it.
struct word_check {
    bool running = false;
    bool whole_document = true;
    element_uid start_uid = 0, end_uid = 0;
    int start_offset = 0, end_distance = 0;
};

/// One check at a time on each thread, as the editors of a window share it.
tool::thread_object<word_check> current_check;

/// The range of a limited check as it now stands in the document; nothing when an end has gone.
std::optional<std::pair<bookmark, bookmark>> checked_range(const editor& target) {
    element* start = target.root()->find_by_uid(current_check->start_uid);
    element* end = target.root()->find_by_uid(current_check->end_uid);
    if (!start || !end)
        return std::nullopt;
    return std::pair(bookmark{start, current_check->start_offset},
                     bookmark{end, end->last_index() - current_check->end_distance});
}

void begin_check(editor& target, caret_walker& walker) {
    current_check->running = true;
    const selection& current = target.selection();
    current_check->whole_document = current.mode() != selection_mode::range;
    if (current_check->whole_document) {
        walker.walk_document(*target.document());
        return;
    }
    const bookmark start = current.start(), end = current.end();
    current_check->start_uid = start.element->uid();
    current_check->start_offset = start.offset;
    current_check->end_uid = end.element->uid();
    current_check->end_distance = end.element->last_index() - end.offset;
    walker.set_range(start, end);
}

void resume_check(editor& target, caret_walker& walker) {
    const std::optional<std::pair<bookmark, bookmark>> range =
        current_check->whole_document ? std::nullopt : checked_range(target);
    if (range)
        walker.set_range(range->first, range->second);
    else
        walker.walk_document(*target.document());
    current_check->whole_document = !range;
    walker.set_position(target.selection().caret_bookmark());
}

} // namespace

bool find_text(editor& target, std::wstring_view text, bool match_case) {
    const bookmark caret = target.selection().caret_bookmark();
    if (text.empty() || !caret.is_attached())
        return false;

    std::wstring wanted(text);
    for (wchar_t& unit : wanted)
        unit = folded(unit, match_case);
    const std::vector<int> fallback = fallbacks_of(wanted);
    const std::size_t length = wanted.size();

    // The positions of the last characters met, enough to find where a match starts.
    std::vector<bookmark> recent(length);
    std::size_t seen = 0, matched = 0;
    for (caret_walker walker(caret); walker.is_valid(); walker.next()) {
        if (!walker.position().has_char()) {
            matched = 0;
            continue;
        }
        const wchar_t unit = folded(walker.character(), match_case);
        recent[seen++ % length] = walker.position();
        while (matched > 0 && unit != wanted[matched])
            matched = fallback[matched - 1];
        if (unit == wanted[matched])
            ++matched;
        if (matched == length) {
            const bookmark start = recent[(seen - length) % length];
            const bookmark end = walker.next();
            if (!start.is_attached() || !end.is_attached())
                return false;
            select_between(target, start, end);
            return true;
        }
    }
    return false;
}

bool check_words(editor& target, bool restart) {
    if (restart) {
        current_check.get() = {};
        return true;
    }
    if (!target.root())
        return false;

    caret_walker walker;
    if (current_check->running) {
        resume_check(target, walker);
    } else {
        begin_check(target, walker);
        walker.first();
    }
    if (!walker.position().has_char())
        walker.next_char_position();

    const auto on_word_char = [&] { return walker.position().has_char() && is_word_char(walker.character()); };
    while (walker.is_valid()) {
        if (!on_word_char()) {
            walker.next();
            continue;
        }
        const bookmark start = walker.position();
        std::wstring word;
        for (; on_word_char(); walker.next())
            word += walker.character();
        const bookmark end = walker.is_valid() ? walker.position() : walker.range().end();
        if (!target.check_word(word)) {
            select_between(target, start, end);
            return false;
        }
    }

    if (current_check->whole_document) {
        walker.walk_document(*target.document());
        walker.to_end();
        caret_to_bookmark(target, walker.prev_char_position());
    } else if (const auto range = checked_range(target)) {
        select_between(target, range->first, range->second);
    }
    current_check.get() = {};
    return true;
}

} // namespace richtext
