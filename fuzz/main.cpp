// The fuzzer. "fuzzer TARGET --seconds N --seed N --save FILE" mutates the target's seeds for N seconds, and writes
// each input to FILE before it runs it, so that the input which crashes or hangs the program stays behind. An input
// that reaches edges of the engine that none before reached is kept, and later inputs are mutated from it too.
// "fuzzer TARGET --replay FILE" runs that one input again. An input that takes longer than its deadline is a hang.

#include "fuzz/edge_map.h"
#include "fuzz/mutator.h"
#include "fuzz/targets.h"
#include "runner/crash_report.h"
#include "runner/guarded_heap.h"
#include "runner/paths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>

namespace fuzz {
namespace {

// Granted anew to each input, so it limits one input and not the whole run.
constexpr std::chrono::seconds time_per_input{5};
// Covers reading and filtering the seeds, which may take far longer than one input; the first
// input then replaces it with its own deadline.
constexpr std::chrono::seconds time_to_start{120};
constexpr std::chrono::seconds time_between_reports{60};
// The program exits with 2 for arguments it cannot use, with 1 for an input that let an exception
// escape, and with 0 when the run or the replay ends without one.
constexpr int usage_error = 2;
constexpr int input_failed = 1;

struct options {
    std::string target;
    int seconds = 60;
    unsigned seed = 1;
    std::string save;
    std::string replay;
};

// A path that begins with '$' is looked up among a library's sources, the library's name running
// to the first slash: "$libpng1.6/contrib/pngsuite" becomes contrib\pngsuite below the folder
// found for libpng1.6. Other paths lie below the program's own source folder.
std::filesystem::path from_root(std::string_view folder) {
    if (folder.starts_with('$')) {
        const std::size_t slash = folder.find('/');
        return test::library_source_folder(std::string(folder.substr(1, slash - 1)).c_str()) /
               std::filesystem::path(folder.substr(slash + 1)).make_preferred();
    }
    return test::source_folder() / std::filesystem::path(folder).make_preferred();
}

// Joins the seeds that the target makes itself, whole files, and string literals taken from test
// sources, and fills `words` on the way. The folders of a target may overlap, since duplicates are
// dropped at the end.
std::vector<input> seeds_of(const target& fuzzed, std::vector<std::string>& words) {
    const seed_sources& sources = fuzzed.sources;
    std::vector<input> seeds = fuzzed.made_seeds ? fuzzed.made_seeds() : std::vector<input>{};
    for (const std::string_view folder : sources.folders) {
        for (const auto& path : files_with(from_root(folder), sources.extensions))
            seeds.push_back(read_file(path));
    }
    for (const std::string_view folder : sources.test_folders) {
        const std::filesystem::path place = from_root(folder);
        // An entry may name a single source instead of a folder, as "tests/tool/url_test.cpp"
        // does.
        const auto files = is_regular_file(place) ? std::vector{place} : files_with(place, {".cpp", ".h"});
        for (const auto& path : files) {
            for (std::string& literal : string_literals(read_file(path))) {
                // The marker picks the literals that look like the target's language: for "css" a
                // literal needs a '{' to become a seed.
                if (literal.find(sources.marker) != std::string::npos)
                    seeds.push_back(std::move(literal));
            }
        }
    }
    for (const std::string_view table : sources.word_tables) {
        for (const std::string& literal : string_literals(read_file(from_root(table))))
            collect_words(literal, words);
    }
    // Only targets that take literals from tests have seeds worth splitting into words. For the
    // others, such as "png", the seeds are binary and would give chance runs of letters.
    const bool textual = !sources.test_folders.empty();
    if (textual) {
        for (const input& seed : seeds)
            collect_words(seed, words);
    }
    // The mutator picks seeds and words by index, so the sorted order matters beyond the
    // duplicates: it keeps a given seed number choosing the same entries, in whatever order they
    // were gathered.
    make_unique(seeds);
    make_unique(words);
    return seeds;
}

/// Runs one input; false, with a message, when it throws.
bool run_one(const target& fuzzed, const input& bytes) {
    // Both are renewed before the input runs, so that what earlier inputs used up does not count
    // against this one.
    test::set_deadline(time_per_input);
    test::renew_guard_allowance();
    try {
        fuzzed.run(bytes);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "\n[  FAILED  ] %s: an exception escaped: %s\n", std::string(fuzzed.name).c_str(),
                     error.what());
    } catch (...) {
        std::fprintf(stderr, "\n[  FAILED  ] %s: an exception escaped\n", std::string(fuzzed.name).c_str());
    }
    return false;
}

/// The input that runs now, in a mapped file that outlives a crash: its length in four bytes, then its bytes.
class input_record {
public:
    // Without a path, or when the file cannot be opened or mapped, `view_` stays null and `keep`
    // does nothing; the fuzzing goes on unrecorded.
    explicit input_record(const std::string& path) {
        if (path.empty())
            return;
        file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ == INVALID_HANDLE_VALUE)
            return;
        // The mapping's size also sets the file's: 4 + 65536 = 65540 bytes, however short the
        // inputs are. Failure gives null here but INVALID_HANDLE_VALUE from CreateFileA, hence the
        // two kinds of test.
        mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READWRITE, 0, record_size, nullptr);
        if (mapping_)
            view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, record_size));
    }
    // A copy would close the same handles a second time.
    input_record(const input_record&) = delete;
    input_record& operator=(const input_record&) = delete;
    ~input_record() {
        if (view_)
            UnmapViewOfFile(view_);
        if (mapping_)
            CloseHandle(mapping_);
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }

    // The input must not exceed `largest_input`, or the copy would run past the view;
    // `mutator::next` cuts its results to that. Bytes of a longer input before may remain after
    // the new one, so only the length tells where it ends.
    void keep(const input& bytes) {
        if (!view_)
            return;
        const std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(view_, &length, sizeof length);
        std::memcpy(view_ + sizeof length, bytes.data(), bytes.size());
    }

private:
    static constexpr DWORD record_size = sizeof(std::uint32_t) + largest_input;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE mapping_ = nullptr;
    char* view_ = nullptr;
};

int fuzz(const target& fuzzed, const options& given) {
    // Set before the seeds are read, because no input has set a deadline yet.
    test::set_deadline(time_to_start);
    std::vector<std::string> words;
    std::vector<input> seeds = seeds_of(fuzzed, words);
    mutator mutations(given.seed, std::move(seeds), std::move(words));
    input_record record(given.save);
    std::printf("%s: %zu seeds, %zu words, seed %u, %d s\n", std::string(fuzzed.name).c_str(), mutations.seed_count(),
                mutations.word_count(), given.seed, given.seconds);
    // Flushed at once, since a crash would lose text that is still buffered.
    std::fflush(stdout);
    // The clock starts after the seeds are loaded, so the seconds asked for are spent on inputs.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(given.seconds);
    auto next_report = start + time_between_reports;
    edge_record edges;
    long long runs = 0;
    const auto report = [&](const char* ending) {
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %lld inputs in %.0f s, %zu edges, %zu inputs kept%s\n", std::string(fuzzed.name).c_str(), runs,
                    taken, edges.reached(), mutations.kept_count(), ending);
        std::fflush(stdout);
    };
    // The time is looked at between inputs only, so the last one may end after `end`.
    for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
        if (now >= next_report) {
            report("");
            // Counted from now and not from the report that was due, so a slow input is not
            // followed by several reports in a row.
            next_report = now + time_between_reports;
        }
        input bytes = mutations.next();
        // Must come before the run: afterwards a crash would leave the file holding the input
        // before.
        record.keep(bytes);
        // Cleared right before the run, so that edges taken while mutating and recording do not
        // count as the input's.
        edges.start();
        if (!run_one(fuzzed, bytes))
            return input_failed;
        ++runs;
        // Asked after each input, as the next `start` wipes the marks. The bytes are moved away
        // only here, once nothing else needs them.
        if (edges.reached_more())
            mutations.keep(std::move(bytes));
    }
    report(", no fault");
    return 0;
}

int replay(const target& fuzzed, const std::string& path) {
    const input bytes = read_file(path);
    std::printf("%s: replaying %zu bytes of %s\n", std::string(fuzzed.name).c_str(), bytes.size(), path.c_str());
    std::fflush(stdout);
    if (!run_one(fuzzed, bytes))
        return input_failed;
    std::printf("%s: no fault\n", std::string(fuzzed.name).c_str());
    return 0;
}

int usage() {
    std::string names;
    for (const target& each : all_targets())
        names += " " + std::string(each.name);
    std::fprintf(stderr,
                 "usage: fuzzer TARGET [--seconds N] [--seed N] [--save FILE] | TARGET --replay FILE\n"
                 "targets:%s\n",
                 names.c_str());
    return usage_error;
}

} // namespace
} // namespace fuzz

int main(int argc, char** argv) {
    test::install_crash_report();
    fuzz::options given;
    std::map<std::string, std::string> named;
    // An argument with two dashes takes the next one as its value, the last of a repeated option
    // winning; the one argument left over is the target. An option at the very end has no value
    // and is treated as a target name, which leads to the usage text.
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.starts_with("--") && index + 1 < argc)
            named[argument] = argv[++index];
        else if (given.target.empty())
            given.target = argument;
        else
            return fuzz::usage();
    }
    const fuzz::target* fuzzed = fuzz::find_target(given.target);
    if (!fuzzed)
        return fuzz::usage();
    // The conversions throw on text that is no number and on numbers out of range; both end in the
    // usage text.
    try {
        if (named.contains("--seconds"))
            given.seconds = std::stoi(named["--seconds"]);
        if (named.contains("--seed"))
            given.seed = static_cast<unsigned>(std::stoul(named["--seed"]));
    } catch (const std::exception&) {
        return fuzz::usage();
    }
    // Without the option this lookup yields an empty path, which turns the recording off.
    given.save = named["--save"];
    if (named.contains("--replay"))
        return fuzz::replay(*fuzzed, named["--replay"]);
    return fuzz::fuzz(*fuzzed, given);
}
