/*
 * Lets a seeded random_user make 300 edits in each of up to twenty editors, testing the tree and
 * selection after every edit and the history at the end.
 */
#include "random_user.h"
#include "richtext/editing/typing.h"

#include <random>

namespace test {
namespace {

TEST(random_edits, keep_the_document_sound_and_are_all_reversible) {
    for (unsigned seed = 1; seed <= 20 && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        test_editor subject(random_edit_page);
        random_user user(subject, std::mt19937(seed));
        for (int step = 0; step < 300; ++step) {
            const std::string before = subject.outline();
            user.act();
            const std::string fault = unsound_edit(subject);
            ASSERT_TRUE(fault.empty()) << before << "\n" << fault;
        }
        // A run may end within a composition or after some undos; both are settled before the
        // history is checked.
        richtext::remove_composition(subject);
        subject.redo_all();
        subject.expect_reversible();
        subject.picture();
    }
}

} // namespace
} // namespace test
