/*
 * Parses declarations into styles and checks what can be read back from them as text, as typed
 * values or as fields. The fixture's declare makes a fresh style from a text, texts_of reads named
 * properties from it, and expect_readings runs tables of such cases. Each test has its own
 * document, which gives relative addresses their base, and a log that gathers the parser's
 * messages. Many expectations fix how odd or broken input is read, so a change in the parser that
 * looks harmless can show up here.
 */
#include "css/parse/declarations.h"
#include "css/properties/properties.h"
#include "css/values/image_transformation.h"
#include "support/debug_log.h"
#include "view/document.h"

#include <gmock/gmock.h>

namespace {

using css::length;
using testing::ElementsAre;
using testing::HasSubstr;

class properties : public testing::Test {
protected:
    // Starts from an empty style on each call, so whatever can be read afterwards comes from the
    // text alone.
    tool::handle<dom::style> declare(std::string_view text) {
        const auto style = tool::make_handle<dom::style>();
        css::parse_declaration_text(*style, tool::ustring::from_utf8(text), *document);
        return style;
    }

    /// The texts of properties whose names stand between spaces, joined by bars.
    static std::string texts_of(const dom::style& style, const tool::string& names) {
        std::string texts;
        for (const tool::string& name : names.split(' '))
            texts.append(css::property_to_text(style, name).to_utf8()).append("|");
        // Drops the last bar. A property without a text still leaves its own bar, so "|||" stands
        // for four empty texts.
        return texts.substr(0, texts.size() - 1);
    }

    // The names are parted by blanks, and the texts by bars in the same order.
    struct reading {
        const char *declarations, *names, *texts;
    };

    void expect_readings(std::initializer_list<reading> cases) {
        for (const auto& [declarations, names, texts] : cases)
            EXPECT_EQ(texts_of(*declare(declarations), names), texts) << declarations;
    }

    tool::handle<view::document> document = tool::make_handle<view::document>("http://host/dir/index.htm");
    test::debug_log log;
};

// Ids are part of what callers may rely on, so a property put in between others would shift the
// later ones and fail here. Names are found whatever their case, and an unknown or empty name
// gives -1.
TEST_F(properties, have_fixed_ids) {
    const std::pair<const char*, int> cases[] = {
        {"direction", 0}, {"Font-Size", 3},   {"border-collapse", 41},   {"float", 58}, {"prototype", 107},
        {"drop", 131},    {"hover-on!", 138}, {"animation-start!", 155}, {"click", -1}, {"", -1},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(static_cast<int>(css::property_id_by_name(name)), id) << name;
}

TEST_F(properties, each_read_back_and_reset_their_own_field) {
    // A value serves both as the declaration and as the text expected back, so it must be written
    // just as the property prints it. A question mark in a name stands for the four sides:
    // margin-? becomes margin-left, margin-top and so on.
    const std::pair<const char*, const char*> groups[] = {
        {"7px",
         "font-size line-height min-height min-width max-height max-width text-indent height width left right top "
         "bottom outline-width outline-offset outline-shift-x outline-shift-y border-spacing list-marker-size "
         "margin-? padding-? border-?-width background-offset-? foreground-offset-?"},
        {"#010203", "color background-color outline-color list-marker-color border-?-color"},
        {"glow", "outline-style list-marker-style border-?-style font-family behavior accept-drop"},
        {"right", "text-align vertical-align float clear"},
        {"fixed", "background-attachment foreground-attachment position"},
        {"stretch keep-ratio", "background-repeat foreground-repeat"},
        {"hidden", "overflow-x overflow-y visibility"},
        {"pointer", "cursor foreground-image-cursor"},
        {"300", "font-weight z-index"},
        {"italic", "font-style"},
        {"underline overline", "text-decoration"},
        {"ellipsis", "text-overflow"},
        {"prewrap", "white-space"},
        {"inside", "list-style-position"},
        {"tree-line", "list-style-type"},
        {"inline-block", "display"},
        {"h-flow", "flow"},
        {"window-slide-btt", "transition"},
        {"0.5", "opacity"},
        {"capitalize", "text-transform"},
        {"copy-move", "draggable"},
        {"recycle", "drop"},
        {"selector(menu#m)", "context-menu"},
    };
    std::vector<std::pair<std::string, std::string>> declared;
    for (const auto& [value, names] : groups) {
        for (const tool::string& name : tool::string(names).split(' ')) {
            const int gap = name.find_char('?');
            for (const char* side : {"left", "top", "right", "bottom"}) {
                declared.emplace_back(gap < 0 ? name.c_str() : std::string(name).replace(gap, 1, side), value);
                // A name without a question mark is the same for every side and is added once.
                if (gap < 0)
                    break;
            }
        }
    }
    for (const auto& [name, value] : declared) {
        const auto style = declare(name + ':' + value);
        // Reads every listed property after setting one. If two shared a field, the second would
        // show the value as well.
        for (const auto& [other, unused] : declared)
            EXPECT_EQ(texts_of(*style, other), other == name ? value : "") << name << " read as " << other;
        css::reset_declared_property(*style, name);
        // Equality with an untouched style also catches leftovers in fields that have no text to
        // read.
        EXPECT_TRUE(style->equals(dom::unresolved_style())) << name;
    }

    // With all of them declared, a reset clears its own field and leaves every other.
    std::string all;
    for (const auto& [name, value] : declared)
        all += name + ':' + value + ';';
    // Each round needs a new style with everything declared, since the reset of the round before
    // has emptied a field.
    for (const auto& [name, unused] : declared) {
        const auto style = declare(all);
        css::reset_declared_property(*style, name);
        for (const auto& [other, value] : declared)
            EXPECT_EQ(texts_of(*style, other), other == name ? "" : value) << name << " reset, read as " << other;
    }
}

TEST_F(properties, without_a_text_form_are_set_and_reset_too) {
    // These are mostly shorthands, or properties that have no text to compare. So the test asks
    // whether the style differs from an empty one after the declaration and equals it again after
    // the reset.
    for (const tool::string declaration : {"direction:rtl",
                                           "font:bold italic 1pt 2pt X",
                                           "background:url(a.png) red 1px 2px fixed repeat-x",
                                           "foreground:url(a.png) 1px",
                                           "background-image:none",
                                           "foreground-size:1px",
                                           "background-position:1px 2px",
                                           "foreground-position-right:center",
                                           "background-offset:1px",
                                           "border:1px solid red",
                                           "border-top:inherit",
                                           "border-color:red",
                                           "border-style:solid",
                                           "border-width:1px",
                                           "margin:1px",
                                           "padding:1px",
                                           "hit-margin:1px",
                                           "list-style:url(a.png) inside disc",
                                           "overflow:auto",
                                           "outline:solid 1px 2px red",
                                           "outline-shift:1px",
                                           "role:x",
                                           "content:'x'",
                                           "style-set:x",
                                           "vertical-scrollbar:x",
                                           "page-break-inside:avoid",
                                           "display-model:table",
                                           "background-image-transformation:opacity(1)",
                                           "timer!:1;"}) {
        const auto style = declare(declaration);
        EXPECT_FALSE(style->equals(dom::unresolved_style())) << declaration;
        // The name is what stands before the first colon, so colons further on in a value do no
        // harm.
        css::reset_declared_property(*style, declaration.split(':')[0]);
        EXPECT_TRUE(style->equals(dom::unresolved_style())) << declaration;
    }
    // Properties that aren't known, and color:inherit, leave the style untouched and, as the log
    // shows, bring no message.
    EXPECT_TRUE(declare("font-variant:x; letter-spacing:1px; foreground-color:red; unknown:1; color:inherit")
                    ->equals(dom::unresolved_style()));
    EXPECT_EQ(log.take(), "");
}

TEST_F(properties, spread_over_four_sides) {
    // The names go clockwise from the top, the order in which a shorthand gives its values.
    const char* margins = "margin-top margin-right margin-bottom margin-left";
    const char* colors = "border-top-color border-right-color border-bottom-color border-left-color";
    // Two values go to top and bottom, then right and left; with three, the left side takes the
    // value of the right. Five margins set nothing, and a margin that can't be read keeps the
    // earlier one. Offsets print from the left side on, so 1px 2px 3px 4px reads as 4px 1px 2px
    // 3px. Sides that aren't set keep their blanks, which is why "1px   " ends in three.
    expect_readings({
        {"margin:1px 2px", margins, "1px|2px|1px|2px"},
        {"margin:1px 2px 3px", margins, "1px|2px|3px|2px"},
        {"margin:1 2 3 auto", margins, "1px|2px|3px|auto"},
        {"margin:1 2 3 4 5", margins, "|||"},
        {"margin-left:4px; margin:x", margins, "|||4px"},
        {"padding-left:4px; padding:x", "padding-top", "4px"},
        {"border-color:red blue", colors, "#ff0000|#0000ff|#ff0000|#0000ff"},
        {"border-color:red x", colors, "#ff0000|||"},
        {"border-style:solid dotted", "border-left-style", "solid"},
        {"border:red 2px SOLID", "border-right-width border-top-style border-bottom-color", "2px|solid|#ff0000"},
        {"background-offset:1px 2px", "background-offset", "2px 1px 2px 1px"},
        {"background-offset:1px 2px 3px", "background-offset", "1px   "},
        {"foreground-offset:1px 2px 3px 4px", "foreground-offset", "4px 1px 2px 3px"},
    });
}

TEST_F(properties, place_and_repeat_images) {
    // Positions print across first and then down, so top right reads as 100% 0%, and a single
    // length is completed with 50%. Places not set stay as blanks at the end. Repeat words print
    // in a fixed order, whatever the order they were written in. A quoted name without url() isn't
    // taken as an image.
    expect_readings({
        {"background-position:10px", "background-position", "10px 50%   "},
        {"background-position:top right", "background-position", "100% 0%   "},
        {"background-position:1px 2px 3px", "background-position", "1px 2px 3px  "},
        {"foreground-position:1px 2px 3px 4px 5px", "foreground-position", "4px 1px 2px 3px 5px"},
        {"background-repeat:expand stretch-left stretch-top", "background-repeat", "expand stretch-top stretch-left"},
        {"background-repeat:repeat-x stretch-top x stretch", "background-repeat", "repeat-x"},
        {"background:red blue", "background-color", "#ff0000 #0000ff #ff0000 #ff0000"},
        {"background-color:red green blue", "background-color", "#ff0000"},
        {"background:url('a.png') no-repeat fixed 10px 20px",
         "background-image background-repeat background-attachment background-position",
         "http://host/dir/a.png|no-repeat|fixed|10px 20px   "},
        {"background-image:'a.png'", "background-image", ""},
        {"background-image:url(\"a(1).png\"); foreground-image:url( 'b(2).png' ); color:red",
         "background-image foreground-image color", "http://host/dir/a(1).png|http://host/dir/b(2).png|#ff0000"},
        {"foreground:red", "color", "#ff0000"},
    });
}

TEST_F(properties, read_fonts_and_names) {
    const char* font = "font-weight font-style font-size line-height font-family";
    // The slash form of size and line height is refused as a whole, so five empty texts come back.
    // The word small is a size in the font shorthand but an ordinary name within font-family.
    expect_readings({
        {"font:bold italic 12pt 14pt Arial", font, "700|italic|12pt|14pt|Arial"},
        {"font:10pt/12pt X", font, "||||"},
        {"font:inherit", "font-size line-height font-family", "inherit|inherit|inherit"},
        {"font:small Olive", font, "||small||Olive"},
        {"font-family:Olive, 'Times New Roman', small", "font-family", "Olive,Times New Roman,small"},
        {"behavior:window small ~", "behavior", "window small ~"},
        {"behavior:none", "behavior", "none"},
        {"context-menu:url(m.htm)", "context-menu", "url(http://host/dir/m.htm)"},
    });
    EXPECT_EQ(declare("role:highlight")->role, L"highlight");
    // This compares addresses, not letters: both spellings must share one stored string. The two
    // styles live until the comparison is done, so the pointers are still good.
    EXPECT_EQ(declare("font-family:Shared")->font_family.c_str(), declare("font-family:SHARED")->font_family.c_str());
    EXPECT_TRUE(declare("font:system-menu")->font_size.is_px());
}

TEST_F(properties, convert_odd_terms) {
    // Numbers are held to their range: opacity 2 reads as 0.996094, which is 255/256, and -1 as 0.
    // In hsl(120, 100%, 25%) the green part is half of 255, cut down to 127, or 7f. A tint takes
    // 1.0 but not the whole number 1. An inch is 96 pixels. In text-decoration a later none clears
    // the words before it, and a word after none counts again.
    expect_readings({
        {"width:5px; width:none", "width", ""},
        {"line-height:1.5", "line-height", ""},
        {"width:height(50%); height:width(50px)", "width height", "height(50%)|"},
        {"width:calc(100% - 10px); left:-10%", "width left", "calc()|-10%"},
        {"overflow:auto; overflow:x", "overflow-x overflow-y", "|"},
        {"vertical-align:top; vertical-align:center", "vertical-align", ""},
        {"white-space:pre-wrap", "white-space", "prewrap"},
        {"cursor:not-allowed; foreground-image-cursor:ew-resize", "cursor foreground-image-cursor", "no|e-resize"},
        {"cursor:ns-resize; foreground-image-cursor:nwse-resize", "cursor foreground-image-cursor",
         "n-resize|nw-resize"},
        {"cursor:nesw-resize", "cursor", "ne-resize"},
        {"text-decoration:underline none overline", "text-decoration", "overline"},
        {"text-decoration:underline x", "text-decoration", ""},
        {"opacity:2; z-index:auto", "opacity z-index", "0.996094|0"},
        {"color:hsl(120, 100%, 25%); outline-color:tint(white, -0.5)", "color outline-color", "#007f00|#7f7f7f"},
        {"color:tint(black, 1)", "color", ""},
        {"cursor:url(a.cur)", "cursor", ""},
        {"-x:1in; -y:2em; -Z:url(a); -w:;", "-x -y -z -w", "96|0|http://host/dir/a|"},
        {"width:12; height:width(50px); left:width(50%)", "width height left", "12px||width(50%)"},
        {"text-decoration:none underline", "text-decoration", "underline"},
        {"text-decoration:underline none", "text-decoration", "none"},
        {"opacity:0.5; z-index:abc", "opacity z-index", "0.5|0"},
        {"opacity:-1; cursor:auto", "opacity cursor", "0|default"},
        {"color:#FFF; outline-color:Red; list-marker-color:darkgrey", "color outline-color list-marker-color",
         "#ffffff|#ff0000|"},
        {"color:tint(black, 1.0); outline-color:tint(black, 2.0)", "color outline-color", "#ffffff|#ffffff"},
        {"background-color:red green blue yellow", "background-color", "#ff0000 #008000 #0000ff #ffff00"},
        {"background-position:right bottom", "background-position", "100% 100%   "},
        {"background-position:center top", "background-position", "50% 0%   "},
    });
    // A quoted character is stored as its own code in the field that otherwise holds the list
    // type.
    EXPECT_EQ(static_cast<int>(declare("list-style-type:'*'")->list_style_type), '*');
    EXPECT_EQ(declare("page-break-after:150%")->page_break_after, css::page_break_avoid);
    // Important declarations are kept in a style of their own that hangs from the main one.
    EXPECT_EQ(declare("width:1px !important")->important->width, length::px(1));
}

TEST_F(properties, give_typed_values_to_scripts) {
    const auto style = declare("width:-10%; color:red; min-width:1px; background-position-top:2px");
    // Scripts get a length or a colour as a typed value for some properties and plain text for
    // others, such as min-width. An undeclared property is undefined, but opacity answers with its
    // default of 1.
    const auto value_of = [&](const char* name) { return css::get_style_property(*style, name); };
    EXPECT_EQ(value_of("width"), tool::value::make_length(-10, tool::length_unit::percent));
    EXPECT_EQ(value_of("background-position-top"), tool::value::make_length(2, tool::length_unit::px));
    EXPECT_EQ(value_of("color"), css::make_color_value(css::rgb(255, 0, 0)));
    EXPECT_EQ(value_of("min-width"), tool::value(L"1px"));
    EXPECT_EQ(value_of("opacity"), tool::value(1.0));
    EXPECT_TRUE(value_of("height").is_undefined());
}

TEST_F(properties, share_equal_image_transformations) {
    // Takes the transformation that a declaration stored in its style and looks up its record in
    // the shared cache. A refused one gives null.
    const auto record_of = [&](const std::string& call) {
        return css::transformation_cache::at(
            declare("foreground-image-transformation:" + call)->foreground_layer.transformation);
    };
    ASSERT_NE(record_of("color-schema(red)"), nullptr);
    // Arguments are compared by meaning: red and '#ff0000' lead to the same record. The function
    // counts as well, so colorize(red) has another.
    EXPECT_EQ(record_of("color-schema(red)"), record_of("color-schema('#ff0000')"));
    EXPECT_NE(record_of("color-schema(red)"), record_of("colorize(red)"));
    EXPECT_EQ(record_of("color-schema(system)")->colors.at(2), GetSysColor(COLOR_3DFACE));
    // The argument runs to 255 and is stored as a fraction: 51 / 255 is 0.2.
    EXPECT_THAT(record_of("opacity(51)")->numbers, ElementsAre(0.2));
    EXPECT_THAT(record_of("contrast-brightness-gamma(0.5, 0, 1)")->numbers, ElementsAre(0.5, 0, 1));
    // Shows that the accepted calls brought no message, and leaves the log empty for the refused
    // ones below.
    EXPECT_EQ(log.take(), "");

    const std::pair<const char*, const char*> refused[] = {
        {"color-schema(red, blue)",
         "CSS ERROR in color-schema() function: wrong number of arguments - either 1 or 5\n\t"},
        {"colorize(x)", "CSS ERROR in colorize() function: bad color value\n\t"},
        {"opacity('x')", "CSS ERROR in opacity() function: bad opacity value\n\t"},
        {"blur(1)", "CSS ERROR, function 'blur' is not supported\n\t"},
        {"none", ""},
    };
    for (const auto& [call, message] : refused) {
        EXPECT_EQ(record_of(call), nullptr) << call;
        // The log is read right after each call, so a message belongs to that call alone. The word
        // none gives no record either, but it isn't an error.
        EXPECT_EQ(log.take(), message);
    }
}

TEST_F(properties, go_on_after_a_bad_declaration) {
    // Each bad text is followed by a good declaration, which must still be read. In the last one
    // the semicolon stands inside a string, so it doesn't end the declaration.
    for (const std::string bad : {"margin:1px,2px", "font-family:a,", "color:hsl(1,", "-x:a b c", "click!:1 +* ';'"}) {
        EXPECT_EQ(declare(bad + "; width:3px")->width, length::px(3)) << bad;
        // The message quotes the refused declaration in full, up to the semicolon that ends it.
        EXPECT_THAT(log.take(), HasSubstr("at line 1: bad attribute syntax, ignored:\n\t" + bad + ";\n\f"));
    }
    const auto style = declare("click!: 1,\n2;\nwidth: calc(1 +* 2) 3px");
    EXPECT_NE(style->script(dom::event_script::click), nullptr);
    EXPECT_EQ(style->width, length::px(3));
    EXPECT_THAT(log.take(), testing::StartsWith("KLIV! ERROR in http://host/dir/index.htm at line 3: "));
}

} // namespace
