/*
 * Checks the tables that turn tag and attribute names into numbers regardless of case, and the
 * call that adds tags at run time. Added tags stay for later tests in the same process.
 */
#include "dom/dictionary.h"

#include <gtest/gtest.h>

namespace html {
namespace {

TEST(dictionary, gives_built_in_names_their_fixed_numbers_in_any_case) {
    EXPECT_EQ(static_cast<int>(tag_id("Body")), 60);
    EXPECT_EQ(static_cast<int>(tag_id("_TOTAL")), 94);
    EXPECT_EQ(tag_id("blink"), tag::unknown);
    EXPECT_EQ(tag_id(""), tag::unknown);
    EXPECT_EQ(static_cast<int>(attribute_atom("CLASS")), 2);
    EXPECT_EQ(static_cast<int>(attribute_atom("at")), 70);
    EXPECT_EQ(find_attribute_atom("never-met"), attr::unknown);
}

TEST(dictionary, defines_a_tag_once) {
    // A refused definition changes nothing: gadget stays inline_block although the later call asks
    // for block.
    EXPECT_FALSE(define_tag("DIV", display_model::inline_, dom::content_kind::text_flow, nullptr));
    EXPECT_TRUE(define_tag("Gadget", display_model::inline_block, dom::content_kind::block, nullptr));
    EXPECT_FALSE(define_tag("gadget", display_model::block, dom::content_kind::block, nullptr));
    EXPECT_EQ(tag_name(tag_id("GADGET")), "gadget");
    EXPECT_EQ(tag_model(tag_id("gadget")), display_model::inline_block);

    // Unlike blink, an unknown name with a colon gets an id of its own when looked up, and the
    // second lookup must return that same id.
    const tag with_colon = tag_id("x:Widget");
    EXPECT_GT(with_colon, tag::total);
    EXPECT_EQ(tag_id("X:widget"), with_colon);
    EXPECT_EQ(tag_model(with_colon), display_model::inline_);
}

TEST(dictionary, answers_defaults_for_ids_that_name_no_tag) {
    // Both values lie just outside the valid ids, however many tags other tests have added.
    for (const int id : {-1, tag_count()}) {
        EXPECT_EQ(tag_name(tag(id)), "{undefined}");
        EXPECT_EQ(tag_model(tag(id)), display_model::inline_);
        EXPECT_EQ(tag_content(tag(id)), dom::content_kind::text_flow);
    }
}

} // namespace
} // namespace html
