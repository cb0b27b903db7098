#include "app/choice_detection.h"

#include <algorithm>
#include <array>

#include "fileproc/file_streams.h"

namespace quorvane {

namespace {

constexpr std::size_t kLargestBlock = 16;

}  // namespace

std::vector<DetectedChoice> DetectChoices(const std::string& path, const OperationKeys& keys) {
    const FileInputStream file(path);
    std::vector<DetectedChoice> detected;
    for (int choice = 0; choice < kCipherChoiceCount; ++choice) {
        const CipherChoice& entry = CipherChoices()[static_cast<std::size_t>(choice)];
        const std::uint64_t fullBlocks = file.Size() / entry.blockSize;
        // The last two whole blocks, or as many as there are, placed at the end
        // of the tail so that the last block always sits at its second half.
        std::array<std::uint8_t, 2 * kLargestBlock> tail{};
        const std::uint64_t tailBlocks = std::min<std::uint64_t>(fullBlocks, 2);
        const std::size_t tailBytes = static_cast<std::size_t>(tailBlocks) * entry.blockSize;
        std::uint8_t* tailStart = tail.data() + 2 * entry.blockSize - tailBytes;
        if (file.ReadAt(fullBlocks * entry.blockSize - tailBytes, tailStart, tailBytes) != tailBytes) continue;
        if (const auto plainSize = entry.plainSize(tail.data(), fullBlocks, keys)) {
            detected.push_back({choice, *plainSize});
        }
    }
    return detected;
}

std::string GroupedDigits(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[index]);
    }
    return grouped;
}

}  // namespace quorvane
