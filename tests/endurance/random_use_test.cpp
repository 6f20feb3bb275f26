/*
 * Feeds `use_at_random` seeded pseudo-random bytes, round after round, against the built module's
 * exports, and expects neither an exception nor a leftover object.
 */
#include "endurance/process_census.h"
#include "endurance/random_use.h"
#include "host/host.h"
#include "runner/crash_report.h"

#include <random>

namespace test {
namespace {

constexpr std::size_t choices_per_round = 800;

TEST(random_use, leaves_the_windows_answering_and_no_object_behind) {
    const int rounds = rounds_from_environment("PELORID_ENDURANCE_ROUNDS", 3);
    // Grows with the rounds: the default 3 give 120 seconds.
    set_deadline(std::chrono::seconds(60 + 20 * rounds));
    const library module;
    const window_module exports{
        reinterpret_cast<GetFactoryFunction>(reinterpret_cast<void*>(GetProcAddress(module.handle(), "GetFactory"))),
        reinterpret_cast<GetObjectCountFunction>(
            reinterpret_cast<void*>(GetProcAddress(module.handle(), "GetObjectCount")))};
    for (int round = 1; round <= rounds; ++round) {
        // Seeded with the round's number, so a failing round gets the same bytes when run again.
        std::mt19937 random(round);
        std::vector<unsigned char> choices(choices_per_round);
        for (unsigned char& choice : choices)
            choice = static_cast<unsigned char>(random());
        EXPECT_NO_THROW(use_at_random(exports, choices)) << "round " << round;
        EXPECT_EQ(module.object_count(), 0) << "round " << round;
    }
}

} // namespace
} // namespace test
