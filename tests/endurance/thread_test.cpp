/*
 * Runs several windows on threads of their own while other threads call into their elements, up to
 * and past the moment each window is destroyed. A window's thread publishes its window and root
 * element in a `shared_window` after each document it loads; callers take copies from there and
 * call through them without holding the lock. Even-numbered windows are destroyed by their own
 * thread, odd-numbered ones by a caller. The callers stop once every `destroyed` flag is set, and
 * the test then requires at least one answered call in total.
 */
#include "endurance/gallery_client.h"
#include "endurance/process_census.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

namespace test {
namespace {

constexpr int window_count = 4;
constexpr int caller_count = 4;

/// What a window's thread shows the callers: its window object and an element of its current document.
struct shared_window {
    // Guards the two references below, which are replaced while callers copy them. `destroyed` is
    // atomic and is read without this lock.
    std::mutex lock;
    Ref<IWindow> window;
    Ref<IElement> element;
    std::atomic<bool> destroyed = false;

    void publish(const host_window& shown) {
        Ref<IElement> root;
        // The element is fetched before the lock is taken, so callers are not kept waiting during
        // the call into the window.
        shown->GetRootElement(root.Put());
        const std::lock_guard guard(lock);
        window = shown.object;
        element = root;
    }
    void forget() {
        const std::lock_guard guard(lock);
        window = nullptr;
        element = nullptr;
    }
    // The copies hold their own references, so a caller can go on using an element after `publish`
    // has replaced it with one of a newer document.
    std::pair<Ref<IWindow>, Ref<IElement>> take() {
        const std::lock_guard guard(lock);
        return {window, element};
    }
};

/// Shows the gallery's pages one after another in one window, then destroys it, or has a caller do so.
void run_window(const library& module, shared_window& shared, int number, int documents,
                const std::atomic<bool>& callers_started) {
    const std::vector<std::string> pages = gallery_pages();
    const Ref<gallery_client> first(new gallery_client(pages[number % pages.size()]));
    const host_window shown(module, first.Get());
    shared.publish(shown);
    // The first document is published before this wait, and the next ones load only once the
    // callers are launched, so documents change while calls are coming in.
    EXPECT_TRUE(pump_until([&] { return callers_started.load(); }));
    for (int document = 1; document <= documents; ++document) {
        const Ref<gallery_client> next(new gallery_client(pages[(number + document) % pages.size()]));
        EXPECT_EQ(shown->LoadHtml(next.Get()), S_OK);
        shared.publish(shown);
        use_a_little(shown);
        pump_until([] { return true; });
    }
    if (number % 2 == 0) {
        shown->DestroyWindow();
        shared.destroyed = true;
    } else {
        // This thread has to keep pumping here, since the caller destroying the window does so
        // from another thread.
        EXPECT_TRUE(pump_until([&] { return shared.destroyed.load(); })) << "window " << number;
    }
    pump_until([] { return true; });
}

/// Calls the windows' elements until all of them are destroyed. A call that succeeds must answer rightly.
int call_windows(std::array<shared_window, window_count>& windows, int number) {
    int answered = 0;
    for (int call = 0; !std::ranges::all_of(windows, [](const shared_window& w) { return w.destroyed.load(); });
         ++call) {
        // Each caller starts at the window of its own number and goes round: caller 2 visits 2, 3,
        // 0, 1, then 2 again.
        shared_window& target = windows[(number + call) % window_count];
        const auto [window, element] = target.take();
        // Nothing is published until the window's thread has run `publish` once; such a round
        // still counts in `call`.
        if (!element)
            continue;
        // The attribute name differs for each caller, so no other caller can overwrite the value
        // between the write and the read below.
        const std::string name = "n" + std::to_string(number);
        int count = -1;
        if (element->GetChildrenCount(&count) == S_OK) {
            EXPECT_GE(count, 1);
        }
        if (element->SetAttributeInt(name.c_str(), call) == S_OK) {
            const wchar_t* text = nullptr;
            if (element->GetAttribute(name.c_str(), &text) == S_OK) {
                EXPECT_EQ(text ? std::wstring(text) : L"", std::to_wstring(call))
                    << "window " << (number + call) % window_count << ", destroyed " << target.destroyed;
                ++answered;
            }
        }
        // Only a caller that has had an answer destroys a window, so that some calls are answered however the threads
        // are scheduled.
        const bool destroys = (number + call) % window_count % 2 == 1 && call >= 40 * window_count && answered > 0;
        // The earliest possible round is 40 * 4 = 160: caller 1 then targets (1 + 160) % 4 = 1, an
        // odd window, while caller 0 gets there at round 161.
        if (destroys && !target.destroyed) {
            window->DestroyWindow();
            target.destroyed = true;
        }
    }
    return answered;
}

TEST(threads, windows_answer_calls_from_other_threads_until_they_are_destroyed_under_them) {
    const int documents = rounds_from_environment("PELORID_ENDURANCE_ROUNDS", 2);
    const library module;
    std::array<shared_window, window_count> windows;
    std::atomic<bool> callers_started = false;
    // Declared after the objects its tasks use by reference: a future from `std::async` waits for
    // its task when destroyed, and that happens before those objects go.
    std::vector<std::future<void>> window_threads;
    for (int number = 0; number < window_count; ++number)
        window_threads.push_back(std::async(std::launch::async, [&, number] {
            run_window(module, windows[number], number, documents, callers_started);
        }));
    std::vector<std::future<int>> callers;
    for (int number = 0; number < caller_count; ++number)
        callers.push_back(std::async(std::launch::async, [&, number] { return call_windows(windows, number); }));
    callers_started = true;

    // A deadlock would hang the run: it ends the program instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline is one point in time shared by all waits, not 60 seconds for each thread.
    for (auto& thread : window_threads)
        if (thread.wait_until(deadline) != std::future_status::ready) {
            ADD_FAILURE() << "a window's thread is stuck";
            // Returning from the test would not end it, because the futures' destructors would
            // wait for the stuck thread. `_Exit` runs no destructors.
            std::_Exit(3);
        }
    int answered = 0;
    for (auto& caller : callers) {
        if (caller.wait_until(deadline) != std::future_status::ready) {
            ADD_FAILURE() << "a caller is stuck";
            std::_Exit(3);
        }
        answered += caller.get();
    }
    EXPECT_GT(answered, 0);
    for (shared_window& shared : windows)
        shared.forget();
}

} // namespace
} // namespace test
