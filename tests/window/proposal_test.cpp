/*
 * Checks how choosing a source, by drop or through the fake open dialog, proposes the destination,
 * the cipher choice and the direction from the source name alone. Later tests check what hand
 * changes, cancelled dialogs and cipher picks alter. The fake dialogs record each start path and
 * return a preset answer, or cancel when none is set.
 */
#include <QTest>
#include <QUrl>

#include "tests/window/window_fixture.h"

namespace quorvane::testing {
namespace {

// Choosing a source proposes the destination, the choice and the direction
// from its name alone.
struct ProposalCase {
    const char* sourceName;
    // The choice set before the source is picked; an encryption proposal writes this number into
    // the mark.
    int indexBefore;
    const char* destinationName;
    // The choice expected afterwards: the digit read from a marked name, -1 when that is no valid
    // choice, otherwise indexBefore unchanged.
    int indexAfter;
    bool encrypt;
};

// Decryption drops the first twelve characters whatever follows the digit, so
// "--CIFRADO1XYdatos.txt" gives "datos.txt" and choice 1. A digit 9 or a letter gives choice -1.
// The lower-case mark and a mark followed by one character are encrypted again. An unmarked name
// with no choice gets "-1" in its mark.
const ProposalCase kProposals[] = {
    {"informe.doc", 3, "--CIFRADO3--informe.doc", 3, true},
    {"--CIFRADO3--informe.doc", 5, "informe.doc", 3, false},
    {"--CIFRADO1--a", 0, "--CIFRADO0----CIFRADO1--a", 0, true},
    {"--cifrado2--x.txt", 0, "--CIFRADO0----cifrado2--x.txt", 0, true},
    {"--CIFRADO1XYdatos.txt", 5, "datos.txt", 1, false},
    {"--CIFRADO9--x.txt", 5, "x.txt", -1, false},
    {"--CIFRADOa--x.txt", 5, "x.txt", -1, false},
    {"x.txt", -1, "--CIFRADO-1--x.txt", -1, true},
};

class ProposalTest : public WindowTest {
protected:
    void expectProposal(const ProposalCase& proposal, const QString& folder) {
        SCOPED_TRACE(proposal.sourceName);
        // Proposals keep the source's folder with whichever separator it uses, so the expected
        // paths start with that same folder.
        EXPECT_EQ(source()->text(), folder + proposal.sourceName);
        EXPECT_EQ(destination()->text(), folder + proposal.destinationName);
        EXPECT_EQ(choices()->currentIndex(), proposal.indexAfter);
        EXPECT_EQ(encryptBox()->isChecked(), proposal.encrypt);
        EXPECT_EQ(button()->text(), proposal.encrypt ? "&Encriptar" : "&Desencriptar");
    }
};

TEST_F(ProposalTest, DroppedFileProposesTheRestOfTheOperation) {
    for (const ProposalCase& proposal : kProposals) {
        choices()->setCurrentIndex(proposal.indexBefore);
        // One window serves every case in turn, so state a proposal failed to replace would show
        // in the next case.
        EXPECT_TRUE(dropFiles({QStringLiteral("/datos/") + proposal.sourceName}));
        expectProposal(proposal, "/datos/");
    }
}

TEST_F(ProposalTest, FileFromTheOpenDialogProposesTheRestOfTheOperation) {
    for (const ProposalCase& proposal : kProposals) {
        choices()->setCurrentIndex(proposal.indexBefore);
        // The fake open dialog returns this path on the next browse click.
        dialogs->sourceAnswer = QStringLiteral("C:\\datos\\") + proposal.sourceName;
        clickSourceBrowser();
        expectProposal(proposal, "C:\\datos\\");
    }
}

TEST_F(ProposalTest, DecryptionProposalShowsTheDecryptionTooltip) {
    dropFiles({"/datos/--CIFRADO3--informe.doc"});
    EXPECT_EQ(button()->toolTip(), "Desencripta el fichero origen y crea el fichero destino desencriptado");
    // A decryption proposal switches the tooltip and the info line to the decryption wording.
    EXPECT_EQ(info()->text(), "<< Desencripta el fichero origen en el destino");
}

TEST_F(ProposalTest, OnlyTheFirstOfSeveralDroppedFilesIsTaken) {
    EXPECT_TRUE(dropFiles({"/datos/uno.txt", "/datos/dos.txt", "/datos/tres.txt"}));
    EXPECT_EQ(source()->text(), "/datos/uno.txt");
    EXPECT_EQ(destination()->text(), "/datos/--CIFRADO0--uno.txt");
}

// Paths far beyond the legacy 259 characters, and folders, are taken whole.
TEST_F(ProposalTest, DroppedPathIsTakenWhole) {
    const QString longPath = "/datos/" + QString(300, u'n') + "/informe.doc";
    dropFiles({longPath});
    EXPECT_EQ(source()->text(), longPath);
    dropFiles({"/datos/carpeta"});
    EXPECT_EQ(source()->text(), "/datos/carpeta");
    // A folder is proposed like a file, with the mark put before its name.
    EXPECT_EQ(destination()->text(), "/datos/--CIFRADO0--carpeta");
}

TEST_F(ProposalTest, DropWithoutALocalFileChangesNothingButIsAccepted) {
    const FieldState before = fields();
    // A URL that is not a local file is still accepted by the drop but proposes nothing.
    EXPECT_TRUE(dropUrls({QUrl("https://quorvane.example/informe.doc")}));
    EXPECT_EQ(fields(), before);
}

TEST_F(ProposalTest, CheckBoxByHandChangesTheButtonAndInfoButNeverThePaths) {
    dropFiles({"/datos/informe.doc"});
    QTest::mouseClick(encryptBox(), Qt::LeftButton);
    // Unchecking by hand switches to the decryption wording but keeps the marked destination;
    // since a file was chosen, the info line no longer ends in "especificado".
    EXPECT_EQ(fields(), (FieldState{"/datos/informe.doc", "/datos/--CIFRADO0--informe.doc", 0, false, "&Desencriptar",
                                    "<< Desencripta el fichero origen en el destino"}));
    EXPECT_EQ(button()->toolTip(), "Desencripta el fichero origen y crea el fichero destino desencriptado");
    QTest::mouseClick(encryptBox(), Qt::LeftButton);
    EXPECT_EQ(fields(), (FieldState{"/datos/informe.doc", "/datos/--CIFRADO0--informe.doc", 0, true, "&Encriptar",
                                    "<< Encripta el fichero origen en el destino"}));
    EXPECT_EQ(button()->toolTip(), "Encripta el fichero origen y crea el fichero destino encriptado");
}

TEST_F(ProposalTest, CancellingEitherDialogChangesNothing) {
    dropFiles({"/datos/--CIFRADO3--informe.doc"});
    const FieldState before = fields();
    clickSourceBrowser();
    clickDestinationBrowser();
    EXPECT_EQ(fields(), before);
    // With no answer set, the fake dialogs cancel, yet each click still records where its dialog
    // started.
    EXPECT_EQ(dialogs->sourceStarts.size(), 1);
    EXPECT_EQ(dialogs->destinationStarts.size(), 1);
}

TEST_F(ProposalTest, SaveDialogChangesOnlyTheDestination) {
    dropFiles({"/datos/--CIFRADO3--informe.doc"});
    FieldState expected = fields();
    dialogs->destinationAnswer = "/otro/salida.doc";
    clickDestinationBrowser();
    expected.destination = "/otro/salida.doc";
    EXPECT_EQ(fields(), expected);
}

TEST_F(ProposalTest, EachDialogStartsWhereItWasLastConfirmed) {
    dialogs->sourceAnswer = "/datos/uno.txt";
    clickSourceBrowser();
    // The second open click cancels; it must still start at the path the first one confirmed.
    dialogs->sourceAnswer.reset();
    clickSourceBrowser();
    dialogs->destinationAnswer = "/otro/salida.doc";
    clickDestinationBrowser();
    // The destination answer stays set, so this click confirms the same path again; each list
    // starts empty and then follows its own dialog's last confirmed path.
    clickDestinationBrowser();
    EXPECT_EQ(dialogs->sourceStarts, (QStringList{"", "/datos/uno.txt"}));
    EXPECT_EQ(dialogs->destinationStarts, (QStringList{"", "/otro/salida.doc"}));
}

TEST_F(ProposalTest, TypingASourcePathProposesNothing) {
    QTest::keyClicks(source(), "/datos/--CIFRADO3--informe.doc");
    // Typing proposes nothing: the destination stays empty and the start-up info text remains.
    EXPECT_EQ(fields(), (FieldState{"/datos/--CIFRADO3--informe.doc", "", 0, true, "&Encriptar",
                                    "<< Encripta el fichero origen en el destino especificado"}));
}

TEST_F(ProposalTest, UsersChoiceRenumbersOnlyAMarkedDestination) {
    choices()->setCurrentIndex(3);
    dropFiles({"/datos/informe.doc"});
    // Picking Rijndael, index 6, turns the "--CIFRADO3--" mark into "--CIFRADO6--".
    selectByUser("Rijndael");
    EXPECT_EQ(destination()->text(), "/datos/--CIFRADO6--informe.doc");

    dropFiles({"/datos/--CIFRADO3--informe.doc"});
    // The decryption destination has no mark, so picking a cipher leaves it unchanged.
    selectByUser("Rijndael");
    EXPECT_EQ(destination()->text(), "/datos/informe.doc");
}

TEST_F(ProposalTest, ChoiceMadeFromCodeRenumbersNothing) {
    dropFiles({"/datos/informe.doc"});
    // Only a pick by the user renumbers; setting the index from code leaves the 0 in place.
    choices()->setCurrentIndex(6);
    EXPECT_EQ(destination()->text(), "/datos/--CIFRADO0--informe.doc");
}

// Only the 10th character is replaced, so "-1" leaves its "1" behind.
TEST_F(ProposalTest, RenumberingReplacesOneCharacter) {
    choices()->setCurrentIndex(-1);
    dropFiles({"/datos/x.txt"});
    // DES is index 2: in "--CIFRADO-1--x.txt" the 10th character, the '-', becomes 2, giving
    // "--CIFRADO21--x.txt".
    selectByUser("DES");
    EXPECT_EQ(destination()->text(), "/datos/--CIFRADO21--x.txt");
}

}  // namespace
}  // namespace quorvane::testing
