// The naming functions on arbitrary byte strings and numbers: no crash, and
// the marked name of any path leads back to that path and its choice.
#include <string>
#include <string_view>

#include "app/naming.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/require.h"

using namespace quorvane;
using namespace quorvane::fuzzing;

namespace {

// A decryption is proposed for a marked name longer than the marker, digit
// and "--" plus one character: so the plain name needs two characters or more.
constexpr std::size_t kShortestProposedPlainName = 2;
// Choices 0 to 7 can be selected; a marked digit of 8 or 9 is proposed with no choice, that is -1.
constexpr int kChoiceCount = 8;

// Counts only the last path component, after the final backslash, colon or slash. For example,
// "dir/ab" gives 2.
std::size_t NameLength(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\:/");
    return separator == std::string_view::npos ? path.size() : path.size() - separator - 1;
}

// Four bytes, big-endian, reinterpreted as int, so negative numbers are tried as well. For
// example, four 0xFF bytes give -1, and missing bytes count as zero.
int TakeNumber(FuzzInput& input) {
    std::uint32_t number = 0;
    for (int byte = 0; byte < 4; ++byte) number = number << 8 | input.TakeByte();
    return static_cast<int>(number);
}

// For any byte string: an unmarked name reads as -1 and is left alone by renumbering, the plain
// name never grows, and marking with any number, not only a digit, gives a marked name.
void CheckAnyPath(const std::string& path, int number) {
    const int choice = tipoCifradoFichero(path);
    Require(choice >= -1 && choice <= 9, "the choice read from a name is -1 or a digit");
    if (!esFicheroCifrado(path)) {
        Require(choice == -1, "an unmarked name names no choice");
        Require(cambiarTipoCifrado(path, number) == path, "an unmarked name is never renumbered");
    }
    Require(nombreFicheroDescifrado(path).size() <= path.size(), "the plain name is never longer");
    Require(esFicheroCifrado(nombreFicheroCifrado(path, number)), "an encrypted name is marked");
}

// Marking with a digit must round-trip: the digit reads back, stripping the mark gives the path,
// and renumbering equals marking afresh.
void CheckMarkedName(const std::string& path, int digit, int number) {
    const std::string marked = nombreFicheroCifrado(path, digit);
    Require(tipoCifradoFichero(marked) == digit, "the marked digit is read back");
    Require(nombreFicheroDescifrado(marked) == path, "the plain name of a marked name is the path");
    Require(cambiarTipoCifrado(marked, number) == nombreFicheroCifrado(path, number),
            "renumbering equals marking with the new number");
}

void CheckProposals(const std::string& path, int digit, int selectedIndex) {
    const std::string marked = nombreFicheroCifrado(path, digit);
    const NamingProposal proposal = ProposeFromSource(marked, selectedIndex);
    // For example, the path "a" has a name length of 1, so its marked name is too short and is
    // proposed for encryption once more.
    if (NameLength(path) >= kShortestProposedPlainName) {
        Require(!proposal.encrypt, "a long marked name is proposed for decryption");
        Require(proposal.destination == path, "its destination is the plain path");
        Require(proposal.selectedIndex == (digit < kChoiceCount ? digit : -1), "its choice is the marked one");
    } else {
        Require(proposal.encrypt, "a short marked name is proposed for encryption");
        Require(proposal.destination == nombreFicheroCifrado(marked, selectedIndex), "marked once more");
    }
    // For the unmarked path only an encryption proposal is constrained; a decryption proposal for
    // it is not checked.
    const NamingProposal plain = ProposeFromSource(path, selectedIndex);
    if (plain.encrypt) {
        Require(plain.selectedIndex == selectedIndex, "encryption keeps the selected choice");
        Require(plain.destination == nombreFicheroCifrado(path, selectedIndex), "encryption marks the name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int number = TakeNumber(input);
    const int digit = input.TakeByte() % 10;
    // Byte 0 or 9 gives -1 and byte 8 gives 7, so both "no choice" and every list index are
    // reached.
    const int selectedIndex = static_cast<int>(input.TakeByte() % (kChoiceCount + 1)) - 1;
    const std::vector<std::uint8_t> bytes = input.Rest();
    // The remaining bytes, zeros and non-ASCII bytes included, form the path.
    const std::string path(bytes.begin(), bytes.end());
    CheckAnyPath(path, number);
    CheckMarkedName(path, digit, number);
    CheckProposals(path, digit, selectedIndex);
    return 0;
}
