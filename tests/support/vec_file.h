#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvane::testing {

// One test vector of a .vec file: the [section] it stands under and its
// "Name = value" lines. A blank line ends a vector; '#' starts a comment.
struct VecEntry {
    std::string section;
    std::map<std::string, std::string> fields;
    int line;

    const std::string& at(const std::string& name) const;
    std::vector<std::uint8_t> bytes(const std::string& name) const;
};

// Reads tests/data/<name>; throws std::runtime_error when it cannot.
std::vector<VecEntry> ReadVecFile(const std::string& name);
std::vector<VecEntry> ReadVecSection(const std::string& name, const std::string& section);

std::vector<std::uint8_t> HexToBytes(const std::string& hex);
std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);

template <typename Container>
std::string ToHex(const Container& bytes) {
    return BytesToHex(bytes.data(), bytes.size());
}

}  // namespace quorvane::testing
