/*
 * Loads test vectors from files under the QUORVANE_TEST_DATA folder. ReadVecFile strips '#'
 * comments and blanks from each line, lets a [name] line set the section for the vectors after it,
 * and gathers Name = value lines into one VecEntry until a blank line or header ends it.
 * ReadVecSection filters that list, and the hex helpers turn field values into bytes and back.
 */
#include "tests/support/vec_file.h"

#include <fstream>
#include <stdexcept>

namespace quorvane::testing {

namespace {

std::string Trim(const std::string& text) {
    // Only space, tab and carriage return count as blanks, the last so that CRLF lines trim
    // cleanly: "  ab \r" gives "ab", and an all-blank line gives "".
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

const std::string& VecEntry::at(const std::string& name) const {
    const auto found = fields.find(name);
    if (found == fields.end()) {
        throw std::runtime_error("vector at line " + std::to_string(line) + " has no " + name);
    }
    return found->second;
}

std::vector<std::uint8_t> VecEntry::bytes(const std::string& name) const {
    return HexToBytes(at(name));
}

std::vector<VecEntry> ReadVecFile(const std::string& name) {
    const std::string path = std::string(QUORVANE_TEST_DATA) + "/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);

    std::vector<VecEntry> entries;
    std::string section;
    VecEntry current{};
    std::string raw;
    int lineNumber = 0;
    auto finish = [&] {
        // Entries with no fields are dropped, so runs of blank lines, or a header right after a
        // blank line, add nothing.
        if (!current.fields.empty()) entries.push_back(current);
        current = VecEntry{};
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) {
            finish();
        } else if (line.front() == '[' && line.back() == ']') {
            finish();
            section = line.substr(1, line.size() - 2);
        } else {
            const auto equals = line.find('=');
            if (equals == std::string::npos) {
                throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": no '='");
            }
            // Section and line come from the first field, so the line points at the vector's first
            // Name = value line, and vectors before any header get an empty section.
            if (current.fields.empty()) {
                current.section = section;
                current.line = lineNumber;
            }
            // A repeated name overwrites the earlier value.
            current.fields[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
        }
    }
    finish();
    return entries;
}

std::vector<VecEntry> ReadVecSection(const std::string& name, const std::string& section) {
    std::vector<VecEntry> selected;
    for (const auto& entry : ReadVecFile(name)) {
        if (entry.section == section) selected.push_back(entry);
    }
    // Throwing on no match makes a misspelt section fail instead of running zero vectors.
    if (selected.empty()) throw std::runtime_error(name + " has no section " + section);
    return selected;
}

std::vector<std::uint8_t> HexToBytes(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::runtime_error("odd hex length: " + hex);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    // Two digits per byte, high first: "0aFF" gives {0x0a, 0xff}; an empty string gives no bytes.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first, lower-case: 0xA5 gives "a5".
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 0x0F]);
    }
    return hex;
}

}  // namespace quorvane::testing
