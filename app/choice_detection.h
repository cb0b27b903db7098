#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cipher_choices.h"

namespace quorvane {

struct DetectedChoice {
    int choice;
    std::uint64_t plainSize;
};

// The cipher choices under which the final block of the file at path is one
// that an encryption with these keys writes, each with the plain size it
// implies. Only the last two whole blocks are read; a wrong choice passes by
// chance about once in 256. Raises the open error when the file cannot be read.
std::vector<DetectedChoice> DetectChoices(const std::string& path, const OperationKeys& keys);

// "4,099": a count with its thousands separated by commas.
std::string GroupedDigits(std::uint64_t count);

}  // namespace quorvane
