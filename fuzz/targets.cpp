/*
 * Ties the name of each target to a function that feeds one input to a part of the engine, and to
 * the places its seeds come from. The command line looks a target up by name; the fuzzing loop
 * then gathers its seeds and calls its function once per input. The functions defined here build
 * their objects anew for each call, so one input does not act on the next, and they largely ignore
 * results: a fault has to show as a crash, a hang or an escaped exception. Errors that a bad
 * script is expected to raise are caught here for that reason.
 */
#include "fuzz/targets.h"

#include "fuzz/use_targets.h"

#include "gfx/bitmap_graphics.h"
#include "gfx/codecs/codecs.h"
#include "gfx/svg/svg_image.h"
#include "rich_page.h"
#include "richtext/editing/html_format.h"
#include "runner/paths.h"
#include "support/page.h"
#include "tool/eval/compiler.h"
#include "tool/eval/vm.h"
#include "tool/url.h"
#include "tool/xjson.h"
#include "view/host/clipboard.h"

#include <algorithm>

namespace fuzz {
namespace {

constexpr gfx::size page_size{320, 240};
// Narrow and tall, so that the resize in `use_page` changes both the width and the height.
constexpr gfx::size small_page_size{90, 400};
constexpr gfx::size image_canvas{40, 30};
constexpr int rich_width = 250;

/// Elements of many kinds for the rules of a fuzzed style sheet to style.
constexpr std::string_view styled_body =
    "<div#a.one><p>Text <b>bold</b> <a href='x'>link</a></p><ul><li>one<li>two</ul></div>"
    "<table><tr><td>1<td colspan=2>2</tr><tr><td rowspan=2>3</table>"
    "<input type=text value=abc><button>Go</button><select><option>a<option>b</select>"
    "<img src='a.png' width=10 height=10><span.two style='display:inline-block'>x</span>"
    "<textarea>t</textarea><pre>  p  </pre><frameset><frame></frameset>";

/// Uses a loaded page as a window's user would: paints it, resizes it, moves over it, clicks and types.
void use_page(test::page& page) {
    page.paint();
    page.resize(small_page_size);
    page.paint();
    // All points lie inside the page of 90 by 400 that the resize leaves. The last, at a height of
    // 250, would fall below the first size, which is only 240 high.
    const gfx::point points[] = {{5, 5}, {45, 20}, {30, 100}, {60, 250}};
    for (const gfx::point point : points)
        page.move_mouse(point);
    // Clicks a point that the mouse has already passed over, then types, so the keys follow a
    // click that may have moved the focus.
    page.click(points[1]);
    page.type(L"ab");
    page.press(VK_TAB);
    page.press(VK_DOWN);
    page.advance(100);
    page.paint();
}

void run_html(const input& bytes) {
    test::page page(page_size);
    page.load(bytes);
    use_page(page);
}

void run_style_sheet(const input& bytes) {
    test::page page(page_size);
    // The input is the style sheet here and the body is fixed, so that mutations go into the rules
    // alone.
    page.load_body(bytes, styled_body);
    use_page(page);
}

/// Answers every question of a script with one of a few values, so that the script runs on.
class script_world final : public tool::eval::script_object {
public:
    bool get_constant(tool::wrange, tool::value& result) override { return answer(result); }
    bool get_attribute(tool::wrange, tool::value& result) override { return answer(result); }
    // Setters accept any value and drop it; a later question is not answered with what was set.
    bool set_attribute(tool::wrange, const tool::value&) override { return true; }
    bool get_style(tool::wrange, tool::value& result) override { return answer(result); }
    bool set_style(tool::wrange, const tool::value&) override { return true; }
    bool get_property(tool::wrange, tool::value& result) override { return answer(result); }
    bool set_property(tool::wrange, const tool::value&) override { return true; }
    // Hands back the first argument, so values computed by the script flow on into the rest of it,
    // or 1 when there is none.
    bool call(tool::wrange, std::span<const tool::value> arguments, tool::value& result) override {
        result = arguments.empty() ? tool::value(1) : arguments[0];
        return true;
    }
    bool length_to_pixels(const tool::value& length, int& pixels) override {
        pixels = length.as_int();
        return true;
    }
    void visit(const tool::eval::script_callback& callback) override {
        // Offers the items 1, 2 and 3 and stops early when the callback returns false. The short
        // list keeps loops over it finite.
        for (int item = 1; item <= 3 && callback(item); ++item) {
        }
    }
    bool truth() const override { return true; }

private:
    // Alternates between a number and a string, starting with 2, over all kinds of question
    // together. As the count starts at 0 in each run, the same script gets the same answers when
    // it is replayed.
    bool answer(tool::value& result) {
        result = ++asked_ % 2 ? tool::value(2) : tool::value(L"text");
        return true;
    }
    int asked_ = 0;
};

// Compiles and runs the input piece by piece: each compilation reports where it stopped, and the
// next begins there.
void run_script(const input& bytes) {
    const tool::ustring source = tool::ustring::from_utf8(std::string_view(bytes));
    const auto world = tool::make_handle<script_world>();
    // Declared outside the loop because the step to the next piece reads it, also after a runtime
    // error.
    const wchar_t* end = nullptr;
    for (tool::wrange rest = source.view(); !rest.empty(); rest.remove_prefix(end - rest.data())) {
        // A runtime error ends only the piece that raised it, and the pieces after it still run.
        // After a parse error there is no reliable place to go on from, so the input ends.
        try {
            const auto program = tool::eval::compile(rest, &end);
            tool::eval::vm(*program, *world, *world).run();
        } catch (const tool::eval::parse_error&) {
            return;
        } catch (const tool::eval::runtime_error&) {
        }
        // Goes on only when the compiler moved forward and stayed within the text. Without the
        // first test a piece of no length would repeat forever; without the second the prefix
        // removed could be longer than the rest.
        if (end <= rest.data() || end > rest.data() + rest.size())
            return;
    }
}

/// Lists within lists, of a few tags, classes and attributes, for the selectors of scripts to search and sort.
std::string generated_tree(int depth, int& number) {
    // The recursion ends in plain text. From depth 3 it makes 1 + 5 + 25 = 31 lists with 5 + 25 +
    // 125 = 155 items.
    if (depth == 0)
        return "x";
    std::string tree = "<ul class=l" + std::to_string(depth) + ">";
    for (int child = 0; child < 5; ++child) {
        // The number is shared by the whole tree and taken before the recursion, so an item is
        // counted before those inside it: the first item has v=1, its first child v=2 and that
        // one's first child v=3. Values wrap from 6 to 0, so many items share one.
        const std::string v = std::to_string(++number % 7);
        tree += "<li v=" + v + (child % 2 ? " class=odd>" : ">") + generated_tree(depth - 1, number) + "</li>";
    }
    return tree + "</ul>";
}

/// Runs a script as the styles of a page run theirs: on attaching, on a click, and to measure, over a tree that its
/// selectors can reach.
void run_element_script(const input& bytes) {
    // Built once and kept, since it does not depend on the input.
    static const std::string tree = [] {
        int number = 0;
        return "<div#s>" + generated_tree(3, number) + "</div><p#m>m</p>";
    }();
    const std::string script(bytes);
    test::page page(page_size);
    // The same script stands in three places. The class l3 belongs to the outermost list, as
    // classes carry the depth that is left; the click of `use_page` may reach an item's handler;
    // and #m is the paragraph after the lists.
    page.load_body("ul.l3 { assigned!: " + script + "\n;}\nli { click!: " + script + "\n;}\n#m { width: calc(" +
                       script + ") }",
                   tree);
    use_page(page);
}

void run_value_text(const input& bytes) {
    const tool::ustring text = tool::ustring::from_utf8(std::string_view(bytes));
    // Parses the text in both modes. What parses is written out and parsed again in the same mode,
    // which also tests the writer's output on the parser.
    for (const bool body : {false, true}) {
        const tool::xjson::parse_result result = tool::xjson::parse(text.view(), body);
        if (result)
            tool::xjson::parse(tool::xjson::to_text(result.parsed, body).view(), body);
    }
}

void run_url(const input& bytes) {
    // The first half serves as the base and the rest as the relative address, so one input gives a
    // pair: of 9 bytes, 4 go to the base and 5 to the other. The whole input is also read as one
    // address.
    const std::size_t half = bytes.size() / 2;
    tool::url whole(bytes), relative(std::string_view(bytes).substr(half)),
        base(std::string_view(bytes).substr(0, half));
    whole.to_string();
    whole.path_and_query();
    whole.file_name();
    whole.extension();
    whole.directory();
    relative.resolve(base);
    relative.normalize_path();
    base.relative_to(relative);
    tool::url(tool::url::escape(bytes, true)).to_string();
    tool::url::unescape(bytes);
}

void run_svg(const input& bytes) {
    gfx::svg_image image(tool::as_bytes(bytes));
    image.rendering(image_canvas);
}

void run_image(const input& bytes) {
    // Bytes that no decoder accepts are an ordinary outcome and end the run quietly; only a valid
    // picture is drawn.
    const tool::handle<gfx::image> picture = gfx::decode_image(tool::as_bytes(bytes));
    if (!picture || !picture->valid())
        return;
    gfx::argb_bitmap canvas(image_canvas);
    gfx::bitmap_graphics surface(canvas);
    picture->draw_expanded(surface, canvas.bounds());
}

void run_rich_text(const input& bytes) {
    test::rich_page page(bytes);
    page.picture({rich_width, 200});
    // Loads what the first page saved and saves it once more, so the output of the writer goes
    // through the reader too.
    test::rich_page again(page.saved());
    again.saved();
}

void run_clipboard_block(const input& bytes) {
    const auto parts = richtext::parse_html_format(bytes);
    // Input that is no clipboard block skips this part but still goes through the wrapping below.
    if (parts) {
        test::rich_page page("");
        richtext::parse_fragment(*page, parts->context.empty() ? parts->fragment : parts->context,
                                 parts->fragment.data() - std::max(parts->context.data(), parts->fragment.data()),
                                 parts->fragment.size());
    }
    // Here the input is the content and not the block: it is wrapped, and the block that results
    // is parsed, so the parser also sees well-formed headers around fuzzed text.
    const tool::string wrapped = richtext::wrap_html_format(bytes);
    richtext::parse_html_format(wrapped.view());
    richtext::make_html_format(bytes);
    view::clipboard::html_block(bytes);
}

/// A GIF of one pixel, and one of an animation of two frames.
std::vector<input> made_gifs() {
    using namespace std::string_literals;
    // The `s` suffix is needed: these strings contain zero bytes, and one built from a plain
    // literal would end at the first of them.
    const std::string screen = "GIF89a\2\0\2\0\x80\0\0\0\0\0\xFF\xFF\xFF"s;
    const std::string control = "!\xF9\4\4\x0A\0\0\0"s;
    const std::string frame = ",\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"s;
    return {screen + frame + ";", screen + "!\xFF\x0BNETSCAPE2.0\3\1\0\0\0"s + control + frame + control + frame + ";"};
}

/// Uncompressed 24-bit files of one row with four bytes of pixels, as long as a bitmap's side may be and longer.
std::vector<input> made_bmps() {
    std::vector<input> files;
    for (const std::int32_t width : {2, gfx::max_bitmap_side, gfx::max_bitmap_side + 1, 1 << 26, (1 << 26) + 64}) {
        // The 14 fields take 56 bytes and follow the two letters "BM", so the file has 58 bytes
        // and its pixels begin at 54. Planes and bits per pixel are two 16-bit values in one
        // field: 1 in the low half and 24 in the high half.
        const std::int32_t fields[] = {0, 0, 54, 40, width, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0, 0xFF0000};
        files.push_back("BM" + input(reinterpret_cast<const char*>(fields), sizeof fields));
    }
    return files;
}

/// An icon directory of one entry around each PNG and BMP of the checkout.
std::vector<input> made_icons() {
    std::vector<input> icons;
    const auto wrap = [&](std::string image, bool bitmap) {
        if (bitmap && image.size() > 14)
            image.erase(0, 14);
        const std::uint32_t size = static_cast<std::uint32_t>(image.size());
        // The length is given because the header contains zeros. These 14 bytes, the size and the
        // offset make 14 + 4 + 4 = 22 bytes, which is the 0x16 written as the place where the
        // image begins.
        std::string icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
        icon.append(reinterpret_cast<const char*>(&size), 4);
        icon.append("\x16\0\0\0", 4);
        icons.push_back(icon + image);
    };
    for (const char* name : {"check-on.png", "grip.png"})
        wrap(read_file(test::source_folder() / "examples/gallery/images" / name), false);
    // A third icon holds a picture encoded on the spot, so this seed needs no file from the
    // checkout.
    gfx::argb_bitmap small({4, 4});
    const gfx::byte_buffer png = gfx::encode_image(small, gfx::image_type::png);
    wrap(std::string(reinterpret_cast<const char*>(png.data()), png.size()), false);
    return icons;
}

// Sources whose string literals supply the words for the targets that read markup or styles. It
// must stay above the table that uses it, as objects in one source file are initialized in the
// order they are defined.
const std::vector<std::string_view> markup_words = {"src/dom/dictionary.cpp", "src/css/properties/property_table.cpp",
                                                    "src/css/values/keyword_text.cpp", "src/view/html/parser_tags.cpp"};

// An entry gives the name, the function, the sources and, for some, a function that makes seeds.
// The sources list folders and extensions of whole files, then test sources with the marker their
// literals must contain, then the word tables. "svg", for example, reads .svg files of the
// gallery, takes test literals that contain "<svg", and gets words from the keyword table.
const target targets[] = {
    {"html",
     run_html,
     {{"examples/gallery"},
      {".htm", ".html"},
      {"tests/dom", "tests/view", "tests/builtin_behaviors", "tests/css", "tests/script", "tests/product_behaviors"},
      "<",
      markup_words}},
    {"css", run_style_sheet, {{"examples/gallery"}, {".css"}, {"tests/css", "tests/dom"}, "{", markup_words}},
    {"script",
     run_script,
     {{},
      {},
      {"tests/tool/eval_test.cpp", "tests/script"},
      "",
      {"src/tool/eval/builtins.cpp", "src/tool/eval/tokenizer.cpp", "src/script/element_methods.cpp",
       "src/script/element_properties.cpp"}}},
    {"element-script",
     run_element_script,
     {{},
      {},
      {"tests/tool/eval_test.cpp", "tests/script"},
      "",
      {"src/tool/eval/builtins.cpp", "src/script/element_methods.cpp", "src/script/element_properties.cpp",
       "src/script/script_global.cpp", "src/script/script_element_set.cpp"}}},
    {"xjson", run_value_text, {{}, {}, {"tests/tool/xjson_test.cpp", "tests/tool/value_test.cpp"}, "", {}}},
    {"url", run_url, {{}, {}, {"tests/tool/url_test.cpp", "tests/tool/narrow_url_test.cpp"}, "", {}}},
    {"svg",
     run_svg,
     {{"examples/gallery"},
      {".svg"},
      {"tests/gfx/svg", "tests/gfx", "tests/dom"},
      "<svg",
      {"src/gfx/svg/keywords.cpp"}}},
    {"gif", run_image, {{}, {".gif"}, {}, {}, {}}, made_gifs},
    {"bmp", run_image, {{"$libjpeg-turbo/testimages"}, {".bmp"}, {}, {}, {}}, made_bmps},
    {"ico", run_image, {{"examples/gallery"}, {".ico"}, {}, {}, {}}, made_icons},
    {"png", run_image, {{"examples/gallery", "$libpng1.6/contrib/pngsuite"}, {".png"}, {}, {}, {}}},
    {"jpeg", run_image, {{"$libjpeg-turbo/testimages"}, {".jpg", ".jpeg"}, {}, {}, {}}},
    {"richtext", run_rich_text, {{"examples/gallery"}, {".htm"}, {"tests/richtext"}, "<", markup_words}},
    {"clipboard",
     run_clipboard_block,
     {{}, {}, {"tests/richtext", "tests/view", "tests/api"}, "Fragment", markup_words}},
    {"use", run_window_use, {}, made_choices},
    {"edit", run_random_edits, {}, made_choices},
};

} // namespace

std::span<const target> all_targets() {
    return targets;
}

// The name must match exactly. An unknown one gives null instead of the end of the table, and
// `main` answers that with the usage text, as it does when no target was given.
const target* find_target(std::string_view name) {
    const auto found =
        std::find_if(std::begin(targets), std::end(targets), [&](const target& t) { return t.name == name; });
    return found == std::end(targets) ? nullptr : found;
}

} // namespace fuzz
