#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test {

/// Ends the test program when a test holds it past a minute: a page that never lets go would otherwise hold the run.
class hang_guard {
public:
    explicit hang_guard(std::string what)
        : watcher_([this, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; })) {
                  std::fprintf(stderr, "%s still runs after a minute\n", what.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~hang_guard() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }
    hang_guard(const hang_guard&) = delete;
    hang_guard& operator=(const hang_guard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

} // namespace test
