#pragma once

#include "tool/char_properties.h"

#include <string_view>
#include <vector>

namespace dom {

/// The units from `start` up to `end`, which are all written in one direction.
struct bidi_run {
    int start = 0;
    int end = 0;
    bool rtl = false;

    friend bool operator==(const bidi_run&, const bidi_run&) = default;
};

/// Splits one line into directional runs, by a form of Unicode's bidirectional algorithm without embedding levels.
class bidi_analysis {
public:
    /// Unless `rtl` says so, the paragraph's direction is that of its first strong character.
    bidi_analysis(std::wstring_view text, bool rtl);

    /// From left to right. Each unit lies in exactly one.
    const std::vector<bidi_run>& runs() const { return runs_; }

private:
    using mask = tool::char_property_mask;

    bool is(int position, mask classes) const { return (classes_[position] & classes) != 0; }
    int skip(int position, int end, mask classes) const;
    int after_last(int start, int end, mask anchors) const;
    int take_ltr(int start);
    int take_rtl(int start);
    void split_rtl(int start, int end, bool arabic);
    void add_run(int start, int end, bool rtl);

    std::vector<mask> classes_;
    bool rtl_paragraph_;
    std::vector<bidi_run> runs_;
};

} // namespace dom
