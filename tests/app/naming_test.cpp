/*
 * Checks how destination names are proposed from a chosen source file. A name is marked when its
 * final component, after the folder part ended by '\\', '/' or a drive ':', starts with the
 * nine-character prefix "--CIFRADO", and the character after that prefix holds the choice index.
 * ProposeFromSource either adds the prefix with the current index and asks to encrypt, or strips
 * it, reads the index back and asks to decrypt. DestinationForChoice rewrites that index when the
 * choice changes.
 */
#include "app/naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Each case runs once behind a Windows-style folder and once behind a POSIX-style one.
const std::vector<std::string> kFolders = {"C:\\datos\\", "/home/ana/datos/"};

// The name part and selected index going in, then the name part, selected index and direction
// expected back.
struct ProposalCase {
    std::string sourceName;
    int indexBefore;
    std::string destinationName;
    int indexAfter;
    bool encrypt;
};

TEST(NamingTest, ChoosingASourceProposesDestinationChoiceAndDirection) {
    // A recognised twelve-character prefix is removed whole, and its digit replaces whatever index
    // was selected, even -1. An index of -1 is written as the two characters "-1".
    const std::vector<ProposalCase> cases = {
        {"informe.doc", 3, "--CIFRADO3--informe.doc", 3, true},
        {"--CIFRADO3--informe.doc", 5, "informe.doc", 3, false},
        {"--CIFRADO3--informe.doc", -1, "informe.doc", 3, false},
        // 13 characters: too short to decrypt, so it is encrypted once more.
        {"--CIFRADO1--a", 0, "--CIFRADO0----CIFRADO1--a", 0, true},
        {"--cifrado2--x.txt", 0, "--CIFRADO0----cifrado2--x.txt", 0, true},
        // The two characters after the number are dropped whatever they are.
        {"--CIFRADO1XYdatos.txt", 4, "datos.txt", 1, false},
        // Numbers the list does not have leave it without a selection.
        {"--CIFRADO9--x.txt", 2, "x.txt", -1, false},
        {"--CIFRADOa--x.txt", 2, "x.txt", -1, false},
        {"x.txt", -1, "--CIFRADO-1--x.txt", -1, true},
    };
    for (const std::string& folder : kFolders) {
        for (const ProposalCase& row : cases) {
            SCOPED_TRACE(folder + row.sourceName);
            const NamingProposal proposal = ProposeFromSource(folder + row.sourceName, row.indexBefore);
            EXPECT_EQ(proposal.destination, folder + row.destinationName);
            EXPECT_EQ(proposal.selectedIndex, row.indexAfter);
            EXPECT_EQ(proposal.encrypt, row.encrypt);
        }
    }
}

TEST(NamingTest, ChangingTheChoiceRenumbersOnlyAMarkedDestination) {
    struct RenumberCase {
        std::string before;
        int index;
        std::string after;
    };
    // Unmarked names are left alone. On a marked name, the index text goes in place of the tenth
    // character, so -1 widens the prefix by one, and replacing "-1" by a digit keeps the trailing
    // "1", as in the third row.
    const std::vector<RenumberCase> cases = {
        {"--CIFRADO3--informe.doc", 6, "--CIFRADO6--informe.doc"},
        {"informe.doc", 6, "informe.doc"},
        // Only the 10th character is replaced, by the whole decimal text.
        {"--CIFRADO-1--x.txt", 2, "--CIFRADO21--x.txt"},
        {"--CIFRADO3--x.txt", -1, "--CIFRADO-1--x.txt"},
        {"--CIFRADO", 4, "--CIFRADO4"},
    };
    for (const std::string& folder : kFolders) {
        for (const RenumberCase& row : cases) {
            SCOPED_TRACE(folder + row.before);
            EXPECT_EQ(DestinationForChoice(folder + row.before, row.index), folder + row.after);
        }
    }
}

TEST(NamingTest, OnlyTheNamePartIsLookedAt) {
    // A drive colon also ends the folder part, so the prefix is inserted after it and stripped
    // from there.
    EXPECT_EQ(nombreFicheroCifrado("x.txt", 0), "--CIFRADO0--x.txt");
    EXPECT_EQ(nombreFicheroCifrado("C:x.txt", 0), "C:--CIFRADO0--x.txt");
    EXPECT_EQ(nombreFicheroDescifrado("C:--CIFRADO0--x.txt"), "C:x.txt");

    // A marked folder does not make the file inside it marked; only the final component counts.
    const NamingProposal underMarkedFolder = ProposeFromSource("C:\\--CIFRADO1--dir\\informe.doc", 2);
    EXPECT_EQ(underMarkedFolder.destination, "C:\\--CIFRADO1--dir\\--CIFRADO2--informe.doc");
    EXPECT_TRUE(underMarkedFolder.encrypt);
    EXPECT_FALSE(esFicheroCifrado("/--CIFRADO1--dir/x.txt"));
}

TEST(NamingTest, ShortNamesAreReadSafely) {
    // Eight characters are one short of the prefix. Exactly nine count as marked, but with no
    // index character the type reads as -1.
    EXPECT_FALSE(esFicheroCifrado("--CIFRAD"));
    EXPECT_FALSE(esFicheroCifrado(""));
    EXPECT_TRUE(esFicheroCifrado("--CIFRADO"));
    EXPECT_EQ(tipoCifradoFichero("--CIFRADO"), -1);
    EXPECT_EQ(tipoCifradoFichero("--CIFRADO7"), 7);
    EXPECT_EQ(tipoCifradoFichero("--CIFRAD"), -1);
    // Stripping twelve characters from a name part of exactly twelve leaves only the folder.
    EXPECT_EQ(nombreFicheroDescifrado("/datos/--CIFRADO1--"), "/datos/");
    EXPECT_EQ(nombreFicheroDescifrado("--CIFRADO1--a"), "a");
    // With nothing after the prefix, the index text is appended.
    EXPECT_EQ(cambiarTipoCifrado("C:\\--CIFRADO", 5), "C:\\--CIFRADO5");
}

}  // namespace
}  // namespace quorvane
