#include "gfx/script_string.h"

#include "platform/system_library.h"

#include <usp10.h>

namespace gfx {

namespace {

struct uniscribe_functions {
    HMODULE library = platform::system_library("usp10.dll");

    decltype(&ScriptStringAnalyse) analyse =
        platform::library_function<decltype(analyse)>(library, "ScriptStringAnalyse");
    decltype(&ScriptStringCPtoX) index_to_x =
        platform::library_function<decltype(index_to_x)>(library, "ScriptStringCPtoX");
    decltype(&ScriptStringXtoCP) x_to_index =
        platform::library_function<decltype(x_to_index)>(library, "ScriptStringXtoCP");
    decltype(&ScriptStringOut) draw = platform::library_function<decltype(draw)>(library, "ScriptStringOut");
    decltype(&ScriptStringFree) free = platform::library_function<decltype(free)>(library, "ScriptStringFree");
};

const uniscribe_functions& uniscribe() {
    static const uniscribe_functions functions;
    return functions;
}

constexpr int unicode_text = -1;
constexpr int unlimited_width = 0x0FFFFFFF;

} // namespace

bool script_string::available() {
    const uniscribe_functions& bound = uniscribe();
    return bound.analyse && bound.index_to_x && bound.x_to_index && bound.draw && bound.free;
}

script_string::script_string(HDC dc, std::wstring_view text) : text_(text) {
    if (text.empty() || (text.size() == 1 && text[0] < L' '))
        return;
    const int length = static_cast<int>(text.size());
    const int glyph_room = length * 3 / 2 + 1;
    if (FAILED(uniscribe().analyse(dc, text.data(), length, glyph_room, unicode_text,
                                   SSA_GLYPHS | SSA_FALLBACK | SSA_METAFILE | SSA_RTL, unlimited_width, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &analysis_)))
        analysis_ = nullptr;
}

script_string::~script_string() {
    if (analysis_)
        uniscribe().free(&analysis_);
}

text_hit script_string::x_to_index(int x) const {
    if (!analysis_)
        return {};
    int index = 0;
    int trailing = 0;
    uniscribe().x_to_index(analysis_, x, &index, &trailing);
    return {std::clamp(trailing ? index + 1 : index, 0, static_cast<int>(text_.size())), trailing != 0};
}

span script_string::index_range(int index) const {
    span edges{0, 0};
    if (!analysis_)
        return edges;
    index = std::max(index, 0);
    uniscribe().index_to_x(analysis_, index, FALSE, &edges.first);
    uniscribe().index_to_x(analysis_, index, TRUE, &edges.last);
    if (index >= std::ssize(text_) || text_[index] < L' ')
        edges.last = edges.first + 1;
    return edges;
}

void script_string::draw_selected(point top_left, int start, int end) const {
    if (analysis_)
        uniscribe().draw(analysis_, top_left.x, top_left.y, 0, nullptr, start, end, FALSE);
}

} // namespace gfx
