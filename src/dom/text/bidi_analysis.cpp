#include "dom/text/bidi_analysis.h"

#include "dom/text/char_classes.h"

#include <algorithm>

namespace dom {
namespace {

using namespace char_class;

constexpr mask strong = l | right_to_left;

// A stretch may hold neutrals, but where the paragraph runs the other way it ends with an anchor.
constexpr mask ltr_anchors = mn | pe | l | en | et;
constexpr mask rtl_anchors = mn | pe | right_to_left | en | et | an;
constexpr mask ltr_stretch = ltr_anchors | es | cs | neutral;
constexpr mask rtl_stretch = rtl_anchors | es | cs | neutral;

/// What a right-to-left stretch shows reversed, and what it shows as numbers.
struct stretch_parts {
    mask reversed, number;
};
constexpr stretch_parts arabic_parts{right_to_left | neutral | es | cs, en | nd | an};
constexpr stretch_parts other_parts{right_to_left | neutral, es | en | mn | et | an};

/// Left over after a number, these open the next reversed part.
constexpr mask carried = es | en | et | an | cs;

/// A surrogate or an unassigned unit counts as neutral.
mask classes_of(wchar_t unit) {
    const mask classes = tool::char_properties(unit, any_bidi | mn | pe | nd);
    return classes & any_bidi ? classes : classes | on;
}

} // namespace

bidi_analysis::bidi_analysis(std::wstring_view text, bool rtl) : classes_(text.size()) {
    std::ranges::transform(text, classes_.begin(), classes_of);
    const auto first_strong = std::ranges::find_if(classes_, [](mask classes) { return classes & strong; });
    rtl_paragraph_ = rtl || (first_strong != classes_.end() && (*first_strong & right_to_left));

    // Every unit belongs to one kind of stretch at least, so each round moves on.
    for (int position = rtl_paragraph_ ? take_rtl(0) : 0; position < std::ssize(classes_);)
        position = take_rtl(take_ltr(position));
    if (rtl_paragraph_)
        std::ranges::reverse(runs_);
}

int bidi_analysis::skip(int position, int end, mask classes) const {
    while (position < end && is(position, classes))
        ++position;
    return position;
}

/// `end` when there is no anchor.
int bidi_analysis::after_last(int start, int end, mask anchors) const {
    for (int position = end; position > start; --position) {
        if (is(position - 1, anchors))
            return position;
    }
    return end;
}

int bidi_analysis::take_ltr(int start) {
    int end = skip(start, static_cast<int>(classes_.size()), ltr_stretch);
    if (rtl_paragraph_)
        end = after_last(start, end, ltr_anchors);
    add_run(start, end, false);
    return end;
}

int bidi_analysis::take_rtl(int start) {
    int end = skip(start, static_cast<int>(classes_.size()), rtl_stretch);
    bool arabic = false;
    for (int position = start; position < end; ++position)
        arabic = is(position, an | al) || (arabic && !is(position, r));
    if (!rtl_paragraph_)
        end = after_last(start, end, rtl_anchors);

    const auto runs_before = std::ssize(runs_);
    split_rtl(start, end, arabic);
    if (!rtl_paragraph_)
        std::reverse(runs_.begin() + runs_before, runs_.end());
    return end;
}

void bidi_analysis::split_rtl(int start, int end, bool arabic) {
    const stretch_parts& parts = arabic ? arabic_parts : other_parts;
    const auto separates_digits = [&](int position) {
        return position > start && position + 1 < end && is(position, cs) && is(position - 1, nd) &&
               is(position + 1, nd);
    };

    int part_start = start;
    for (int position = start; position < end;) {
        const int round_start = position;
        const int number_start = position = skip(position, end, parts.reversed);
        while (position < end && (is(position, parts.number) || separates_digits(position)))
            ++position;
        add_run(part_start, number_start, true);
        add_run(number_start, position, false);

        part_start = position;
        while (position < end && is(position, carried) && !is(position, nd))
            ++position;
        position = std::max(position, round_start + 1);
    }
    add_run(part_start, end, true);
}

void bidi_analysis::add_run(int start, int end, bool rtl) {
    if (start < end)
        runs_.push_back({start, end, rtl});
}

} // namespace dom
