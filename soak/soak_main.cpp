// Encrypts, decrypts and compares random files with random passphrases and
// cipher choices for a given time, through the runner and through
// quorvane-cli, two operations at once and one source in two processes at
// once. Prints what it checked; exits 1 on any mismatch.
//
//   quorvane-soak --cli PATH [--seconds N] [--start N] [--folder DIR]
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "soak/soak_rounds.h"

namespace {

using namespace quorvane::soak;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::string cliPath;
    long seconds = 600;
    // random_device yields an unsigned int, so a default start fits in 32 bits, while --start
    // accepts any 64-bit value.
    std::uint64_t start = std::random_device{}();
    std::string parentFolder = std::filesystem::temp_directory_path().string();
};

Settings ReadSettings(int argc, char** argv) {
    Settings settings;
    // Options come in name-value pairs after the program name, and a lone trailing word is left to
    // the check below.
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string_view name = argv[index];
        const std::string value = argv[index + 1];
        if (name == "--cli") {
            settings.cliPath = value;
        } else if (name == "--seconds") {
            settings.seconds = std::stol(value);
        } else if (name == "--start") {
            settings.start = std::stoull(value);
        } else if (name == "--folder") {
            settings.parentFolder = value;
        } else {
            throw std::invalid_argument("unknown option " + std::string(name));
        }
    }
    // An even argc means one option had no value; for example, quorvane-soak --cli p --seconds has
    // argc 4.
    if (settings.cliPath.empty() || argc % 2 == 0) throw std::invalid_argument("give --cli PATH");
    return settings;
}

// The kinds of round and how often each comes, out of 20.
struct RoundKind {
    void (*run)(const SoakContext&, Random&);
    unsigned weight;
};

// The weights sum to 20, which matches the modulus in RunOneRound, so changing one weight means
// changing that modulus too.
constexpr RoundKind kRoundKinds[] = {
    {&RunnerRound, 8}, {&CliRound, 5}, {&TwoRunnerRoundsAtOnce, 3}, {&TwoCliRoundsAtOnce, 2},
    {&SameSourceByTwoProcesses, 2},
};

void RunOneRound(const SoakContext& context, Random& random) {
    // For example, pick 14 skips RunnerRound (14-8=6) and CliRound (6-5=1), then lands on
    // TwoRunnerRoundsAtOnce because 1 is below 3.
    unsigned pick = static_cast<unsigned>(random() % 20);
    for (const RoundKind& kind : kRoundKinds) {
        if (pick < kind.weight) return kind.run(context, random);
        pick -= kind.weight;
    }
}

// The elapsed time is shown in whole seconds, truncated.
void Report(const Tally& tally, Clock::duration elapsed) {
    std::cout << "soak: " << tally.Operations() << " operations, " << tally.CheckedBytes() << " bytes checked, "
              << tally.Mismatches() << " mismatches in "
              << std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() << " s" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    try {
        settings = ReadSettings(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "quorvane-soak: " << error.what()
                  << "\nusage: quorvane-soak --cli PATH [--seconds N] [--start N] [--folder DIR]\n";
        return 2;
    }
    // mkdtemp replaces the six X's in place, so folder holds the real name afterwards.
    std::string folder = settings.parentFolder + "/quorvane-soak-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        std::cerr << "quorvane-soak: cannot make a folder in " << settings.parentFolder << "\n";
        return 2;
    }
    // The rounds drawn from a repeated start follow in the same order, though how many of them fit
    // in the time can differ.
    std::cout << "soak: " << settings.seconds << " s, random start " << settings.start << " (--start repeats it)"
              << std::endl;
    Tally tally;
    const SoakContext context{settings.cliPath, folder, tally};
    Random random(settings.start);
    const auto began = Clock::now();
    const auto end = began + std::chrono::seconds(settings.seconds);
    auto nextReport = began + std::chrono::minutes(1);
    // A round that starts before end runs to completion, so the soak can run past its time by one
    // round.
    while (Clock::now() < end) {
        RunOneRound(context, random);
        // Adding a minute to nextReport rather than to the current time keeps reports on whole
        // minutes counted from the start.
        if (Clock::now() >= nextReport) {
            Report(tally, Clock::now() - began);
            nextReport += std::chrono::minutes(1);
        }
    }
    // Each round removes its own folder; this removes the soak's folder before the final report.
    std::filesystem::remove_all(folder);
    Report(tally, Clock::now() - began);
    // The exit status is 0 with no mismatch and 1 with any mismatch; bad options or a folder that
    // cannot be made already returned 2.
    return tally.Mismatches() == 0 ? 0 : 1;
}
