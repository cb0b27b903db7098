#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorvane::soak {

using Random = std::mt19937_64;

// Sizes weighted toward the edges of the framing: most within a few blocks,
// some of tens of KiB, a few of megabytes that cross every buffer.
std::size_t RandomSize(Random& random);

std::vector<std::uint8_t> RandomBytes(Random& random, std::size_t count);

// Any 8-bit text, as the runner takes it.
std::string RandomEightBitPassphrase(Random& random);

// UTF-8 text whose every character Windows-1252 holds, as quorvane-cli takes it.
std::string RandomTextPassphrase(Random& random);

int RandomChoice(Random& random);

// One of the ways -c may name a choice: its index, its name or the window's text.
std::string RandomChoiceSpelling(Random& random, int choice);

}  // namespace quorvane::soak
