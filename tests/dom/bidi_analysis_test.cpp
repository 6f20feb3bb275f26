#include "dom/text/bidi_analysis.h"
#include "dom/text/segments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dom::bidi_run;

/// Capitals A to F stand for Hebrew letters, '@' for an Arabic one, and '_' for a blank.
std::wstring text_of(std::string_view shorthand) {
    std::wstring text;
    for (const char unit : shorthand) {
        if (unit >= 'A' && unit <= 'F')
            text += static_cast<wchar_t>(0x05D0 + (unit - 'A'));
        else if (unit == '@')
            text += L'\u0627';
        else
            text += static_cast<wchar_t>(unit == '_' ? ' ' : unit);
    }
    return text;
}

/// The runs from left to right, each as its units in logical order and a '<' for right to left.
std::vector<std::string> runs_of(std::string_view shorthand, bool rtl) {
    const dom::bidi_analysis analysis(text_of(shorthand), rtl);
    std::vector<std::string> shown;
    for (const bidi_run& run : analysis.runs())
        shown.push_back(std::string(shorthand.substr(run.start, run.end - run.start)) + (run.rtl ? "<" : ""));
    return shown;
}

TEST(bidi_analysis, orders_the_runs_of_a_line_for_showing) {
    const struct {
        const char* text;
        bool rtl;
        std::vector<std::string> runs;
    } cases[] = {
        {"abc_ABC_123_DEF_xyz", false, {"abc_", "_DEF<", "123", "ABC_<", "_xyz"}},
        {"abc_ABC_123_DEF_xyz", true, {"xyz", "_DEF_<", "123", "_ABC_<", "abc"}},
        {"1_+_2", false, {"1_+_2"}},
        {"1_@", false, {"_@<", "1"}},
        // A comma between digits stays in the number; after the last one it opens the next reversed part.
        {"ABC_1,234_DEF", false, {"_DEF<", "1,234", "ABC_<"}},
        {"ABC_1,_DEF", false, {",_DEF<", "1", "ABC_<"}},
        // After an Arabic letter a plus between digits is a reversed part of its own.
        {"@1+2", false, {"2", "+<", "1", "@<"}},
        {"A1+2", false, {"1+2", "A<"}},
        // What follows the last number of a stretch is not lost.
        {"A.", true, {".<", "A<"}},
        {"A1.", true, {".<", "1", "A<"}},
    };
    for (const auto& [text, rtl, runs] : cases)
        EXPECT_EQ(runs_of(text, rtl), runs) << text << (rtl ? " right to left" : "");
}

TEST(bidi_analysis, gives_every_unit_one_run) {
    // A pair of surrogates, a lone one and units that no table knows.
    constexpr std::wstring_view texts[] = {L"\xD83D\xDE00\x05D0\xFFFF"
                                           L"b",
                                           L"\x05D0\xD800\x0661"};
    for (const std::wstring_view text : texts) {
        for (const bool rtl : {false, true}) {
            std::vector<int> owners(text.size());
            const dom::bidi_analysis analysis(text, rtl);
            for (const bidi_run& run : analysis.runs()) {
                for (int i = run.start; i < run.end; ++i)
                    ++owners[i];
            }
            EXPECT_EQ(owners, std::vector<int>(text.size(), 1));
        }
    }
}

TEST(segments, end_where_the_class_of_the_characters_changes) {
    const struct {
        const wchar_t* text;
        int length;
    } cases[] = {
        {L"abc def", 3},  {L" def", 1}, {L"\x4E00\x4E01", 1},   {L"\xAC00\xAC01", 2},
        {L"e\x0301x", 3}, {L"))", 1},   {L"\x05D0\x05D1 x", 2},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(dom::segment_length(text), length) << testing::PrintToString(std::wstring(text));
}

TEST(segments, allow_a_break_after_blanks_closing_and_joining_marks_and_wide_characters) {
    const std::wstring_view breaking = L" \n\r)-/\\!?\x00AD\x200B";
    for (int code = 0; code <= 0xFFFF; ++code) {
        const auto unit = static_cast<wchar_t>(code);
        const bool expected = code >= 0x3000 || breaking.find(unit) != breaking.npos;
        EXPECT_EQ(dom::allows_break_after(std::wstring(L"ab") + unit), expected) << code;
    }
    EXPECT_FALSE(dom::allows_break_after(L""));
    EXPECT_FALSE(dom::allows_break_after(L" a"));
}

} // namespace
