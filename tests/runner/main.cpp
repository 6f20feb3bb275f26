/*
 * Runs the GoogleTest tests, and gives each a fresh 90-second deadline and guard allowance as it
 * starts.
 */
#include "runner/crash_report.h"
#include "runner/guarded_heap.h"

#include <gtest/gtest.h>

namespace {

constexpr std::chrono::seconds time_per_test{90};

class test_limits : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        test::set_deadline(time_per_test);
        test::renew_guard_allowance();
    }
};

} // namespace

int main(int argc, char** argv) {
    test::install_crash_report();
    // Covers the start-up, before a first test sets its own.
    test::set_deadline(time_per_test);
    testing::InitGoogleTest(&argc, argv);
    // The list of listeners owns the object and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new test_limits);
    return RUN_ALL_TESTS();
}
