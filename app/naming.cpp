/*
 * Splits a path into a folder part and a name part and applies the "--CIFRADO" marker to the name
 * part to propose destination names and cipher choices for the window. ProposeFromSource picks
 * between the decrypt and encrypt proposals for a new source, and DestinationForChoice renumbers a
 * marked destination when the user picks another choice.
 */
#include "app/naming.h"

#include "app/cipher_choices.h"

namespace quorvane {

namespace {

constexpr std::string_view kMarker = "--CIFRADO";
// The marker, one digit and "--".
constexpr std::size_t kMarkedPrefixLength = 12;
constexpr std::size_t kNumberPosition = kMarker.size();  // 0-based: the 10th character
constexpr std::size_t kLongestUndecryptableName = 13;

struct SplitPath {
    std::string_view folder;
    std::string_view name;
};

// Legacy paths separate with "\" and drive letters with ":"; "/" is accepted
// too so that POSIX paths split the same way.
SplitPath Split(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\:/");
    // A path with no separator is all name and no folder.
    if (separator == std::string_view::npos) return {{}, path};
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::string Join(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    joined += name;
    return joined;
}

// The list shows no item for an index outside it.
int SelectableIndex(int index) {
    return index >= 0 && index < kCipherChoiceCount ? index : -1;
}

}  // namespace

bool esFicheroCifrado(std::string_view path) {
    return Split(path).name.starts_with(kMarker);
}

std::string nombreFicheroDescifrado(std::string_view path) {
    const SplitPath parts = Split(path);
    const std::string_view plainName =
        parts.name.size() > kMarkedPrefixLength ? parts.name.substr(kMarkedPrefixLength) : std::string_view{};
    return Join(parts.folder, plainName);
}

std::string nombreFicheroCifrado(std::string_view path, int number) {
    const SplitPath parts = Split(path);
    return Join(parts.folder, std::string(kMarker) + std::to_string(number) + "--" + std::string(parts.name));
}

std::string cambiarTipoCifrado(std::string_view path, int number) {
    if (!esFicheroCifrado(path)) return std::string(path);
    const SplitPath parts = Split(path);
    const std::string_view rest =
        parts.name.size() > kNumberPosition + 1 ? parts.name.substr(kNumberPosition + 1) : std::string_view{};
    return Join(parts.folder, std::string(kMarker) + std::to_string(number) + std::string(rest));
}

int tipoCifradoFichero(std::string_view path) {
    if (!esFicheroCifrado(path)) return -1;
    const std::string_view name = Split(path).name;
    if (name.size() <= kNumberPosition) return -1;
    const char digit = name[kNumberPosition];
    // Only one digit is read, so an index of 10 or more cannot be recovered from the name.
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

NamingProposal ProposeFromSource(std::string_view sourcePath, int selectedIndex) {
    // Example: "C:\dir\--CIFRADO3--notes.txt" has a 21-character name, so it proposes
    // "C:\dir\notes.txt" with index 3 and decryption; "--CIFRADO3--a" has only 13 and is proposed
    // for encryption.
    if (Split(sourcePath).name.size() > kLongestUndecryptableName && esFicheroCifrado(sourcePath)) {
        return {nombreFicheroDescifrado(sourcePath), SelectableIndex(tipoCifradoFichero(sourcePath)), false};
    }
    // With no item selected, the number −1 yields a name beginning "--CIFRADO-1--".
    return {nombreFicheroCifrado(sourcePath, selectedIndex), selectedIndex, true};
}

std::string DestinationForChoice(std::string_view destinationPath, int selectedIndex) {
    return cambiarTipoCifrado(destinationPath, selectedIndex);
}

}  // namespace quorvane
