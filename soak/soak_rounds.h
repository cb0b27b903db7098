#pragma once

#include <string>

#include "soak/random_inputs.h"
#include "soak/soak_tally.h"

namespace quorvane::soak {

struct SoakContext {
    std::string cliPath;
    std::string folder;  // the soak's own folder; every round works in a folder of its own inside it
    Tally& tally;
};

// A random file, passphrase and choice encrypted and decrypted through the
// runner, in process.
void RunnerRound(const SoakContext& context, Random& random);

// The same through quorvane-cli, with the passphrase in a file; the
// decryption goes through quorvane-cli or through the runner.
void CliRound(const SoakContext& context, Random& random);

// Two rounds of one kind at once, on different files.
void TwoRunnerRoundsAtOnce(const SoakContext& context, Random& random);
void TwoCliRoundsAtOnce(const SoakContext& context, Random& random);

// One source encrypted by two quorvane-cli processes at once, to two
// destinations or to the same one.
void SameSourceByTwoProcesses(const SoakContext& context, Random& random);

}  // namespace quorvane::soak
